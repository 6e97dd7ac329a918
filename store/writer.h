// What the store's files (the settings file, the history) share about their
// writer thread: the state it and the interface thread meet in, the one line
// said when a write fails, and the end that waits a bounded time for what is
// due. Internal to the store library.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vuvoza::files {

struct WriterState {
    using Clock = std::chrono::steady_clock;

    std::string path;
    // Where a line goes; stderr when empty. Called from either thread.
    std::function<void(const std::string&)> say;
    // What the failure line adds: what is lost ("settings are not saved").
    std::string lost;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;  // the owner is going: the worker tries until `deadline`
    bool done = false;      // the worker has ended
    bool said = false;
    Clock::time_point deadline;

    // One line on stderr (or to `say`), "vuvoza: " in front.
    void Tell(const std::string& line) const;
    // The first failure only, with what it costs: later ones say nothing.
    void Say(const std::string& why);
};

// Starts `run` on a thread of its own that holds the state: it outlives its
// owner if the worker is stuck in the kernel (a hung network file system)
// when the game ends.
template <class State>
void StartWriter(const std::shared_ptr<State>& state) {
    std::thread([s = state] { s->Run(); }).detach();
}

// The owner's end: the worker is told to stop, given `exitWait` for what is
// due and a second more for the write in hand, and said to have failed when
// it did not end by then.
void StopWriter(WriterState& state, std::chrono::milliseconds exitWait);

}  // namespace vuvoza::files
