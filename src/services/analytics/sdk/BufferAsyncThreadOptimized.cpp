#include "services/analytics/sdk/BufferAsyncThreadOptimized.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/ErrorReporting.h"
#include "net/Logger.h"
#include "platform/engine/FileReplace.h"
#include "platform/engine/Routine.h"
#include "services/analytics/sdk/EventFactory.h"
#include "services/analytics/sdk/GAConfig.h"
#include "services/analytics/sdk/ISceneAdapter.h"

namespace ashvale {

namespace {

constexpr const char* kReportName = "AnalyticsBufferError";

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

BufferAsyncThreadOptimized::BufferAsyncThreadOptimized(std::string filePath, const SdkFileCipher& cipher,
                                                       GAConfig& config, ISceneAdapter& sceneAdapter,
                                                       IHttpAdapter& sender, BufferOptions options,
                                                       BufferLoadHooks hooks, BufferThreading threading)
    : m_filename(std::move(filePath)),
      m_config(config),
      m_adapter(sceneAdapter),
      m_httpAdapter(sender),
      m_options(std::move(options)),
      m_threading(threading),
      m_logger(Logger::Factory::Create<BufferAsyncThreadOptimized>()) {
  CodecResult<RijndaelConverter> converter = RijndaelConverter::Create(cipher.keyHex, cipher.iv);
  if (converter.Ok())
    m_converter = std::move(converter.Value());
  else
    m_logger.Error("The buffer file cipher cannot be used: events are kept in memory only.");
  m_logger.Info("Buffer created...");
  LoadFromFile(hooks);
  if (m_threading == BufferThreading::Worker) m_taskQueueThread = std::thread([this] { ProcessTaskQueue(); });
  m_adapter.AttachRoutine(ProcessSendTasksInQueue(m_alive, this));
}

BufferAsyncThreadOptimized::~BufferAsyncThreadOptimized() {
  // A buffer dropped without DestroyBuffer still stops its worker; the file keeps what it wrote.
  m_alive.reset();
  StopWorker();
}

void BufferAsyncThreadOptimized::StopWorker() {
  {
    // Under the queue's lock, so the worker cannot miss it between its check and its wait.
    std::lock_guard queue(m_queueLock);
    m_queueRunning = false;
  }
  m_taskQueued.notify_all();
  if (m_taskQueueThread.joinable()) m_taskQueueThread.join();
}

// --- File -------------------------------------------------------------------------------------

std::optional<std::string> BufferAsyncThreadOptimized::Encode(const Event& event) const {
  if (!m_converter) return std::nullopt;
  CodecResult<std::string> line = m_converter->Encrypt(event.ToJson());
  if (!line.Ok()) return std::nullopt;
  return std::move(line.Value());
}

void BufferAsyncThreadOptimized::LoadFromFile(const BufferLoadHooks& hooks) {
  std::lock_guard sync(m_syncLock);
  if (m_filename.empty()) {
    m_logger.Debug("No persistent data folder: the events are kept in memory only.");
    return;
  }
  if (hooks.before) hooks.before();
  bool droppedAny = false;
  std::ifstream in(m_filename, std::ios::binary);
  if (!in && !std::filesystem::exists(m_filename)) {
    // No file yet: a first start, or every event was sent.
    m_logger.Info("Failed to load from buffer", std::runtime_error("there is no buffer file " + m_filename));
  } else if (!in) {
    m_logger.Error("Failed to load from buffer", std::runtime_error("the buffer file " + m_filename + " cannot be read"));
  } else if (!m_converter) {
    m_logger.Error("Failed to load from buffer", std::runtime_error("no file cipher"));
  } else {
    std::size_t lineNumber = 0;
    std::size_t skipped = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (IsBlank(line)) continue;
      CodecResult<std::string> json = m_converter->Decrypt(line);
      std::optional<Event> event = json.Ok() ? Event::FromJson(json.Value()) : std::nullopt;
      if (!event) {
        ++skipped;
        m_logger.Error("Skipped unreadable line {0} of the buffer file", lineNumber);
        continue;
      }
      if (hooks.keep && !hooks.keep(*event)) {
        droppedAny = true;
        continue;
      }
      m_buffer.push_back(Entry{m_nextSeq++, std::move(*event), line, 0});
    }
    if (skipped > 0) {
      ErrorReporting::RecordException(kReportName, "the buffer file had " + std::to_string(skipped) +
                                                       " unreadable lines; they were skipped");
      // Appending after a cut-off line would join the two: the next write is a rewrite.
      m_fileDirty = true;
    }
  }
  in.close();
  const bool rewrite = hooks.after ? hooks.after(droppedAny) : droppedAny;
  if (rewrite || m_fileDirty) {
    if (WriteToFile()) m_fileDirty = false;
  }
}

bool BufferAsyncThreadOptimized::WriteToFile() {
  if (m_filename.empty()) return true;
  m_isWriteFileInProgress = true;
  std::string text;
  {
    std::lock_guard list(m_listLock);
    std::size_t size = 0;
    for (const Entry& entry : m_buffer) size += entry.line.size() + 1;
    text.reserve(size);
    for (const Entry& entry : m_buffer) {
      text += entry.line;
      text += '\n';
    }
  }
  bool ok = false;
  if (m_converter) {
    // Appends after this go to the new file.
    m_appendStream.close();
    // The temporary file keeps the previous contents after the replace, and the next rewrite reuses it.
    const std::string temporary = m_filename + ".tmp";
    std::error_code error;
    ok = platform::WriteWhole(temporary, text, error) && platform::ReplaceFile(temporary, m_filename, error);
    if (!ok) PostReport(true, "The buffer file " + m_filename + " could not be written; the events stay in memory");
  }
  m_lastRewrite = std::chrono::steady_clock::now();
  m_isWriteFileInProgress = false;
  return ok;
}

bool BufferAsyncThreadOptimized::AppendLines(std::ofstream& out, const std::string& path,
                                             const std::vector<std::string>& lines) {
  if (m_filename.empty()) return true;
  m_isWriteFileInProgress = true;
  if (!out.is_open()) out.open(path, std::ios::binary | std::ios::app);
  for (const std::string& line : lines) out << line << '\n';
  out.flush();
  const bool ok = static_cast<bool>(out);
  // A failed stream is opened again by the next append (after the rewrite the failure asks for).
  if (!ok) {
    out.close();
    out.clear();
  }
  m_isWriteFileInProgress = false;
  return ok;
}

// --- Tasks ------------------------------------------------------------------------------------

void BufferAsyncThreadOptimized::Send(const Event& event) {
  if (m_destroyed) {
    m_logger.Warn("The buffer is destroyed: an event was not kept.");
    return;
  }
  EnqueueBoth(Task{BufferTaskType::Add, event, 0, false}, false, Task{BufferTaskType::Send, std::nullopt, 0, false},
              false);
}

void BufferAsyncThreadOptimized::Persist() {
  if (!m_destroyed) Enqueue(Task{BufferTaskType::Persist, std::nullopt, 0, false}, false);
}

void BufferAsyncThreadOptimized::KickQueue() {
  if (m_destroyed) return;
  bool any = false;
  {
    std::lock_guard list(m_listLock);
    any = !m_buffer.empty();
  }
  if (any) Enqueue(Task{BufferTaskType::Send, std::nullopt, 0, false}, false);
}

void BufferAsyncThreadOptimized::Enqueue(Task task, bool priority) {
  if (m_threading == BufferThreading::Inline) {
    std::vector<Task> batch;
    batch.push_back(std::move(task));
    ProcessBatch(std::move(batch), false);
    if (m_processSendEventTask) SendFirstInQueue();
    return;
  }
  {
    std::lock_guard queue(m_queueLock);
    QueueLocked(std::move(task), priority);
  }
  // "A task is queued": the worker wakes for every task and sleeps while there is none.
  m_taskQueued.notify_one();
}

void BufferAsyncThreadOptimized::QueueLocked(Task task, bool priority) {
  (priority ? m_priorityTaskQueue : m_taskQueue).push_back(std::move(task));
}

void BufferAsyncThreadOptimized::EnqueueBoth(Task first, bool firstPriority, Task second, bool secondPriority) {
  if (m_threading == BufferThreading::Inline) {
    Enqueue(std::move(first), firstPriority);
    Enqueue(std::move(second), secondPriority);
    return;
  }
  {
    std::lock_guard queue(m_queueLock);
    QueueLocked(std::move(first), firstPriority);
    QueueLocked(std::move(second), secondPriority);
  }
  // One wake-up: the worker takes everything queued at once.
  m_taskQueued.notify_one();
}

void BufferAsyncThreadOptimized::ProcessTaskQueue() {
  std::unique_lock queue(m_queueLock);
  for (;;) {
    const auto hasWork = [this] { return !m_taskQueue.empty() || !m_priorityTaskQueue.empty() || !m_queueRunning; };
    if (m_rewriteDue)
      m_taskQueued.wait_until(queue, m_lastRewrite + m_options.rewriteInterval, hasWork);
    else
      m_taskQueued.wait(queue, hasWork);
    const bool stopping = !m_queueRunning;
    std::vector<Task> batch;
    batch.reserve(m_priorityTaskQueue.size() + m_taskQueue.size());
    // Uploaded events come out before anything queued after them is applied.
    for (Task& task : m_priorityTaskQueue) batch.push_back(std::move(task));
    for (Task& task : m_taskQueue) batch.push_back(std::move(task));
    m_priorityTaskQueue.clear();
    m_taskQueue.clear();
    // Taken out of the queues but not applied yet: still pending.
    m_batchesInWork += batch.empty() ? 0 : 1;
    queue.unlock();
    const bool any = !batch.empty();
    FileWork files = ApplyBatch(std::move(batch), stopping);
    // Applied to the list (and the next upload asked for): no longer pending, though the file is
    // still to be written. A caller waiting for the applied batch goes on during the write.
    queue.lock();
    if (any) --m_batchesInWork;
    m_batchApplied.notify_all();
    queue.unlock();
    WriteFiles(std::move(files));
    queue.lock();
    if (stopping && m_taskQueue.empty() && m_priorityTaskQueue.empty()) return;
  }
}

void BufferAsyncThreadOptimized::ProcessBatch(std::vector<Task> batch, bool stopping) {
  WriteFiles(ApplyBatch(std::move(batch), stopping));
}

BufferAsyncThreadOptimized::FileWork BufferAsyncThreadOptimized::ApplyBatch(std::vector<Task> batch, bool stopping) {
  FileWork files;
  files.stopping = stopping;
  std::vector<std::string>& appended = files.appended;
  std::vector<std::string>& quarantined = files.quarantined;
  bool& rewriteNow = files.rewriteNow;
  for (Task& task : batch) {
    switch (task.type) {
      case BufferTaskType::Add: {
        std::optional<std::string> line = Encode(*task.event);
        std::lock_guard list(m_listLock);
        if (m_buffer.size() >= m_options.maxEvents) {
          if (m_droppedInRow++ == 0)
            PostReport(true, "The analytics buffer holds " + std::to_string(m_buffer.size()) +
                                 " events, its cap: new events are dropped");
          break;
        }
        if (m_droppedInRow > 0) {
          PostReport(false, "The analytics buffer dropped " + std::to_string(m_droppedInRow) +
                                " events while it was full");
          m_droppedInRow = 0;
        }
        if (line) appended.push_back(*line);
        m_buffer.push_back(Entry{m_nextSeq++, std::move(*task.event), line.value_or(std::string()), 0});
        break;
      }
      case BufferTaskType::RemoveHead: {
        {
          std::lock_guard list(m_listLock);
          if (!m_buffer.empty() && m_buffer.front().seq == task.seq) {
            if (task.quarantine) quarantined.push_back(m_buffer.front().line);
            m_buffer.pop_front();
            m_rewriteDue = true;
          }
        }
        if (task.quarantine) rewriteNow = true;
        --m_pendingRemovals;
        break;
      }
      case BufferTaskType::Persist:
        rewriteNow = true;
        break;
      case BufferTaskType::Send:
        // A send asked for during shutdown adds nothing.
        if (!stopping) m_processSendEventTask = true;
        break;
    }
  }
  return files;
}

void BufferAsyncThreadOptimized::WriteFiles(FileWork files) {
  const std::vector<std::string>& appended = files.appended;
  const std::vector<std::string>& quarantined = files.quarantined;
  const bool stopping = files.stopping;
  std::lock_guard sync(m_syncLock);
  if (!quarantined.empty()) {
    std::ofstream quarantine;
    if (!AppendLines(quarantine, QuarantinePath(), quarantined))
      PostReport(true, "The analytics quarantine file " + QuarantinePath() + " could not be written");
    PostReport(true, "An analytics event was refused " + std::to_string(m_options.maxRefusals) +
                         " times and moved to the quarantine file");
  }
  std::size_t kept = 0;
  {
    std::lock_guard list(m_listLock);
    kept = m_buffer.size();
  }
  const bool removalsDue =
      m_rewriteDue && (stopping || kept <= m_options.eagerRewriteEvents ||
                       std::chrono::steady_clock::now() - m_lastRewrite >= m_options.rewriteInterval);
  if (files.rewriteNow || m_fileDirty || removalsDue) {
    const bool ok = WriteToFile();
    m_fileDirty = !ok;
    if (ok) m_rewriteDue = false;
  } else if (!appended.empty() && m_converter) {
    // The buffer file stays open from one append to the next (each is flushed, so a kill keeps it).
    if (!AppendLines(m_appendStream, m_filename, appended)) {
      m_fileDirty = true;
      PostReport(true, "The buffer file " + m_filename + " could not be appended to; it is rewritten next");
    }
  }
}

bool BufferAsyncThreadOptimized::HasQueuedTasks() const {
  std::lock_guard queue(m_queueLock);
  return !m_taskQueue.empty() || !m_priorityTaskQueue.empty() || m_batchesInWork > 0;
}

bool BufferAsyncThreadOptimized::WaitForQueuedTasks(std::chrono::microseconds timeout) const {
  std::unique_lock queue(m_queueLock);
  return m_batchApplied.wait_for(
      queue, timeout, [this] { return m_taskQueue.empty() && m_priorityTaskQueue.empty() && m_batchesInWork == 0; });
}

bool BufferAsyncThreadOptimized::HasPendingEvents() const {
  // A queued upload answer (the priority queue) also leaves its event in the list until applied.
  if (HasQueuedTasks()) return true;
  // Read after the queues: a batch applied meanwhile has put its events into the list or its send
  // request up.
  if (m_processSendEventTask || m_isInProgress) return true;
  std::lock_guard list(m_listLock);
  return !m_buffer.empty();
}

std::vector<Event> BufferAsyncThreadOptimized::Events() const {
  std::lock_guard list(m_listLock);
  std::vector<Event> events;
  events.reserve(m_buffer.size());
  for (const Entry& entry : m_buffer) events.push_back(entry.event);
  return events;
}

// --- Uploads (main thread) --------------------------------------------------------------------

std::chrono::steady_clock::time_point BufferAsyncThreadOptimized::Now() const {
  return m_options.now ? m_options.now() : std::chrono::steady_clock::now();
}

platform::Routine BufferAsyncThreadOptimized::ProcessSendTasksInQueue(std::weak_ptr<bool> alive,
                                                                     BufferAsyncThreadOptimized* self) {
  while (!alive.expired() && self->m_queueRunning) {
    self->FlushReports();
    if (self->m_processSendEventTask) self->SendFirstInQueue();
    co_await platform::NextFrame{};
  }
}

void BufferAsyncThreadOptimized::SendFirstInQueue() {
  if (m_destroyed) return;
  if (m_isInProgress) {
    // The answer of the upload under way asks for the next one.
    m_processSendEventTask = false;
    return;
  }
  // Waiting out the retry delay, or for the worker to take out an accepted event: the request
  // stays asked for.
  if (Now() < m_retryAt || m_pendingRemovals > 0) return;
  // The head is copied into the event kept for uploads, whose texts keep their room from the last
  // one: the worker may drop the head from the buffer while it is being sent.
  bool any = false;
  std::uint64_t seq = 0;
  {
    std::lock_guard list(m_listLock);
    if (!m_buffer.empty()) {
      any = true;
      m_sending = m_buffer.front().event;
      seq = m_buffer.front().seq;
    }
  }
  m_processSendEventTask = false;
  if (!any) return;
  m_isInProgress = true;
  std::weak_ptr<bool> alive = m_alive;
  m_httpAdapter.SendEvent(
      m_config, m_sending,
      [this, alive, seq] {
        if (!alive.expired()) OnSendSuccess(seq);
      },
      [this, alive, seq](SendFailure failure) {
        if (!alive.expired()) OnSendFailure(seq, failure);
      });
}

void BufferAsyncThreadOptimized::OnSendSuccess(std::uint64_t seq) {
  m_config.SetSDKOnline();
  m_isInProgress = false;
  m_failuresInRow = 0;
  m_retryAt = {};
  ++m_pendingRemovals;
  EnqueueBoth(Task{BufferTaskType::RemoveHead, std::nullopt, seq, false}, true,
              Task{BufferTaskType::Send, std::nullopt, 0, false}, false);
}

void BufferAsyncThreadOptimized::OnSendFailure(std::uint64_t seq, SendFailure failure) {
  m_config.SetSDKOffline();
  bool payloadChanged = false;
  bool quarantine = false;
  bool any = false;
  {
    std::lock_guard list(m_listLock);
    any = !m_buffer.empty();
    if (any && m_buffer.front().seq == seq) {
      Entry& head = m_buffer.front();
      if (head.event.p) {
        const std::string* online = head.event.p->Find(GAConfig::AnalyticsEventPayloadKeyEventCreateIsClientOnline);
        if (!online || *online != GAConfig::AnalyticsEventPayloadValueClientOffline) {
          EventUtils::AddOnlineStatusToPayload(head.event, GAConfig::AnalyticsEventPayloadValueClientOffline);
          head.line = Encode(head.event).value_or(head.line);
          payloadChanged = true;
        }
      }
      if (failure == SendFailure::Refused) quarantine = ++head.refusals >= m_options.maxRefusals;
    }
  }
  m_isInProgress = false;
  if (quarantine) {
    // The next event is not held back by this one's failures.
    m_failuresInRow = 0;
    m_retryAt = {};
    ++m_pendingRemovals;
    Enqueue(Task{BufferTaskType::RemoveHead, std::nullopt, seq, true}, true);
  } else {
    ++m_failuresInRow;
    auto delay = m_options.retryDelay;
    for (int i = 1; i < m_failuresInRow && delay < m_options.maxRetryDelay; ++i) delay *= 2;
    m_retryAt = Now() + std::min(delay, m_options.maxRetryDelay);
    if (payloadChanged) Enqueue(Task{BufferTaskType::Persist, std::nullopt, 0, false}, false);
  }
  // The failed event stays first and goes again once the delay is over.
  if (any) m_processSendEventTask = true;
}

void BufferAsyncThreadOptimized::DestroyBuffer() {
  if (m_destroyed) return;
  m_destroyed = true;
  m_isInProgress = false;
  // The worker applies what is still queued (a send asked for adds nothing) and ends.
  StopWorker();
  m_processSendEventTask = false;
  int ticks = 0;
  {
    std::lock_guard sync(m_syncLock);
    (void)WriteToFile();
  }
  m_alive.reset();
  FlushReports();
  m_logger.Info("BufferTaskQueue destroyed after ticks: {0}", ticks);
}

// --- Reports ----------------------------------------------------------------------------------

void BufferAsyncThreadOptimized::PostReport(bool error, std::string message) {
  std::lock_guard lock(m_reportLock);
  m_reports.push_back(Report{error, std::move(message)});
}

void BufferAsyncThreadOptimized::FlushReports() {
  std::vector<Report> reports;
  {
    std::lock_guard lock(m_reportLock);
    reports.swap(m_reports);
  }
  // Logged and reported on the main thread: a report may track an analytics event of its own.
  for (const Report& report : reports) {
    if (report.error) {
      m_logger.Error(report.message);
      ErrorReporting::RecordException(kReportName, report.message);
    } else {
      m_logger.Warn(report.message);
    }
  }
}

}  // namespace ashvale
