#pragma once

#include <QObject>
#include <QThreadPool>

#include <exception>
#include <functional>

// Runs `work` on a thread of `pool` and then `finished` on the thread of `context`, with what
// `work` threw (null when it returned). When `context` is gone first, `finished` never runs; the
// owner of `pool` waits for it (QThreadPool::waitForDone) before anything `work` uses goes away.
// A failure of `finished` is logged and goes no further. Call it on the thread of `context`.
void RunInBackground(QThreadPool& pool, QObject* context, std::function<void()> work,
                     std::function<void(std::exception_ptr failure)> finished);
