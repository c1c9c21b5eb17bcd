/*
 * Runs the reward screen of a finished mission: the player turns cards for the free rewards, buys
 * from the remaining ones with gems, watches mastery points fly into a meter and claims the lot.
 * Show ties the screen to one mission instance and replays its saved progress. A free reveal is
 * written to the instance and saved before its animation starts, and the animation's callback then
 * updates the view. LiveMission looks the instance up anew, so late callbacks stop once it is
 * gone. Mastery points fly one at a time through _dooberQueue; while it holds any, purchases and
 * the claim are refused.
 */
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissions_MissionComplete.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/Globals.h"
#include "core/QVTaskExtensions.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/DragonMissionRewardView.h"
#include "features/dragon_missions/ui/DragonMissionsEnvironmentBackground.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "features/dragon_missions/ui/HubPieces.h"
#include "features/dragon_missions/ui/ModalDragonMissions_MasteryMeter.h"
#include "features/dragon_missions/ui/ModalDragonMissions_SuccessMeter.h"
#include "game/Component_UGUI_ModalChallengeVictory.h"
#include "game/creatures/Component_ProjectileLauncher.h"
#include "game/creatures/DragonBreed.h"
#include "game/effects/FloatingText.h"
#include "game/hud/UGUI_CurrencyWidget.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/DragonAttributeViewSet.h"
#include "game/widgets/QVDoober.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using Screen = Component_UGUI_ModalDragonMissions_MissionComplete;
using FTUE = SaveData_DragonMissionFTUE::DragonMissionFTUEState;
using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

// A reveal whose fireball never lands (its launcher or target gone) still turns its card.
constexpr float kRevealFallbackSeconds = 3.0f;

// The search goes on behind the inserted value, so a value that contains the token is not expanded
// again. Putting "Fire" for "{Breed}" at position 0 resumes the search at position 4. The token
// must not be empty, because an empty one is found at every position.
void ReplaceAll(std::string& text, const std::string& token, const std::string& value) {
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
    text.replace(at, token.size(), value);
}

// Text for the log lines: a reward "Coin" with quantity 3 gives "Coin x3", and one without a
// prefab name gives " x3".
std::string Describe(const SaveData_DragonMissionReward& reward) {
  return reward.PrefabName.value_or("") + " x" + std::to_string(reward.Quantity);
}

// An absent prefab name compares unequal to the constant, so a reward without a name does not
// count as a mastery point.
bool IsMasteryPoint(const SaveData_DragonMissionReward& reward) {
  return reward.PrefabName == DragonMissionsManager::kMasteryPointPrefab;
}

}  // namespace

// Created at the first call and shared by all screens of this class. Its messages appear under the
// hub's name, not under this screen's.
Logger& Screen::_log() {
  static Logger& s_log = Logger::Factory::Create("Component_UGUI_ModalDragonMissions");
  return s_log;
}

// Asks the beacon anew at each call and gives null when no supplier is set, so every caller has to
// test the result.
DragonMissionsManager* Screen::Manager() {
  return DragonMissionsBeacon::Services().manager ? DragonMissionsBeacon::Services().manager() : nullptr;
}

// The mission id finds the running mission, and the instance id then rejects a later run of the
// same one: a screen opened for instance "a" gets null once the mission runs again as "b". An
// empty _instanceId skips that test. The pointer is not owned, so fetch it again after a wait or a
// completion instead of keeping it.
SaveData_DragonMissionInstance* Screen::LiveMission() const {
  DragonMissionsManager* manager = Manager();
  SaveData_DragonMissionInstance* instance = manager ? manager->GetActiveMission(_missionId) : nullptr;
  if (instance && !_instanceId.empty() && instance->InstanceId.value_or("") != _instanceId) return nullptr;
  return instance;
}

const SaveData_DragonMissionInstance* Screen::Mission() const {
  return LiveMission();
}

// Points into the live instance and is valid no longer than that instance. Writes through it
// change the save data but do not save it; the caller calls the manager's Save.
SaveData_DragonMissionRewardScreenProgress* Screen::Progress() const {
  SaveData_DragonMissionInstance* instance = LiveMission();
  return instance ? &instance->InProgressRewardScreen : nullptr;
}

bool Screen::IsFTUEStep(FTUE state) const {
  const DragonMissionsManager* manager = Manager();
  return manager && manager->IsFTUEStepActive(state);
}

// Read from the progression at each call, unlike _hasMastered, which is fixed when the screen
// opens.
bool Screen::FinalRewardGranted() const {
  DragonMissionsManager* manager = Manager();
  return manager && manager->GetOrCreateMissionProgression(_missionId).DidGrantFinalMasteryReward;
}

// Without a localiser the term itself is returned, so labels show the key instead of staying
// blank.
std::string Screen::Localise(const std::string& term) const {
  const auto& localise = DragonMissionsBeacon::Services().localise;
  return localise ? localise(term) : term;
}

// --- Opening

void Screen::Show(const SaveData_DragonMissionInstance& mission, std::function<void()> closeCallback) {
  // The ids are copied first because LiveMission finds the instance by them. The mission passed in
  // is not used after these lines; everything below works on the manager's own instance.
  _closeCallback = std::move(closeCallback);
  _missionId = mission.MissionId.value_or("");
  _instanceId = mission.InstanceId.value_or("");
  gameObject().SetName(k_objectName);
  DragonMissionsManager* manager = Manager();
  SaveData_DragonMissionInstance* instance = LiveMission();
  _missionConfig = manager ? manager->GetMissionById(_missionId) : nullptr;
  // Stops before _shown is set, so this call does not start the pick-me timer in Update. The close
  // callback is already stored, and a later Hide still runs it.
  if (!manager || !instance || !_missionConfig) {
    _log().Error("{0}", "The mission complete screen has no running mission " + _missionId + " to show");
    return;
  }
  _masteryLevelConfig = manager->GetMasteryLevelConfigById(instance->MasteryLevelConfig.value_or(""), _missionId);
  _revealedRewardsCount = 0;
  // A snapshot from the opening. Points found on this screen do not change it, so the flights keep
  // their target and the celebration keeps its form until the screen closes.
  _hasMastered = manager->HasMasteredMission(_missionConfig);
  _premiumRewardsToPurchase.clear();
  _premiumRewardIndicesToPurchase.clear();
  // An absent mission id marks a progress record that was never started, and it is replaced by a
  // fresh one. A record that has its id is kept, which is how an interrupted screen continues
  // where it stopped.
  if (!instance->InProgressRewardScreen.MissionId) {
    instance->InProgressRewardScreen = SaveData_DragonMissionRewardScreenProgress();
    instance->InProgressRewardScreen.MissionId = _missionId;
  }
  RefreshRenderedMastery();
  SetMeterToRenderedMastery(false);
  manager->SetCurrentMissionToClaimRewards(_missionId);
  _dooberQueue.clear();
  UIUtils::SafeSetActive(MasteryBadgeEarnedContainer, false);

  // The callbacks given to the cards capture a handle instead of this, and test it when they run,
  // because a card's callback may come after the screen has been destroyed.
  const platform::Handle<Screen> self(this);
  for (std::size_t i = 0; i < RewardViews.size(); ++i) {
    DragonMissionRewardView* view = RewardViews[i].Get();
    if (!view) continue;
    view->Init(
        _missionConfig,
        [self](DragonMissionRewardView& tapped) {
          if (Screen* screen = self.Get()) screen->OnRewardViewTapped(tapped);
        },
        [self](DragonMissionRewardView& tapped, int premiumIndex) {
          if (Screen* screen = self.Get()) screen->OnTryPurchasePremiumReward(tapped, premiumIndex);
        },
        static_cast<int>(i),
        [self] {
          const Screen* screen = self.Get();
          return screen ? screen->GetPremiumCost() : 0;
        });
  }
  if (ModalDragonMissions_SuccessMeter* meter = SuccessMeter.Get(); meter && _masteryLevelConfig)
    meter->Init(_missionConfig, _masteryLevelConfig);

  // The count has to come before the restore, which takes off one for every reward it replays.
  // With two Common and one Rare reward and one Common already revealed, the counts go from 2 and
  // 1 to 1 and 1. Restoring first would leave the revealed rewards counted as hidden.
  CountRemainingLoot();
  RestoreSavedProgress();
  Render();
  _shown = true;
  const SaveData_DragonMissionRewardScreenProgress& progress = instance->InProgressRewardScreen;
  // Sent after the restore, so the event carries the resumed numbers: a screen reopened after two
  // reveals reports 2, not 0.
  manager->SendMissionFunnelEvent("finish", manager->GetMissionById(_missionId), {}, {}, {}, 0, _revealedRewardsCount,
                                  progress.NumRevealedPremiumRewards);
  Subscribe();
  platform::EngineLog::Log("DragonMissions: the mission complete screen of " + _missionId + " shows " +
                           std::to_string(instance->FreeRewards.size()) + " free and " +
                           std::to_string(instance->PremiumRewards.size()) + " premium rewards (" +
                           std::to_string(_revealedRewardsCount) + " revealed, " +
                           std::to_string(progress.NumRevealedPremiumRewards) + " bought)");
}

// Counts free and premium rewards together, since both lie hidden under the cards. A rarity gets
// its entry with the first reward that has it, so rarities absent from this mission take up no
// view.
void Screen::CountRemainingLoot() {
  _remainingLoot.clear();
  DragonMissionsManager* manager = Manager();
  const SaveData_DragonMissionInstance* instance = LiveMission();
  if (!manager || !instance) return;
  const auto count = [&](const std::vector<SaveData_DragonMissionReward>& rewards) {
    for (const SaveData_DragonMissionReward& reward : rewards)
      ++_remainingLoot[manager->GetRarityForMissionReward(reward.PrefabName.value_or(""), reward.Quantity,
                                                          _missionConfig)];
  };
  count(instance->FreeRewards);
  count(instance->PremiumRewards);
}

void Screen::DecrementRemainingLoot(const SaveData_DragonMissionReward& reward) {
  DragonMissionsManager* manager = Manager();
  if (!manager) return;
  const RarityID rarity =
      manager->GetRarityForMissionReward(reward.PrefabName.value_or(""), reward.Quantity, _missionConfig);
  // An entry that falls to zero stays in the map. The other rarities therefore keep their views,
  // and the finished one shows 0 instead of vanishing. The test above zero keeps the count from
  // going negative.
  if (const auto found = _remainingLoot.find(rarity); found != _remainingLoot.end() && found->second > 0)
    --found->second;
  RenderRemainingLoot();
}

// The n-th view shows the n-th entry of the map, and views beyond the last entry are hidden: with
// three rarities and six views, the last three go inactive. The iterator moves on only while
// entries remain, so it is not read at the end. A view that is gone still uses up its entry, which
// keeps the others in place.
void Screen::RenderRemainingLoot() {
  std::size_t i = 0;
  auto entry = _remainingLoot.begin();
  for (const platform::Handle<DragonMissionRemainingLootView>& handle : RemainingLootViews) {
    DragonMissionRemainingLootView* view = handle.Get();
    const bool shown = i < _remainingLoot.size();
    if (view) {
      view->gameObject().SetActive(shown);
      if (shown) view->Render(entry->first, entry->second);
    }
    if (shown) ++entry;
    ++i;
  }
}

// RevealedSlots is one list of card indices in the order they were turned: the first entries, as
// many as there are free rewards, are free reveals and the rest are purchases. With three free
// rewards and the slots 4, 0, 2, 5, the cards 4, 0 and 2 show free rewards 0, 1 and 2, and card 5
// shows a purchase.
void Screen::RestoreSavedProgress() {
  SaveData_DragonMissionInstance* instance = LiveMission();
  if (!instance) return;
  const std::vector<std::int32_t>& slots = instance->InProgressRewardScreen.RevealedSlots;
  const auto viewAt = [this](std::int32_t index) -> DragonMissionRewardView* {
    if (index < 0 || index >= static_cast<std::int32_t>(RewardViews.size())) return nullptr;
    return RewardViews[static_cast<std::size_t>(index)].Get();
  };
  const int freeCount = static_cast<int>(instance->FreeRewards.size());
  std::size_t entry = 0;
  for (; entry < slots.size() && _revealedRewardsCount < freeCount; ++entry) {
    // Rewards follow the order of the reveals, not the position of the cards, just as in
    // OnRewardViewTapped. An entry whose card is missing is still counted below, otherwise each
    // later card would show the reward of the one before it.
    const SaveData_DragonMissionReward& reward = instance->FreeRewards[static_cast<std::size_t>(_revealedRewardsCount)];
    if (DragonMissionRewardView* view = viewAt(slots[entry]))
      view->RevealItem(reward.PrefabName.value_or(""), reward.Quantity);
    else
      _log().Warn("{0}", "The saved reveal of card " + std::to_string(slots[entry]) + " of " + _missionId +
                             " has no card to show it");
    ++_revealedRewardsCount;
    DecrementRemainingLoot(reward);
  }
  // This has to run before the purchases are restored. It lays the premium rewards, giving each
  // card its index, and the next loop finds a purchased reward by the PremiumRewardIndex of its
  // card.
  if (_revealedRewardsCount >= freeCount) LockOrOfferRemainingCards();
  for (; entry < slots.size(); ++entry) {
    DragonMissionRewardView* view = viewAt(slots[entry]);
    const int premium = view ? view->PremiumRewardIndex : DragonMissionRewardView::k_noPremiumReward;
    // Skips an index outside the premium rewards and one that was already restored, so a duplicate
    // entry cannot put the same reward on the purchase list twice.
    if (premium < 0 || premium >= static_cast<int>(instance->PremiumRewards.size()) ||
        _premiumRewardIndicesToPurchase.contains(premium)) {
      _log().Warn("{0}", "The saved purchase on card " + std::to_string(slots[entry]) + " of " + _missionId +
                             " has no premium reward on that card");
      continue;
    }
    const SaveData_DragonMissionReward& reward = instance->PremiumRewards[static_cast<std::size_t>(premium)];
    view->SetPurchasedState(reward.PrefabName.value_or(""), reward.Quantity);
    DecrementRemainingLoot(reward);
    // Both records are rebuilt because they serve different steps: CompleteMission passes the list
    // to the manager, while the set makes OnTryPurchasePremiumReward refuse a reward that is
    // already bought.
    _premiumRewardsToPurchase.push_back(reward);
    _premiumRewardIndicesToPurchase.insert(premium);
  }
  Refresh();
}

// Reached once the free rewards are used up. During the tutorial's CompleteMission step the
// remaining cards are locked and no premium reward is laid; otherwise they are put up for sale.
void Screen::LockOrOfferRemainingCards() {
  if (IsFTUEStep(FTUE::CompleteMission)) {
    for (const platform::Handle<DragonMissionRewardView>& handle : RewardViews)
      if (DragonMissionRewardView* view = handle.Get(); view && !view->HasRevealed && !view->IsRevealing)
        view->SetLockedState();
    return;
  }
  LayPremiumRewards();
}

// Hands out the premium rewards in card order to the cards that are neither turned nor turning.
// With free reveals on cards 4, 0 and 2 of six, the cards 1, 3 and 5 get premium rewards 0, 1 and
// 2. The saved progress relies on this fixed order: it stores card indices, and the same free
// reveals lead to the same layout at the next opening.
void Screen::LayPremiumRewards() {
  const SaveData_DragonMissionInstance* instance = LiveMission();
  if (!instance) return;
  std::size_t premium = 0;
  for (const platform::Handle<DragonMissionRewardView>& handle : RewardViews) {
    if (premium >= instance->PremiumRewards.size()) break;
    DragonMissionRewardView* view = handle.Get();
    if (!view || view->HasRevealed || view->IsRevealing) continue;
    const SaveData_DragonMissionReward& reward = instance->PremiumRewards[premium];
    view->RevealPremiumItem(reward.PrefabName.value_or(""), reward.Quantity, static_cast<int>(premium));
    ++premium;
  }
}

// --- Rendering

void Screen::Render() {
  // The full drawing, used by Show after the saved progress is restored. Later reveals need
  // Refresh alone, which redoes the picks left and the claim button.
  RenderEnvironment();
  RenderDragons();
  SetMeterToRenderedMastery(false);
  RenderReward();
  RenderRemainingLoot();
  Refresh();
}

void Screen::Refresh() {
  RenderPicksLeft();
  RenderClaimButton();
}

void Screen::RenderEnvironment() {
  DragonMissionsManager* manager = Manager();
  if (DragonMissionsEnvironmentBackground* background = EnvironmentBackground.Get(); background && manager)
    background->Render(manager->GetEnvironmentConfigFromMission(_missionConfig));
}

// Assigned dragons come first, then hired ones, and they fill the booths in that order. A dragon
// without save data is left out and the next one moves up; names beyond the last booth are not
// shown. The list of launchers is rebuilt with the booths, because the old entries belong to the
// dragons drawn before.
void Screen::RenderDragons() {
  SaveData_DragonMissionInstance* instance = LiveMission();
  if (!instance) return;
  std::vector<std::string> names;
  for (const std::string& guid : instance->AssignedDragons)
    if (const std::optional<QVSyncObject> dragon = instance->GetDragonSaveDataByGUID(guid))
      names.push_back(SaveData_DrawnObject(*dragon).m_prefabName.value_or(""));
  for (const std::string& hired : instance->HiredDragons) names.push_back(hired);
  _projectileLaunchers.clear();
  for (std::size_t i = 0; i < DragonVideoBooths.size(); ++i) {
    Component_UGUI_DrawnObjectIcon* booth = DragonVideoBooths[i].Get();
    if (!booth) continue;
    booth->gameObject().SetActive(i < names.size());
    // The booth has already been switched on or off by its index. An empty name still occupies its
    // booth, but no dragon is made for it.
    if (i >= names.size() || names[i].empty()) continue;
    Component_UGUI_DrawnObjectIcon::LayerOptions options;
    options.sortingLayer = "Screen UI";
    DrawnObject* dragon = booth->CreateLayeredObject(names[i], options);
    if (!dragon) continue;
    auto* launcher =
        dragon->gameObject().GetComponentInChildren<Component_ProjectileLauncher>(platform::IncludeInactive::Yes);
    if (!launcher) continue;
    launcher->Init(*dragon);
    // The definition is tested after Init. A launcher without one is left out, so
    // PlayRevealAnimation picks its shooter among those that have a definition.
    if (launcher->Definition()) _projectileLaunchers.emplace_back(launcher);
  }
}

// Shows the grand prize until the mission was mastered before this opening and the final reward
// has been granted; from then on it shows the repeatable reward. Both conditions are needed,
// because a mission can be mastered while its final reward is still to be claimed.
void Screen::RenderReward() {
  DragonMissionsManager* manager = Manager();
  if (!manager || !_missionConfig) return;
  const bool granted = FinalRewardGranted();
  std::string prefab = _missionConfig->GrandPrize;
  bool grindable = false;
  if (_hasMastered && granted) {
    prefab = manager->GetGrindableRewardToShow(_missionConfig);
    // With exactly one repeatable reward the "GrandPrize" look is kept, with that reward's prefab
    // in it. Since granted is true there, the label further down is the item's plain name without
    // the grand prize phrase.
    grindable = manager->GetGrindableRewardEntryCount(_missionConfig) != 1;
  }
  const std::shared_ptr<MatchObjectDefinition> definition =
      prefab.empty() ? nullptr : MatchObjectDefinition::Definitions[prefab];
  if (grindable) {
    UIUtils::SafeSetState(RewardStateSwitch, "Grindable");
    if (!definition) {
      _log().Error("{0}", "Found invalid grindable reward prefab " + prefab + "!");
      return;
    }
    std::string chain = definition->ChainName();
    // Drops one final "s" to speak of a single item: "Stone Dragons" becomes "Stone Dragon". The
    // empty test comes first because back() must not be called on an empty string.
    if (!chain.empty() && chain.back() == 's') chain.pop_back();
    std::string text;
    if (definition->IsEgg) {
      std::string attribute;
      // The table, the chain's entry and its attributes may each be missing. The attribute then
      // stays empty and "{Breed}" is replaced by nothing, so the token itself is not shown to the
      // player. Of several attributes the first one names the breed.
      if (DragonBreedTable::ChainIdToBreed) {
        const auto breed = DragonBreedTable::ChainIdToBreed->find(definition->m_locKey_Chain);
        if (breed != DragonBreedTable::ChainIdToBreed->end() && !breed->second.attributes.empty())
          attribute = manager->GetDragonAttributeLoc(breed->second.attributes.front());
      }
      text = Localise("Dialogs/DragonMissions_Mission_ReplayReward_Egg");
      ReplaceAll(text, "{Breed}", attribute);
    } else {
      text = Localise("Dialogs/DragonMissions_Mission_ReplayReward_Item");
      ReplaceAll(text, "{Chain Name}", chain);
    }
    UIUtils::SafeSetLiteralText(RewardLabel, text);
    UIUtils::SafeSetSpriteFromGameObjectAsync(prefab, GrindableRewardIcon);
    if (DragonAttributeViewSet* attributes = RewardAttributeViews.Get())
      attributes->TryRenderMatchObjectDragonAttributes(definition.get());
    return;
  }
  UIUtils::SafeSetState(RewardStateSwitch, "GrandPrize");
  if (!definition) {
    _log().Error("{0}", "Found invalid reward prefab " + prefab + "!");
    return;
  }
  if (Component_UGUI_DrawnObjectIcon* icon = GrandPrizeIcon.Get()) {
    Component_UGUI_DrawnObjectIcon::LayerOptions options;
    options.sortingLayer = "Screen UI";
    options.tweens = Component_UGUI_DrawnObjectIcon::Tweens::Kill;
    options.particleSystems = Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove;
    icon->CreateLayeredObject(prefab, options);
    // A scale of -1 on the x axis mirrors a dragon's picture; other items keep their direction.
    icon->transform().SetLocalScale({definition->IsADragon() ? -1.0f : 1.0f, 1.0f, 1.0f});
  }
  std::string text = definition->Name();
  if (!granted) {
    text = Localise("Dialogs/DragonMissions_Mission_GrandPrize");
    ReplaceAll(text, "{Item Name}", definition->Name());
  }
  UIUtils::SafeSetLiteralText(RewardLabel, text);
  if (DragonAttributeViewSet* attributes = RewardAttributeViews.Get())
    attributes->TryRenderMatchObjectDragonAttributes(definition.get());
}

// Turns the picks left into a position on the success meter, so the meter steps down as cards are
// turned. With three free rewards and one revealed, two picks are left and the meter stands at the
// minimum of tier index 1. With no picks left the value is 0 and the counter is hidden. A
// supercharged mission with as many picks left as there are tiers stands at the supercharge
// minimum instead.
void Screen::RenderPicksLeft() {
  ModalDragonMissions_SuccessMeter* meter = SuccessMeter.Get();
  const SaveData_DragonMissionInstance* instance = LiveMission();
  if (!meter || !instance || !_missionConfig) return;
  const int left = static_cast<int>(instance->FreeRewards.size()) - _revealedRewardsCount;
  std::int32_t value = 0;
  if (left == static_cast<int>(_missionConfig->SuccessMeterTierValues.size()) && instance->DidSupercharge) {
    value = DragonMissionsManager::GetSuperchargeMinDP(_missionConfig, _masteryLevelConfig);
  } else if (left < 1) {
    UIUtils::SafeSetActive(RemainingAttemptsGO, false);
  } else {
    UIUtils::SafeSetActive(RemainingAttemptsGO, true);
    UIUtils::SafeSetLiteralText(NumRemainingAttemptsLabel, std::to_string(left));
    value = DragonMissionsManager::GetSuccessMeterMinDPForTier(_missionConfig, _masteryLevelConfig, left - 1);
  }
  meter->SetProgress(value, value, true, true);
}

// Only the look is set here. BT_OnClaimRewardsButtonClicked compares the same counts again and
// does not rely on the state shown.
void Screen::RenderClaimButton() {
  const SaveData_DragonMissionInstance* instance = LiveMission();
  const bool freeLeft = instance && _revealedRewardsCount < static_cast<int>(instance->FreeRewards.size());
  UIUtils::SafeSetState(ButtonStateSwitch, freeLeft ? "Disabled" : "Claim");
  UIUtils::SafeSetActive(ClaimTapArrow, IsFTUEStep(FTUE::CompleteMission));
}

// --- Mastery

void Screen::RefreshRenderedMastery() {
  // Works out what the meter should show at this moment: the saved score plus the points found on
  // this screen, less those still waiting to fly. With a score of 10, 3 points revealed and 1 of
  // them waiting, that is 12. The point in flight counts as landed, because FlyHead refreshes the
  // meter before it takes that point off the queue.
  DragonMissionsManager* manager = Manager();
  const SaveData_DragonMissionRewardScreenProgress* progress = Progress();
  if (!manager || !_missionConfig || !progress) return;
  const SaveData_DragonMissionProgression& progression = manager->GetOrCreateMissionProgression(_missionId);
  const DragonMissionMasteryLevelConfig* level = manager->GetCurrentMasteryMissionConfig(_missionId);
  std::int32_t pending = 0;
  for (const FlyDooberQueueElement& element : _dooberQueue)
    if (!element.IsFlying) pending += element.Reward.Quantity;
  std::int32_t points = progression.MasteryScore + progress->RevealedMasteryPoints - pending;
  const bool granted = progression.DidGrantFinalMasteryReward;
  // The full length of the meter: one round of the repeatable reward once the final reward is
  // granted, before that the score of the last mastery level. A mission without levels gives 0,
  // and SetMeterToRenderedMastery then leaves the meter alone.
  _renderedMasteryPointsMax =
      granted ? _missionConfig->GrindableRewardMasteryPoints
              : (_missionConfig->InstanceConfigs.empty() ? 0 : _missionConfig->InstanceConfigs.back()->MinMasteryScore);
  int advances = 0;
  // Before the final reward is granted the points add up over all levels and only the level moves:
  // 12 points with targets 5, 10 and 20 climb two levels and stay 12. Afterwards each target is a
  // round that is taken off: 12 points with a target of 5 become 7, then 2, and the meter shows 2.
  while (level) {
    const std::int32_t target = manager->GetTargetMasteryForNextMasteryConfig(_missionId, level);
    if (target <= 0 || points < target) break;
    const DragonMissionMasteryLevelConfig* next = manager->GetNextMasteryMissionConfig(_missionId, level);
    // Before the grant the points do not shrink, so a missing or unchanged next level would keep
    // the loop from ever getting further. After the grant the subtraction moves it on, even at the
    // same level.
    if (!granted && (!next || next == level)) break;
    // Bounds the loop whatever the scores and targets are. The level and points reached so far are
    // still stored below.
    if (advances == k_maxRenderedMasteryIterations) {
      _log().Warn("{0}", "Too many iterations trying to calculate rendered mastery!");
      break;
    }
    if (next) level = next;
    if (granted) points -= target;
    ++advances;
  }
  _renderedMasteryLevel = level;
  _renderedMasteryPoints = points;
}

void Screen::SetMeterToRenderedMastery(bool tween) {
  ModalDragonMissions_MasteryMeter* meter = MasteryProgressBar.Get();
  if (!meter || !_missionConfig || _renderedMasteryPointsMax <= 0) return;
  meter->Init(_missionConfig);
  if (tween)
    meter->TweenProgress(_renderedMasteryPoints, k_meterTweenSeconds);
  else
    meter->SetProgress(_renderedMasteryPoints);
}

// --- Free reveals

void Screen::OnRewardViewTapped(DragonMissionRewardView& view) {
  // A free pick. The guards run before anything changes, so a refused tap leaves the screen and
  // the save data as they were.
  DragonMissionsManager* manager = Manager();
  SaveData_DragonMissionInstance* instance = LiveMission();
  if (!manager || !instance) return;
  const DragonMissionsUIServices& ui = ServicesOf(UIServices);
  // During this tutorial step no card turns while a point is on its way, since its landing opens
  // the tip that explains it.
  if (IsFTUEStep(FTUE::MasteryPointFound) && !_dooberQueue.empty()) return;
  if (ui.anyTutorialShowing && ui.anyTutorialShowing()) return;
  if (view.IsRevealing || view.HasRevealed) return;
  if (_revealedRewardsCount >= static_cast<int>(instance->FreeRewards.size())) return;
  if (ui.sendUIEvent) ui.sendUIEvent("tap_reward");
  // Set at once, not when the fireball lands, so that a second tap on the same card is refused by
  // the IsRevealing test above.
  view.SetIsRevealing();
  // The reward depends on how many were revealed, not on which card was tapped: with one revealed,
  // any card gives FreeRewards[1]. It is copied because the animation ends after this method has
  // returned.
  const SaveData_DragonMissionReward reward = instance->FreeRewards[static_cast<std::size_t>(_revealedRewardsCount)];
  ++_revealedRewardsCount;
  SaveData_DragonMissionRewardScreenProgress& progress = instance->InProgressRewardScreen;
  // The order of the slots must match the order of the rewards, because RestoreSavedProgress pairs
  // entry n with free reward n.
  progress.RevealedSlots.push_back(view.ViewIndex);
  if (IsMasteryPoint(reward)) progress.RevealedMasteryPoints += reward.Quantity;
  // The pick is saved before its animation starts. If the game closes while the fireball flies,
  // the next opening shows the card as revealed and does not give the pick back.
  manager->Save();
  manager->SendDMBonusChest(*instance, reward, 0, view.ViewIndex);
  manager->SendDMMissionReward(*instance, "regular_reward", reward.PrefabName.value_or(""), reward.Quantity);
  platform::EngineLog::Log("DragonMissions: card " + std::to_string(view.ViewIndex) + " of " + _missionId +
                           " reveals free reward " + std::to_string(_revealedRewardsCount) + ": " + Describe(reward));
  const platform::Handle<Screen> self(this);
  PlayRevealAnimation(view, reward, RevealKind::Free, [self] {
    if (Screen* screen = self.Get()) screen->OnFreeRevealEnded();
  });
}

// The counter includes reveals that are still running. If the last two cards turn together, the
// first to finish already lays the premium rewards, and LayPremiumRewards passes over the other
// because it is still revealing.
void Screen::OnFreeRevealEnded() {
  const SaveData_DragonMissionInstance* instance = LiveMission();
  if (!instance) return;
  if (_revealedRewardsCount >= static_cast<int>(instance->FreeRewards.size())) LockOrOfferRemainingCards();
  Refresh();
}

// A random dragon in the booths shoots at the card, and the card turns when the shot lands.
// Dragons that are gone are filtered out first. With none left the card turns at once, and
// onComplete has then run before this method returns.
void Screen::PlayRevealAnimation(DragonMissionRewardView& view, const SaveData_DragonMissionReward& reward,
                                 RevealKind kind, std::function<void()> onComplete) {
  std::vector<Component_ProjectileLauncher*> launchers;
  for (const platform::Handle<Component_ProjectileLauncher>& handle : _projectileLaunchers)
    if (Component_ProjectileLauncher* launcher = handle.Get()) launchers.push_back(launcher);
  Component_ProjectileLauncher* launcher =
      launchers.empty()
          ? nullptr
          : launchers[static_cast<std::size_t>(Globals::RandomInt(0, static_cast<int>(launchers.size()) - 1))];
  const DragonMissionsUIServices& ui = ServicesOf(UIServices);
  if (ui.playSoundBundle) ui.playSoundBundle(SoundBundleId::SFX_Bundle_DragonFireballHit);
  if (!launcher) {
    ShowRevealedReward(view, reward, kind, onComplete);
    return;
  }
  // The card turns once: when the fireball lands, or after the fallback wait when it never does.
  auto done = std::make_shared<bool>(false);
  const platform::Handle<Screen> self(this);
  const platform::Handle<DragonMissionRewardView> card(&view);
  // The projectile and the fallback routine each hold a copy of this callback. The flag is
  // therefore shared through a pointer; a bool captured by value would be separate in each copy,
  // and the card would turn twice, lowering the loot count twice.
  auto land = [self, card, reward, kind, onComplete, done] {
    if (*done) return;
    *done = true;
    Screen* screen = self.Get();
    DragonMissionRewardView* shown = card.Get();
    if (screen && shown) screen->ShowRevealedReward(*shown, reward, kind, onComplete);
  };
  launcher->ShootOneOffDummyProjectile(&view.gameObject(), land);
  // The callback is passed as a parameter because a coroutine keeps its parameters in its own
  // frame. A capture would live in this temporary lambda, which is gone by the time the wait ends.
  StartRoutine([](std::function<void()> fallback) -> platform::Routine {
    co_await platform::WaitForSeconds{kRevealFallbackSeconds};
    fallback();
  }(land));
}

// The common end of free reveals and purchases. A mastery point joins the flight queue before
// onComplete runs, so the callback already finds the queue holding it.
void Screen::ShowRevealedReward(DragonMissionRewardView& view, const SaveData_DragonMissionReward& reward,
                                RevealKind kind, const std::function<void()>& onComplete) {
  if (kind == RevealKind::Free)
    view.RevealItem(reward.PrefabName.value_or(""), reward.Quantity);
  else
    view.SetPurchasedState(reward.PrefabName.value_or(""), reward.Quantity);
  DecrementRemainingLoot(reward);
  PlayRarityText(view, reward);
  if (IsMasteryPoint(reward) && view.MasteryPointDoober.Get()) AddToFlightQueue(view, reward);
  if (onComplete) onComplete();
}

// Decoration only: if the anchor, the manager, the rarity's entry or its record is missing, the
// text is left out and the reveal goes on.
void Screen::PlayRarityText(DragonMissionRewardView& view, const SaveData_DragonMissionReward& reward) {
  platform::GameObject* anchor = RarityFloatingTextAnchor.Get();
  DragonMissionsManager* manager = Manager();
  if (!anchor || !manager) return;
  const RarityID rarity =
      manager->GetRarityForMissionReward(reward.PrefabName.value_or(""), reward.Quantity, _missionConfig);
  const auto entry = std::find_if(RarityFloatingTextPrefabs.begin(), RarityFloatingTextPrefabs.end(),
                                  [rarity](const RarityFloatingText& text) { return text.Rarity == rarity; });
  if (entry == RarityFloatingTextPrefabs.end()) return;
  // Find gives a pointer to a shared pointer, so both a missing record and an empty one have to be
  // tested before the name is read.
  const std::shared_ptr<const Rarity>* record = Rarity::Rarities().Find(rarity);
  if (!record || !*record) return;
  const std::shared_ptr<const Prefab> prefab = PrefabDB::GetPrefab(entry->Prefab);
  FloatingText::CreateOverUGUI(Localise((*record)->m_locKey_Name), prefab.get(), *anchor, 0.0f, 0.15f, 3.0f,
                               entry->Scale, view.transform().position());
}

// --- Premium purchases

int Screen::GetPremiumCost() const {
  // The price depends on how many premium rewards this mission has already bought, so a purchase
  // can change the price on all remaining cards.
  const DragonMissionsManager* manager = Manager();
  const SaveData_DragonMissionRewardScreenProgress* progress = Progress();
  return manager && progress ? manager->GetGemCostForBonusReward(progress->NumRevealedPremiumRewards) : 0;
}

// Buys the premium reward under a card. No local record changes until the manager reports Bought,
// so any other result leaves the card on offer and the reward can be tried again.
void Screen::OnTryPurchasePremiumReward(DragonMissionRewardView& view, int premiumRewardIndex) {
  DragonMissionsManager* manager = Manager();
  SaveData_DragonMissionInstance* instance = LiveMission();
  if (!manager || !instance) return;
  const DragonMissionsUIServices& ui = ServicesOf(UIServices);
  if (premiumRewardIndex < 0 || premiumRewardIndex >= static_cast<int>(instance->PremiumRewards.size())) {
    if (ui.playSound) ui.playSound(SoundClipId::SFX_SelectObject1);
    return;
  }
  // A purchase waits until the mastery points have landed and no tutorial is showing. The card
  // itself must not be turning either, which stops a double tap.
  if (!_dooberQueue.empty() || (ui.anyTutorialShowing && ui.anyTutorialShowing()) || view.IsRevealing) return;
  if (_premiumRewardIndicesToPurchase.contains(premiumRewardIndex)) return;
  if (ui.sendUIEvent) ui.sendUIEvent("buy_reward");
  DragonMissionsManager::CurrencyCountDown countDown;
  if (UGUI_CurrencyWidget* widget = PremiumCurrencyWidget.Get()) {
    // The manager receives this callback for the gem counter. It holds a handle, because the
    // widget may be gone by the time the callback runs. Without a widget the callback stays empty.
    countDown = [handle = platform::Handle<UGUI_CurrencyWidget>(widget)](std::int64_t gemsLeft) {
      if (UGUI_CurrencyWidget* shown = handle.Get()) {
        shown->TweenToValue(gemsLeft);
        shown->PlayParticles();
      }
    };
  }
  // Read before the purchase, since the price depends on the number bought so far. It serves the
  // log line of a purchase that did not go through; the manager is not given this value.
  const int cost = GetPremiumCost();
  const DragonMissionsManager::BonusRewardPurchase result =
      manager->TryPurchaseBonusReward(*instance, premiumRewardIndex, view.ViewIndex, countDown);
  if (result != DragonMissionsManager::BonusRewardPurchase::Bought) {
    platform::EngineLog::Log("DragonMissions: the bonus reward on card " + std::to_string(view.ViewIndex) + " of " +
                             _missionId + " is not bought (" + std::to_string(cost) + " gems)");
    return;
  }
  // Recorded before the animation, so a further tap on this reward is refused while its card is
  // still turning.
  _premiumRewardIndicesToPurchase.insert(premiumRewardIndex);
  view.SetIsRevealing();
  const SaveData_DragonMissionReward reward = instance->PremiumRewards[static_cast<std::size_t>(premiumRewardIndex)];
  _premiumRewardsToPurchase.push_back(reward);
  const platform::Handle<Screen> self(this);
  PlayRevealAnimation(view, reward, RevealKind::Purchased, [self] {
    Screen* screen = self.Get();
    if (!screen) return;
    // Every card gets its price again, because the purchase raised the number that GetPremiumCost
    // looks up.
    for (const platform::Handle<DragonMissionRewardView>& handle : screen->RewardViews)
      if (DragonMissionRewardView* card = handle.Get()) card->RefreshPremiumCost();
  });
}

// --- Flights of mastery points

void Screen::AddToFlightQueue(DragonMissionRewardView& view, const SaveData_DragonMissionReward& reward) {
  // Once the mission is mastered, points fly to a fixed target; before that they fly to the
  // meter's active scroll. If the target or the doober is missing, the point is not queued.
  // RefreshRenderedMastery then counts it at once, and no flight holds up the claim.
  ModalDragonMissions_MasteryMeter* meter = MasteryProgressBar.Get();
  if (!meter) return;
  platform::RectTransform* target = nullptr;
  if (_hasMastered) {
    target = MasteryDooberTarget.Get();
  } else if (platform::GameObject* scroll = meter->GetActiveProgressScrollDooberTarget()) {
    target = scroll->GetComponent<platform::RectTransform>();
  }
  QVDoober* doober = view.MasteryPointDoober.Get();
  if (!target || !doober) return;
  doober->gameObject().SetActive(true);
  doober->Reset();
  doober->SetTarget(target);
  _dooberQueue.push_back(FlyDooberQueueElement{platform::Handle<DragonMissionRewardView>(&view), reward, false});
  PumpFlightQueue();
}

// Starts a flight only when none is running. Points that arrive meanwhile just wait in the queue,
// and FlyHead calls this again after each landing.
void Screen::PumpFlightQueue() {
  if (_dooberQueue.empty() || _dooberQueue.front().IsFlying) return;
  StartRoutine(FlyHead());
}

platform::Routine Screen::FlyHead() {
  // The mark is set before the first wait, so PumpFlightQueue cannot start a second routine for
  // the same point. The point stays at the front until it has landed and the meter has moved,
  // which keeps purchases and the claim blocked for that time.
  _dooberQueue.front().IsFlying = true;
  const DragonMissionsUIServices& ui = ServicesOf(UIServices);
  if (ui.playSound) ui.playSound(SoundClipId::SFX_ReviveDeadLand);
  co_await platform::WaitForSeconds{k_flightWaitSeconds};
  // Tested again after the wait, because Show may have cleared the queue meanwhile and front()
  // must not be called on an empty one.
  if (_dooberQueue.empty()) co_return;
  DragonMissionRewardView* view = _dooberQueue.front().RewardView.Get();
  QVDoober* doober = view ? view->MasteryPointDoober.Get() : nullptr;
  if (doober) {
    auto arrived = std::make_shared<bool>(false);
    QVTaskExtensions::DoNotAwait(doober->Fly(k_flightSeconds, [arrived] { *arrived = true; }));
    // The doober arrives after its flight's time; one disabled on the way does not call back.
    const platform::Handle<QVDoober> flying(doober);
    co_await platform::WaitUntil{[arrived, flying] {
      const QVDoober* shown = flying.Get();
      return *arrived || !shown || !shown->gameObject().activeInHierarchy();
    }};
  }
  co_await IncrementMeter();
  if (_dooberQueue.empty()) co_return;
  if (DragonMissionRewardView* landed = _dooberQueue.front().RewardView.Get())
    if (QVDoober* shown = landed->MasteryPointDoober.Get()) shown->gameObject().SetActive(false);
  // Removed only after IncrementMeter has finished. Any celebration has then already been started,
  // and the queue opens the way for a claim no earlier than that.
  _dooberQueue.erase(_dooberQueue.begin());
  platform::EngineLog::Log("DragonMissions: a mastery point of " + _missionId + " landed in the meter (" +
                           std::to_string(_dooberQueue.size()) + " still to fly)");
  PumpFlightQueue();
}

// Moves the meter for the landed point, waits for the tween and then checks whether a mastery
// level was reached.
platform::Routine Screen::IncrementMeter() {
  DragonMissionsManager* manager = Manager();
  const SaveData_DragonMissionRewardScreenProgress* progress = Progress();
  if (!manager || !progress) co_return;
  const std::int32_t points =
      manager->GetOrCreateMissionProgression(_missionId).MasteryScore + progress->RevealedMasteryPoints;
  _renderedMasteryPoints = points;
  ModalDragonMissions_MasteryMeter* meter = MasteryProgressBar.Get();
  if (!meter) co_return;
  meter->TweenProgress(points, k_meterTweenSeconds);
  co_await platform::WaitForSeconds{k_meterTweenSeconds};
  // In this tutorial step the tip opens and the level check is skipped. OnTomeTipFinishedShowing
  // brings the meter up to date when the tip closes.
  if (IsFTUEStep(FTUE::MasteryPointFound)) {
    if (const auto& showTip = DragonMissionsBeacon::Services().showTip)
      showTip(GameTipTypeID::Tip_DragonMissions_MissionComplete_MasteryPointFound);
    co_return;
  }
  // The target belongs to the level shown before this landing. It must be read before
  // RefreshRenderedMastery moves the level on, otherwise the level just reached would go
  // unnoticed.
  const std::int32_t target = manager->GetTargetMasteryForNextMasteryConfig(_missionId, _renderedMasteryLevel);
  if (target <= 0 || points < target) co_return;
  // A mastered mission starts a new round, so the meter drops to 0 and then fills to the
  // remainder. With the final reward granted, a target of 5 and 6 points, it runs from 0 to 1.
  if (_hasMastered)
    if (ModalDragonMissions_MasteryMeter* shown = MasteryProgressBar.Get()) shown->SetProgress(0);
  RefreshRenderedMastery();
  PlayCelebratoryAnimation();
}

// A first climb to a level opens the badge panel, and the meter waits until that panel is
// dismissed. A mission that is mastered, or whose grand prize is already due, just moves its
// meter. A panel that is still open is left as it is. IncrementMeter must have refreshed the level
// before this is called.
void Screen::PlayCelebratoryAnimation() {
  DragonMissionsManager* manager = Manager();
  SaveData_DragonMissionRewardScreenProgress* progress = Progress();
  if (!manager || !progress) return;
  platform::GameObject* panel = MasteryBadgeEarnedContainer.Get();
  if (_hasMastered || progress->ShouldRevealGrandPrize) {
    SetMeterToRenderedMastery(true);
  } else if (!panel || !panel->activeSelf()) {
    const DragonMissionsUIServices& ui = ServicesOf(UIServices);
    if (ui.playSound) ui.playSound(SoundClipId::SFX_FogAreaCompleted);
    UIUtils::SafeSetActive(MasteryBadgeEarnedContainer, true);
    platform::EngineLog::Log("DragonMissions: " + _missionId + " reaches a mastery level on its complete screen");
  }
  // Reaching the final level is noted in the saved progress, so a claim made after the screen was
  // closed and opened again still leads to the celebration. The second condition makes the change,
  // and its save, happen once.
  if (manager->IsFinalMasteryConfig(_missionId, _renderedMasteryLevel) && !progress->ShouldRevealGrandPrize) {
    progress->ShouldRevealGrandPrize = true;
    manager->Save();
    platform::EngineLog::Log("DragonMissions: the grand prize of " + _missionId + " is due");
  }
}

// Completes what PlayCelebratoryAnimation held back: the meter moves to the refreshed points once
// the panel is out of the way.
void Screen::BT_DismissMasteryScrollEarned() {
  UIUtils::SafeSetActive(MasteryBadgeEarnedContainer, false);
  SetMeterToRenderedMastery(true);
}

// The event is not asked which tip has ended; the active tutorial step decides whether it matters
// here. After the step is marked complete, the meter is set without a tween, because
// IncrementMeter has already played it.
void Screen::OnTomeTipFinishedShowing(SystemEventManager<SystemEventType>::SystemEvent) {
  DragonMissionsManager* manager = Manager();
  if (!manager || !manager->IsFTUEStepActive(FTUE::MasteryPointFound)) return;
  manager->MarkFTUEStateComplete(FTUE::MasteryPointFound);
  RefreshRenderedMastery();
  SetMeterToRenderedMastery(false);
}

// --- Claim

void Screen::BT_OnClaimRewardsButtonClicked() {
  // The claim waits for points in flight. It then completes the mission directly, or shows a
  // celebration first when a grand prize is due.
  DragonMissionsManager* manager = Manager();
  SaveData_DragonMissionInstance* instance = LiveMission();
  if (!manager || !instance || !_dooberQueue.empty()) return;
  // The button shows "Disabled" until every free reward is revealed.
  if (_revealedRewardsCount < static_cast<int>(instance->FreeRewards.size())) return;
  const DragonMissionsUIServices& ui = ServicesOf(UIServices);
  if (ui.sendUIEvent) ui.sendUIEvent("claim_reward");
  manager->SendDMMissionReward(*instance, "claim_rewards", "", 0);
  const SaveData_DragonMissionRewardScreenProgress& progress = instance->InProgressRewardScreen;
  DragonMission* mission = manager->GetMissionById(_missionId);
  manager->SendMissionFunnelEvent("claim_rewards", mission, {}, {}, {}, 0, _revealedRewardsCount,
                                  progress.NumRevealedPremiumRewards);
  if (!progress.ShouldRevealGrandPrize) {
    CompleteMission();
    return;
  }
  // The final reward was granted in an earlier run, so the first repeatable reward is celebrated
  // instead. An empty list gives an empty name, and PlayCelebration then goes straight to the
  // completion.
  if (FinalRewardGranted()) {
    const std::string replay =
        instance->GrindableRewards.empty() ? std::string() : instance->GrindableRewards.front().PrefabName.value_or("");
    PlayCelebration(replay, "Dialogs/Title/DragonMissions_Mission_Celebration_Replay");
    return;
  }
  // Sent only on the way to the grand prize, not for the repeat celebration above, so a replay
  // does not report a new mastery.
  manager->SendMissionFunnelEvent("mastered", mission, {}, {}, {}, 0, _revealedRewardsCount,
                                  progress.NumRevealedPremiumRewards);
  PlayCelebration(_missionConfig ? _missionConfig->GrandPrize : std::string(),
                  "Dialogs/Title/DragonMissions_Mission_Celebration_Mastered");
}

// Puts the reward dialog in front of the completion. The mission stays active until the player
// continues, because CompleteMission runs from the dialog's callback and not from here.
void Screen::PlayCelebration(const std::string& prefab, const std::string& headerTerm) {
  Component_UGUI_ModalChallengeVictory* dialog = ModalChallengeVictory.Get();
  const std::shared_ptr<MatchObjectDefinition> reward =
      prefab.empty() ? nullptr : MatchObjectDefinition::Definitions[prefab];
  if (!dialog || !reward) {
    // Nothing to celebrate with (no reward to show): the completion goes ahead.
    CompleteMission();
    return;
  }
  auto definition = std::make_shared<Component_UGUI_ModalChallengeVictory::ModalDefinition>();
  definition->Reward = reward;
  definition->HeaderText = Localise(headerTerm);
  definition->DoubleRewards = false;
  definition->DoubleRewardsGemCost = 0;
  const platform::Handle<Screen> self(this);
  definition->OnContinueCallback = [self] {
    if (Screen* screen = self.Get()) screen->CompleteMission();
  };
  dialog->InitFromDefinition(definition);
  const DragonMissionsUIServices& ui = ServicesOf(UIServices);
  if (ui.playSound) ui.playSound(SoundClipId::SFX_MediumCelebration_7);
  dialog->Show();
  platform::EngineLog::Log("DragonMissions: the celebration of " + _missionId + " shows " + prefab);
}

void Screen::CompleteMission() {
  DragonMissionsManager* manager = Manager();
  SaveData_DragonMissionInstance* instance = LiveMission();
  if (!manager || !instance) return;
  // Both log texts are built before the completion is tried, so nothing reads the instance after
  // it has gone through.
  std::string bought;
  for (const SaveData_DragonMissionReward& reward : _premiumRewardsToPurchase)
    bought += (bought.empty() ? "" : ", ") + Describe(reward);
  std::string free;
  for (const SaveData_DragonMissionReward& reward : instance->FreeRewards)
    free += (free.empty() ? "" : ", ") + Describe(reward);
  // The manager receives the list of purchases and decides. A refusal keeps the screen and its
  // close callback, so the claim can be pressed again.
  if (!manager->TryCompleteDragonMission(instance, &_premiumRewardsToPurchase)) {
    platform::EngineLog::Log("DragonMissions: the completion of " + _missionId + " is refused; the screen stays");
    return;
  }
  platform::EngineLog::Log("DragonMissions: " + _missionId + " claimed with the rewards [" + free + "] and bought [" +
                           bought + "]");
  Hide();
}

// The flag is set before anything else, so a second call returns and the close callback runs at
// most once. It runs after the object has been given to Destroy.
void Screen::Hide() {
  if (_hidden) return;
  _hidden = true;
  engine().Destroy(&gameObject());
  if (std::function<void()> onClosed = std::move(_closeCallback)) onClosed();
}

// --- Life cycle

void Screen::Update() {
  // From time to time one card, picked at random, plays an animation to invite a tap. A timer at
  // zero or below means the feature is off. Once running, it is set again in both branches below,
  // so it keeps going while the screen is shown.
  if (!_shown || _hidden || RewardViews.empty()) return;
  if (_pickMeTimer <= 0.0f) return;
  _pickMeTimer -= engine().clock().deltaTime();
  if (_pickMeTimer > 0.0f) return;
  DragonMissionRewardView* view =
      RewardViews[static_cast<std::size_t>(Globals::RandomInt(0, static_cast<int>(RewardViews.size()) - 1))].Get();
  // A turned or missing card gets no animation, and another pick follows after one second instead
  // of the usual 5 to 15.
  if (!view || view->HasRevealed) {
    _pickMeTimer = 1.0f;
    return;
  }
  view->PlayPickMeAnimation();
  _pickMeTimer = Globals::Random(5.0f, 15.0f);
}

void Screen::OnEnable() {
  IsVisible = true;
}

void Screen::OnDisable() {
  IsVisible = false;
}

// The listener is bound to this object and has to leave the bus before the object goes. The
// refresh event goes out whether or not the mission was claimed, so its listeners can redraw in
// either case.
void Screen::OnDestroy() {
  if (ModalDragonMissions_SuccessMeter* meter = SuccessMeter.Get()) meter->CancelTweens();
  Unsubscribe();
  IsVisible = false;
  DragonMissionsManager* manager = Manager();
  if (SystemEventManager<SystemEventType>* events = manager ? manager->EventBus() : nullptr)
    events->RaiseEvent(SystemEventType::DragonMissionHubIslandRefresh);
}

// A set m_events means the listener is already registered. A second Show therefore does not add it
// twice, which would handle each closed tip twice.
void Screen::Subscribe() {
  if (m_events) return;
  DragonMissionsManager* manager = Manager();
  m_events = manager ? manager->EventBus() : nullptr;
  if (m_events)
    m_events->Subscribe(SystemEventType::TomeTipFinishedShowing,
                        Listener::Bind<&Screen::OnTomeTipFinishedShowing>(this));
}

void Screen::Unsubscribe() {
  DragonMissionsManager* manager = Manager();
  SystemEventManager<SystemEventType>* events = manager ? manager->EventBus() : nullptr;
  // m_events is compared here, not called through: if the manager is gone or now has another bus,
  // the old pointer may no longer be valid, and it is simply dropped below.
  if (events && events == m_events)
    events->Unsubscribe(SystemEventType::TomeTipFinishedShowing,
                        Listener::Bind<&Screen::OnTomeTipFinishedShowing>(this));
  m_events = nullptr;
}

// --- Template

namespace {

using namespace hub_pieces;

// The list serves twice: RegisterTemplate makes a text template for each rarity, and the screen's
// builder fills RarityFloatingTextPrefabs from it. A rarity missing here reveals its rewards
// without a floating text.
constexpr RarityID kRarityTexts[] = {RarityID::Common, RarityID::Uncommon,  RarityID::Rare,
                                     RarityID::Epic,   RarityID::Legendary, RarityID::Mythical};

std::string RarityTextTemplate(RarityID rarity) {
  return std::string("DragonMissions_RarityText_") + DragonMissionRewardView::RarityName(rarity);
}

// A template made under the parent, its rect placed at `at`.
platform::GameObject* MadeAt(platform::Engine& engine, const char* name, platform::GameObject& parent,
                             platform::Vector2 at) {
  // Gives null when the engine makes no object for the name, so callers test the result before
  // they use it.
  platform::GameObject* made = engine.InstantiateTemplate(name, &parent.transform());
  if (made)
    if (auto* rect = made->GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition(at);
  return made;
}

}  // namespace

// The pieces are registered ahead of the screen, because its builder makes them by name. They come
// before the early return, so a repeated call still goes through them, and the rarity texts are
// tested one by one.
void Screen::RegisterTemplate(platform::Engine& engine, DragonMissionsUI ui) {
  DragonMissionsEnvironmentBackground::RegisterTemplates(engine);
  DragonMissionRewardView::RegisterTemplate(engine, ui);
  DragonMissionRemainingLootView::RegisterTemplate(engine);
  ModalDragonMissions_SuccessMeter::RegisterTemplate(engine);
  ModalDragonMissions_MasteryMeter::RegisterTemplate(engine);
  Component_UGUI_ModalChallengeVictory::RegisterTemplate(engine);
  for (RarityID rarity : kRarityTexts) {
    const std::string name = RarityTextTemplate(rarity);
    if (engine.HasTemplate(name)) continue;
    engine.RegisterTemplate(name, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({360.0f, 80.0f});
      root.AddComponent<platform::TextLabel>();
    });
  }
  if (engine.HasTemplate(k_templateName)) return;
  // The builder runs later, whenever a screen is made. It keeps its own copy of the services but
  // only a reference to the engine, so the engine has to outlive the template.
  engine.RegisterTemplate(k_templateName, [&engine, ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->Stretch();
    auto* screen = root.AddComponent<Screen>();
    screen->UIServices = ui;
    platform::GameObject* background =
        engine.InstantiateTemplate(DragonMissionsEnvironmentBackground::k_templateName, &root.transform());
    screen->EnvironmentBackground = background->GetComponent<DragonMissionsEnvironmentBackground>();

    // The gem counter.
    platform::GameObject& gems = Part(root, "PremiumCurrencyWidget", {380.0f, 860.0f}, {240.0f, 80.0f});
    gems.AddComponent<platform::Image>()->SetSprite(std::string("UI_Currency_Gems"));
    auto* widget = gems.AddComponent<UGUI_CurrencyWidget>();
    widget->Type = CurrencyID::Premium;
    widget->Amount = Label(gems, "Amount", {30.0f, 0.0f}, {160.0f, 60.0f});
    widget->DooberTarget = &gems;
    screen->PremiumCurrencyWidget = widget;

    // The headline reward: the grand prize or the repeatable reward.
    StateSwitch* reward =
        StateLooks(root, "RewardStateSwitch", {"GrandPrize", "Grindable"}, {0.0f, 700.0f}, {300.0f, 220.0f});
    // The two state names must match the strings that RenderReward passes to SafeSetState.
    screen->RewardStateSwitch = reward;
    screen->GrandPrizeIcon = Part(*LookOf(*reward, "GrandPrize"), "GrandPrizeIcon", {0.0f, 0.0f}, {220.0f, 220.0f})
                                 .AddComponent<Component_UGUI_DrawnObjectIcon>();
    screen->GrindableRewardIcon =
        &Picture(*LookOf(*reward, "Grindable"), "GrindableRewardIcon", {0.0f, 0.0f}, {200.0f, 200.0f}, "");
    screen->RewardLabel = Label(root, "RewardLabel", {0.0f, 570.0f}, {700.0f, 60.0f});
    screen->RewardAttributeViews = DragonAttributeViewSet::AddTo(
        Part(root, "RewardAttributeViews", {0.0f, 515.0f}, {160.0f, 48.0f}), AttributeBadgeToolkit::EngineUI);

    // The mastery meter, its target once mastered and the badge panel.
    if (platform::GameObject* mastery =
            MadeAt(engine, ModalDragonMissions_MasteryMeter::k_templateName, root, {0.0f, 430.0f}))
      screen->MasteryProgressBar = mastery->GetComponent<ModalDragonMissions_MasteryMeter>();
    screen->MasteryDooberTarget =
        Part(root, "MasteryDooberTarget", {0.0f, 430.0f}, {80.0f, 80.0f}).GetComponent<platform::RectTransform>();

    // The mission's dragons in their booths.
    platform::GameObject& booths = Part(root, "Booths", {0.0f, 230.0f}, {1000.0f, 240.0f});
    for (int i = 0; i < k_templateBooths; ++i) {
      platform::GameObject& booth =
          Part(booths, "Booth", {-300.0f + 300.0f * static_cast<float>(i), 0.0f}, {220.0f, 220.0f});
      booth.SetName("Booth" + std::to_string(i));
      screen->DragonVideoBooths.emplace_back(booth.AddComponent<Component_UGUI_DrawnObjectIcon>());
    }

    // The cards, two rows of three.
    platform::GameObject& cards = Part(root, "Cards", {0.0f, -170.0f}, {1000.0f, 520.0f});
    for (int i = 0; i < k_templateCards; ++i) {
      // The remainder gives the column and the index gives the row: card 4 is in column 1, so x is
      // -300 + 300 * 1 = 0, and it lies in the lower row at -130.
      const platform::Vector2 at{-300.0f + 300.0f * static_cast<float>(i % 3), i < 3 ? 130.0f : -130.0f};
      platform::GameObject* card = MadeAt(engine, DragonMissionRewardView::k_templateName, cards, at);
      if (!card) continue;
      card->SetName("Card" + std::to_string(i));
      auto* view = card->GetComponent<DragonMissionRewardView>();
      platform::GameObject& doober = Part(*card, "MasteryPointDoober", {0.0f, 0.0f}, {90.0f, 90.0f});
      auto* flying = doober.AddComponent<QVDoober>();
      flying->MatchObjectView =
          Part(doober, "Icon", {0.0f, 0.0f}, {90.0f, 90.0f}).AddComponent<Component_UGUI_DrawnObjectIcon>();
      // Hidden until AddToFlightQueue switches it on for a flight; FlyHead hides it again after
      // the landing.
      doober.SetActive(false);
      view->MasteryPointDoober = flying;
      screen->RewardViews.emplace_back(view);
    }

    // The hidden rewards left by rarity, the picks left and the claim.
    platform::GameObject& remaining = Part(root, "RemainingLoot", {0.0f, -520.0f}, {800.0f, 100.0f});
    for (int i = 0; i < k_templateRemainingLootViews; ++i) {
      platform::GameObject* view = MadeAt(engine, DragonMissionRemainingLootView::k_templateName, remaining,
                                          {-270.0f + 180.0f * static_cast<float>(i), 0.0f});
      if (!view) continue;
      view->SetName("RemainingLoot" + std::to_string(i));
      screen->RemainingLootViews.emplace_back(view->GetComponent<DragonMissionRemainingLootView>());
    }
    if (platform::GameObject* meter =
            MadeAt(engine, ModalDragonMissions_SuccessMeter::k_templateName, root, {0.0f, -680.0f}))
      screen->SuccessMeter = meter->GetComponent<ModalDragonMissions_SuccessMeter>();
    platform::GameObject& attempts = Part(root, "RemainingAttempts", {380.0f, -680.0f}, {120.0f, 80.0f});
    screen->RemainingAttemptsGO = &attempts;
    screen->NumRemainingAttemptsLabel = Label(attempts, "NumRemainingAttemptsLabel", {0.0f, 0.0f}, {100.0f, 60.0f});
    // The names must match those RenderClaimButton sets. The clickable button is made under the
    // "Claim" look; "Disabled" holds just a picture.
    StateSwitch* claim = StateLooks(root, "ClaimButton", {"Disabled", "Claim"}, {0.0f, -850.0f}, {360.0f, 110.0f});
    screen->ButtonStateSwitch = claim;
    Picture(*LookOf(*claim, "Disabled"), "Disabled", {0.0f, 0.0f}, {360.0f, 110.0f}, "UI_Button_Disabled");
    ButtonOn<&Screen::BT_OnClaimRewardsButtonClicked>(*LookOf(*claim, "Claim"), "BT_Claim", {0.0f, 0.0f},
                                                      {360.0f, 110.0f}, screen);
    platform::Image& arrow = Picture(root, "ClaimTapArrow", {0.0f, -750.0f}, {90.0f, 90.0f}, "UI_TapArrow");
    // Starts hidden; RenderClaimButton shows it during the tutorial's CompleteMission step.
    arrow.gameObject().SetActive(false);
    screen->ClaimTapArrow = &arrow.gameObject();

    // The badge-earned panel over the cards.
    platform::GameObject& badge = Part(root, "MasteryBadgeEarnedContainer", {0.0f, 0.0f}, {700.0f, 500.0f});
    Picture(badge, "Background", {0.0f, 0.0f}, {700.0f, 500.0f}, "DM_Popup_Background");
    Picture(badge, "Badge", {0.0f, 60.0f}, {200.0f, 200.0f}, "DM_MasteryBadge");
    ButtonOn<&Screen::BT_DismissMasteryScrollEarned>(badge, "BT_Dismiss", {0.0f, -170.0f}, {260.0f, 80.0f}, screen);
    badge.SetActive(false);
    screen->MasteryBadgeEarnedContainer = &badge;

    // The rarity texts float over the cards.
    screen->RarityFloatingTextAnchor = &Part(root, "RarityFloatingTextAnchor", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    for (RarityID rarity : kRarityTexts)
      screen->RarityFloatingTextPrefabs.push_back({rarity, RarityTextTemplate(rarity), 0.5f});

    // The celebration of the grand prize or the replay reward, shown by the claim.
    if (platform::GameObject* victory =
            engine.InstantiateTemplate(Component_UGUI_ModalChallengeVictory::kTemplateName, &root.transform())) {
      // Kept inactive with the screen until PlayCelebration fills the dialog in and calls its
      // Show.
      victory->SetActive(false);
      screen->ModalChallengeVictory = victory->GetComponent<Component_UGUI_ModalChallengeVictory>();
    }
  });
}

}  // namespace ashvale
