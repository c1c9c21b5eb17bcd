#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/GameSystem.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/QVUnreadableRow.h"
#include "save/records/SaveData_Arcadia.h"

namespace ashvale {

// Owner of the realm's save record "Arcadia": reads it when the game systems start and after a cloud
// install, hands out the one live record, and saves it when a flag changes. A stored record that
// does not read stops the start-up (the row is left as it is) and is never written over.
class ArcadiaSaveDataManager final : public GameSystem {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  struct Services {
    std::function<QVSaveLoad::LoadResult<SaveData_Arcadia>()> load;
    std::function<void(std::shared_ptr<const SaveData_Arcadia>)> save;
    std::function<std::int64_t()> nowSeconds;  // device UTC Unix seconds
    std::function<Bus*()> eventBus;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the game's:
  // QVSaveLoad, the device clock and the game root's queue.
  static const Services& GetServices();

  // Reads the record (a new one, level 1, when there is none), raises OnArcadiaSaveDataLoaded and
  // repairs a missing unlock date. False when the stored record does not read.
  bool LoadSaveData();
  void CheckAndUpdateFeatureUnlockDate();
  void ReloadFromSave();

  SaveData_Arcadia& SaveData() { return *_saveData; }
  const SaveData_Arcadia& SaveData() const { return *_saveData; }
  std::int32_t CurrentArcanePower() const { return _saveData->ArcanePower; }
  std::int32_t CurrentArcaneLevel() const { return _saveData->ArcaneLevel; }
  bool HasSeenBeacon() const { return _saveData->HasSeenBeacon; }
  bool HasTappedBeacon() const { return _saveData->HasTappedBeacon; }
  bool GetFeatureUnlocked() const { return _saveData->IsFeatureUnlocked; }

  void SetSeenBeacon();
  void SetBeaconTapped();
  // Only the first unlock sets the date and saves; later calls change nothing.
  void SetFeatureUnlocked();
  // The unlock date when unlocked; none otherwise.
  std::optional<std::chrono::sys_seconds> TryGetFeatureUnlockDateUtc() const;

  // These change the live record only; the next save of the record writes them.
  void IncreaseArcanePower(std::int32_t value) { _saveData->ArcanePower += value; }
  void ResetArcanePower() { _saveData->ArcanePower = 0; }
  void IncreaseArcaneLevel() { _saveData->ArcaneLevel += 1; }
  void ResetArcaneLevel() { _saveData->ArcaneLevel = 1; }

  // A copy of the record for a save set; none while the stored record does not read.
  std::shared_ptr<const SaveData_Arcadia> RecordForSave() const;
  bool StoredRecordUnreadable() const { return m_unreadableRow.has_value(); }

 protected:
  void OnInit() override;
  void OnDispose() override {}

 private:
  void Save();

  std::shared_ptr<SaveData_Arcadia> _saveData = std::make_shared<SaveData_Arcadia>();
  std::optional<QVUnreadableRow> m_unreadableRow;
};

}  // namespace ashvale
