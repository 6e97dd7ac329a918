/*
 * Reports a writer's failure and ends its thread within a bounded wait, with both threads meeting
 * under the state's one mutex.
 */
#include "store/writer.h"

#include <cstdio>

namespace vuvoza::files {

void WriterState::Tell(const std::string& line) const {
    const std::string text = "vuvoza: " + line;
    if (say)
        say(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

void WriterState::Say(const std::string& why) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (said) return;
        said = true;
    }
    // Called after the lock's scope has ended, so `say` never runs with the mutex held.
    Tell(why + "; " + lost);
}

void StopWriter(WriterState& state, std::chrono::milliseconds exitWait) {
    std::unique_lock<std::mutex> lock(state.mutex);
    state.stopping = true;
    state.deadline = WriterState::Clock::now() + exitWait;
    state.changed.notify_all();
    const bool ended = state.changed.wait_until(lock, state.deadline + std::chrono::seconds(1),
                                                [&] { return state.done; });
    if (!ended && !state.said) {
        // Say takes this same non-recursive mutex, so it must be released first.
        lock.unlock();
        state.Say(state.path + " could not be written in time");
    }
}

}  // namespace vuvoza::files
