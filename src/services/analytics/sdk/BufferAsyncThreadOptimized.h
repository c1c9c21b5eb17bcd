#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/RijndaelConverter.h"
#include "services/analytics/sdk/Event.h"
#include "services/analytics/sdk/HttpAdapter.h"
#include "services/analytics/sdk/IBuffer.h"
#include "services/analytics/sdk/SdkSettings.h"

namespace ashvale {

class GAConfig;
class ISceneAdapter;
class Logger;

// What a buffer does around loading its file: before, which loaded events it keeps, and after
// (told whether one was dropped; true asks for the file to be written without them).
struct BufferLoadHooks {
  std::function<void()> before;
  std::function<bool(const Event&)> keep;
  std::function<bool(bool droppedAny)> after;
};

// Where a buffer does its work: on a worker thread of its own, or on the calling (main) thread.
enum class BufferThreading { Worker, Inline };

// The event buffer: an ordered list of events mirrored to an encrypted file, one line per event,
// oldest first, uploaded one request at a time, oldest first, each removed only once the service
// answered "ok".
//
// The main thread queues tasks (Add, Persist, Send) and starts uploads from a per-frame routine;
// the worker thread waits for a queued task, applies it and does every file write. A tracked event
// is appended to the file as soon as the worker takes it, while an upload is in flight too; a
// rewrite (accepted events taken out, a payload changed) goes to a temporary file that is flushed
// and renamed over the old one, so a kill leaves the old file or the new one. A line that cannot be
// read is skipped and reported, the rest of the file is kept.
//
// A failed upload is retried after a delay that doubles per failure; an event the service refused
// (answered, and not "ok") maxRefusals times in a row goes to the quarantine file with a report.
// Past maxEvents, new events are dropped and the drop is reported.
class BufferAsyncThreadOptimized : public AbstractBuffer {
 public:
  static constexpr const char* QuarantineSuffix = ".quarantine";

  // filePath: the buffer file's full path (empty: the events are kept in memory only). Loads the
  // file, starts the worker (unless inline) and the send routine on the scene adapter. The
  // configuration, scene adapter and sender must outlive the buffer or its DestroyBuffer.
  BufferAsyncThreadOptimized(std::string filePath, const SdkFileCipher& cipher, GAConfig& config,
                             ISceneAdapter& sceneAdapter, IHttpAdapter& sender, BufferOptions options = {},
                             BufferLoadHooks hooks = {}, BufferThreading threading = BufferThreading::Worker);
  ~BufferAsyncThreadOptimized() override;
  BufferAsyncThreadOptimized(const BufferAsyncThreadOptimized&) = delete;
  BufferAsyncThreadOptimized& operator=(const BufferAsyncThreadOptimized&) = delete;

  void Send(const Event& event) override;
  void Persist() override;
  void KickQueue() override;
  void DestroyBuffer() override;
  bool HasPendingEvents() const override;
  bool HasQueuedTasks() const override;
  bool WaitForQueuedTasks(std::chrono::microseconds timeout) const override;

  // The kept events, oldest first (a copy).
  std::vector<Event> Events() const;
  const std::string& FilePath() const { return m_filename; }
  std::string QuarantinePath() const { return m_filename + QuarantineSuffix; }

 protected:
  Logger& Log() const { return m_logger; }

 private:
  struct Entry {
    std::uint64_t seq = 0;
    Event event;
    std::string line;  // the event's encrypted line
    int refusals = 0;
  };
  struct Task {
    BufferTaskType type = BufferTaskType::Send;
    std::optional<Event> event;  // Add
    std::uint64_t seq = 0;       // RemoveHead: the event that was uploaded
    bool quarantine = false;     // RemoveHead: it goes to the quarantine file
  };
  // A line for the log and the error reports, raised on the main thread.
  struct Report {
    bool error = true;
    std::string message;
  };

  void LoadFromFile(const BufferLoadHooks& hooks);
  std::optional<std::string> Encode(const Event& event) const;

  void Enqueue(Task task, bool priority);
  // Queues two tasks, in order, and wakes the worker once for both.
  void EnqueueBoth(Task first, bool firstPriority, Task second, bool secondPriority);
  // Puts the task at the end of its queue (the priority queue or the main one); m_queueLock held.
  void QueueLocked(Task task, bool priority);
  void ProcessTaskQueue();
  void StopWorker();
  // What a batch leaves the files to do: lines to append, events to quarantine, a rewrite asked for.
  struct FileWork {
    std::vector<std::string> appended;
    std::vector<std::string> quarantined;
    bool rewriteNow = false;
    bool stopping = false;
  };
  // Applies one batch of tasks and writes the file as they need (worker, or main when inline).
  void ProcessBatch(std::vector<Task> batch, bool stopping);
  // The two halves: the list's changes and the send request, then the file writes.
  FileWork ApplyBatch(std::vector<Task> batch, bool stopping);
  void WriteFiles(FileWork files);
  // Under m_syncLock.
  bool WriteToFile();
  // Appends the lines to the file at path through out, opening it first when it is not open.
  bool AppendLines(std::ofstream& out, const std::string& path, const std::vector<std::string>& lines);

  // Main thread.
  static platform::Routine ProcessSendTasksInQueue(std::weak_ptr<bool> alive, BufferAsyncThreadOptimized* self);
  void SendFirstInQueue();
  void OnSendSuccess(std::uint64_t seq);
  void OnSendFailure(std::uint64_t seq, SendFailure failure);
  std::chrono::steady_clock::time_point Now() const;
  void PostReport(bool error, std::string message);
  void FlushReports();

  std::string m_filename;
  std::optional<RijndaelConverter> m_converter;  // none: the cipher settings are unusable
  GAConfig& m_config;
  ISceneAdapter& m_adapter;
  IHttpAdapter& m_httpAdapter;
  BufferOptions m_options;
  BufferThreading m_threading;
  Logger& m_logger;

  mutable std::mutex m_listLock;
  std::deque<Entry> m_buffer;
  Event m_sending;  // the head being uploaded (main thread)

  mutable std::mutex m_queueLock;
  std::condition_variable m_taskQueued;
  mutable std::condition_variable m_batchApplied;  // told each time the worker has applied a batch
  std::deque<Task> m_taskQueue;
  std::deque<Task> m_priorityTaskQueue;
  int m_batchesInWork = 0;  // under m_queueLock
  std::thread m_taskQueueThread;

  std::mutex m_syncLock;  // serialises loading and writing the files
  // The buffer file held open for appends between rewrites (under m_syncLock); a rewrite replaces
  // the file, so it closes this first and the next append opens the new one.
  std::ofstream m_appendStream;
  std::atomic<bool> m_queueRunning{true};
  std::atomic<bool> m_isInProgress{false};
  std::atomic<bool> m_isWriteFileInProgress{false};
  std::atomic<bool> m_processSendEventTask{false};
  std::atomic<int> m_pendingRemovals{0};
  bool m_destroyed = false;

  // Worker (or inline) only.
  std::uint64_t m_nextSeq = 1;
  bool m_fileDirty = false;   // the file does not match the list: the next write is a rewrite
  bool m_rewriteDue = false;  // accepted events are still in the file
  std::chrono::steady_clock::time_point m_lastRewrite{};
  std::size_t m_droppedInRow = 0;

  // Main thread only.
  int m_failuresInRow = 0;
  std::chrono::steady_clock::time_point m_retryAt{};
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

  std::mutex m_reportLock;
  std::vector<Report> m_reports;
};

}  // namespace ashvale
