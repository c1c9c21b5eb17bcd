/*
 * Fills one quest's entry with its free and gold rewards and reacts to clicks on them.
 * SetQuestData has to run first: it stores the quest and the boost list, which the click handlers
 * read later. A click on a reward leads either to the beacon upgrade dialog or to an info popup,
 * while a claim goes through RoyalPassProgressManager, then SeasonBeaconManager, and ends in a
 * dialog that fits the reward type. Sounds, dialogs, texts and balances go through the callbacks
 * in UI, which are tested before use because they may be unset.
 */
#include "features/royal_pass/ui/RoyalPassQuest.h"

#include <cmath>
#include <memory>

#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/RoyalPassProgressManager.h"
#include "features/royal_pass/SeasonBeaconManager.h"
#include "features/royal_pass/ui/RoyalPassDialogDefinitions.h"
#include "features/royal_pass/ui/RoyalPassScreenMemory.h"
#include "features/royal_pass/ui/SeasonUIHelper.h"
#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using RT = SeasonQuestRewardType;
constexpr const char* kScreen = "SeasonPass";

// The names go into log and error texts. Without a default case, a compiler that warns about
// unhandled enumerators can point here when a type is added; a value outside the enum gives
// "Unknown".
const char* RewardTypeName(RT type) {
  switch (type) {
    case RT::Portrait: return "Portrait";
    case RT::CampObject: return "CampObject";
    case RT::Coin: return "Coin";
    case RT::Stone: return "Stone";
    case RT::Gem: return "Gem";
    case RT::SpeedBoost: return "SpeedBoost";
    case RT::EnergyBoost: return "EnergyBoost";
    case RT::StorageBoost: return "StorageBoost";
    case RT::Arcadia: return "Arcadia";
  }
  return "Unknown";
}

std::string Text(const RoyalPassUI& ui, const std::string& term) { return ui.localise ? ui.localise(term) : std::string(); }

// Any type other than speed or energy falls through to the storage base, coins and portraits
// included. The callers therefore use the result just for boost types.
std::int32_t BaseBoost(RT type) {
  const SeasonPurchaseInfoData info = RoyalPassConfigManager::GetSeasonPurchaseInfo();
  if (type == RT::SpeedBoost) return info.BaseSpeedBoost;
  if (type == RT::EnergyBoost) return info.BaseChaliceBoost;
  return info.BaseStorageBoost;
}

// The reward of the track at the level, from the quest's per-level list (empty past its end).
SeasonQuestRewardData PerLevel(const SeasonQuestData& quest, bool freeTrack, std::int32_t level) {
  const auto& list = freeTrack ? quest.FreeRewardPerLevel : quest.RoyalRewardPerLevel;
  // A list of three answers levels 0 to 2; level 3 or -1 yields a default reward instead of
  // reading out of bounds, so callers may ask for level + 1 without checking.
  if (level < 0 || static_cast<std::size_t>(level) >= list.size()) return {};
  return list[static_cast<std::size_t>(level)];
}

// Callers subtract one to get the last valid level, which is -1 for an empty list.
std::int32_t PerLevelCount(const SeasonQuestData& quest, bool freeTrack) {
  return static_cast<std::int32_t>((freeTrack ? quest.FreeRewardPerLevel : quest.RoyalRewardPerLevel).size());
}

}  // namespace

const char* RewardStatusName(RewardStatus status) {
  switch (status) {
    case RewardStatus::QuestNotReady: return "QuestNotReady";
    case RewardStatus::QuestInProgress: return "QuestInProgress";
    case RewardStatus::CanClaimAfterGoldPassPurchase: return "CanClaimAfterGoldPassPurchase";
    case RewardStatus::CanClaim: return "CanClaim";
    case RewardStatus::Claimed: return "Claimed";
  }
  return "Unknown";
}

void RewardState::DisableAll() {
  for (auto* list : {&QuestNotReady, &QuestInProgress, &CanClaimAfterGoldPassPurchase, &CanClaim, &Claimed})
    UIUtils::SafeSetActive(*list, false);
}

// Everything is switched off first, because an object may be listed under both the old and the new
// status; disabling afterwards would hide it again.
void RewardState::SetState(RewardStatus status) {
  DisableAll();
  const std::vector<platform::Handle<platform::GameObject>>* lists[] = {&QuestNotReady, &QuestInProgress,
                                                                         &CanClaimAfterGoldPassPurchase, &CanClaim,
                                                                         &Claimed};
  // The status is used as an index, so the array must follow the numeric order of RewardStatus.
  // Shown converts an index back with the same order, and the two have to change together.
  UIUtils::SafeSetActive(*lists[static_cast<int>(status)], true);
}

// Returns the first status, in list order, that has an active object. If SetState chose a status
// whose list is empty, nothing is active and the result is nullopt.
std::optional<RewardStatus> RewardState::Shown() const {
  const std::vector<platform::Handle<platform::GameObject>>* lists[] = {&QuestNotReady, &QuestInProgress,
                                                                         &CanClaimAfterGoldPassPurchase, &CanClaim,
                                                                         &Claimed};
  for (int i = 0; i < 5; ++i)
    for (const auto& object : *lists[i])
      if (object.Get() && object.Get()->activeSelf()) return static_cast<RewardStatus>(i);
  return std::nullopt;
}

SeasonQuestRewardData RoyalPassQuest::Reward(bool isGold) const {
  return isGold ? RoyalPassConfigManager::GetRoyalReward(_seasonQuestData)
                : RoyalPassConfigManager::GetFreeReward(_seasonQuestData);
}

// The order matters. The boost list is stored before SetupBoostBeforeUpgrade reads it, the sums
// exist before the two reward setups add them, and _seasonQuestData is set before the upgrade
// buttons, which read it instead of taking the quest as an argument.
void RoyalPassQuest::SetQuestData(const SeasonQuestData& quest, const BoostRewardsByType& boosts) {
  _boostRewardsByType = boosts;
  // Quest 5 is labelled 4 on the left and 5 on the right.
  UIUtils::SafeSetText(LabelQuestNumberLeft, std::to_string(quest.Id - 1));
  UIUtils::SafeSetText(LabelQuestNumberRight, std::to_string(quest.Id));
  SetupBoostBeforeUpgrade(quest);
  const SeasonQuestRewardData free = RoyalPassConfigManager::GetFreeReward(quest);
  const SeasonQuestRewardData gold = RoyalPassConfigManager::GetRoyalReward(quest);
  SetupFreeReward(free.Type, free.Id, GetRewardStatus(quest, false), free.Amount);
  SetupGoldReward(gold.Type, gold.Id, GetRewardStatus(quest, true), gold.Amount);
  _seasonQuestData = quest;
  SetupFreeUpgradeButton();
  SetupRoyalUpgradeButton();
}

// The tests run from the most final state to the least, so a claimed reward reports Claimed even
// though its quest also counts as completed.
RewardStatus RoyalPassQuest::GetRewardStatus(const SeasonQuestData& quest, bool isGold) {
  if (RoyalPassProgressManager::IsRewardClaimed(quest.Id, isGold)) return RewardStatus::Claimed;
  // The condition groups as (!isGold || HasGoldPass()): a completed quest's free reward can be
  // claimed without the pass, the gold one needs it.
  if (RoyalPassProgressManager::IsQuestCompleted(quest.Id))
    return !isGold || RoyalPassManager::HasGoldPass() ? RewardStatus::CanClaim
                                                      : RewardStatus::CanClaimAfterGoldPassPurchase;
  if (RoyalPassProgressManager::GetActiveQuestId() == quest.Id) return RewardStatus::QuestInProgress;
  return RewardStatus::QuestNotReady;
}

// Works out the boost a player would have just before this quest: the base value plus the boosts
// of the same type from earlier quests on both tracks, claimed or not. With a base of 10 and an
// earlier boost of 5, the sum is 15, and a reward of 5 here is then presented as going from 15 to
// 20.
void RoyalPassQuest::SetupBoostBeforeUpgrade(const SeasonQuestData& quest) {
  const SeasonQuestRewardData free = RoyalPassConfigManager::GetFreeReward(quest);
  const SeasonQuestRewardData gold = RoyalPassConfigManager::GetRoyalReward(quest);
  const auto sum = [&](const SeasonQuestRewardData& reward) {
    std::int32_t total = BaseBoost(reward.Type);
    if (!SeasonUIHelper::IsBoostReward(reward)) return total;
    const auto list = _boostRewardsByType.find(reward.Type);
    if (list == _boostRewardsByType.end()) return total;
    for (const auto& [earlier, isGold] : list->second) {
      // The quest's own id is skipped as well, so its amount is not counted twice when the setup
      // methods add it, and a same-type boost on its other track is left out.
      if (earlier.Id >= quest.Id) continue;
      total += (isGold ? RoyalPassConfigManager::GetRoyalReward(earlier) : RoyalPassConfigManager::GetFreeReward(earlier))
                   .Amount;
    }
    return total;
  };
  freeBoostBeforeUpgrade = sum(free);
  goldBoostBeforeUpgrade = sum(gold);
}

void RoyalPassQuest::SetupFreeReward(SeasonQuestRewardType type, const std::string& id, RewardStatus status,
                                     std::int32_t amount) {
  // Boosts are displayed as the running total, 15 before plus 5 here giving 20; other types keep
  // their plain amount.
  if (SeasonUIHelper::IsBoostRewardType(type)) amount += freeBoostBeforeUpgrade;
  if (RoyalPassQuestRewardItem* item = FreeRewardItem.Get()) item->Show(type, false, id, amount);
  FreeRewardStates.SetState(status);
}

void RoyalPassQuest::SetupGoldReward(SeasonQuestRewardType type, const std::string& id, RewardStatus status,
                                     std::int32_t amount) {
  if (SeasonUIHelper::IsBoostRewardType(type)) amount += goldBoostBeforeUpgrade;
  if (RoyalPassQuestRewardItem* item = GoldRewardItem.Get()) item->Show(type, true, id, amount);
  GoldRewardStates.SetState(status);
}

void RoyalPassQuest::SetupFreeUpgradeButton() { SetupUpgradeButton(true); }
void RoyalPassQuest::SetupRoyalUpgradeButton() { SetupUpgradeButton(false); }

void RoyalPassQuest::SetupUpgradeButton(bool freeTrack) {
  const platform::Handle<StateSwitch>& button = freeTrack ? FreeUpgradeButton : GoldUpgradeButton;
  // Reset first, so the early return below leaves the button at "None" even when the previous
  // quest had it upgradable.
  UIUtils::SafeSetState(button, "None");
  const std::int32_t id = _seasonQuestData.Id;
  if (SeasonBeaconManager::GetRewardClaimLevel(freeTrack, id) >= 0 || SeasonBeaconManager::IsMaxLevelReached() ||
      !SeasonBeaconManager::IsPlayerInTest())
    return;
  const std::int32_t level = SeasonBeaconManager::GetLevelFor(freeTrack, id, PerLevelCount(_seasonQuestData, freeTrack) - 1);
  const SeasonQuestRewardData now = PerLevel(_seasonQuestData, freeTrack, level);
  const SeasonQuestRewardData next = PerLevel(_seasonQuestData, freeTrack, level + 1);
  // Id and Amount decide; the type is not compared. Going from 100 to 150 of the same id is an
  // upgrade, 100 to 100 is not.
  if (now.Id != next.Id || now.Amount != next.Amount) UIUtils::SafeSetState(button, "Upgradable");
}

bool RoyalPassQuest::IsRewardSameAtNextLevel(bool freeTrack) const {
  const std::int32_t count = PerLevelCount(_seasonQuestData, freeTrack);
  const std::int32_t level = SeasonBeaconManager::GetLevelFor(freeTrack, _seasonQuestData.Id, count - 1);
  // Clamped to the last level. With three levels, level 2 gives min(3, 2) = 2, which equals the
  // current level and counts as the same reward; level 0 is compared with level 1.
  const std::int32_t next = std::min(level + 1, count - 1);
  if (level == next) return true;
  const SeasonQuestRewardData a = PerLevel(_seasonQuestData, freeTrack, level);
  const SeasonQuestRewardData b = PerLevel(_seasonQuestData, freeTrack, next);
  return a.Amount == b.Amount && a.Id == b.Id;
}

// The upgrade dialog opens for a player in the beacon test whose reward has no claim level yet and
// would change at the next level. Everyone else gets the info popup.
void RoyalPassQuest::OnRewardClicked(bool isGold) {
  const bool freeTrack = !isGold;
  if (SeasonBeaconManager::IsPlayerInTest() && SeasonBeaconManager::GetRewardClaimLevel(freeTrack, _seasonQuestData.Id) < 0 &&
      !IsRewardSameAtNextLevel(freeTrack)) {
    OnUpgradeClick(isGold);
    return;
  }
  ShowRewardInfoPopup(isGold);
}

void RoyalPassQuest::OnFreeRewardClicked() { OnRewardClicked(false); }
void RoyalPassQuest::OnGoldRewardClicked() { OnRewardClicked(true); }

void RoyalPassQuest::OnUpgradeClick(bool isGold) {
  RoyalPassScreenMemory::SaveLastScrollPosition();
  const bool freeTrack = !isGold;
  const std::int32_t level = SeasonBeaconManager::BeaconLevel();
  const SeasonQuestRewardData now = PerLevel(_seasonQuestData, freeTrack, level);
  const SeasonQuestRewardData next = PerLevel(_seasonQuestData, freeTrack, level + 1);
  if (UI.showDialog)
    UI.showDialog(std::make_shared<SeasonBeaconRewardUpgradeDefinition>(now.Id, next.Id, now.Amount, next.Amount),
                  PopupAdditionMode::STACK);
}

void RoyalPassQuest::ShowRewardInfoPopup(bool isGold) {
  if (RoyalPassManager::IsSeasonEnded()) return;
  const SeasonQuestRewardData reward = Reward(isGold);
  RoyalPassUI::RewardInfo info;
  info.body = reward.Description.empty() ? std::string() : Text(UI, reward.Description);
  info.picture = reward.Id;
  info.gold = isGold;
  info.type = static_cast<std::int32_t>(reward.Type);
  info.amount = reward.Amount;
  const RoyalPassUI::ObjectInfo object = UI.objectInfo ? UI.objectInfo(reward.Id) : RoyalPassUI::ObjectInfo{};
  // Meaningful for boosts alone, where it gives the starting percentage: 15 before and an amount
  // of 5 produce "+15%" and "+20%".
  const std::int32_t before = isGold ? goldBoostBeforeUpgrade : freeBoostBeforeUpgrade;
  switch (reward.Type) {
    case RT::Portrait:
      info.title = object.displayName;
      info.subtext = "Portrait";
      break;
    case RT::CampObject:
    case RT::Arcadia:
      info.title = object.displayName;
      info.subtext = object.rarityName;
      break;
    case RT::SpeedBoost:
    case RT::EnergyBoost:
    case RT::StorageBoost:
      info.title = Text(UI, reward.Type == RT::SpeedBoost    ? "Script/Season_Tooltip_Speedboost"
                            : reward.Type == RT::EnergyBoost ? "Script/Season_Tooltip_Chaliceboost"
                                                             : "Script/Season_Tooltip_Doublestorage");
      info.from = SeasonUIHelper::Fill("+{0}%", std::to_string(before));
      info.to = SeasonUIHelper::Fill("+{0}%", std::to_string(before + reward.Amount));
      break;
    case RT::Coin:
    case RT::Stone:
    case RT::Gem:
      info.title = Text(UI, "Script/Currency_Coins_Plural");
      info.subtext = std::to_string(reward.Amount);
      break;
  }
  if (UI.showRewardInfo) UI.showRewardInfo(info);
  if (UI.playSound) UI.playSound("SFX_Bundle_PageFlipSound");
}

void RoyalPassQuest::OnFreeRewardClaimClicked() {
  if (RoyalPassManager::IsSeasonEnded()) return;
  // Sent before the claim is tried, so the event is reported even when the claim is then refused.
  if (UI.uiEvent) UI.uiEvent(kScreen, "ClaimFreeReward");
  OnClaim(Reward(false), false);
}

void RoyalPassQuest::OnGoldRewardClaimClicked() {
  if (RoyalPassManager::IsSeasonEnded()) return;
  if (UI.uiEvent) UI.uiEvent(kScreen, "ClaimGoldReward");
  OnClaim(Reward(true), true);
}

void RoyalPassQuest::OnGoldLockClicked() {
  // Open dialogs are closed before the purchase dialog is added; in the reverse order it would be
  // closed along with them.
  if (UI.closeAllDialogs) UI.closeAllDialogs();
  if (UI.uiEvent) UI.uiEvent(kScreen, "GoldRewardLock");
  if (UI.showDialog) UI.showDialog(ModalDialogDefinition::Create(kSeasonPurchaseTemplate), PopupAdditionMode::STACK);
}

void RoyalPassQuest::OnClaim(const SeasonQuestRewardData& reward, bool isGold) {
  const auto amount = [this](CurrencyID currency) {
    return static_cast<std::int32_t>(UI.currencyAmount ? UI.currencyAmount(currency) : 0);
  };
  // Balances are read before anything is claimed, because the dialog's count-up animation has to
  // start from the old amount.
  const std::int32_t coins = amount(CurrencyID::Emblems);
  const std::int32_t stones = amount(CurrencyID::Stone);
  const std::int32_t gems = amount(CurrencyID::Premium);
  const std::int32_t id = _seasonQuestData.Id;
  if (SeasonUIHelper::IsBoostReward(reward)) {
    // Earlier boosts of the same type are claimed along with this one, whichever track they are
    // on. Their results are ignored, so a refusal there does not stop the claim of this quest.
    if (const auto list = _boostRewardsByType.find(reward.Type); list != _boostRewardsByType.end())
      for (const auto& [earlier, earlierGold] : list->second) {
        // An earlier boost already claimed, or on the gold track without the pass, cannot be
        // claimed: asking would only log a refusal.
        if (earlier.Id >= id || RoyalPassProgressManager::IsRewardClaimed(earlier.Id, earlierGold)) continue;
        if (earlierGold && !RoyalPassManager::HasGoldPass()) continue;
        (void)RoyalPassProgressManager::ClaimReward(earlier.Id, earlierGold);
      }
  }
  // A refusal ends here, before the beacon call and the reward dialog. For stone and coins the
  // player is told that storage is full; for other types the failure is logged.
  if (!RoyalPassProgressManager::ClaimReward(id, isGold)) {
    const auto full = [this](const char* title, const char* body) {
      if (UI.playSound) UI.playSound("SFX_Friend_Profile_ProfanityFound");
      auto dialog = ModalDialog1ButtonDefinition_UGUI::Create();
      dialog->SetTexts(Text(UI, title), Text(UI, body));
      if (UI.showDialog) UI.showDialog(std::move(dialog), PopupAdditionMode::STACK);
    };
    if (reward.Type == RT::Stone) full("Script/Currency_Stone_Plural", "Script/Storage_StoneFull");
    else if (reward.Type == RT::Coin) full("Script/Currency_Coins_Plural", "Script/Storage_CoinsFull");
    else if (UI.logError) UI.logError(std::string("Failed to claim reward: ") + RewardTypeName(reward.Type));
    return;
  }
  if (UI.playSound) UI.playSound(isGold ? "SFX_Vavu_TapGiveButton" : "SFX_VictoryChest_TapCollect");
  // The flag is inverted and comes first: SeasonBeaconManager takes "free track" and then the id,
  // whereas RoyalPassProgressManager takes the id and then "is gold".
  SeasonBeaconManager::ClaimReward(!isGold, id);
  const RoyalPassUI::ObjectInfo object = UI.objectInfo ? UI.objectInfo(reward.Id) : RoyalPassUI::ObjectInfo{};
  std::shared_ptr<ModalDialogDefinition> shown;
  switch (reward.Type) {
    case RT::Portrait: {
      auto d = std::make_shared<PortraitClaimedDefinition>();
      d->Title = object.displayName;
      d->Rarity = object.rarityName;
      d->IconPrefab = reward.Id;
      shown = std::move(d);
      break;
    }
    case RT::CampObject:
    case RT::Arcadia: {
      auto d = std::make_shared<CampObjectClaimedDefinition>();
      d->Title = object.displayName;
      d->Rarity = object.rarityName;
      d->RarityColor = {object.rarityColor[0], object.rarityColor[1], object.rarityColor[2], object.rarityColor[3]};
      d->Description = reward.Description.empty() ? std::string() : Text(UI, reward.Description);
      d->Count = CampObjectClaimedDefinition::FormatCount(reward.Amount);
      d->IconPrefab = reward.Id;
      d->IsArcadiaReward = reward.Type == RT::Arcadia;
      shown = std::move(d);
      break;
    }
    // Takes the currencies and the three boosts, which share one dialog and differ in where the
    // animation starts.
    default: {
      auto d = std::make_shared<ModalRoyalpassRewardClaimedDefinition>();
      d->Title = object.displayName;
      d->Rarity = object.rarityName;
      d->Amount = reward.Amount;
      d->RewardType = reward.Type;
      d->IconPrefab = reward.Id;
      if (SeasonUIHelper::IsBoostReward(reward)) {
        d->Description = Text(UI, reward.Type == RT::SpeedBoost    ? "Script/Season_Tooltip_Speeddesc"
                                  : reward.Type == RT::EnergyBoost ? "Script/Season_Tooltip_Compassdesc"
                                                                   : "Script/Season_Tooltip_Storagedesc");
        // The boost is a multiplier read after the claim, so the new amount is taken off again to
        // get the old percentage: 1.15 with an amount of 5 gives 115 - 100 - 5 = 10. Rounding
        // matters because a multiplier held as 1.1499999 comes to just under 10, which a bare cast
        // would cut to 9.
        const double from = static_cast<double>(RoyalPassManager::GetBoost(reward.Type)) * 100.0 - 100.0 - reward.Amount;
        d->AnimateResourceAmountFrom = static_cast<std::int32_t>(std::nearbyint(from));
      } else {
        // These are the balances taken at the top of the method, so the animation runs from the
        // amount before the claim.
        d->AnimateResourceAmountFrom = reward.Type == RT::Coin ? coins : reward.Type == RT::Stone ? stones : gems;
      }
      shown = std::move(d);
      break;
    }
  }
  if (UI.log) UI.log(std::string("[Season] claimed the ") + (isGold ? "gold" : "free") + " reward of quest " +
                     std::to_string(id) + ": " + RewardTypeName(reward.Type) + " x" + std::to_string(reward.Amount));
  if (UI.showDialog) UI.showDialog(std::move(shown), PopupAdditionMode::STACK);
}

}  // namespace ashvale
