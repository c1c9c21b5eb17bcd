/*
 * Connects the offer manager and the store to the running game. Install fills the manager's
 * services with functions that build, drop, carry and save an award, then gives the store a hook
 * that grants paid offers through that manager. An orb dropped on the board is remembered in one
 * shared list until the save step of the same award, so the drop has to come before the save.
 * InstallHooks separately answers the live-event questions about offers.
 */
#include "features/liveevents/QVEventOfferInstall.h"

#include <string>
#include <utility>
#include <vector>

#include "assets/audio/AudioManager.h"
#include "board/DrawnObject.h"
#include "board/data/ItemSource.h"
#include "board/data/LootOrbSourceID.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventOfferManager.h"
#include "features/liveevents/QVEventRewardSave.h"
#include "game/Game.h"
#include "game/GamePlacementServices.h"
#include "game/Level.h"
#include "game/LevelSaveSet.h"
#include "game/LiveEventHooks.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// The orb an award dropped this frame, waiting for the award's save set.
PendingLevelObjects& DroppedOrbs() {
  // Created on first use and shared by the drop and the save steps, which have no other link
  // between them.
  static PendingLevelObjects orbs;
  return orbs;
}

const Level* CurrentLevel() {
  const Game* game = Game::Instance();
  return game ? game->CurrentLevel() : nullptr;
}

std::optional<std::vector<SaveData_DrawnObject>> MakeRecords(const PlayedBoard& board, const std::string& name,
                                                             std::int32_t count, const std::string& eventId) {
  const std::shared_ptr<MatchObjectDefinition>* definition = MatchObjectDefinition::Definitions.Find(name);
  // An unknown name or a board not in play yields nothing; the offer manager logs that and goes on
  // with its other rewards.
  if (!definition || !*definition || !board.Played()) return std::nullopt;
  std::vector<SaveData_DrawnObject> records;
  for (std::int32_t i = 0; i < count; ++i) {
    std::optional<SaveData_DrawnObject> record =
        DrawnObject::Create_SaveData(board.Site(), *definition, ItemSource::FromLiveEvent(eventId));
    // Single failures are tolerated: if one of three records cannot be made, the other two are
    // still awarded. Only a result with no records counts as a failure.
    if (record) records.push_back(std::move(*record));
  }
  if (records.empty()) return std::nullopt;
  return records;
}

bool DropRewardsInsideOrb(std::vector<SaveData_DrawnObject> records) {
  DrawnObject* orb =
      Level::CreateLevelLootOrb(records, QVEventOfferManager::kBoardOrbLabel, LootOrbSourceID::EventOffer);
  // The records came in by value, so after a failure the caller still has its own list and can
  // carry the rewards to the level instead.
  if (!orb) return false;
  Level::DropLevelLootOrb(*orb);
  DroppedOrbs().Add(*orb);
  platform::EngineLog::Log("[TimedEventOffer] An orb of " + std::to_string(records.size()) + " objects dropped");
  return true;
}

std::optional<SaveData_DrawnObject> MakeCarriedHomeOrb(std::vector<SaveData_DrawnObject> records) {
  // This orb exists only to obtain its save record. The record has to be read before the orb is
  // destroyed, and the orb must go because the reward is to arrive through the save, not on the
  // current board.
  DrawnObject* orb =
      Level::CreateLevelLootOrb(records, QVEventOfferManager::kCarriedHomeOrbLabel, LootOrbSourceID::EventOffer);
  if (!orb) return std::nullopt;
  SaveData_DrawnObject record = orb->GetSaveDataObject();
  GamePlacementServices::ProcessRewardObjectForSave(record);
  orb->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
  return record;
}

// The award's files added to a set: the player file, the current board with the dropped orb and the
// carried-home orbs appended per level.
void AddAwardTo(QVEventOfferManager::CarriedHome carriedHome, SaveSet& set) {
  // Even with saving off the list is emptied, or this orb would still be waiting when a later
  // award is saved.
  if (QVSaveLoad::SAVE_DISABLED()) {
    (void)DroppedOrbs().Take();
    return;
  }
  for (const auto& [file, record] : QVSaveLoad::GetEssentialSaveObjects().Entries()) set.Add(file, record);
  // The set is moved in and handed back for each level, so carried-home orbs for several levels
  // build up in the same set.
  for (auto& [level, orbs] : carriedHome) set = QVEventRewardSave::WithCarriedHome(std::move(set), level, std::move(orbs));
  DroppedOrbs().AddLevelFilesTo(set, CurrentLevel());
}

// The award's files and those given with it (the store's record of the paid order), in one
// transaction.
void SaveAward(QVEventOfferManager::CarriedHome carriedHome, SaveSet with) {
  // Stops before a write is started, so the store is not asked to confirm anything on the strength
  // of a save that does not take place.
  if (QVSaveLoad::SAVE_DISABLED()) {
    (void)DroppedOrbs().Take();
    return;
  }
  SaveSet set;
  AddAwardTo(std::move(carriedHome), set);
  for (const auto& [file, record] : with.Entries()) set.Add(file, record);
  platform::Task<bool> saving = QVSaveLoad::TryWriteAsync(set, true);
  // Has to precede the next call, which moves the task away and leaves nothing here to refer to.
  QVTaskExtensions::DoNotAwait(saving);
  // A paid offer granted from the store's ledger is confirmed to the partner once this is written.
  Billing::ConfirmGrantedWhenSaved(set, std::move(saving));
}

}  // namespace

void QVEventOfferInstall::Install(PlayedBoard board) {
  QVEventOfferManager::Services services;
  // The closure takes over the board and keeps it for later awards, since the parameter itself
  // ends with this call.
  services.makeRecords = [board = std::move(board)](const std::string& name, std::int32_t count,
                                                    const std::string& eventId) {
    return MakeRecords(board, name, count, eventId);
  };
  services.dropRewardsInsideOrb = DropRewardsInsideOrb;
  services.makeCarriedHomeOrb = MakeCarriedHomeOrb;
  services.creditGems = [](std::int64_t gems, const QVEventOfferManager::Pack& pack) {
    // The pack may be null; the credit is then booked with an empty product id.
    Currencies::Credit(CurrencyID::Premium, gems, EnumEconEarnType::EVENT_OFFER, nullptr, pack ? pack->UnityID : "");
  };
  services.saveAward = SaveAward;
  services.addAwardTo = AddAwardTo;
  // Both dialog names are removed because which of them was queued depends on the number of offers
  // loaded.
  services.afterAward = [] {
    AudioManager::Play(SoundClipId::SFX_BuyFromShop);
    PopupManager::RemoveFromQueue(QVEventOfferManager::kSingleOfferDialog);
    PopupManager::RemoveFromQueue(QVEventOfferManager::kDoubleOfferDialog);
  };
  QVEventOfferManager::InstallServices(std::move(services));
  // A paid event offer is granted by the offer manager while the event can take it.
  // Its files join the store's grant set, written with the order's record.
  Billing::GrantHooks().tryCompleteEventOffer = [](const Billing::Pack& pack, SaveSet& grant) {
    // Without a current event the manager receives null, starts its wait for the purchase and
    // answers false, so nothing joins the grant set now.
    const auto& event = QVEventManager::GetCurrentEvent();
    return QVEventOfferManager::TryCompleteEventOfferPurchase(event.get(), pack, &grant);
  };
}

void QVEventOfferInstall::InstallHooks(LiveEventHooks& hooks) {
  hooks.eventOfferCount = [] {
    const auto& offers = QVEventOfferManager::GetOffers();
    return offers ? static_cast<int>(offers->size()) : 0;
  };
  // The manager's functions are installed directly, so their answers follow whichever offers are
  // loaded when the hook is called.
  hooks.currentEventOfferShown = &QVEventOfferManager::CurrentOfferShown;
  hooks.eventOfferThresholdReached = &QVEventOfferManager::NotificationThresholdReached;
}

}  // namespace ashvale
