#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "game/experiments/ExperimentJson.h"
#include "game/experiments/VireqAssignmentsClient.h"
#include "game/experiments/VireqAttributes.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "save/records/SaveData_Experiment.h"
#include "services/ExperimentDataResponse.h"

namespace ashvale {

class IBXIDService;
class IPersistencyService;
class Logger;

// The game's client of the parent company's assignment service. It owns the saved experiment state
// ("ExperimentState"), turns it into the typed experiment configuration at start-up, answers the
// features' typed variable queries and runs a fetch cycle with a cooldown. In this edition the
// fetch itself sends nothing and answers false at once. Created by the game root, which updates it
// every frame; started by its load step. Main thread only.
class VireqManager final : public AshvaleAppConfig::ExperimentOverrides {
 public:
  enum class State { Initializing = 0, FetchingBXID = 1, Fetching = 2, Cooldown = 3 };
  enum class VireqEnvironment { Unset = 0, Development = 1, Staging = 2, Production = 3 };
  struct VireqUpdateEventData {
    SaveData_ExperimentState PreviousState;
    SaveData_ExperimentState NewState;
  };

  static constexpr const char* kErrorCodePlatformNotFound = "PLATFORM_NOT_FOUND";
  static constexpr const char* ExperimentIdDens = "av_dens";
  static constexpr const char* ExperimentIdCloudSave = "av_cloud_save_versioning";
  static constexpr const char* ExperimentIdSettings = "av_settings";
  static constexpr const char* ExperimentIdRoyalEggBank = "royal_egg_bank";
  static constexpr const char* ExperimentIdBlankExperimentTest = "av_blank_experiment_test";
  static constexpr const char* ExperimentIdFreezeFrame = "av_freeze_frame";
  static constexpr const char* ExperimentIdNotificationConfig = "av_notification_config";
  // The shortest wait between fetches, whatever the setting says.
  static constexpr std::int32_t kMinimumCooldown = 900;

  // What the manager reads of the game; an unset entry falls back to the running game's.
  struct Services {
    std::function<std::int64_t()> now;                  // synced Unix seconds (QVDate)
    std::function<std::int32_t()> requestCooldown;      // "vireq_request_cooldown" of the settings
    std::function<IBXIDService*()> bxidService;         // the registered player-id service
    std::function<IPersistencyService*()> preferences;  // the registered preference store
    // Raises VireqUpdated on the game's event queue after an answer replaced the state.
    std::function<void(const VireqUpdateEventData&)> raiseUpdated;
  };

  explicit VireqManager(Services services = {});
  ~VireqManager() override;
  VireqManager(const VireqManager&) = delete;
  VireqManager& operator=(const VireqManager&) = delete;

  // Once, while Initializing: loads the saved state, builds the configuration, starts a fetch.
  void Init();
  // Per frame: starts a fetch once the cooldown has passed.
  void Update();

  bool IsVireqReady() const { return _state != State::Initializing; }
  const std::optional<std::string>& BXID() const { return _bxid; }
  State CurrentState() const { return _state; }
  void SetState(State state) { _state = state; }
  std::int64_t NextFetchTime() const { return _nextFetchTime; }
  std::int32_t FailedAttemptsCount() const { return _failedAttemptsCount; }
  bool CanRefetch() const { return _canRefetch; }
  const std::vector<std::string>& ExplicitExperiments() const { return _explicitExperiments; }
  // Fetches started since construction (each answers false in this edition).
  std::int32_t FetchesStarted() const { return m_fetchesStarted; }

  // The saved experiment of that base id; none while Initializing (logged), for an empty id or when
  // absent.
  const SaveData_Experiment* GetExperiment(const std::string& id) const;
  bool IsActive(const std::string& id) const;
  float GetFloatOrDefault(const std::string& id, const std::string& name, float defaultValue) const;
  std::string GetStringOrDefault(const std::string& id, const std::string& name, const std::string& defaultValue) const;
  // The variable's text as JSON read into T; none for no experiment, an empty text, or a text that
  // does not read (logged).
  template <class T>
  std::optional<T> GetJson(const std::string& id, const std::string& name) const;
  // The variable's text as a JSON array of T; none for no experiment, empty for an empty text or a
  // text that does not read as such an array.
  template <class T>
  std::optional<std::vector<T>> GetJsonArray(const std::string& id, const std::string& name) const;
  // The experiment's whole variable map as a JSON object read into T; none for no experiment or a
  // map that does not read (logged).
  template <class T>
  std::optional<T> GetExperimentAsType(const std::string& id) const;
  const SaveData_ExperimentState& GetSaveDataObject() const { return _experimentState; }

  // Also the settings' view of the experiments (AshvaleAppConfig::ExperimentOverrides).
  bool GetBoolOrDefault(std::string_view experimentId, std::string_view variable, bool defaultValue) const override;
  int GetIntOrDefault(std::string_view experimentId, std::string_view variable, int defaultValue) const override;

  // One fetch attempt: the player id first, then the fetch; every attempt ends with a cooldown.
  platform::Task<void> TryFetch();
  // This edition sends nothing: false at once, no field changed.
  platform::Task<bool> FetchAssignments();
  platform::Task<bool> ReFetchAssignments() { return FetchAssignments(); }
  // After a cloud save was installed: the saved state again and a fetch (false in this edition).
  platform::Task<bool> ReloadFromCloudSave();

  void Subscribe() {}
  void Unsubscribe() {}
  void CleanUp() {}
  static VireqEnvironment GetEnvironment() { return VireqEnvironment::Production; }
  static std::string GetEnvironmentString(VireqEnvironment environment);

  // An answer's entries as a new saved state: sorted by id; entries with an error are left out
  // ("PLATFORM_NOT_FOUND" silently), as is a repeated id; entries whose ids share the part before
  // the first "." merge into one experiment under it. The new state takes the manager's player id
  // and attributes; a current state without a player id takes the manager's.
  SaveData_ExperimentState BuildExperimentState(const std::vector<ExperimentDataResponse>& entries);
  // The step after a sent request: an answer without an error replaces the state (built from its
  // entries), turns it into the configuration, records the assignments, saves the state, raises
  // VireqUpdated and clears the failed count (true); an error is logged and counted (false). Both
  // start the cooldown and mark the first fetch complete.
  bool ProcessAssignmentsAnswer(const VireqAssignmentsClient::ManagerAnswer& answer);
  bool FirstFetchComplete() const { return _firstFetchComplete; }

  // Records every saved variant that differs in the record and sends the "entered" (or, for no
  // variant, "no_data_holdout") assignment event; true when the record changed.
  static bool SaveAssignments(const SaveData_ExperimentState& state, SaveData_Assignment& record);
  // The same on the saved "Assignments" record, saved only when it changed.
  void SaveAssignments();
  // A variable's text form: a string as it is, a number plainly, "True"/"False", "" for null, an
  // object or array as indented JSON.
  static std::string VariableTextOf(const nlohmann::json& value);
  void SetAttributes(std::map<std::string, nlohmann::json> attributes) { _attributes = std::move(attributes); }
  // The attribute map of the next request, from the game's readers and the saved state.
  void BuildAttributes(const VireqAttributeSources& sources) {
    _attributes = VireqAttributes::Build(sources, _experimentState);
  }
  const std::map<std::string, nlohmann::json>& Attributes() const { return _attributes; }
  void SetBXID(std::optional<std::string> bxid) { _bxid = std::move(bxid); }

  // The saved experiments whose id the configuration knows and which read as their record, as the
  // typed configuration (stored without raising DataRegenerated).
  static void ParseQVExperimentConfig(const SaveData_ExperimentState& state);

 private:
  static Logger& Log();
  void LoadState();
  platform::Task<std::optional<std::string>> GetBXIDAsync();
  void SetCooldown();
  std::int64_t Now() const;
  std::int32_t RequestCooldown() const;
  IPersistencyService* Preferences() const;
  IBXIDService* BxidService() const;
  // The variable's text; none when the id or the name is empty or there is no experiment.
  std::optional<std::string> VariableText(const std::string& id, const std::string& name) const;

  Services m_services;
  std::map<std::string, nlohmann::json> _attributes;
  std::vector<std::string> _explicitExperiments;
  SaveData_ExperimentState _experimentState;
  std::optional<std::string> _bxid;
  std::int32_t _failedAttemptsCount = 0;
  std::optional<platform::Task<std::optional<std::string>>> _fetchBxidTask;
  State _state = State::Initializing;
  std::int64_t _nextFetchTime = 0;
  bool _canRefetch = false;
  bool _firstFetchComplete = false;
  std::int32_t m_fetchesStarted = 0;
  // Lets a fetch that resumes after the manager is gone stop there.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

namespace vireq_detail {
// Writes the failure of a variable that does not read.
void LogUnreadable(const std::string& id, const std::string& name, const std::string& reason);
}  // namespace vireq_detail

template <class T>
std::optional<T> VireqManager::GetJson(const std::string& id, const std::string& name) const {
  const std::optional<std::string> text = VariableText(id, name);
  if (!text || text->empty()) return std::nullopt;
  try {
    if (ExperimentJson::OverLimits(*text)) throw std::length_error("the text is above the size or depth limit");
    return nlohmann::json::parse(*text).template get<T>();
  } catch (const std::exception& error) {
    vireq_detail::LogUnreadable(id, name, error.what());
    return std::nullopt;
  }
}

template <class T>
std::optional<std::vector<T>> VireqManager::GetJsonArray(const std::string& id, const std::string& name) const {
  if (id.empty() || name.empty() || !GetExperiment(id)) return std::nullopt;
  const std::optional<std::string> text = VariableText(id, name);
  std::vector<T> items;
  if (!text || text->empty()) return items;
  const ExperimentJson::Result parsed = ExperimentJson::ParseArray(*text);
  if (!parsed.value) return items;
  try {
    return parsed.value->template get<std::vector<T>>();
  } catch (const std::exception&) {
    return items;
  }
}

template <class T>
std::optional<T> VireqManager::GetExperimentAsType(const std::string& id) const {
  const SaveData_Experiment* experiment = id.empty() ? nullptr : GetExperiment(id);
  if (!experiment) return std::nullopt;
  try {
    return nlohmann::json(experiment->Variables).template get<T>();
  } catch (const std::exception& error) {
    vireq_detail::LogUnreadable(id, "", error.what());
    return std::nullopt;
  }
}

}  // namespace ashvale
