#pragma once
// Work handed to the main thread from other threads (HTTP answers, texture loads).
// The director runs the queued tasks once per frame, in the order they were posted.
#include <functional>

namespace ve {

namespace main_thread {
// Thread-safe; the task runs during a later frame on the main thread.
void post(std::function<void()> task);
// Runs every task posted before the call; returns how many ran. Main thread only.
int runPending();
// Number of tasks waiting.
int pendingCount();
// Called (on the posting thread) after each post: a frame loop asleep waiting for
// input uses it to wake up. Empty to remove.
void setWakeHook(std::function<void()> hook);
}  // namespace main_thread

}  // namespace ve
