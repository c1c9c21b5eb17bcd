#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/IBXIDService.h"
#include "core/AbstractService.h"
#include "core/IService.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/engine/Routine.h"
#include "services/IAssignementsAdapter.h"

namespace ashvale {

// Whether a request is resolved now or with the next batch.
enum class ExperimentRequest { Batched, Instant };

// The game-wide experiment resolver, registered under its own class: game code asks for the
// variables of one experiment, requests are batched (one adapter call 5 s after the last request of
// a burst), the assigned variants are recorded in the "Assignments" save and every request is
// answered, with none when there is no data. Requests made before the game has loaded wait for
// OnGameLoaded. Main thread only.
class QVExperimentService final : public AbstractService, public IService {
 public:
  using Variables = std::optional<nlohmann::json>;

  static constexpr std::int32_t TimeBuffer = 5;
  static constexpr const char* ERROR_TAG = "ExperimentService";
  static constexpr const char* kExceptionName = "ExperimentService Exception";

  QVExperimentService(std::shared_ptr<IAssignementsAdapter> adapter, std::shared_ptr<IBXIDService> bxidService);
  ~QVExperimentService() override;

  void Awake() override {}
  void Start() override {}
  // Stops the delayed resolve and answers every pending request with none.
  void Destroy() override;

  // The experiment's variables converted to T (none when there is no data, or no network).
  template <class T = nlohmann::json>
  platform::Task<std::optional<T>> GetData(std::string experimentId, ExperimentRequest request);
  // The experiment's variables object; none when there is no data.
  platform::Task<Variables> GetRawData(const std::string& experimentId, ExperimentRequest request);
  // The game data is loaded: pending requests are resolved now.
  void OnGameLoaded();
  // Every game-wide assignment, recorded; none when there is no answer.
  platform::Task<std::optional<std::vector<ExperimentDataResponse>>> GetAllGameWideData();

  // Set by the save-load step once the save is loaded; the delayed resolve waits for it.
  bool SaveLoaded = false;
  // The parent company's player id, none until a resolve has fetched it.
  const std::optional<std::string>& BXID() const { return m_core->bxid; }
  // The last non-empty answer of a game-wide fetch.
  const std::vector<ExperimentDataResponse>& LastValidResponse() const { return m_core->lastValidResponse; }
  // Ids waiting for the next resolve.
  const std::vector<std::string>& PendingExperimentRequests() const { return m_pendingExperimentRequests; }
  bool GameLoaded() const { return _gameLoaded; }

 private:
  using Completion = platform::TaskCompletionSource<Variables>;
  using Batch = std::map<std::string, Completion>;
  // What a resolve needs after its first wait; it outlives the service while a call is out.
  struct Core {
    std::shared_ptr<IAssignementsAdapter> adapter;
    std::shared_ptr<IBXIDService> bxidService;
    std::optional<std::string> bxid;
    std::vector<ExperimentDataResponse> lastValidResponse;
  };

  // False when the device reports no network connection.
  static bool HasNetwork();
  void ResolveNow();
  void StartDelayedResolve();
  void StopDelayedResolve();
  platform::Routine DelayedResolve();
  static platform::Task<void> Resolve(std::shared_ptr<Core> core, std::vector<std::string> ids, Batch batch);
  static platform::Task<std::optional<std::string>> FetchBxid(std::shared_ptr<Core> core);
  // "ExperimentService Exception" with the code as message and the keys of the batch.
  static void LogException(const std::string& code, const std::vector<std::string>* ids,
                           const std::optional<std::string>& message);
  // As LogException with the exception's message (unless it is a time-out), and the analytics error.
  static void ReportException(const std::string& message, const std::vector<std::string>* ids);
  static void CompleteAll(Batch& batch);

  std::shared_ptr<Core> m_core;
  std::vector<std::string> m_pendingExperimentRequests;
  Batch _experimentToTask;
  platform::RoutineHandle m_delayedResolve;
  bool _gameLoaded = false;
};

template <class T>
platform::Task<std::optional<T>> QVExperimentService::GetData(std::string experimentId, ExperimentRequest request) {
  if (!HasNetwork()) return platform::Task<std::optional<T>>::FromResult(std::nullopt);
  // A continuation, not a coroutine: a request still pending when the game ends leaves nothing behind.
  return GetRawData(experimentId, request)
      .ContinueWith([](const platform::Task<Variables>& answered) -> std::optional<T> {
        const Variables variables = answered.Result();
        if (!variables || variables->is_null()) return std::nullopt;
        return variables->template get<T>();
      });
}

}  // namespace ashvale
