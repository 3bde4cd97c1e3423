#pragma once
// Runs the main-thread task queue (as the director does once per frame) until a
// condition holds. The bound only keeps a broken test from hanging; no test asserts
// on how long anything takes.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/base/main_thread.h"

namespace testing_support {

inline bool pumpUntil(const std::function<bool()>& done, double boundSeconds = 30) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(boundSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        ve::main_thread::runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace testing_support
