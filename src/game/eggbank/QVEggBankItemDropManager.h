#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/eggbank/QVEggBankExperiment.h"

namespace ashvale {

class ExcelTextDataObject;

// What the drops ask of the egg bank. The drops sit below the bank (the bank hands them their
// configuration), so they read its live threshold through this call, which forwards to
// QVEggBankManager::GetFeatureThreshold. Defined beside QVEggBankManager.
namespace egg_bank_calls {
std::int32_t FeatureThreshold();
}  // namespace egg_bank_calls

struct QVEggBankMysteryEggLootData {
  std::string saveId;
  std::string prefabId;
  std::int32_t weight = 0;
  std::int32_t rangeMin = 0;
  std::int32_t rangeMax = 0;
};

struct QVEggBankMysteryEggLoot {
  std::string prefabId;
  std::int32_t count = 0;
};

// The egg drops and the mystery egg, with the configuration handed over at start: later experiment
// updates do not change the drop chances, the egg contents or the mystery variant until a restart.
class QVEggBankItemDropManager {
 public:
  using Config = QVEggBankExperiment;
  static constexpr const char* MysteryEggContentDataFileName = "_Data_EggBankMysteryItems";
  static constexpr const char* DefaultMysteryVariant = "default";

  static std::vector<QVEggBankMysteryEggLootData> MysteryEggLoots;
  static std::optional<QVEggBankExperiment> EggBankData;

  static void Init(const QVEggBankExperiment& config, const ExcelTextDataObject* mysterySheet);
  // "JeweledEggNormal" GetSpawnedEggCount times once the board's dragon power reaches the threshold.
  static std::vector<std::string> TrySpawnEggBankItems(Config::QVEggBankItemDropEvent event,
                                                       std::int64_t boardDragonPower);
  static std::int32_t GetSpawnedEggCount(Config::QVEggBankItemDropEvent event);
  // One content of the slot drawn by Chance; none when the slot has no entries.
  static std::optional<Config::QVEggContentData> GetEggContent(Config::EggContentSlot slot,
                                                               const Config::EggContentMap& contents);
  static QVEggBankMysteryEggLoot GetRandomMysteryEggLoot();
  static const Config::EggContentMap& EggContents();
  static void Reset();
};

}  // namespace ashvale
