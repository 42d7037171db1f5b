#include "viewmodels/BackgroundRunner.h"

BackgroundRunner::BackgroundRunner(Order order) {
    // A single thread takes the queued pieces first in, first out.
    if (order == Order::OneAtATime)
        _pool.setMaxThreadCount(1);
}

void BackgroundRunner::Raise() {
    if (_running++ == 0)
        emit IsBusyChanged();
}

void BackgroundRunner::Lower() {
    if (--_running == 0)
        emit IsBusyChanged();
}
