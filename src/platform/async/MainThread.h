#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace platform {

// Hands an action to the main thread. The engine installs one at start-up; its frame loop runs
// the queued actions in its first phase.
using MainThreadPost = std::function<void(std::function<void()>)>;

// Installs the process-wide main-thread hook; an empty function removes it. Safe from any thread,
// but meant to be called by the engine on start-up and shut-down.
void SetMainThreadDispatcher(MainThreadPost post);

// Queues an action for the main thread through the installed hook. With no hook installed the
// action runs at once, inline on the calling thread (headless tools and plain unit tests).
// Safe from any thread; the hook is called outside any lock of this library.
void PostToMainThread(std::function<void()> action);

bool HasMainThreadDispatcher();

// Task continuations handed to the main thread that have not run yet (a coroutine's resumption
// among them). Whoever steps the last frames of a program (the quitting host) steps them until
// none is left, so that no coroutine stays suspended on a resumption that never runs. One that a
// dispatcher drops unrun (an engine ended with actions still queued) stays counted.
std::size_t QueuedMainThreadContinuations();

namespace detail {
// The count behind QueuedMainThreadContinuations, kept by the tasks' continuations.
std::atomic<std::size_t>& QueuedContinuationCount();
}  // namespace detail

}  // namespace platform
