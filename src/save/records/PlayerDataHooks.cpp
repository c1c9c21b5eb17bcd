/*
 * Moves the parts of the player data between a save record and the hooks of their owners. A State
 * starts with a pass-through hook for each part, and an owner replaces the one for its part
 * through Install. The static calls forward to the current State, which also holds the callbacks
 * for the live event, the wallet and the dens. Pass-through hooks use CopyPlayerDataPart in both
 * directions: a load copies the part into a kept record, and a save copies it out again.
 */
#include "save/records/PlayerDataHooks.h"

#include <utility>

#include "core/ContextSlot.h"
#include "save/records/SaveData_PlayerData.h"

namespace ashvale {

// The case lists decide which fields a pass-through hook carries from load to save. A field added
// to the record but not listed under its part stays at the new record's default on the next save,
// so its loaded value is lost. Fields of other parts in the target are left untouched.
void CopyPlayerDataPart(PlayerDataPart part, const SaveData_PlayerData& from, SaveData_PlayerData& to) {
  switch (part) {
    case PlayerDataPart::Game:
      to.m_showingInfoBar = from.m_showingInfoBar;
      to.m_scrollLockActive = from.m_scrollLockActive;
      to.m_optOutFromAnalytics = from.m_optOutFromAnalytics;
      to.m_guidCounter = from.m_guidCounter;
      to.m_earnedAdditionalConcurrentHarvesters = from.m_earnedAdditionalConcurrentHarvesters;
      to.m_unlockedAnyCamps = from.m_unlockedAnyCamps;
      to.m_wasSavedInLevel = from.m_wasSavedInLevel;
      to.m_savedInLevelID = from.m_savedInLevelID;
      to.m_notificationsPermission_asked_1 = from.m_notificationsPermission_asked_1;
      to.m_notificationsPermission_asked_2 = from.m_notificationsPermission_asked_2;
      to.m_campMergeRequiresOverlap = from.m_campMergeRequiresOverlap;
      to.m_campAllowChainReactions = from.m_campAllowChainReactions;
      to.m_unlockedDens = from.m_unlockedDens;
      to.m_unlockedRoyalPass = from.m_unlockedRoyalPass;
      return;
    case PlayerDataPart::PermanentCostIncreases:
      to.m_permaCostIncs = from.m_permaCostIncs;
      return;
    case PlayerDataPart::ShopSaveManager:
      to.m_shopSaveData = from.m_shopSaveData;
      return;
    case PlayerDataPart::DailyQuest:
      to.m_dailyQuestData = from.m_dailyQuestData;
      return;
    case PlayerDataPart::AlarmClock:
      to.spawnedStarGoals = from.spawnedStarGoals;
      to.purchasedAlarmIds = from.purchasedAlarmIds;
      to.totalSleepReduction = from.totalSleepReduction;
      return;
    case PlayerDataPart::LiveEvents:
      to.eventsData = from.eventsData;
      to.BeaconV5SaveData = from.BeaconV5SaveData;
      return;
    case PlayerDataPart::DailyChests:
      to.timeOfLastDailyChest = from.timeOfLastDailyChest;
      to.totalDailyChestsReceived = from.totalDailyChestsReceived;
      to.unlockedDailyChestsWithDP = from.unlockedDailyChestsWithDP;
      return;
    case PlayerDataPart::VictoryChests:
      to.victoryChestsInventory = from.victoryChestsInventory;
      return;
    case PlayerDataPart::ChallengeLevel:
      to.HasReceivedFreeTimeBoost = from.HasReceivedFreeTimeBoost;
      return;
    case PlayerDataPart::Boutique:
      to.LastBoutiqueId = from.LastBoutiqueId;
      return;
    case PlayerDataPart::DailyStreak:
      to.DailyStreakSaveData = from.DailyStreakSaveData;
      return;
    case PlayerDataPart::TabbedShop:
      to.ShopV2SaveData = from.ShopV2SaveData;
      return;
    case PlayerDataPart::DragonHouse:
      to.DragonHouseData = from.DragonHouseData;
      return;
    case PlayerDataPart::WatchToEarn:
      to.W2ESaveData = from.W2ESaveData;
      return;
    case PlayerDataPart::FlyByShops:
      to.FlyByShopsSaveData = from.FlyByShopsSaveData;
      return;
    case PlayerDataPart::RenewableCurrencies:
      to.RenewableCurrenciesSaveData = from.RenewableCurrenciesSaveData;
      return;
    case PlayerDataPart::SeasonalOffers:
      to.SeasonalOffersSaveData = from.SeasonalOffersSaveData;
      return;
    case PlayerDataPart::DragonShrine:
      to.DragonShrineSaveData = from.DragonShrineSaveData;
      return;
    case PlayerDataPart::CRMRedeems:
      to.CRMRedeemsSaveData = from.CRMRedeemsSaveData;
      return;
    // Count only gives the number of parts, so nothing is copied for it.
    case PlayerDataPart::Count:
      return;
  }
}

PassThroughPlayerDataHook::PassThroughPlayerDataHook(PlayerDataPart part) : m_part(part) {}
// Defined here, where SaveData_PlayerData is complete. The header only declares that class, and
// the unique_ptr needs the full type to delete the kept record.
PassThroughPlayerDataHook::~PassThroughPlayerDataHook() = default;

void PassThroughPlayerDataHook::OnSave(SaveData_PlayerData& record) {
  // Until the first load there is no kept record, and copying a default one would overwrite what
  // the record being saved already holds.
  if (m_kept) CopyPlayerDataPart(m_part, *m_kept, record);
}

void PassThroughPlayerDataHook::OnLoad(const SaveData_PlayerData& record) {
  // The kept record is made once and reused, so a second load replaces this part's values. Its
  // other fields stay at their defaults and are never copied out, because both directions use the
  // same part.
  if (!m_kept) m_kept = std::make_unique<SaveData_PlayerData>();
  CopyPlayerDataPart(m_part, record, *m_kept);
}

PlayerDataHooks::State::State() {
  // The slot index is the part's numeric value, so slot 0 gets the hook for Game and slot 18 the
  // one for CRMRedeems. This relies on the enum running without gaps from 0 up to Count.
  for (std::size_t i = 0; i < m_hooks.size(); ++i)
    m_hooks[i] = std::make_shared<PassThroughPlayerDataHook>(static_cast<PlayerDataPart>(i));
}

IPlayerDataHook& PlayerDataHooks::State::Get(PlayerDataPart part) const {
  // Passing Count, or another value outside the array, throws std::out_of_range. The State keeps
  // ownership of the hook, so don't hold the reference across an Install for the same part.
  return *m_hooks.at(static_cast<std::size_t>(part));
}

void PlayerDataHooks::State::Install(PlayerDataPart part, std::shared_ptr<IPlayerDataHook> hook) {
  // Slots are never left null, which lets Get dereference without a check. The new pass-through
  // hook starts without kept values; nothing is taken over from the hook it replaces.
  if (!hook) hook = std::make_shared<PassThroughPlayerDataHook>(part);
  m_hooks.at(static_cast<std::size_t>(part)) = std::move(hook);
}

PlayerDataHooks::State& PlayerDataHooks::Current() {
  // The State is looked up again on each call, so a hook or owner set while one State is current
  // does not show up in another.
  return ContextSlot<State>::Current();
}

IPlayerDataHook& PlayerDataHooks::Get(PlayerDataPart part) {
  return Current().Get(part);
}

void PlayerDataHooks::Install(PlayerDataPart part, std::shared_ptr<IPlayerDataHook> hook) {
  Current().Install(part, std::move(hook));
}

void PlayerDataHooks::SetLiveEventSource(LiveEventSource source) {
  Current().liveEventSource = std::move(source);
}

std::optional<PlayerDataLiveEvent> PlayerDataHooks::CurrentLiveEvent() {
  const LiveEventSource& source = Current().liveEventSource;
  // Calling an empty std::function throws, so a missing source is answered with none. The source
  // is asked every time and its answer is not cached.
  return source ? source() : std::nullopt;
}

void PlayerDataHooks::SetWalletOwner(WalletOwner owner) {
  Current().wallet = std::move(owner);
}

SavedWallet PlayerDataHooks::CaptureWallet() {
  const WalletOwner& wallet = Current().wallet;
  // The two wallet callbacks are tested separately, so an owner may supply only one of them.
  return wallet.capture ? wallet.capture() : SavedWallet{};
}

void PlayerDataHooks::SetDenOwner(DenOwner owner) {
  Current().dens = std::move(owner);
}

const PlayerDataHooks::DenOwner& PlayerDataHooks::Dens() {
  // Any of the callbacks in the returned owner may be empty, so callers must test each before
  // calling it.
  return Current().dens;
}

void PlayerDataHooks::ApplyWallet(SavedWallet& saved) {
  const WalletOwner& wallet = Current().wallet;
  if (wallet.apply) wallet.apply(saved);
}

}  // namespace ashvale
