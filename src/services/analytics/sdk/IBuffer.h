#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace ashvale {

struct Event;

// The event SDK's event buffer: keeps every tracked event, oldest first, in an encrypted file until
// the analytics service has accepted it, and uploads them one request at a time.
class IBuffer {
 public:
  virtual ~IBuffer() = default;
  // Keeps the event and asks for an upload.
  virtual void Send(const Event& event) = 0;
  // Writes the kept events to the file.
  virtual void Persist() = 0;
  // Asks for an upload when events are kept (those of an earlier run after a start).
  virtual void KickQueue() = 0;
  // Stops the buffer for good: the work still queued is applied and the file written once more.
  virtual void DestroyBuffer() = 0;
  // Whether events are kept, work is queued or an upload is asked for or under way.
  virtual bool HasPendingEvents() const = 0;
  // Whether work handed to the buffer's own thread is queued or being applied (a buffer without a
  // thread of its own has none).
  virtual bool HasQueuedTasks() const { return false; }
  // Waits until HasQueuedTasks is false, at most the timeout; true once it is.
  virtual bool WaitForQueuedTasks(std::chrono::microseconds timeout) const {
    (void)timeout;
    return !HasQueuedTasks();
  }
};

// The common base of every buffer.
class AbstractBuffer : public IBuffer {};

// The task kinds the buffer's worker takes.
enum class BufferTaskType { Add = 0, RemoveHead = 1, Persist = 2, Send = 3 };

// How a buffer guards its file and its uploads.
struct BufferOptions {
  // At most this many events are kept; an event tracked past it is dropped and reported.
  std::size_t maxEvents = 20000;
  // An event the service refused this many times in a row leaves the buffer for the quarantine
  // file (its name is the buffer file's + ".quarantine").
  int maxRefusals = 5;
  // After a failed upload the next one waits this long, doubled per further failure up to the cap.
  std::chrono::milliseconds retryDelay{1000};
  std::chrono::milliseconds maxRetryDelay{60000};
  // Once accepted events were taken out, the file is rewritten at once while it holds up to this many
  // events, else at most once per interval (a kill in between sends those events again, never loses one).
  std::size_t eagerRewriteEvents = 256;
  std::chrono::milliseconds rewriteInterval{1000};
  // The clock of the retry delays and rewrites; the steady clock unless a test sets one.
  std::function<std::chrono::steady_clock::time_point()> now;
};

}  // namespace ashvale
