/*
 * Drives the tower's in-run screen: it picks which panel shows for the scene's current state,
 * fills the reward lists and plays the jar, icon and sliding animations. Refresh is the regular
 * entry point and sets up lists, a held-back floor, earned rewards, the panel and the floor label,
 * in that order. Reveals and flights run as chains of delayed steps, and a completion callback
 * passed along the chain tells the caller when to go on. Lists are filled and scrolled while they
 * are on screen; until then pending flags keep the work for a later Refresh. Buttons put actions
 * on the manager's queue or hand the tap to the scene or the zomblin's panel.
 */
#include "features/treasure_tower/ui/TreasureTowerHUD.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/Rarity.h"
#include "features/liveevents/ui/Modal_EventRewardDialog.h"
#include "features/treasure_tower/TreasureTowerManager.h"
#include "features/treasure_tower/TreasureTowerSceneManager.h"
#include "features/treasure_tower/ui/TreasureTowerDebugView.h"
#include "features/treasure_tower/ui/TreasureTowerJarSetView.h"
#include "features/treasure_tower/ui/TreasureTowerListPieces.h"
#include "features/treasure_tower/ui/TreasureTowerLootWidget.h"
#include "features/treasure_tower/ui/TreasureTowerProgressMeter.h"
#include "features/treasure_tower/ui/TreasureTowerRewardCard.h"
#include "features/treasure_tower/ui/TreasureTowerTopFloorPopup.h"
#include "features/treasure_tower/ui/TreasureTowerZomblinPopup.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using View = TreasureTowerViewState;
using JarState = TreasureTowerJarState;
using Type = TreasureTowerAction::ActionType;
using template_pieces::EngineChild;

// Callers may pass an empty callback, and calling an empty std::function throws, so the completion
// steps here go through this check.
void Run(const std::function<void()>& step) {
  if (step) step();
}

// The celebration's rarity text and sound of a reward won on a treasure-room floor; Unset keeps the
// caller's text and plays nothing.
struct RarityCelebration {
  // Both pointers may be null: OnRevealReward tests the term before looking it up, and PlaySound
  // skips a null sound.
  const char* term;
  const char* sound;
};
RarityCelebration CelebrationOf(TreasureTowerRarity rarity) {
  switch (rarity) {
    case TreasureTowerRarity::Common: return {"Dialogs/TreasureTower_Loot_Common_Long", "SFX_Open_EggChest"};
    case TreasureTowerRarity::Uncommon: return {"Dialogs/TreasureTower_Loot_Uncommon_Long", "SFX_GotAllStarsOnWinScreen"};
    case TreasureTowerRarity::Rare: return {"Dialogs/TreasureTower_Loot_Rare_Long", "SFX_GotAllStarsOnWinScreen"};
    case TreasureTowerRarity::Epic: return {"Dialogs/TreasureTower_Loot_Epic_Long", "SFX_WakeDragons"};
    case TreasureTowerRarity::Legendary: return {"Dialogs/TreasureTower_Loot_Legendary_Long", "SFX_WakeDragons"};
    case TreasureTowerRarity::Event: return {"Dialogs/TreasureTower_Loot_Limited_Long", "SFX_PopHighLevelLootOrb"};
    default: return {nullptr, nullptr};
  }
}

// Falls back to the plain English word when the rarity table has no Common entry or holds a null
// one, so the celebration has a text in either case.
std::string CommonRarityName() {
  const auto& rarities = Rarity::Rarities();
  const std::shared_ptr<const Rarity>* common = rarities.Find(RarityID::Common);
  return common && *common ? ScriptLocalization::Get((*common)->m_locKey_Name) : std::string("Common");
}

}  // namespace

// Runs a step after a wait, provided the HUD still exists by then. That check is what lets the
// steps passed in here capture a raw this. A step whose HUD has gone is dropped, together with any
// completion callback it carries.
void TreasureTowerHUD::Later(double seconds, std::function<void()> step) {
  auto guarded = [self = platform::Handle<TreasureTowerHUD>(this), step = std::move(step)] {
    if (self.Get()) step();
  };
  // Without a timer service the step runs at once, inside this call. Chained steps then finish
  // before the caller's next line, so callers must have their state in order before they call
  // Later.
  if (UI.later)
    UI.later(seconds, std::move(guarded));
  else
    guarded();
}

void TreasureTowerHUD::PlaySound(const char* sound) const {
  if (UI.playSound && sound) UI.playSound(sound);
}

void TreasureTowerHUD::UI_SetState(const char* state) { UIUtils::SafeSetState(StateSwitchRef, state); }

// --- Life

void TreasureTowerHUD::Init() {
  UIUtils::SafeSetActive(TreasureTowerDebugButton, false);
  if (TreasureTowerDebugView* debug = DebugView.Get()) debug->gameObject().SetActive(false);
  if (TreasureTowerJarSetView* jars = JarSetView.Get())
    jars->Init();
  else if (UI.logError)
    UI.logError("The tower's HUD has no jar set; the floors cannot show their jars");
  // A fresh start rebuilds the earned list at the next chance, and since the seen names are
  // forgotten, the first card of each reward animates in again.
  _rewardsListDirty = true;
  _earnedRewardsSeenCards.clear();
  // The lists lay their rows out by what is on screen: while the HUD root is switched off (the scene
  // is still loading) they are filled once it shows.
  _listsPending = true;
  // Tried here for a HUD that is already on screen; otherwise the pending flag stays set and the
  // next Refresh tries again.
  InitLists();
}

// The lists are on screen: every scroll view of the HUD is active in the hierarchy.
bool TreasureTowerHUD::ListsShown() const {
  // A view that does not exist counts as shown. Otherwise a build without the meter or the loot
  // widget would keep the lists pending for good.
  const auto shown = [](const QVScrollView* view) { return !view || view->gameObject().activeInHierarchy(); };
  const TreasureTowerProgressMeter* meter = ProgressMeter.Get();
  const TreasureTowerLootWidget* loot = LootWidget.Get();
  return gameObject().activeInHierarchy() && shown(EarnedRewardsScrollView.Get()) &&
         (!meter || shown(meter->FloorScrollView.Get())) && (!loot || shown(loot->ScrollView.Get()));
}

void TreasureTowerHUD::InitLists() {
  // The flag makes the set-up happen once per Init, however often Refresh calls in.
  if (!_listsPending || !ListsShown()) return;
  _listsPending = false;
  TreasureTowerManager* manager = Manager();
  // Without a manager the meter still gets its Init, with a null run config.
  if (TreasureTowerProgressMeter* meter = ProgressMeter.Get()) meter->Init(manager ? manager->GetActiveRunConfig() : nullptr);
  // Init can run again on the same HUD while the scroll view keeps its set-up, so the card prefab
  // is handed over just the first time.
  if (QVScrollView* list = EarnedRewardsScrollView.Get(); list && !list->IsInitialized())
    list->Initialize(EarnedRewardsCardPrefab);
  if (TreasureTowerLootWidget* loot = LootWidget.Get()) loot->Init();
}

// InitLists comes first because the steps after it skip their work while the lists are pending.
// The screen check is repeated after it, since lists that were set up earlier may be switched off
// again by now.
void TreasureTowerHUD::Refresh(const std::shared_ptr<TreasureTowerActionParams>& params) {
  InitLists();
  if (_pendingFloor && !_listsPending && ListsShown()) {
    // The floor is copied out and the slot emptied before the call, because OnTransitionFloor may
    // fill the same slot again if the lists are not shown.
    const std::int32_t floor = *_pendingFloor;
    _pendingFloor.reset();
    OnTransitionFloor(floor);
  }
  if (TreasureTowerLootWidget* loot = LootWidget.Get(); loot && !_listsPending && ListsShown()) loot->Refresh();
  RenderEarnedRewards();
  RenderState(params);
  if (TreasureTowerProgressMeter* meter = ProgressMeter.Get()) meter->RefreshLabel();
}

void TreasureTowerHUD::RenderState(const std::shared_ptr<TreasureTowerActionParams>& params) {
  const TreasureTowerSceneManager* scene = TreasureTowerSceneManager::TryGetInstance();
  // Without a scene manager the state counts as Idle, which has no case of its own and ends in the
  // default branch.
  const View state = scene ? scene->State() : View::Idle;
  switch (state) {
    // These states share the jars' look. Moving between them leaves the panel in place and just
    // brings the cool-down badge up to date.
    case View::RevealJars:
    case View::WaitingForInput:
    case View::RevealReward:
    case View::AddRewardToList:
    case View::RevealZomblin:
    case View::RevealMissedRewards:
      UI_SetState("Jars");
      RenderZomblinCooldown();
      return;
    case View::WaitingForZomblinResponse:
      UI_SetState("WaitingForZomblinResponse");
      // The panel is a child of the look chosen on the line before, so the look is switched first
      // and the panel is filled inside it.
      if (TreasureTowerZomblinPopup* popup = ZomblinPopup.Get()) popup->Show(params);
      return;
    case View::WaitingForTopFloorAction:
    case View::AnimateTopFloorInteraction:
    case View::RevealTopFloorRewards:
    case View::WaitingForClaimTopFloorRewards:
    case View::AnimateTopFloorClaimRewards: return UI_SetState("TopFloorInteraction");
    case View::WaitingForJackpotInteraction: {
      UI_SetState("WaitingForJackpotInteraction");
      const TreasureTowerManager* manager = Manager();
      // Shows draws used against the daily limit: a count of 2 with a limit of 5 reads "2/5".
      // Without a manager the old text stays.
      if (manager)
        UIUtils::SafeSetText(GachaLimitText,
                             std::to_string(manager->dailyGachaCount) + "/" + std::to_string(manager->dailyGachaLimit));
      return;
    }
    default: return UI_SetState("");
  }
}

void TreasureTowerHUD::RenderZomblinCooldown() {
  const TreasureTowerManager* manager = Manager();
  // The save data is checked before the run is asked for; with no save data or no run the badge
  // keeps its last look.
  const SaveData_TreasureTowerRunInstance* run = manager && manager->SaveData() ? manager->GetActiveRunInstance() : nullptr;
  if (!run) return;
  const std::int32_t cooldown = run->ZomblinCooldown;
  // The badge needs at least one floor of cool-down left and is hidden on treasure-room floors
  // whatever the count.
  UIUtils::SafeSetActive(ZomblinCooldownBadge, cooldown >= 1 && !manager->IsJackpotFloor());
  // One floor left uses the singular term, which takes no number. A cool-down of 3 uses the plural
  // term filled with "3". At 0 the plural text is still written, but the badge is hidden by then.
  UIUtils::SafeSetText(ZomblinCooldownLabel,
                       cooldown == 1 ? treasure_tower_text::Term("Dialogs/TreasureTower_Dialogue_ZomblinFloors_Singular")
                                     : treasure_tower_text::Term("Dialogs/TreasureTower_Dialogue_ZomblinFloors",
                                                                 std::to_string(cooldown)));
}

void TreasureTowerHUD::RenderEarnedRewards() {
  // Rebuilding clears the list and plays a sound, so it is done just when the list is marked
  // dirty. The early return below leaves the mark set, and a later Refresh tries again.
  if (!_rewardsListDirty) return;
  const TreasureTowerManager* manager = Manager();
  QVScrollView* list = EarnedRewardsScrollView.Get();
  if (!list || !manager || !manager->sceneEarnedRewards || _listsPending || !ListsShown()) return;
  std::vector<SaveData_TreasureTowerReward> rewards = manager->sceneEarnedRewards();
  // The sort works on the returned copy, so the order of the rewards kept by the run does not
  // change.
  std::sort(rewards.begin(), rewards.end(), &TreasureTowerSceneManager::EarnedRewardsSort);
  list->Clear();
  for (SaveData_TreasureTowerReward& reward : rewards) {
    // The name is copied first because the reward is moved into the card two lines down.
    const std::string name = reward.Prefab.value_or("");
    // insert reports true the first time a name is seen. If a rebuild finds rewards A, A and B
    // with only A seen before, both A cards appear still and B animates.
    const bool animate = _earnedRewardsSeenCards.insert(name).second;
    list->AddElement(std::make_shared<TreasureTowerRewardCardData>(std::move(reward), animate));
  }
  PlaySound("SFX_LockInFreeRewards");
  _rewardsListDirty = false;
  // Counts finished rebuilds; attempts that returned early are not included.
  ++_earnedListBuilds;
}

// --- Jars

void TreasureTowerHUD::DisplayJars(const std::shared_ptr<TreasureTowerActionParams>& params, bool doFade, Done done) {
  TreasureTowerJarSetView* jars = JarSetView.Get();
  TreasureTowerManager* manager = Manager();
  if (!jars || !manager) return;
  const TreasureTowerFloorConfig* floor = manager->GetActiveFloorConfig();
  const bool threeJars = manager->ShouldShowThreeJars();
  // The caller's parameters win. When there are none and three jars are to be shown, a new set is
  // made that carries the manager's return index as the selected jar, so ResetJars sees the same
  // index as ShowThreeJars below.
  std::shared_ptr<TreasureTowerActionParams> shown = params;
  if (!shown && threeJars) {
    shown = std::make_shared<TreasureTowerActionParams>();
    shown->SelectedJarIndex = manager->ReturnZomblinIndex;
  }
  // Without a floor config the set is reset to the Invalid type with no jars; otherwise there is
  // one jar for each reward slot, so a floor with four slots asks for four.
  jars->ResetJars(floor ? floor->FloorType : TreasureTowerFloorType::Invalid,
                  floor ? static_cast<std::int32_t>(floor->RewardSlots.size()) : 0, shown, doFade, std::move(done));
  // Comes after the reset, which sets the whole row up anew; the three-jar view is then applied to
  // that fresh row.
  if (threeJars) jars->ShowThreeJars(manager->ReturnZomblinIndex);
}

void TreasureTowerHUD::DisplayJackpotUpsell(std::int32_t alreadySelectedIndex, bool isSuperJackpot) {
  if (TreasureTowerJarSetView* jars = JarSetView.Get()) jars->RenderJackpotUpsell(alreadySelectedIndex, isSuperJackpot);
}

void TreasureTowerHUD::ShowThreeJars() {
  if (TreasureTowerJarSetView* jars = JarSetView.Get()) jars->ShowThreeJars(-1);
}

void TreasureTowerHUD::PlayAnticipationAnimation(std::int32_t jarIndex, Done onComplete) {
  TreasureTowerJarSetView* jars = JarSetView.Get();
  // With no jar set there is nothing to animate, so the step is reported finished at once and the
  // caller's sequence goes on.
  if (!jars) return Run(onComplete);
  // A jar index the set does not hold still finishes the step.
  if (!jars->Jar(jarIndex)) return Run(onComplete);
  jars->PlayAnticipationAnimation(jarIndex, std::move(onComplete));
}

// Opens the picked jar and plays the sound, waits, moves the jars apart, shows the reward's label
// and then celebrates. On an ordinary floor the celebration just calls onRevealComplete. On a
// treasure-room floor a dialog comes first and the callback waits until it closes.
void TreasureTowerHUD::OnRevealReward(std::int32_t index, const SaveData_TreasureTowerReward& reward,
                                      TreasureTowerFloorType floorType, Done onRevealComplete) {
  const bool jackpot = IsJackpotFloor(floorType);
  // The starting text; a treasure-room reward with a known rarity replaces it further down. An
  // ordinary floor never displays it, because its celebration opens no dialog.
  std::string rarityText = CommonRarityName();
  // Stays null when the reward has no prefab or the table does not know it, and is passed to the
  // dialog like that.
  std::shared_ptr<const MatchObjectDefinition> definition;
  if (reward.Prefab)
    if (const std::shared_ptr<MatchObjectDefinition>* found = MatchObjectDefinition::Definitions.Find(*reward.Prefab))
      definition = *found;
  // The jackpot's congratulation: after the celebration delay the picked jar's reward gives way to
  // the dialog, whose closing finishes the reveal and shows the reward again.
  auto celebrate = [this, index, jackpot, definition, amount = reward.Amount, done = std::move(onRevealComplete)](
                       const std::string& text) mutable {
    if (!jackpot) return Run(done);
    // The callback is moved out here, so celebrate works one time only. Each path through the
    // reveal calls it once; a further call would find an empty callback.
    Later(JackpotCelebrationScreenDelay, [this, index, definition, amount, text, done = std::move(done)] {
      if (TreasureTowerJarSetView* jars = JarSetView.Get()) jars->SetJarRewardActive(index, false);
      // The dialog may outlive the HUD, so its closing step holds a handle instead of this. The
      // callback runs even when the HUD is gone, and the handle is read after it, so a HUD taken
      // away by the callback is not touched.
      auto hide = [self = platform::Handle<TreasureTowerHUD>(this), index, done] {
        Run(done);
        if (TreasureTowerHUD* hud = self.Get())
          if (TreasureTowerJarSetView* jars = hud->JarSetView.Get()) jars->SetJarRewardActive(index, true);
      };
      PopupManager::Show(std::make_shared<Modal_EventRewardRarityDefinition>(definition, amount, std::move(hide), text),
                         PopupAdditionMode::STACK);
    });
  };
  TreasureTowerJarSetView* jars = JarSetView.Get();
  // Without jars there is nothing to open or move: the reveal goes straight to the celebration
  // with the Common name, and no reveal sound plays.
  if (!jars) return celebrate(rarityText);
  const JarState state = floorType == TreasureTowerFloorType::Jackpot        ? JarState::JackpotRewardRevealed
                         : floorType == TreasureTowerFloorType::SuperJackpot ? JarState::SuperJackpotRewardRevealed
                                                                             : JarState::RewardRevealed;
  jars->RevealJarContents(index, &reward, state);
  if (jackpot) {
    // The rarity chooses text and sound just on treasure-room floors; elsewhere every reward uses
    // the same opening sound.
    const RarityCelebration celebration = CelebrationOf(reward.Rarity);
    if (celebration.term) rarityText = ScriptLocalization::Get(celebration.term);
    PlaySound(celebration.sound);
  } else {
    PlaySound("SFX_Open_EggChest");
  }
  // Cuts the delay down to whole milliseconds: a setting of 1.2345 seconds waits 1.234.
  const double pause = std::floor(static_cast<double>(DelayAfterBreakingPot) * 1000.0) / 1000.0;
  Later(pause, [this, index, rarityText, celebrate = std::move(celebrate)]() mutable {
    // The jar set is looked up again after each wait, since it may have gone in the meantime. The
    // chain then skips the animation but still celebrates, so the caller gets its callback.
    TreasureTowerJarSetView* set = JarSetView.Get();
    if (!set) return celebrate(rarityText);
    set->TweenJarsToRevealLocations(index, [this, index, rarityText, celebrate = std::move(celebrate)]() mutable {
      // The label is shown once the jars have reached their places, and ahead of the dialog that a
      // treasure-room floor opens next.
      if (TreasureTowerJarSetView* s = JarSetView.Get()) s->RevealRewardLabel(index);
      celebrate(rarityText);
    });
  });
}

void TreasureTowerHUD::OnRevealZomblin(std::int32_t index, const std::string& zomblinPrefab) {
  TreasureTowerJarSetView* jars = JarSetView.Get();
  if (!jars) return;
  // A zomblin jar has no reward, hence the null; the prefab name tells the jar what to show
  // instead.
  jars->RevealJarContents(index, nullptr, JarState::ZomblinRevealed, zomblinPrefab);
  PlaySound("SFX_Bundle_EnemyLaugh");
  Later(DelayAfterBreakingPot, [this, index] {
    // No callback is passed and the method takes none: nothing in this chain reports when the
    // reveal has ended.
    if (TreasureTowerJarSetView* set = JarSetView.Get()) set->TweenJarsToRevealLocations(index, nullptr);
  });
}

void TreasureTowerHUD::OnRevealMissedRewards(const std::vector<SaveData_TreasureTowerReward>& otherRewards,
                                             std::int32_t zomblinReplacesJar, TreasureTowerFloorType floorType,
                                             const std::string& zomblinPrefab, Done onComplete) {
  if (TreasureTowerJarSetView* jars = JarSetView.Get())
    jars->RevealMissedJarContents(otherRewards, zomblinReplacesJar, floorType, zomblinPrefab, std::move(onComplete));
}

void TreasureTowerHUD::DooberRewardToRewardsList(const SaveData_TreasureTowerReward& reward, std::int32_t selectedJarIndex,
                                                 bool isJackpot, Done onComplete) {
  // Without a jar set or a flying icon the flight is skipped and the caller goes on at once.
  if (!JarSetView.Get() || !DooberObject.Get()) return Run(onComplete);
  // The reward is captured by value because the caller's reference need not last through the wait.
  // Treasure-room floors skip the delay, yet the step still goes through Later and so keeps its
  // check on the HUD.
  Later(isJackpot ? 0.0 : DooberFlyDelay, [this, reward, selectedJarIndex, done = std::move(onComplete)] {
    TreasureTowerJarSetView* jars = JarSetView.Get();
    Component_UGUI_DrawnObjectIcon* doober = DooberObject.Get();
    // The flight's pieces went away during the wait: the reward still reaches the list.
    if (!jars || !doober) return Run(done);
    platform::GameObject& object = doober->gameObject();
    const platform::Vector2 from = jars->GetPickedJarPosition();
    // With a rect the jar's position is converted to an anchored position in the icon's own
    // parent; without one the position is set directly.
    auto* rect = object.GetComponent<platform::RectTransform>();
    if (rect)
      rect->SetAnchoredPosition(treasure_tower_pieces::AnchoredAt(*rect, {from.x, from.y, 0.0f}));
    else
      object.transform().SetPosition({from.x, from.y, 0.0f});
    // The same icon object serves every flight, and the last one shrank it to nothing. Without
    // this reset the next reward would fly with a scale of 0 and not be seen.
    object.transform().SetLocalRotationZ(0.0f);
    object.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // The icon's own size is remembered before it takes the size of the jar's reward, and is put
    // back after landing. Otherwise each flight would start from the size left by the one before.
    const platform::Vector2 size = rect ? rect->sizeDelta() : platform::Vector2{0.0f, 0.0f};
    if (rect) rect->SetSizeDelta(jars->GetRewardSizeForJar(selectedJarIndex));
    object.SetActive(true);
    // The jar's reward is hidden in the same step that switches the icon on, so the two are not
    // seen side by side and the reward seems to leave the jar.
    jars->HideSelectedJarReward(selectedJarIndex);
    if (reward.Prefab)
      (void)doober->CreateLayeredObject(*reward.Prefab, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                                        Component_UGUI_DrawnObjectIcon::Tweens::Keep);
    // Without a target the icon stays where it is for the length of the flight and is then cleared
    // as usual.
    if (const platform::RectTransform* target = DooberTarget.Get()) {
      // The end point is a position read as the flight starts, so the icon does not follow the
      // right block if that slides meanwhile. Move and shrink share duration and easing and end
      // together.
      treasure_tower_pieces::MoveTo(object, target->transform().position(), DooberFlyDuration)->SetEase(platform::Ease::InBack);
      platform::Tweening::ScaleTo(object, {0.0f, 0.0f, 0.0f}, DooberFlyDuration)->SetEase(platform::Ease::InBack);
    }
    // Landing is timed by the flight's duration, not by the tweens' own completion, so it also
    // happens when no tween was started. The callback runs even if the icon has gone by then.
    Later(DooberFlyDuration, [this, size, done] {
      if (Component_UGUI_DrawnObjectIcon* icon = DooberObject.Get()) {
        icon->Unload();
        if (auto* r = icon->gameObject().GetComponent<platform::RectTransform>()) r->SetSizeDelta(size);
        icon->gameObject().SetActive(false);
      }
      Run(done);
    });
  });
}

// --- Floors and slides

void TreasureTowerHUD::OnTransitionFloor(std::int32_t floorIndex) {
  // The lists scroll by what is on screen: a floor reached while the HUD is off is shown once it is on.
  if (_listsPending || !ListsShown()) {
    // One slot is enough, as the latest floor replaces an earlier one: if floors 4 and 5 are
    // reached while the HUD is off, the next Refresh that finds the lists on screen goes straight
    // to 5.
    _pendingFloor = floorIndex;
    return;
  }
  if (TreasureTowerProgressMeter* meter = ProgressMeter.Get()) meter->SetFloor(floorIndex, true);
  if (TreasureTowerLootWidget* loot = LootWidget.Get()) loot->OnTransitionFloor();
}

// Moves the chosen blocks along one axis and leaves the other as it is: the top block goes up, the
// left block to the left, the right block to the right. Home is 0 on the moving axis, so a block
// must be laid out with 0 there, as the template does; any other offset is lost on the way back
// in.
void TreasureTowerHUD::Slide(bool top, bool sides, float duration, float delay, platform::Ease ease, bool in) {
  const float away = in ? 0.0f : kSlideDistance;
  const auto place = [&](const platform::Handle<platform::RectTransform>& block, platform::Vector2 to) {
    platform::RectTransform* rect = block.Get();
    if (!rect) return;
    // A block out of the screen takes no taps; one coming in takes them again.
    if (auto* group = rect->gameObject().GetComponent<platform::CanvasGroup>()) {
      // Taps change as the slide begins, not when it ends: a leaving block stops reacting while
      // still in view, and an arriving one reacts before it has settled.
      group->SetInteractable(in);
      group->SetBlocksRaycasts(in);
    }
    (void)platform::Tweening::Kill(rect->gameObject());
    // A duration of zero or less places the block at once and ignores the delay. The block's older
    // tween has been stopped just before, or it would pull the block away from this place again.
    if (duration < std::numeric_limits<float>::min()) return rect->SetAnchoredPosition(to);
    platform::Tweening::AnchorPosTo(*rect, to, duration)->SetEase(ease).SetDelay(delay);
  };
  if (top)
    if (const platform::RectTransform* rect = TopTweenAnchor.Get()) place(TopTweenAnchor, {rect->anchoredPosition().x, away});
  // For example, a side block resting at {0, 350} goes out to {-kSlideDistance, 350} on the left
  // or {kSlideDistance, 350} on the right, and comes back to {0, 350}.
  if (sides) {
    if (const platform::RectTransform* rect = LeftTweenAnchor.Get()) place(LeftTweenAnchor, {-away, rect->anchoredPosition().y});
    if (const platform::RectTransform* rect = RightTweenAnchor.Get()) place(RightTweenAnchor, {away, rect->anchoredPosition().y});
  }
}

void TreasureTowerHUD::TweenOutHUD(bool tweenTop, bool tweenSides, float overrideDuration) {
  // A negative override means the HUD's own duration. An override of 0 is kept as 0, and Slide
  // then places the blocks at once.
  Slide(tweenTop, tweenSides, overrideDuration >= 0.0f ? overrideDuration : TweenOutDuration, TweenOutDelay, TweenOutEase, false);
}

void TreasureTowerHUD::TweenInHUD(bool tweenTop, bool tweenSides, float overrideDuration, Done done) {
  const float duration = overrideDuration >= 0.0f ? overrideDuration : TweenInDuration;
  Slide(tweenTop, tweenSides, duration, TweenInDelay, TweenInEase, true);
  // The callback is timed by the duration, so it also comes when both flags are false and no block
  // moves. Like any step given to Later, it is dropped if the HUD goes away first.
  if (done) Later(duration, std::move(done));
}

// --- The top floor's panel

void TreasureTowerHUD::InitTopFloor(const SaveData_TreasureTowerTopFloor* topFloor, bool isIntro) {
  if (TreasureTowerTopFloorPopup* popup = TopFloorPopup.Get()) popup->Init(topFloor, isIntro);
}

void TreasureTowerHUD::InitTopFloorForIntro(const SaveData_TreasureTowerTopFloor* topFloor) {
  // The panel is filled before its look is switched on. The look is set here without asking the
  // scene's state, so it lasts until the next RenderState chooses again.
  InitTopFloor(topFloor, true);
  UI_SetState("TopFloorInteraction");
}

float TreasureTowerHUD::PlayTopFloorIntroAnimation(float hideRewardsDelay) {
  TreasureTowerTopFloorPopup* popup = TopFloorPopup.Get();
  // Returns the length of the animation for the caller to wait on; without a panel that is 0.
  return popup ? popup->PlayIntroAnimation(hideRewardsDelay) : 0.0f;
}

void TreasureTowerHUD::OnTopFloorStateChange(std::int32_t tapsLeft) {
  if (TreasureTowerTopFloorPopup* popup = TopFloorPopup.Get()) popup->OnStateChange(tapsLeft);
}

void TreasureTowerHUD::PlayTopFloorInteractionAnimation(std::int32_t tapsLeft) {
  if (TreasureTowerTopFloorPopup* popup = TopFloorPopup.Get()) popup->PlayTopFloorInteractionAnimation(tapsLeft);
}

// --- Lifting panels over the rarity help

void TreasureTowerHUD::OnRarityHelpOpened() {
  platform::RectTransform* overlay = OverlayCanvasRoot.Get();
  TreasureTowerLootWidget* loot = LootWidget.Get();
  // The home parent is checked as well, although it is not used here: without it
  // OnRarityHelpClosed could not bring the widget back from the overlay.
  if (!overlay || !loot || !LootWidgetParentRoot.Get()) return;
  UIUtils::SafeSetActive(RarityHelpInfoButton, false);
  // Keeping the world position leaves the widget at the same place on screen while its parent
  // changes; closing does the same on the way back.
  loot->transform().SetParent(&overlay->transform(), platform::Transform::Keep::WorldPosition);
}

void TreasureTowerHUD::OnRarityHelpClosed() {
  // Done ahead of the checks, so the help button comes back even when the widget or its parent is
  // missing.
  UIUtils::SafeSetActive(RarityHelpInfoButton, true);
  TreasureTowerLootWidget* loot = LootWidget.Get();
  platform::RectTransform* parent = LootWidgetParentRoot.Get();
  if (!loot || !parent) return;
  loot->transform().SetParent(&parent->transform(), platform::Transform::Keep::WorldPosition);
  // Returns the widget to the first place among the parent's children, the one it has when the
  // template builds it.
  loot->transform().SetAsFirstSibling();
}

// --- Buttons

void TreasureTowerHUD::BT_OnBackButtonTapped() {
  TreasureTowerSceneManager* scene = TreasureTowerSceneManager::TryGetInstance();
  // While the zomblin waits for an answer the back button leaves through its panel.
  if (TreasureTowerZomblinPopup* popup = ZomblinPopup.Get(); popup && scene && scene->State() == View::WaitingForZomblinResponse)
    return popup->BT_LeaveAfterZomblinAction();
  if (scene) scene->OnBackButtonTapped();
}

void TreasureTowerHUD::BT_ContinueJackpotFloor() {
  if (TreasureTowerManager* manager = Manager()) manager->EnqueueTreasureTowerAction(Type::ContinueJackpotFloor, nullptr);
}

void TreasureTowerHUD::BT_OpenGemShop() {
  TreasureTowerManager* manager = Manager();
  if (!manager) return;
  // The queue decides when the shop opens; the sound plays at once, and not at all without a
  // manager.
  manager->EnqueueTreasureTowerAction(Type::OpenGemShop, nullptr);
  PlaySound("SFX_TT_SpendGems");
}

void TreasureTowerHUD::BT_OnRarityHelpButtonTapped() {
  if (TreasureTowerManager* manager = Manager()) manager->EnqueueTreasureTowerAction(Type::OpenRarityInfoPopup, nullptr);
}

void TreasureTowerHUD::BT_HowToPlay() {
  if (TreasureTowerManager* manager = Manager()) manager->EnqueueTreasureTowerAction(Type::OpenHelpInfoPopup, nullptr);
}

// --- Template

void TreasureTowerHUD::RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui) {
  // These are registered before the early return and regardless of it, because the build below
  // creates all three without asking whether they exist. The meter, the loot widget and the debug
  // view are checked with HasTemplate instead, and their handles stay empty when the template is
  // missing.
  TreasureTowerJarSetView::RegisterTemplate(engine, ui);
  TreasureTowerTopFloorPopup::RegisterTemplate(engine, ui);
  TreasureTowerZomblinPopup::RegisterTemplate(engine, ui);
  if (engine.HasTemplate(kTemplateName)) return;
  // The services are captured by value, since the builder runs whenever a HUD is created, which
  // can be long after this call has returned.
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    auto* rect = root.AddComponent<platform::RectTransform>();
    rect->Stretch();
    auto* hud = root.AddComponent<TreasureTowerHUD>();
    hud->UI = ui;
    hud->EarnedRewardsCardPrefab = TreasureTowerRewardCard::kTemplateName;
    platform::Engine& e = root.engine();
    using template_pieces::Bound;
    using template_pieces::EngineButton;
    // The names must match the strings RenderState and InitTopFloorForIntro pass to UI_SetState,
    // as well as the LookOf calls below; a renamed state has to change in all of these places.
    hud->StateSwitchRef = template_pieces::EngineStateSwitch(
        root, "StateSwitch", {"Jars", "WaitingForZomblinResponse", "TopFloorInteraction", "WaitingForJackpotInteraction"});
    StateSwitch& header = *hud->StateSwitchRef.Get();

    // The jars in the middle of the screen; they stay put while the blocks slide.
    platform::GameObject* jars = e.InstantiateTemplate(TreasureTowerJarSetView::kTemplateName, &root.transform());
    jars->SetName("JarSetView");
    jars->GetComponent<platform::RectTransform>()->SetAnchoredPosition({0.0f, -120.0f});
    hud->JarSetView = jars->GetComponent<TreasureTowerJarSetView>();

    // The top block: the back button, the floor meter, the cool-down badge, the help and the gem shop.
    platform::GameObject& top = EngineChild(root, "TopTweenAnchor", 0.0f, 0.0f, 1080.0f, 300.0f);
    auto* topRect = top.GetComponent<platform::RectTransform>();
    // Anchor and pivot both sit at the middle of the top edge, so y 0 is flush with the screen's
    // top and a positive y takes the block out of view, as Slide expects.
    topRect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    topRect->SetPivot({0.5f, 1.0f});
    hud->TopTweenAnchor = topRect;
    // Slide uses this group to turn the block's taps on and off; without one the block would still
    // move but keep taking taps.
    topRect->gameObject().AddComponent<platform::CanvasGroup>();
    EngineButton(top, "BT_Back", -440.0f, -80.0f, 140.0f, 120.0f, Bound<&TreasureTowerHUD::BT_OnBackButtonTapped>(hud));
    EngineButton(top, "BT_HowToPlay", 440.0f, -80.0f, 120.0f, 120.0f, Bound<&TreasureTowerHUD::BT_HowToPlay>(hud));
    EngineButton(top, "BT_OpenGemShop", 300.0f, -80.0f, 120.0f, 120.0f, Bound<&TreasureTowerHUD::BT_OpenGemShop>(hud));
    if (e.HasTemplate(TreasureTowerProgressMeter::kTemplateName)) {
      platform::GameObject* meter = e.InstantiateTemplate(TreasureTowerProgressMeter::kTemplateName, &top.transform());
      meter->SetName("ProgressMeter");
      if (auto* r = meter->GetComponent<platform::RectTransform>()) r->SetAnchoredPosition({0.0f, -90.0f});
      hud->ProgressMeter = meter->GetComponent<TreasureTowerProgressMeter>();
    }
    // The badge belongs to the jars' look, so it needs both that state and a running cool-down to
    // be seen.
    platform::GameObject& badge = EngineChild(treasure_tower_pieces::LookOf(header, "Jars"), "ZomblinCooldownBadge", 0.0f,
                                              600.0f, 460.0f, 60.0f);
    badge.AddComponent<platform::Image>();
    hud->ZomblinCooldownBadge = &badge;
    hud->ZomblinCooldownLabel = EngineChild(badge, "ZomblinCooldownLabel", 0.0f, 0.0f, 440.0f, 50.0f).AddComponent<platform::TextLabel>();
    // Hidden until RenderZomblinCooldown finds a cool-down to show.
    badge.SetActive(false);

    // The treasure room's bonus draw: its counter and the button that goes on without it.
    platform::GameObject& jackpot = treasure_tower_pieces::LookOf(header, "WaitingForJackpotInteraction");
    hud->GachaLimitText = EngineChild(jackpot, "GachaLimitText", 0.0f, 520.0f, 200.0f, 50.0f).AddComponent<platform::TextLabel>();
    EngineButton(jackpot, "BT_ContinueJackpotFloor", 0.0f, -900.0f, 360.0f, 110.0f,
                 Bound<&TreasureTowerHUD::BT_ContinueJackpotFloor>(hud));

    // The left block, above the jars' row: the possible rewards with the rarity help.
    platform::GameObject& left = EngineChild(root, "LeftTweenAnchor", 0.0f, 350.0f, 300.0f, 600.0f);
    auto* leftRect = left.GetComponent<platform::RectTransform>();
    // Anchored by its left edge, so x 0 is home and a negative x leads off the screen.
    leftRect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    leftRect->SetPivot({0.0f, 0.5f});
    hud->LeftTweenAnchor = leftRect;
    leftRect->gameObject().AddComponent<platform::CanvasGroup>();
    // The loot widget's home, which OnRarityHelpClosed returns it to after its time in the
    // overlay.
    platform::GameObject& lootParent = EngineChild(left, "LootWidgetParentRoot", 150.0f, -50.0f, 300.0f, 500.0f);
    hud->LootWidgetParentRoot = lootParent.GetComponent<platform::RectTransform>();
    if (e.HasTemplate(TreasureTowerLootWidget::kTemplateName)) {
      platform::GameObject* loot = e.InstantiateTemplate(TreasureTowerLootWidget::kTemplateName, &lootParent.transform());
      loot->SetName("LootWidget");
      hud->LootWidget = loot->GetComponent<TreasureTowerLootWidget>();
    }
    hud->RarityHelpInfoButton =
        &EngineButton(left, "BT_RarityHelp", 150.0f, 250.0f, 100.0f, 90.0f,
                      Bound<&TreasureTowerHUD::BT_OnRarityHelpButtonTapped>(static_cast<TreasureTowerHUD*>(hud)));

    // The right block, above the jars' row: the rewards earned in this run, where the reward's icon lands.
    platform::GameObject& right = EngineChild(root, "RightTweenAnchor", 0.0f, 350.0f, 260.0f, 600.0f);
    auto* rightRect = right.GetComponent<platform::RectTransform>();
    // Mirrors the left block: anchored by its right edge, with a positive x leading off the
    // screen.
    rightRect->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    rightRect->SetPivot({1.0f, 0.5f});
    hud->RightTweenAnchor = rightRect;
    rightRect->gameObject().AddComponent<platform::CanvasGroup>();
    platform::GameObject& earnedParent = EngineChild(right, "EarnedRewardsParentRoot", -130.0f, 0.0f, 240.0f, 580.0f);
    hud->EarnedRewardsParentRoot = earnedParent.GetComponent<platform::RectTransform>();
    platform::GameObject& earned = EngineChild(earnedParent, "EarnedRewardsRoot", 0.0f, 0.0f, 240.0f, 580.0f);
    hud->EarnedRewardsRoot = earned.GetComponent<platform::RectTransform>();
    hud->EarnedRewardsScrollView = treasure_tower_pieces::VerticalList(earned, "EarnedRewardsScrollView", 0.0f, 0.0f, 240.0f, 580.0f);
    // A small marker inside the right block; its place is where DooberRewardToRewardsList sends
    // the icon.
    hud->DooberTarget = EngineChild(earned, "DooberTarget", 0.0f, 200.0f, 10.0f, 10.0f).GetComponent<platform::RectTransform>();

    // The zomblin's and the top floor's panels, each shown in its header state, over the jars.
    platform::GameObject& zomblinLook = treasure_tower_pieces::LookOf(header, "WaitingForZomblinResponse");
    platform::GameObject* zomblin = e.InstantiateTemplate(TreasureTowerZomblinPopup::kTemplateName, &zomblinLook.transform());
    hud->ZomblinPopup = zomblin->GetComponent<TreasureTowerZomblinPopup>();
    platform::GameObject& topFloorLook = treasure_tower_pieces::LookOf(header, "TopFloorInteraction");
    platform::GameObject* topFloor = e.InstantiateTemplate(TreasureTowerTopFloorPopup::kTemplateName, &topFloorLook.transform());
    hud->TopFloorPopup = topFloor->GetComponent<TreasureTowerTopFloorPopup>();

    // The flying reward icon above everything else, and the root that lifts a panel over a dialog.
    platform::GameObject& doober = EngineChild(root, "DooberObject", 0.0f, 0.0f, 160.0f, 160.0f);
    hud->DooberObject = doober.AddComponent<Component_UGUI_DrawnObjectIcon>();
    // Switched on for each flight and off again at landing.
    doober.SetActive(false);
    platform::GameObject& overlay = EngineChild(root, "OverlayCanvasRoot", 0.0f, 0.0f, 0.0f, 0.0f);
    // Covers the whole HUD, although it is created with no size of its own.
    overlay.GetComponent<platform::RectTransform>()->Stretch();
    hud->OverlayCanvasRoot = overlay.GetComponent<platform::RectTransform>();

    // The developer's button and report, hidden at Init.
    hud->TreasureTowerDebugButton = &EngineChild(root, "TreasureTowerDebugButton", 0.0f, 0.0f, 0.0f, 0.0f);
    if (e.HasTemplate(TreasureTowerDebugView::kTemplateName)) {
      platform::GameObject* debug = e.InstantiateTemplate(TreasureTowerDebugView::kTemplateName, &root.transform());
      hud->DebugView = debug->GetComponent<TreasureTowerDebugView>();
    }
  });
}

}  // namespace ashvale
