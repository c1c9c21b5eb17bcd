/*
 * Connects the end-of-event offers to the played board by filling a table of service callbacks and
 * handing it over. Objects placed in free cells or dropped as an orb go into one shared pending
 * list, while rewards to carry home are first built as save records and later packed into a single
 * orb record. The save callback joins the pending list, that orb record and the rewards held for
 * the realm into one save set and starts writing it. The placing callbacks therefore have to run
 * before the save callback for their objects to be in that write.
 */
#include "features/liveevents/ui/EndOfEventOffersInstall.h"

#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/QVTaskExtensions.h"
#include "features/liveevents/QVEventArcadiaRewards.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventRewardSave.h"
#include "features/liveevents/ui/EndOfEventOffers.h"
#include "game/Game.h"
#include "game/GamePlacementServices.h"
#include "game/Level.h"
#include "game/LevelSaveSet.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"

namespace ashvale {
namespace {

// What the offers put on the camp board since their last save: made this frame, these objects are
// not in the board's lists yet, so the grant's save adds their records.
PendingLevelObjects& Placed() {
  // Built on first use and kept between grants, because the placing callbacks fill it and the save
  // callback reads it later.
  static PendingLevelObjects objects;
  return objects;
}

const Level* CurrentLevel() {
  const Game* game = Game::Instance();
  return game ? game->CurrentLevel() : nullptr;
}

// The record of one loot orb holding the objects, for the camp's carried-home rewards.
std::optional<SaveData_DrawnObject> CarriedHomeOrb(const PlayedBoard& board,
                                                   const std::vector<SaveData_DrawnObject>& objects,
                                                   LootOrbSourceID source) {
  // The orb is created as a live object so that its save record can be taken from it. The label is
  // set before the record is read, since the record is a copy and later changes would not reach
  // it.
  LootOrb* orb = LootOrb::Create(board.Site(), objects, source);
  DrawnObject* object = orb ? orb->Object() : nullptr;
  if (!object) return std::nullopt;
  object->SetLabel(QVEventManager::kOrbRewardsLabel);
  SaveData_DrawnObject record = object->GetSaveDataObject();
  GamePlacementServices::ProcessRewardObjectForSave(record);
  // The record now stands for the orb, so the live one is removed and does not remain on the
  // played board as well.
  object->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
  return record;
}

}  // namespace

void InstallEndOfEventOffers(PlayedBoard board) {
  EndOfEventOffers::Services services;
  services.inHomeArea = [] { return Game::InAHomeArea(); };
  // The board is captured by value, so the callback does not depend on the install function's
  // parameter after it returns.
  services.placeInFreeCell = [board](const std::string& name, const std::string& eventId) {
    DrawnObject* object = DrawnObject::CreateInFreeCell(board.Site(), name, ItemSource::FromLiveEvent(eventId),
                                                        "ParticleRoot_ShopBuyImpact", DrawnObject::ShakeCamera::Yes,
                                                        DrawnObject::AllowLootOrb::Yes, std::nullopt, -0.5f,
                                                        DrawnObject::ForceLootOrb::No);
    if (!object) return false;
    Placed().Add(*object);
    return true;
  };
  services.dropLootOrb = [](const std::vector<SaveData_DrawnObject>& objects, LootOrbSourceID source) {
    DrawnObject* orb = Level::CreateLevelLootOrb(objects, QVEventManager::kOrbRewardsLabel, source);
    if (!orb) return false;
    Level::DropLevelLootOrb(*orb);
    Placed().Add(*orb);
    return true;
  };
  services.makeObjects = [board](const std::vector<std::string>& names, const std::string& eventId) {
    std::vector<SaveData_DrawnObject> objects;
    for (const std::string& name : names) {
      std::shared_ptr<MatchObjectDefinition> definition;
      if (!MatchObjectDefinition::Definitions.TryGetValue(name, definition) || !definition) {
        platform::EngineLog::LogError("[EndOfEvent] The reward " + name + " is not a known object");
        // An unknown name is skipped and the rest go on, so three names with one unknown give at
        // most two records.
        continue;
      }
      if (auto record = DrawnObject::Create_SaveData(board.Site(), definition, ItemSource::FromLiveEvent(eventId)))
        objects.push_back(std::move(*record));
    }
    return objects;
  };
  // The essential files (the wallet and the event records), the board with what was placed and the
  // carried-home orb: one transaction.
  services.saveGrant = [board](std::vector<SaveData_DrawnObject> objects, LootOrbSourceID source) {
    // Leaving here comes before the held realm rewards are taken, so they are not used up by a
    // save that does not happen.
    if (QVSaveLoad::SAVE_DISABLED()) return;
    SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
    // The level is looked up when the grant is saved, not when the services are installed.
    Placed().AddLevelFilesTo(set, CurrentLevel());
    std::vector<SaveData_DrawnObject> carriedHome;
    if (!objects.empty()) {
      // If the orb cannot be made, the error is logged and the save still goes ahead with an empty
      // carried-home list, so the wallet and the placed objects are written.
      if (auto orb = CarriedHomeOrb(board, objects, source))
        carriedHome.push_back(std::move(*orb));
      else
        platform::EngineLog::LogError("[EndOfEvent] The rewards' orb to carry home could not be made");
    }
    set = QVEventRewardSave::WithCarriedHome(std::move(set), QVEventManager::kHomeLevelId, std::move(carriedHome));
    // What was sent to the realm lands with the charge that paid it.
    set = QVEventRewardSave::WithCarriedHome(std::move(set), QVEventArcadiaRewards::kRealmLevelId,
                                             QVEventArcadiaRewards::TakeHeldForSave());
    // The callback returns without waiting for the write, so the set is moved into the task and
    // nothing here may use it afterwards.
    QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
  };
  services.loadHome = [] {
    if (Game* game = Game::Instance()) game->Request_LoadHome();
  };
  EndOfEventOffers::InstallServices(std::move(services));
}

}  // namespace ashvale
