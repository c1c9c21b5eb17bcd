/*
 * Builds a fresh player record from the live root and starts saving it without waiting for the
 * result.
 */
#include "game/PlayerFileSave.h"

#include <memory>
#include <utility>

#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/QVTaskExtensions.h"
#include "game/GameRoot.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_PlayerData.h"

namespace ashvale {

void SavePlayerFileOnceLoaded(GameRoot* root) {
  // The load module sets the player accessor only after it has applied the data, so its presence
  // tells that the root holds loaded values.
  if (!root || QVSaveLoad::SAVE_DISABLED() || !QVSaveLoad::HasSaveAccessor(SaveData_PlayerData::ID)) return;
  IPersistencyService* preferences =
      ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
  auto record = std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(root, preferences));
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySave(std::move(record), false));
}

}  // namespace ashvale
