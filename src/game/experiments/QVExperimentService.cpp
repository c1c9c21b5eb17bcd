/*
 * Batches experiment lookups so that many callers share one request to the assignments adapter.
 * GetRawData queues an id and hands back a task; the queue is sent at once, after a quiet period,
 * or when OnGameLoaded runs, since before that requests only collect. ResolveNow moves the queue
 * into Resolve, which obtains the bxid, asks the adapter, updates the stored assignments, reports
 * changes to analytics and completes the tasks, with none for ids that got no usable answer.
 * GetAllGameWideData is a separate path that skips the queue but shares the cached bxid and the
 * stored assignments through Core.
 */
#include "game/experiments/QVExperimentService.h"

#include <exception>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "core/ErrorReporting.h"
#include "core/SceneAttachment.h"
#include "core/TaskExtension.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_Experiment.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// Puts the separator between ids only: {"a", "b"} with "," gives "a,b", and an empty list gives an
// empty string.
std::string Join(const std::vector<std::string>& ids, const char* separator) {
  std::string joined;
  for (const std::string& id : ids) {
    if (!joined.empty()) joined += separator;
    joined += id;
  }
  return joined;
}

}  // namespace

// Core sits behind a shared_ptr because Resolve and GetAllGameWideData keep their own reference
// across suspensions and may finish after the service is gone.
QVExperimentService::QVExperimentService(std::shared_ptr<IAssignementsAdapter> adapter,
                                         std::shared_ptr<IBXIDService> bxidService)
    : m_core(std::make_shared<Core>(Core{std::move(adapter), std::move(bxidService), std::nullopt, {}})) {}

QVExperimentService::~QVExperimentService() {
  StopDelayedResolve();
}

void QVExperimentService::Destroy() {
  StopDelayedResolve();
  m_pendingExperimentRequests.clear();
  // The map is emptied before any task completes, so a caller that reacts by requesting again does
  // not change the map being iterated. Batches already handed to Resolve are not touched here;
  // Resolve completes them itself.
  Batch batch = std::move(_experimentToTask);
  _experimentToTask.clear();
  CompleteAll(batch);
}

// Without an engine the network counts as present.
bool QVExperimentService::HasNetwork() {
  platform::Engine* engine = platform::Engine::Current();
  return !engine || engine->application().internetReachability != platform::NetworkReachability::NotReachable;
}

platform::Task<QVExperimentService::Variables> QVExperimentService::GetRawData(const std::string& experimentId,
                                                                               ExperimentRequest request) {
  auto it = _experimentToTask.find(experimentId);
  // A second request for an id still in the queue joins the existing completion, so the id is sent
  // once and both callers get the same answer. The map and the pending list must hold the same
  // ids.
  if (it == _experimentToTask.end()) {
    it = _experimentToTask.emplace(experimentId, Completion()).first;
    m_pendingExperimentRequests.push_back(experimentId);
  }
  // Taken before ResolveNow, which moves the map away and leaves the iterator unusable.
  platform::Task<Variables> task = it->second.GetTask();
  // Each request cancels the running wait, so a delayed batch goes out only after TimeBuffer
  // seconds without a new request. An instant request takes the whole queue with it, delayed ids
  // included.
  StopDelayedResolve();
  if (_gameLoaded) {
    if (request == ExperimentRequest::Instant) {
      ResolveNow();
    } else {
      StartDelayedResolve();
    }
  } else if (request == ExperimentRequest::Instant) {
    // Only reported: the id stays queued and is resolved by OnGameLoaded.
    ErrorReporting::RecordException("Experiment service not ready",
                                    "Instant resolve request while the game not loaded");
  }
  return task;
}

void QVExperimentService::OnGameLoaded() {
  _gameLoaded = true;
  ResolveNow();
}

void QVExperimentService::ResolveNow() {
  if (m_pendingExperimentRequests.empty()) return;
  // Both containers are emptied before Resolve starts, so later requests form a new batch, even
  // for an id that is still in flight.
  std::vector<std::string> ids = std::move(m_pendingExperimentRequests);
  m_pendingExperimentRequests.clear();
  Batch batch = std::move(_experimentToTask);
  _experimentToTask.clear();
  TaskExtension::FireAndForget(Resolve(m_core, std::move(ids), std::move(batch)));
}

void QVExperimentService::StartDelayedResolve() {
  m_delayedResolve = SceneAttachment::AttachRoutine(DelayedResolve());
}

void QVExperimentService::StopDelayedResolve() {
  if (m_delayedResolve.IsRunning()) SceneAttachment::KillRoutine(m_delayedResolve);
  m_delayedResolve = {};
}

platform::Routine QVExperimentService::DelayedResolve() {
  // Stopped by every new request and by the service's end, so `this` outlives it.
  while (true) {
    co_await platform::WaitForSeconds{static_cast<double>(TimeBuffer)};
    // While the save is not loaded, another full TimeBuffer is waited before the next check.
    if (SaveLoaded) break;
  }
  // Cleared first, so a request made while ResolveNow runs does not find this routine as the
  // running one and kill it.
  m_delayedResolve = {};
  ResolveNow();
}

void QVExperimentService::CompleteAll(Batch& batch) {
  for (auto& [id, completion] : batch) completion.TrySetResult(std::nullopt);
  batch.clear();
}

void QVExperimentService::LogException(const std::string& code, const std::vector<std::string>* ids,
                                       const std::optional<std::string>& message) {
  ErrorKeys keys{{"vireq_error", code}};
  if (ids) keys["experiments"] = Join(*ids, ",");
  if (message) keys["vireq_error_message"] = *message;
  ErrorReporting::RecordException(kExceptionName, code, keys);
}

void QVExperimentService::ReportException(const std::string& message, const std::vector<std::string>* ids) {
  // Timeouts go to analytics only and are not recorded as exceptions. The match is case-sensitive.
  if (message.find("Timeout") == std::string::npos) LogException(message, ids, message);
  ErrorReporting::LogErrorToAnalytics("Error while retrieving Vireq data", message + (ids ? Join(*ids, ";") : ""),
                                      ERROR_TAG, nullptr);
}

// Turns the callback interface into a task. A missing service or the error callback yields none,
// while an exception thrown by the call itself is rethrown at the caller's co_await.
platform::Task<std::optional<std::string>> QVExperimentService::FetchBxid(std::shared_ptr<Core> core) {
  platform::TaskCompletionSource<std::optional<std::string>> completion;
  platform::Task<std::optional<std::string>> task = completion.GetTask();
  if (!core->bxidService) {
    completion.TrySetResult(std::nullopt);
    return task;
  }
  try {
    core->bxidService->GetBXID([completion](const std::string& id) mutable { completion.TrySetResult(id); },
                               [completion](const std::string&) mutable { completion.TrySetResult(std::nullopt); });
  } catch (...) {
    completion.TrySetException(std::current_exception());
  }
  return task;
}

// Works only on its arguments, not on the service. Every early exit must call CompleteAll first,
// or the callers would wait forever.
platform::Task<void> QVExperimentService::Resolve(std::shared_ptr<Core> core, std::vector<std::string> ids,
                                                  Batch batch) {
  if (!core->bxid) {
    try {
      std::optional<std::string> id = co_await FetchBxid(core);
      if (id && !id->empty()) {
        QVAnalyticsHelper::SendLinkIdEvent("brellix_bxid", *id);
        // Cached for later calls. A failed or empty result is not cached, so the next batch tries
        // again.
        core->bxid = std::move(id);
      }
    } catch (const std::exception& error) {
      LogException(error.what(), &ids, std::string(error.what()));
      CompleteAll(batch);
      co_return;
    }
    if (!core->bxid) {
      LogException("bxid retrieval failed", &ids, std::nullopt);
      CompleteAll(batch);
      co_return;
    }
  }

  IAssignementsAdapter::Answer answer;
  try {
    // Without an adapter the answer stays empty and takes the "response has no data" path.
    if (core->adapter) answer = co_await core->adapter->GetAssignments(*core->bxid, ids, GameWideExperiments::No);
  } catch (const std::exception& error) {
    ReportException(error.what(), &ids);
    CompleteAll(batch);
    co_return;
  }
  if (!answer) {
    LogException("response has no data", &ids, std::nullopt);
    CompleteAll(batch);
    co_return;
  }

  QVSaveLoad::LoadResult<SaveData_Assignment> loaded = QVSaveLoad::LoadAssignments();
  // A stored record that does not read is left as it is: the answers go out, nothing is saved over it.
  const bool canSave = !loaded.unreadable;
  std::shared_ptr<SaveData_Assignment> assignments =
      loaded.record ? std::move(loaded.record) : std::make_shared<SaveData_Assignment>();
  const bool eventFirst = AshvaleAppConfig::Settings().SendVireqUserEventImmediate;
  for (const ExperimentDataResponse& entry : *answer) {
    const auto request = batch.find(entry.ExperimentId);
    // Skips ids that were not asked for, and repeats too, because an answered id is erased from
    // the batch below.
    if (request == batch.end()) continue;
    const std::optional<std::string> previous = assignments->GetEntry(entry.ExperimentId);
    const std::string variant = entry.Variant.value_or("");
    // With "a" stored, an answer of "b" is a change, but an answer without a variant is not and
    // leaves "a" stored.
    const bool changed = previous != entry.Variant && entry.Variant.has_value();
    if (changed) assignments->SetEntry(entry.ExperimentId, variant);
    const auto sendEvent = [&] {
      if (changed)
        QVAnalyticsHelper::SendVireqAssignmentEvent("entered", "old_service", entry.ExperimentId, variant,
                                                    previous.value_or(""), AnalyticsCommonFields::No);
    };
    if (eventFirst) sendEvent();
    // Variables that are not a JSON object reach the caller as none.
    request->second.TrySetResult(entry.Variables.is_object() ? Variables(entry.Variables) : Variables());
    if (!eventFirst) sendEvent();
    batch.erase(request);
  }
  if (canSave) TaskExtension::FireAndForget(QVSaveLoad::SaveAssignments(assignments));
  // What is left are the ids the answer did not mention; they complete with none.
  CompleteAll(batch);
}

platform::Task<std::optional<std::vector<ExperimentDataResponse>>> QVExperimentService::GetAllGameWideData() {
  // Held locally because the service may be destroyed while this coroutine is suspended.
  std::shared_ptr<Core> core = m_core;
  if (!core->bxid) {
    try {
      std::optional<std::string> id = co_await FetchBxid(core);
      if (!id || id->empty()) co_return std::nullopt;
      core->bxid = std::move(id);
    } catch (const std::exception& error) {
      LogException(error.what(), nullptr, std::string(error.what()));
      co_return std::nullopt;
    }
  }
  IAssignementsAdapter::Answer answer;
  try {
    if (core->adapter) answer = co_await core->adapter->GetAssignments(*core->bxid, {}, GameWideExperiments::Yes);
  } catch (const std::exception& error) {
    ReportException(error.what(), nullptr);
    co_return std::nullopt;
  }
  if (!answer) co_return std::nullopt;
  // Replaced only once an answer has arrived, so a failed call keeps the earlier response.
  core->lastValidResponse = *answer;
  QVSaveLoad::LoadResult<SaveData_Assignment> loaded = QVSaveLoad::LoadAssignments();
  std::shared_ptr<SaveData_Assignment> assignments =
      loaded.record ? std::move(loaded.record) : std::make_shared<SaveData_Assignment>();
  bool changed = false;
  for (const ExperimentDataResponse& entry : *answer) {
    if (entry.Variant) {
      const std::optional<std::string> previous = assignments->GetEntry(entry.ExperimentId);
      if (previous != entry.Variant) {
        assignments->SetEntry(entry.ExperimentId, *entry.Variant);
        changed = true;
      }
      // Sent for every entry with a variant, changed or not, unlike in Resolve. With "a" stored
      // and "a" answered, both values in the event are "a".
      QVAnalyticsHelper::SendVireqAssignmentEvent("entered", "old_service", entry.ExperimentId, *entry.Variant,
                                                  previous.value_or(""), AnalyticsCommonFields::No);
    } else if (entry.ExperimentId.find("offer") == std::string::npos &&
               !AshvaleAppConfig::Settings().DisableHoldoutReporting) {
      QVAnalyticsHelper::SendVireqAssignmentEvent("no_data_holdout", "old_service", entry.ExperimentId, "", "",
                                                  AnalyticsCommonFields::No);
    }
  }
  // Saves only when a variant changed, and never over a stored record that could not be read.
  if (changed && !loaded.unreadable) TaskExtension::FireAndForget(QVSaveLoad::SaveAssignments(assignments));
  co_return answer;
}

}  // namespace ashvale
