#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/EventHandlerList.h"
#include "game/eggbank/QVEggBankExperiment.h"
#include "game/eggbank/QVEggBankItemDefinition.h"

namespace ashvale {

class ExcelTextDataObject;
class IPersistencyService;
class VireqManager;

// What taking the bank gives: the egg templates in bank order, and whether a mystery egg comes too.
struct QVRoyalEggBankContents {
  std::vector<std::string> prefabs;
  bool rewardMysteryEgg = false;
};

// The egg bank: the collected eggs, the configuration and its start-up chain. Main thread only.
class QVEggBankManager {
 public:
  static constexpr std::size_t MaxEggs = 6;
  static constexpr const char* DropRatesDataFileName = "_Data_EggBankDropRates";
  static constexpr const char* EggContentDataFileName = "_Data_EggBankEggContent";
  static constexpr const char* CacheKey = "EggBankConfigCache";
  static constexpr std::int32_t NoThreshold = std::numeric_limits<std::int32_t>::max();

  using Egg = std::shared_ptr<QVEggBankItemDefinition>;
  using SheetSource = std::function<std::shared_ptr<const ExcelTextDataObject>(std::string_view name)>;

  // What the configuration chain reads; any may be empty.
  struct Sources {
    SheetSource sheets;
    IPersistencyService* preferences = nullptr;
    std::function<const VireqManager*()> vireq;
    // The settings' "egg_bank" object and "egg_bank_dp_threshold", when they are set.
    std::function<const nlohmann::json*()> settingsConfig;
    std::function<std::optional<std::int32_t>()> settingsThreshold;
  };

  static EventHandlerList<> Updated;
  static std::vector<Egg> CollectedEggs;
  static Egg ProcessedEgg;

  // Whether a name is an object template (for the saved eggs); every name passes without one.
  static void SetTemplateCheck(std::function<bool(const std::string&)> check);

  static bool IsFeatureActive() { return s_config && s_config->IsEnabled; }
  static std::int32_t GetFeatureThreshold() { return s_config ? s_config->Threshold : NoThreshold; }
  static const QVEggBankExperiment* Config() { return s_config ? &*s_config : nullptr; }

  static std::size_t GetCollectedEggsCount() { return CollectedEggs.size(); }
  static bool IsFull() { return CollectedEggs.size() >= MaxEggs; }
  static bool CanGetMysteryEgg() { return IsFull(); }
  static std::int32_t GetRemainingEggCountForMysteryEgg() {
    return static_cast<std::int32_t>(MaxEggs) - static_cast<std::int32_t>(CollectedEggs.size());
  }
  static Egg GetEggAt(std::size_t index) { return index < CollectedEggs.size() ? CollectedEggs[index] : nullptr; }
  static std::string GetRandomEggName();
  static bool HasUnopenedEggs();
  static bool HasDecisionEggs();

  // False and no change with a full bank; else a new unopened egg, Updated raised when asked.
  enum class RaiseUpdate { No, Yes };
  static bool AddEgg(RaiseUpdate raise);
  static void ConfirmUpdate() { Updated.Invoke(); }
  static void Open(QVEggBankItemDefinition& egg, std::string name);
  static std::int32_t GetCost();
  // The names of all eggs and whether the bank was full; empties the bank (unsaved) and raises Updated.
  static QVRoyalEggBankContents OpenBank();
  // The saved names: the first six at most, those that are object templates.
  static void LoadEggsFromSaveData(const std::vector<std::string>& names);
  static std::vector<std::string> EggNames();

  // The configuration at start: settings, else the cache, then the experiment written back to the
  // cache; the settings' threshold; the sheets for what the configuration leaves out; the drop
  // manager's copy; Updated.
  static void FetchRemoteConfig(const Sources& sources);
  // After the experiments changed: the experiment replaces the configuration and is cached.
  static void OnVireqUpdated(const VireqManager* vireq);
  static void ParseDropRatesInto(QVEggBankExperiment& config, const ExcelTextDataObject* sheet);
  static QVEggBankExperiment::EggContentMap ParseEggContent(const ExcelTextDataObject* sheet);

  // Tests and reloads: no configuration, no eggs, no listeners.
  static void Reset();
  static void SetConfig(std::optional<QVEggBankExperiment> config) { s_config = std::move(config); }

 private:
  static void WriteCache();

  static std::optional<QVEggBankExperiment> s_config;
  static IPersistencyService* s_db;
};

}  // namespace ashvale
