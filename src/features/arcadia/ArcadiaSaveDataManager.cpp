/*
 * Loads the realm's save record, keeps one live copy in memory and writes a snapshot of it when a
 * flag or the unlock date changes. Loading, saving, the clock and the event bus are reached
 * through a replaceable set of services, whose gaps are filled on first use. A stored row that
 * cannot be read puts the manager in a state where RecordForSave gives nothing, which is what
 * keeps Save from overwriting that row.
 */
#include "features/arcadia/ArcadiaSaveDataManager.h"

#include <utility>

#include "core/BoxedValue.h"
#include "core/ContextSlot.h"
#include "core/DateTimeUtils.h"
#include "game/Game.h"
#include "save/facade/QVUnreadableRow.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
ArcadiaSaveDataManager::Services& InstalledServices() {
  return ContextSlot<ArcadiaSaveDataManager::Services>::Current();
}

// Fills just the empty members, so a caller can replace one service, such as the clock, and keep
// the defaults for the rest.
ArcadiaSaveDataManager::Services Completed(ArcadiaSaveDataManager::Services services) {
  if (!services.load) services.load = [] { return QVSaveLoad::LoadArcadiaData(); };
  if (!services.save)
    services.save = [](std::shared_ptr<const SaveData_Arcadia> record) {
      if (QVSaveLoad::SAVE_DISABLED()) return;
      (void)QVSaveLoad::SaveArcadiaData(std::move(record));
    };
  if (!services.nowSeconds) services.nowSeconds = [] { return DateTimeUtils::GetCurrentEpochSeconds(); };
  if (!services.eventBus)
    services.eventBus = []() -> ArcadiaSaveDataManager::Bus* {
      Game* game = Game::Instance();
      return game ? &game->SystemEventManager() : nullptr;
    };
  return services;
}

}  // namespace

const ArcadiaSaveDataManager::Services& ArcadiaSaveDataManager::GetServices() {
  Services& services = InstalledServices();
  if (!services.load || !services.save || !services.nowSeconds || !services.eventBus)
    services = Completed(std::move(services));
  return services;
}

void ArcadiaSaveDataManager::OnInit() {
  // A damaged row stops the start-up like every other record's: the game halts and keeps the row.
  if (!LoadSaveData() && m_unreadableRow) throw QVUnreadableRowError(*m_unreadableRow);
}

// Replaces the record object itself, so a reference taken from SaveData() must not be held across
// a load or reload. The unreadable state is set anew each time, so a later good load allows saving
// again.
bool ArcadiaSaveDataManager::LoadSaveData() {
  QVSaveLoad::LoadResult<SaveData_Arcadia> loaded = GetServices().load();
  // The save engine has logged and reported the row; the record in memory is a fresh one that is
  // never saved, so the stored row stays as it is.
  m_unreadableRow = std::move(loaded.unreadable);
  if (m_unreadableRow) {
    _saveData = std::make_shared<SaveData_Arcadia>();
    return false;
  }
  _saveData = loaded.record ? std::move(loaded.record) : std::make_shared<SaveData_Arcadia>();
  // Level 0 stands for a record that has no level yet; levels start at 1.
  if (_saveData->ArcaneLevel == 0) _saveData->ArcaneLevel = 1;
  if (Bus* bus = GetServices().eventBus()) bus->RaiseEvent(SystemEventType::OnArcadiaSaveDataLoaded, BoxedValue());
  CheckAndUpdateFeatureUnlockDate();
  return true;
}

void ArcadiaSaveDataManager::CheckAndUpdateFeatureUnlockDate() {
  // A date below 1 counts as missing. An unlocked record with date 0 gets the present time, while
  // one with date 5000 keeps it.
  if (!_saveData->IsFeatureUnlocked || _saveData->FeatureUnlockDateUtc >= 1) return;
  _saveData->FeatureUnlockDateUtc = GetServices().nowSeconds();
  Save();
}

void ArcadiaSaveDataManager::ReloadFromSave() {
  (void)LoadSaveData();
}

void ArcadiaSaveDataManager::SetSeenBeacon() {
  _saveData->HasSeenBeacon = true;
  Save();
}

void ArcadiaSaveDataManager::SetBeaconTapped() {
  _saveData->HasTappedBeacon = true;
  Save();
}

void ArcadiaSaveDataManager::SetFeatureUnlocked() {
  // Without this return a repeated unlock would move the stored date forward.
  if (_saveData->IsFeatureUnlocked) return;
  _saveData->FeatureUnlockDateUtc = GetServices().nowSeconds();
  _saveData->IsFeatureUnlocked = true;
  Save();
}

std::optional<std::chrono::sys_seconds> ArcadiaSaveDataManager::TryGetFeatureUnlockDateUtc() const {
  if (!_saveData->IsFeatureUnlocked) return std::nullopt;
  return std::chrono::sys_seconds(std::chrono::seconds(_saveData->FeatureUnlockDateUtc));
}

std::shared_ptr<const SaveData_Arcadia> ArcadiaSaveDataManager::RecordForSave() const {
  if (m_unreadableRow) return nullptr;
  // A copy, so changes made to the live record after this call do not reach a save that is still
  // holding the snapshot.
  return std::make_shared<SaveData_Arcadia>(*_saveData);
}

void ArcadiaSaveDataManager::Save() {
  if (std::shared_ptr<const SaveData_Arcadia> record = RecordForSave()) GetServices().save(std::move(record));
}

}  // namespace ashvale
