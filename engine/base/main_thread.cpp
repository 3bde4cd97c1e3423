#include "engine/base/main_thread.h"

#include <deque>
#include <mutex>

namespace ve::main_thread {

namespace {
std::mutex& queueMutex() { static std::mutex m; return m; }
std::deque<std::function<void()>>& queue() { static std::deque<std::function<void()>> q; return q; }
std::function<void()>& wakeHook() { static std::function<void()> h; return h; }
}  // namespace

void post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(queueMutex());
    queue().push_back(std::move(task));
    if (wakeHook()) wakeHook()();
}

void setWakeHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(queueMutex());
    wakeHook() = std::move(hook);
}

int runPending() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        batch.swap(queue());
    }
    int n = 0;
    for (auto& t : batch) { t(); ++n; }
    return n;
}

int pendingCount() {
    std::lock_guard<std::mutex> lock(queueMutex());
    return static_cast<int>(queue().size());
}

}  // namespace ve::main_thread
