/*
 * Supplies the chests with a clock, object definitions and saving, and falls back to the game's
 * own systems where no function has been installed. An installed function replaces the default
 * completely, including its checks. ChestTimeText stands apart and turns a span into localised
 * text.
 */
#include "game/chests/VictoryChestServices.h"

#include <chrono>
#include <memory>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/ITimerService.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "core/TermTable.h"
#include "core/TextFormat.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_PlayerData.h"

namespace ashvale {
namespace {

// A localised unit format with the number; a broken translation gives the number alone.
std::string Unit(std::string_view term, long long value) { return TermTable::Format(term, value); }

}  // namespace

UtcDateTime VictoryChestServices::Now() const {
  if (now) return now();
  // The synchronised clock while the server time is known: a device clock set forward does not
  // open chests early.
  if (QVDate::IsSynced()) {
    if (const ITimerService* service = QVDate::AttachedTimerService()) return service->UtcNow();
  }
  return QVDate::UtcNow();
}

// Returns null for a slot without a chest, so callers must test the result. The guard keeps the
// empty-slot name out of the definition table.
std::shared_ptr<const MatchObjectDefinition> VictoryChestServices::Definition(std::string_view prefabName) const {
  if (definition) return definition(prefabName);
  if (prefabName.empty() || prefabName == k_emptyChestSlotName) return nullptr;
  return MatchObjectDefinition::Definitions[std::string(prefabName)];
}

// Builds one set from the player record and the caller's records, so they go to the save code
// together. The save is not awaited: returning does not mean that the file has been written.
void VictoryChestServices::SavePlayerData(SaveSet withRecords) const {
  if (savePlayerData) {
    savePlayerData(std::move(withRecords));
    return;
  }
  if (QVSaveLoad::SAVE_DISABLED()) return;
  SaveSet set;
  set.Add(QVSaveLoad::kPlayerDataFile,
          std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(nullptr, nullptr)));
  for (const SaveSet::Entry& entry : withRecords.Entries()) set.Add(entry.first, entry.second);
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
}

// Hours are not folded into days, so 93784 seconds gives 26 hours, 3 minutes and 4 seconds. Zero
// units below the largest are kept: 3600 seconds gives 1 hour, 0 minutes and 0 seconds.
std::string ChestTimeText(TimeSpan span) {
  using std::chrono::duration_cast;
  if (span < TimeSpan::zero()) return Unit("Script/Time_Second_Unit", 0);
  const long long hours = duration_cast<std::chrono::hours>(span).count();
  const long long minutes = duration_cast<std::chrono::minutes>(span).count() % 60;
  const long long seconds = duration_cast<std::chrono::seconds>(span).count() % 60;
  if (hours > 0) {
    return TextFormat::Format("{0}{1}{2}", {Unit("Script/Time_Hour_Unit", hours), Unit("Script/Time_Minute_Unit", minutes),
                                            Unit("Script/Time_Second_Unit", seconds)});
  }
  if (minutes > 0)
    return TextFormat::Format("{0}{1}", {Unit("Script/Time_Minute_Unit", minutes), Unit("Script/Time_Second_Unit", seconds)});
  return Unit("Script/Time_Second_Unit", seconds);
}

}  // namespace ashvale
