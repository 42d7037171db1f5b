#pragma once

#include <utility>

// Runs work that is started and not awaited. Such work reports what the user must see itself;
// any other failure stops here, because an exception that reached Qt's event loop or QML would
// end the program.
template <typename Work> void StartUnobserved(Work&& work) noexcept {
    try {
        std::forward<Work>(work)();
    } catch (...) {
    }
}
