/*
 * Drives the panel of a run's top floor: it draws the prizes, fades them in and out, and turns
 * presses into actions queued on the manager. Init comes first, copying the floor's record and
 * rendering from the copy. PlayIntroAnimation then runs the intro, while
 * PlayTopFloorInteractionAnimation and OnStateChange show a tap count that the caller passes in.
 * Delayed steps and load callbacks hold handles, because the panel or its views can go before they
 * run. RegisterTemplate builds the objects these methods reach through handles, and the state
 * names it declares must match the strings used here.
 */
#include "features/treasure_tower/ui/TreasureTowerTopFloorPopup.h"

#include <utility>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/treasure_tower/TreasureTowerManager.h"
#include "features/treasure_tower/ui/TreasureTowerListPieces.h"
#include "features/treasure_tower/ui/TreasureTowerRewardCard.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/Graphic.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

using Type = TreasureTowerAction::ActionType;
using template_pieces::EngineChild;

// Wraps the step in a check that the panel still exists, so callers may capture a bare this.
// Without a timer service the step runs inside this call, so the order in which steps are
// scheduled becomes the order in which they run.
void TreasureTowerTopFloorPopup::Later(double seconds, std::function<void()> step) {
  auto guarded = [self = platform::Handle<TreasureTowerTopFloorPopup>(this), step = std::move(step)] {
    if (self.Get()) step();
  };
  if (UI.later)
    UI.later(seconds, std::move(guarded));
  else
    guarded();
}

void TreasureTowerTopFloorPopup::PlaySound(const char* sound) const {
  if (UI.playSound) UI.playSound(sound);
}

// --- Showing the floor

void TreasureTowerTopFloorPopup::Init(const SaveData_TreasureTowerTopFloor* topFloorInstance, bool isIntro) {
  // The record is copied, so the caller's pointer need not outlive this call; null clears the copy
  // and rendering then finds no prizes.
  if (topFloorInstance)
    _topFloor = *topFloorInstance;
  else
    _topFloor.reset();
  // The template leaves Content inactive, and the last tap hides the cage, so both are switched on
  // again for each showing.
  UIUtils::SafeSetActive(Content, true);
  UIUtils::SafeSetActive(OtherPrizesRoot, true);
  UIUtils::SafeSetActive(CageContainer, true);
  UIUtils::SafeSetState(TapsLeftStateSwitch, "Disabled");
  RenderGrandPrize(isIntro);
  RenderOtherPrizes(isIntro);
  // The intro starts with the prizes fully visible, since PlayIntroAnimation later fades them out.
  // Outside the intro everything starts at alpha 0: with the default times the fade begins after
  // 0.25 s and ends 0.75 s later, about 1 s after Init.
  if (isIntro) {
    if (platform::CanvasGroup* group = CanvasGroup.Get()) group->SetAlpha(1.0f);
    return;
  }
  if (platform::CanvasGroup* group = CanvasGroup.Get()) group->SetAlpha(0.0f);
  Later(FadeInDelay, [this] { FadeInDrawnObjects(); });
}

void TreasureTowerTopFloorPopup::RenderGrandPrize(bool isIntro) {
  Component_UGUI_DrawnObjectIcon* icon = GrandPrizeDrawnObject.Get();
  if (!icon) return;
  const SaveData_TreasureTowerReward* prize = _topFloor && _topFloor->GrandPrize ? &*_topFloor->GrandPrize : nullptr;
  // The callback sets alpha 0 again on the loaded art, since the art may arrive after the same
  // call at the end of this method. It moves the art to the HUD layer even when the panel has
  // gone, as that step needs only the loaded object.
  if (prize && prize->Prefab) {
    (void)icon->CreateLayeredObject(
        *prize->Prefab,
        [self = platform::Handle<TreasureTowerTopFloorPopup>(this), isIntro](DrawnObject& loaded) {
          MoveIconToHudLayer(loaded);
          TreasureTowerTopFloorPopup* popup = self.Get();
          if (!popup || isIntro) return;
          if (Component_UGUI_DrawnObjectIcon* shown = popup->GrandPrizeDrawnObject.Get()) shown->SetAlpha(0.0f);
        },
        Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep, Component_UGUI_DrawnObjectIcon::Tweens::Keep);
    // The lookup may find nothing, and the shared pointer it finds may itself be empty, so both
    // are tested before the name is read.
    if (const std::shared_ptr<MatchObjectDefinition>* definition = MatchObjectDefinition::Definitions.Find(*prize->Prefab);
        definition && *definition)
      UIUtils::SafeSetText(GrandPrizeNameLabel, (*definition)->Name());
  }
  if (!isIntro) icon->SetAlpha(0.0f);
  icon->gameObject().SetActive(true);
}

// Pairs reward i with view i. With four views and two rewards, views 0 and 1 are drawn and views 2
// and 3 are hidden; rewards beyond the last view are not drawn.
void TreasureTowerTopFloorPopup::RenderOtherPrizes(bool isIntro) {
  const std::size_t count = _topFloor ? _topFloor->OtherRewards.size() : 0;
  for (std::size_t i = 0; i < OtherPrizes.size(); ++i) {
    TreasureTowerRewardView* view = OtherPrizes[i].Get();
    if (!view) continue;
    if (i >= count) {
      view->gameObject().SetActive(false);
      continue;
    }
    view->gameObject().SetActive(true);
    // The callback holds the view's handle, not the panel's, because it touches nothing but that
    // view.
    view->Render(_topFloor->OtherRewards[i], [handle = platform::Handle<TreasureTowerRewardView>(view), isIntro](DrawnObject&) {
      if (TreasureTowerRewardView* shown = handle.Get(); shown && !isIntro) shown->SetAlpha(0.0f);
    });
    if (!isIntro) view->SetAlpha(0.0f);
  }
}

// --- Fades

void TreasureTowerTopFloorPopup::FadeTo(float from, float to, float seconds, bool withPanel) {
  // Applies the starting alpha at once, so no frame shows the old value before the tween's first
  // step. The setters go through handles because a component may be gone while its tween still
  // runs.
  const auto fade = [from, to, seconds](platform::GameObject& owner, std::function<void(float)> set) {
    set(from);
    (void)platform::Tweening::Value(owner, from, to, seconds, platform::Ease::Linear, std::move(set), nullptr);
  };
  if (Component_UGUI_DrawnObjectIcon* icon = GrandPrizeDrawnObject.Get())
    fade(icon->gameObject(), [handle = platform::Handle<Component_UGUI_DrawnObjectIcon>(icon)](float alpha) {
      if (Component_UGUI_DrawnObjectIcon* shown = handle.Get()) shown->SetAlpha(alpha);
    });
  for (const auto& handle : OtherPrizes)
    if (TreasureTowerRewardView* view = handle.Get())
      fade(view->gameObject(), [handle](float alpha) {
        if (TreasureTowerRewardView* shown = handle.Get()) shown->SetAlpha(alpha);
      });
  // Fading out stops here: only the prize icons change, and the panel's own alpha stays as it was.
  if (!withPanel) return;
  if (platform::CanvasGroup* group = CanvasGroup.Get())
    fade(group->gameObject(), [handle = CanvasGroup](float alpha) {
      if (platform::CanvasGroup* shown = handle.Get()) shown->SetAlpha(alpha);
    });
}

void TreasureTowerTopFloorPopup::FadeInDrawnObjects() { FadeTo(0.0f, 1.0f, FadeInTime, true); }

void TreasureTowerTopFloorPopup::FadeOutDrawnObjects() { FadeTo(1.0f, 0.0f, FadeOutTime, false); }

// --- The intro

float TreasureTowerTopFloorPopup::PlayIntroAnimation(float hideRewardsDelay) {
  // Without the intro animation nothing is scheduled and the length is 0, so a caller that waits
  // for the result goes straight on.
  UIUtils::SafeSetState(StateSwitchRef, "Intro");
  platform::Animation* animation = IntroAnimation.Get();
  if (!animation) return 0.0f;
  (void)animation->Play(kIntroAnimationEnter);
  // The delay counts from this call, not from the end of the enter clip. With the template's 0.5 s
  // clips and a delay of 2, the exit clip and the fade start at 2 s and the method returns 3.
  Later(hideRewardsDelay, [this] {
    if (platform::Animation* intro = IntroAnimation.Get()) (void)intro->Play(kIntroAnimationExit);
    FadeOutDrawnObjects();
  });
  for (std::size_t i = 0; i < HelpMeTextAnchors.size(); ++i) {
    // Spaces the cries evenly: with the defaults and three anchors they come at 0.5, 1.0 and 1.5
    // s.
    const double at = static_cast<double>(DelayBeforeHelpMe) + static_cast<double>(DelayBetweenHelpMes) * static_cast<double>(i);
    Later(at, [this, i] {
      // The index is checked again because the step runs later, when the list may no longer be the
      // one the loop walked.
      platform::RectTransform* anchor = i < HelpMeTextAnchors.size() ? HelpMeTextAnchors[i].Get() : nullptr;
      if (!anchor || !UI.floatOverUI) return;
      UI.floatOverUI(ScriptLocalization::Get(kHelpMeTerm), HelpMeTextPrefab, anchor->gameObject(), 0.0f, 0.45f, 6.0f, 0.4f);
    });
  }
  // A clip that is not on the animation counts as 0 seconds in the sum.
  const platform::AnimationState* enter = animation->State(kIntroAnimationEnter);
  const platform::AnimationState* exit = animation->State(kIntroAnimationExit);
  return (enter ? enter->length : 0.0f) + (exit ? exit->length : 0.0f) + hideRewardsDelay;
}

// --- Taps

void TreasureTowerTopFloorPopup::OnStateChange(std::int32_t tapsLeft) {
  // Zero and negative counts both mean the cage is open, so the claim look replaces the tap look.
  if (tapsLeft < 1) return RevealTopFloorRewards();
  UIUtils::SafeSetState(StateSwitchRef, "Tap");
}

void TreasureTowerTopFloorPopup::RevealTopFloorRewards() {
  UIUtils::SafeSetState(StateSwitchRef, "ReadyToClaim");
  PlaySound("SFX_RefillEnergy");
}

void TreasureTowerTopFloorPopup::PlayTopFloorInteractionAnimation(std::int32_t tapsLeft) {
  if (platform::Animation* shake = CageShakeAnimation.Get()) {
    // Stopping and rewinding first makes a quick second tap restart the shake from its beginning.
    shake->Stop();
    shake->Rewind();
    shake->Play();
    if (tapsLeft < 1)
      Later(0.1, [this] {
        UIUtils::SafeSetActive(CageContainer, false);
        PlaySound("SFX_PopHighLevelLootOrb");
      });
    // The placed sound is preferred; without that service the same bundle plays by name alone,
    // with no place or level.
    if (UI.playSoundAt)
      UI.playSoundAt("SFX_Bundle_BuildSwoop", gameObject(), 2);
    else
      PlaySound("SFX_Bundle_BuildSwoop");
  }
  // The number itself is the state's name, so 2 selects "2". The template declares "3" down to
  // "0"; a floor with more taps needs more states there.
  UIUtils::SafeSetState(TapsLeftStateSwitch, std::to_string(tapsLeft));
}

// Only queues the action. The shake and the new count appear when PlayTopFloorInteractionAnimation
// and OnStateChange are called with the taps left.
void TreasureTowerTopFloorPopup::BT_OnTap() {
  if (TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr)
    manager->EnqueueTreasureTowerAction(Type::TopFloorInteraction, nullptr);
}

void TreasureTowerTopFloorPopup::BT_ClaimTopFloorRewards() {
  if (TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr)
    manager->EnqueueTreasureTowerAction(Type::ClaimTopFloorRewards, nullptr);
  // Plays at the press, without waiting for the queued claim to be carried out.
  PlaySound("SFX_GemAppear");
}

// Also runs from OnDisable, so a panel that was disabled has lost its icons and needs Init again
// before it is shown.
void TreasureTowerTopFloorPopup::Cleanup() {
  if (Component_UGUI_DrawnObjectIcon* icon = GrandPrizeDrawnObject.Get()) icon->Unload();
  for (const auto& handle : OtherPrizes)
    if (TreasureTowerRewardView* view = handle.Get()) view->Cleanup();
}

// --- Template

void TreasureTowerTopFloorPopup::RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui) {
  // The floating text has its own check, ahead of the panel's early return, so either template can
  // already be registered without blocking the other.
  if (!engine.HasTemplate(kHelpMeTextPrefab))
    engine.RegisterTemplate(kHelpMeTextPrefab, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({300.0f, 60.0f});
      root.AddComponent<platform::TextLabel>();
    });
  if (engine.HasTemplate(kTemplateName)) return;
  // The services are captured by copy because the builder runs at each instantiation, when the
  // caller's reference may no longer be valid.
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    auto* popup = root.AddComponent<TreasureTowerTopFloorPopup>();
    popup->UI = ui;
    popup->HelpMeTextPrefab = kHelpMeTextPrefab;
    popup->CanvasGroup = root.AddComponent<platform::CanvasGroup>();
    auto* intro = root.AddComponent<platform::Animation>();
    // PlayIntroAnimation reads these lengths back from the clips' states, so changing them changes
    // the length it reports.
    intro->AddClip(kIntroAnimationEnter, kIntroEnterLength);
    intro->AddClip(kIntroAnimationExit, kIntroExitLength);
    popup->IntroAnimation = intro;
    // Init does not choose among these looks; PlayIntroAnimation, OnStateChange and
    // RevealTopFloorRewards do, by these exact names.
    popup->StateSwitchRef = template_pieces::EngineStateSwitch(root, "StateSwitch", {"Intro", "Tap", "ReadyToClaim"});
    StateSwitch& looks = *popup->StateSwitchRef.Get();

    platform::GameObject& content = EngineChild(root, "Content", 0.0f, 100.0f, 900.0f, 1100.0f);
    popup->Content = &content;
    // The cage over the grand prize: a tap on it shakes it, the third opens it.
    platform::GameObject& cage = template_pieces::EngineButton(content, "CageContainer", 0.0f, 150.0f, 420.0f, 420.0f,
                                                              template_pieces::Bound<&TreasureTowerTopFloorPopup::BT_OnTap>(popup));
    popup->CageContainer = &cage;
    auto* shake = cage.AddComponent<platform::Animation>();
    // The cage must shake only when a tap asks for it, not as soon as it becomes active.
    shake->playAutomatically = false;
    popup->CageShakeAnimation = shake;
    popup->GrandPrizeDrawnObject =
        EngineChild(content, "GrandPrizeDrawnObject", 0.0f, 150.0f, 300.0f, 300.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    // The cage draws over the prize and takes the taps.
    cage.transform().SetAsLastSibling();
    popup->GrandPrizeNameLabel =
        EngineChild(content, "GrandPrizeNameLabel", 0.0f, -120.0f, 600.0f, 60.0f).AddComponent<platform::TextLabel>();
    popup->TapsLeftStateSwitch = template_pieces::EngineStateSwitch(content, "TapsLeftStateSwitch", {"Disabled", "3", "2", "1", "0"});

    // Four other prizes round the cage: top left, top right, bottom left, bottom right.
    platform::GameObject& others = EngineChild(content, "OtherPrizesRoot", 0.0f, 150.0f, 900.0f, 700.0f);
    popup->OtherPrizesRoot = &others;
    const float places[4][2] = {{-330.0f, 200.0f}, {330.0f, 200.0f}, {-330.0f, -200.0f}, {330.0f, -200.0f}};
    platform::Engine& e = root.engine();
    for (int i = 0; i < 4; ++i) {
      // The reward view's template has to be registered before this panel is instantiated. A view
      // that cannot be made is skipped, which leaves OtherPrizes shorter; RenderOtherPrizes goes
      // by the list's real size.
      platform::GameObject* view = e.InstantiateTemplate(TreasureTowerRewardView::kTemplateName, &others.transform());
      if (!view) continue;
      view->SetName("OtherPrize_" + std::to_string(i));
      if (auto* r = view->GetComponent<platform::RectTransform>()) r->SetAnchoredPosition({places[i][0], places[i][1]});
      popup->OtherPrizes.emplace_back(view->GetComponent<TreasureTowerRewardView>());
    }
    // The grand prize's cries for help appear over these, one after the other.
    for (int i = 0; i < 3; ++i) {
      // The anchors stand in a row above the cage, at x -150, 0 and 150.
      platform::GameObject& anchor =
          EngineChild(content, ("HelpMeTextAnchor_" + std::to_string(i)).c_str(), -150.0f + 150.0f * static_cast<float>(i), 420.0f, 10.0f, 10.0f);
      // The order of this list sets the order of the cries, since each delay grows with the index.
      popup->HelpMeTextAnchors.emplace_back(anchor.GetComponent<platform::RectTransform>());
    }
    // The claim button shows once the cage is open.
    template_pieces::EngineButton(treasure_tower_pieces::LookOf(looks, "ReadyToClaim"), "BT_ClaimTopFloorRewards", 0.0f, -700.0f, 420.0f,
                                  120.0f, template_pieces::Bound<&TreasureTowerTopFloorPopup::BT_ClaimTopFloorRewards>(popup));
    // Hidden until Init, so an instantiated panel shows no empty prizes.
    content.SetActive(false);
  });
}

}  // namespace ashvale
