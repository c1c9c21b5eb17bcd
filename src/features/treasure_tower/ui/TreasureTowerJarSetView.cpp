/*
 * Draws the jars of a tower floor, moves them and reveals what they hold. A jar's Render turns a
 * state into a look, records that state and then draws or unloads the icon; the set reads the
 * recorded states back to decide which jars to hide, move or open, so jars must be rendered before
 * they are moved. Taps travel the other way, as actions queued on the manager. Delayed steps go
 * through UI.later, or run at once when it is not set. Init has to precede ResetJars, because it
 * numbers the jars and measures the icon size that ResetJars restores.
 */
#include "features/treasure_tower/ui/TreasureTowerJarSetView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "features/treasure_tower/TreasureTowerManager.h"
#include "features/treasure_tower/ui/TreasureTowerListPieces.h"
#include "features/treasure_tower/ui/TreasureTowerRewardCard.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

using JarState = TreasureTowerJarState;

// These names are keys as well as text: the jar template names its looks with them and Render
// selects a look by the same string. Going through this one function keeps both sides matching
// when a name changes. A value outside the enum falls through the switch and gets the "Default"
// look.
std::string_view ToString(TreasureTowerJarState state) {
  switch (state) {
    case JarState::Default: return "Default";
    case JarState::Jackpot: return "Jackpot";
    case JarState::JackpotUpsell: return "JackpotUpsell";
    case JarState::SuperJackpot: return "SuperJackpot";
    case JarState::SuperJackpotUpsell: return "SuperJackpotUpsell";
    case JarState::RewardRevealed: return "RewardRevealed";
    case JarState::JackpotRewardRevealed: return "JackpotRewardRevealed";
    case JarState::SuperJackpotRewardRevealed: return "SuperJackpotRewardRevealed";
    case JarState::ZomblinRevealed: return "ZomblinRevealed";
    case JarState::Destroyed: return "Destroyed";
    case JarState::JackpotDestroyed: return "JackpotDestroyed";
    case JarState::SuperJackpotDestroyed: return "SuperJackpotDestroyed";
    case JarState::MissedRewardRevealed: return "MissedRewardRevealed";
    case JarState::MissedJackpotRevealed: return "MissedJackpotRevealed";
    case JarState::MissedSuperJackpotRevealed: return "MissedSuperJackpotRevealed";
    case JarState::MissedZomblinRevealed: return "MissedZomblinRevealed";
    case JarState::Hidden: return "Hidden";
  }
  return "Default";
}

namespace {

using template_pieces::EngineChild;

// The template builds one look per entry, so a new enum value has to be added here as well as in
// ToString, or Render would ask the switch for a look that was never built.
constexpr JarState kAllStates[] = {
    JarState::Default,       JarState::Jackpot,           JarState::JackpotUpsell,
    JarState::SuperJackpot,  JarState::SuperJackpotUpsell, JarState::RewardRevealed,
    JarState::JackpotRewardRevealed, JarState::SuperJackpotRewardRevealed, JarState::ZomblinRevealed,
    JarState::Destroyed,     JarState::JackpotDestroyed,  JarState::SuperJackpotDestroyed,
    JarState::MissedRewardRevealed, JarState::MissedJackpotRevealed, JarState::MissedSuperJackpotRevealed,
    JarState::MissedZomblinRevealed, JarState::Hidden};

// Gives null both for a reward without a prefab and for a prefab that has no definition, so
// callers need a single test for the two cases.
const MatchObjectDefinition* DefinitionOf(const std::optional<std::string>& prefab) {
  if (!prefab) return nullptr;
  const std::shared_ptr<MatchObjectDefinition>* definition = MatchObjectDefinition::Definitions.Find(*prefab);
  return definition ? definition->get() : nullptr;
}

platform::Vector2 ToVector2(const platform::Vector3& v) { return {v.x, v.y}; }

// Calling an empty std::function throws, so optional callbacks go through this check.
void Run(const std::function<void()>& step) {
  if (step) step();
}

}  // namespace

// --- Wobble

void TreasureTowerJarWobble::Restart() {
  platform::GameObject& object = gameObject();
  // Starts from upright, so a jar caught in mid-swing does not carry its old angle into the new
  // wobble.
  object.transform().SetLocalRotationZ(0.0f);
  (void)platform::Tweening::Value(
      object, 0.0f, 1.0f, Duration, platform::Ease::Linear,
      [handle = platform::Handle<TreasureTowerJarWobble>(this)](float t) {
        // Three full sine swings, damped by (1 - t). With Degrees at 12, the first peak comes at t
        // = 1/12 and reaches 12 * 11/12 = 11 degrees; at t = 1 the factor is zero, so the jar ends
        // upright without a separate reset. The handle is resolved on each step because the wobble
        // may be gone before the tween ends.
        if (TreasureTowerJarWobble* wobble = handle.Get())
          wobble->transform().SetLocalRotationZ(wobble->Degrees * std::sin(t * 6.2831853f * 3.0f) * (1.0f - t));
      });
}

// --- Jar

void TreasureTowerJarView::Later(double seconds, std::function<void()> step) {
  // The step is wrapped in a handle check, so it is dropped if the jar no longer exists when the
  // delay ends. Steps may therefore capture the jar itself.
  auto guarded = [self = platform::Handle<TreasureTowerJarView>(this), step = std::move(step)] {
    if (self.Get()) step();
  };
  if (UI.later)
    UI.later(seconds, std::move(guarded));
  else
    guarded();
}

// The order matters: look first, then the price labels, then the recorded state and the raycast
// block, and the icon last. The reward pointer is needed only for the revealed and missed reward
// states, and the prefab only for the two zomblin states; the other states ignore both.
void TreasureTowerJarView::Render(TreasureTowerJarState state, const SaveData_TreasureTowerReward* reward,
                                  const std::string& zomblinPrefab) {
  UIUtils::SafeSetState(StateSwitchRef, std::string(ToString(state)));
  // Cleared on each render so that the rarity of an earlier reward does not stay on a jar that is
  // closed again. RenderReward and RenderZomblin set it anew afterwards.
  UIUtils::SafeSetState(RarityStateSwitch, "Unset");
  const TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  // Without a manager the price reads 0 rather than keeping an older text.
  const std::string price = std::to_string(manager ? manager->GetBonusRewardGemCost() : 0);
  // The labels of both upsell looks are filled whatever the state is; the price becomes visible
  // only when the state switch shows the look that contains it.
  for (const auto& label : UpsellGemCostLabel) {
    if (platform::TextLabel* text = label.Get()) {
      text->SetText(price);
      text->gameObject().SetActive(true);
    }
  }
  // The bonus-draw price draws over the HUD's pieces: the canvas three parents up takes the HUD layer.
  if (!UpsellGemCostLabel.empty()) {
    platform::Transform* parent = UpsellGemCostLabel.front() ? &UpsellGemCostLabel.front().Get()->transform() : nullptr;
    for (int i = 0; i < 3 && parent; ++i) parent = parent->parent();
    if (parent)
      if (auto* canvas = parent->gameObject().GetComponent<platform::Canvas>()) canvas->SetSortingLayerName("HUD");
  }
  // Recorded before the contents are drawn, so State() reports the new state even when the switch
  // below returns early for a missing reward.
  _state = state;
  // A hidden jar is out of play: unseen, and a finger passes through it.
  if (platform::CanvasGroup* group = CanvasGroup.Get()) {
    // Leaving Hidden turns raycasts back on but does not restore the alpha. That is left to FadeIn
    // or to the branch of ResetJars that does not fade, so rendering a closed state alone does not
    // make a hidden jar visible.
    group->SetBlocksRaycasts(state != JarState::Hidden);
    if (state == JarState::Hidden) group->SetAlpha(0.0f);
  }
  switch (state) {
    case JarState::RewardRevealed:
    case JarState::JackpotRewardRevealed:
    case JarState::SuperJackpotRewardRevealed:
      if (!reward) {
        if (UI.logError) UI.logError("Cannot render reward under jar " + std::to_string(_index) + ", reward was null!");
        return;
      }
      return RenderReward(*reward);
    case JarState::ZomblinRevealed: return RenderZomblin(zomblinPrefab);
    case JarState::MissedRewardRevealed:
    case JarState::MissedJackpotRevealed:
    case JarState::MissedSuperJackpotRevealed:
      if (reward) RenderMissedReward(*reward);
      return;
    case JarState::MissedZomblinRevealed: return RenderMissedZomblin(zomblinPrefab);
    // Closed, destroyed and hidden jars show no contents, so the icon of an earlier reveal is
    // unloaded here.
    default: return CleanupDrawnObjectIcon();
  }
}

// Draws the prize with its particles and tweens kept, then fills in amount, name and rarity.
// Without an icon or a known definition it stops before changing anything, which leaves the rarity
// at the "Unset" that Render has just chosen. The definition test also covers a missing prefab, so
// dereferencing the optional below it is valid. The name and amount stay unseen until
// SetLabelContainerActive shows their container.
void TreasureTowerJarView::RenderReward(const SaveData_TreasureTowerReward& reward) {
  Component_UGUI_DrawnObjectIcon* icon = RewardDrawnObject.Get();
  const MatchObjectDefinition* definition = DefinitionOf(reward.Prefab);
  if (!icon || !definition) return;
  (void)icon->CreateLayeredObject(*reward.Prefab, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                                  Component_UGUI_DrawnObjectIcon::Tweens::Keep);
  // A single item gets no counter: an amount of 1 hides the container, while 3 shows "x3". The
  // container is switched in both branches because a jar is reused from floor to floor.
  if (reward.Amount > 1) {
    UIUtils::SafeSetActive(RewardAmountContainer, true);
    UIUtils::SafeSetText(RewardAmountLabel, "x" + std::to_string(reward.Amount));
  } else {
    UIUtils::SafeSetActive(RewardAmountContainer, false);
  }
  UIUtils::SafeSetText(RewardNameLabel, definition->Name());
  UIUtils::SafeSetState(RarityStateSwitch, treasure_tower_text::RarityState(reward.Rarity));
}

// An empty prefab name falls back to kDefaultZomblin. Particles are removed here, unlike for a
// reward, and the rarity switch takes its own "Zomblin" state in place of a reward rarity.
void TreasureTowerJarView::RenderZomblin(const std::string& zomblinPrefab) {
  if (Component_UGUI_DrawnObjectIcon* icon = RewardDrawnObject.Get())
    (void)icon->CreateLayeredObject(zomblinPrefab.empty() ? kDefaultZomblin : zomblinPrefab,
                                    Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove,
                                    Component_UGUI_DrawnObjectIcon::Tweens::Keep);
  UIUtils::SafeSetState(RarityStateSwitch, "Zomblin");
}

// A missed prize is drawn dimmed and plain: no shadows, no running tweens and a fixed scale of 1.
// Name and rarity are left alone; only the amount is filled in.
void TreasureTowerJarView::RenderMissedReward(const SaveData_TreasureTowerReward& reward) {
  if (Component_UGUI_DrawnObjectIcon* icon = RewardDrawnObject.Get(); icon && reward.Prefab) {
    Component_UGUI_DrawnObjectIcon::LayerOptions options;
    options.removeShadows = true;
    options.sortingLayer = "Screen UI";
    options.scale = [](const MatchObjectDefinition&) { return 1.0f; };
    options.sortingOrder = 1;
    options.tweens = Component_UGUI_DrawnObjectIcon::Tweens::Kill;
    options.particleSystems = Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep;
    options.applyMask = false;
    // The dimming is applied again when the object reports that it has loaded, so layers that
    // arrive after the call below also end up at 0.6. The handle covers an icon that is gone by
    // then.
    options.onLoaded = [handle = platform::Handle<Component_UGUI_DrawnObjectIcon>(icon)](DrawnObject&) {
      if (Component_UGUI_DrawnObjectIcon* loaded = handle.Get()) loaded->SetAlpha(0.6f);
    };
    (void)icon->CreateLayeredObject(*reward.Prefab, options);
    icon->SetAlpha(0.6f);
  }
  if (reward.Amount < 2) {
    UIUtils::SafeSetActive(RewardAmountContainer, false);
  } else {
    UIUtils::SafeSetActive(RewardAmountContainer, true);
    UIUtils::SafeSetText(RewardAmountLabel, "x" + std::to_string(reward.Amount));
  }
}

void TreasureTowerJarView::RenderMissedZomblin(const std::string& zomblinPrefab) {
  Component_UGUI_DrawnObjectIcon* icon = RewardDrawnObject.Get();
  if (!icon) return;
  (void)icon->CreateLayeredObject(zomblinPrefab.empty() ? kDefaultZomblin : zomblinPrefab,
                                  Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove,
                                  Component_UGUI_DrawnObjectIcon::Tweens::Keep);
  icon->SetAlpha(0.6f);
}

void TreasureTowerJarView::CleanupDrawnObjectIcon() {
  if (Component_UGUI_DrawnObjectIcon* icon = RewardDrawnObject.Get()) icon->Unload();
}

// Returns a zero size when the icon or its rectangle is missing, so a caller that scales the
// result gets zero instead of a failure.
platform::Vector2 TreasureTowerJarView::GetDrawnObjectSize() const {
  const Component_UGUI_DrawnObjectIcon* icon = RewardDrawnObject.Get();
  const auto* rect = icon ? icon->gameObject().GetComponent<platform::RectTransform>() : nullptr;
  return rect ? rect->sizeDelta() : platform::Vector2{0.0f, 0.0f};
}

void TreasureTowerJarView::SetDrawnObjectSize(const platform::Vector2& size) {
  Component_UGUI_DrawnObjectIcon* icon = RewardDrawnObject.Get();
  if (auto* rect = icon ? icon->gameObject().GetComponent<platform::RectTransform>() : nullptr) rect->SetSizeDelta(size);
}

void TreasureTowerJarView::SetLabelContainerActive(bool active) { UIUtils::SafeSetActive(RewardLabelContainer, active); }

void TreasureTowerJarView::SetRewardsContainerActive(bool active) { UIUtils::SafeSetActive(rewardContainer, active); }

// Puts a reused jar back to its resting pose. The jar is a child of its slot, so a local position
// of zero means the slot's centre. Tweens on the jar are killed first; otherwise a move still
// running would overwrite the values set here. The wobble object is reset too, since the
// anticipation leaves it at its enlarged scale.
void TreasureTowerJarView::ResetTransform() {
  platform::Transform& own = transform();
  (void)platform::Tweening::Kill(gameObject());
  own.SetLocalPosition({0.0f, 0.0f, 0.0f});
  if (auto* rect = gameObject().GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition({0.0f, 0.0f});
  own.SetLocalRotationZ(0.0f);
  own.SetLocalScale({1.0f, 1.0f, 1.0f});
  if (Component_UGUI_DrawnObjectIcon* icon = RewardDrawnObject.Get()) icon->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  if (TreasureTowerJarWobble* wobble = AnticipationAnimation.Get()) wobble->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

// Sets the alpha to zero at once, before the first tween step, so the jar does not flash at full
// strength. The tween belongs to the jar's own object, the one ResetTransform kills, so a reset
// also ends a fade in progress.
void TreasureTowerJarView::FadeIn(float duration) {
  platform::CanvasGroup* group = CanvasGroup.Get();
  if (!group) return;
  group->SetAlpha(0.0f);
  (void)platform::Tweening::Value(gameObject(), 0.0f, 1.0f, duration, platform::Ease::Linear,
                                  [handle = platform::Handle<platform::CanvasGroup>(group)](float alpha) {
                                    if (platform::CanvasGroup* g = handle.Get()) g->SetAlpha(alpha);
                                  });
}

// Completion follows the wobble's Duration plus Delay; the scale tween has its own length and does
// not hold it back. A jar without a wobble completes immediately, so the caller's sequence still
// goes on.
void TreasureTowerJarView::PlayAnticipationAnimation(std::function<void()> onComplete) {
  TreasureTowerJarWobble* wobble = AnticipationAnimation.Get();
  if (!wobble) return Run(onComplete);
  wobble->Restart();
  const float size = AnticipationScaleSize;
  (void)platform::Tweening::Scale(wobble->gameObject(), {size, size, size}, AnticipationScaleDuration, platform::Ease::InOutSine);
  Later(wobble->Duration + wobble->Delay, [onComplete = std::move(onComplete)] { Run(onComplete); });
}

void TreasureTowerJarView::BT_OnTap() {
  TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  const ITreasureTowerScene* scene = manager ? manager->SceneManager() : nullptr;
  // Taps count only while the scene waits for input, so a finger on a jar during a reveal or a
  // slide queues nothing.
  if (!scene || scene->State() != TreasureTowerViewState::WaitingForInput) return;
  auto params = std::make_shared<TreasureTowerActionParams>();
  params->SelectedJarIndex = _index;
  manager->EnqueueTreasureTowerAction(TreasureTowerAction::ActionType::SelectJar, std::move(params));
}

// Opens the confirmation popup and does not draw by itself. IsBonusUpsell marks the action as the
// paid extra draw, and the index carries the chosen jar along.
void TreasureTowerJarView::BT_OnPurchaseJackpotUpsell() {
  TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  if (!manager) return;
  auto params = std::make_shared<TreasureTowerActionParams>();
  params->IsBonusUpsell = true;
  params->SelectedJarIndex = _index;
  manager->EnqueueTreasureTowerAction(TreasureTowerAction::ActionType::OpenConfirmPurchasePopup, std::move(params));
}

// Registers the jar's blueprint once; a second call returns early. The builder captures the
// services by value because it runs later, when a jar is instantiated, and the caller's reference
// may have ended by then.
void TreasureTowerJarView::RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({220.0f, 300.0f});
    auto* jar = root.AddComponent<TreasureTowerJarView>();
    jar->UI = ui;
    jar->CanvasGroup = root.AddComponent<platform::CanvasGroup>();
    // The jar's body takes the tap.
    root.AddComponent<platform::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    root.AddComponent<platform::Button>()->onClick().AddListener(template_pieces::Bound<&TreasureTowerJarView::BT_OnTap>(jar));
    platform::GameObject& looks = EngineChild(root, "StateSwitch", 0.0f, 0.0f, 220.0f, 300.0f);
    // Render climbs three parents from a price label to reach this canvas: button, look, then this
    // object. Adding or removing a level in between would make it miss the canvas, and the price
    // would not get its sorting layer.
    looks.AddComponent<platform::Canvas>();
    auto* states = looks.AddComponent<StateSwitch>();
    for (const JarState state : kAllStates) {
      const std::string name(ToString(state));
      platform::GameObject& look = EngineChild(looks, name.c_str(), 0.0f, 0.0f, 0.0f, 0.0f);
      look.SetActive(false);
      states->States.push_back(StateSwitch::StateContainer{name, {&look}});
      // Only the two upsell looks get a purchase button, so UpsellGemCostLabel ends up with two
      // labels.
      if (state != JarState::JackpotUpsell && state != JarState::SuperJackpotUpsell) continue;
      // The bonus draw's button with its gem price, on the upsell looks.
      platform::GameObject& upsell = template_pieces::EngineButton(
          look, "BT_PurchaseJackpotUpsell", 0.0f, -190.0f, 200.0f, 70.0f,
          template_pieces::Bound<&TreasureTowerJarView::BT_OnPurchaseJackpotUpsell>(jar));
      jar->UpsellGemCostLabel.emplace_back(
          EngineChild(upsell, "UpsellGemCostLabel", 0.0f, 0.0f, 180.0f, 60.0f).AddComponent<platform::TextLabel>());
    }
    jar->StateSwitchRef = states;
    // "Unset" and "Zomblin" are chosen by name in Render and RenderZomblin, and the remaining
    // entries have to match what treasure_tower_text::RarityState returns.
    jar->RarityStateSwitch = template_pieces::EngineStateSwitch(
        root, "RarityStateSwitch", {"Unset", "Common", "Uncommon", "Rare", "Epic", "Legendary", "Event", "Zomblin"});
    platform::GameObject& wobble = EngineChild(root, "Anticipation", 0.0f, 0.0f, 220.0f, 300.0f);
    // The reward container hangs below the wobble object, so the anticipation swings and enlarges
    // the contents while the jar's root and its labels stay still.
    jar->AnticipationAnimation = wobble.AddComponent<TreasureTowerJarWobble>();
    platform::GameObject& container = EngineChild(wobble, "RewardContainer", 0.0f, 20.0f, 180.0f, 180.0f);
    jar->rewardContainer = &container;
    jar->RewardDrawnObject =
        EngineChild(container, "RewardDrawnObject", 0.0f, 0.0f, 160.0f, 160.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    platform::GameObject& labels = EngineChild(root, "RewardLabelContainer", 0.0f, -120.0f, 220.0f, 60.0f);
    jar->RewardLabelContainer = &labels;
    jar->RewardNameLabel = EngineChild(labels, "RewardNameLabel", 0.0f, 0.0f, 220.0f, 40.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& amount = EngineChild(labels, "RewardAmountContainer", 80.0f, 40.0f, 80.0f, 40.0f);
    jar->RewardAmountContainer = &amount;
    jar->RewardAmountLabel = EngineChild(amount, "RewardAmountLabel", 0.0f, 0.0f, 80.0f, 40.0f).AddComponent<platform::TextLabel>();
    amount.SetActive(false);
    labels.SetActive(false);
  });
}

// --- Jar set

TreasureTowerJarView* TreasureTowerJarSetView::Jar(std::int32_t index) const {
  for (const auto& handle : Jars)
    if (TreasureTowerJarView* jar = handle.Get(); jar && jar->Index() == index) return jar;
  return nullptr;
}

// Works like the jar's own version but is tied to the life of the set, which is what allows the
// delayed steps below to capture this.
void TreasureTowerJarSetView::Later(double seconds, std::function<void()> step) {
  auto guarded = [self = platform::Handle<TreasureTowerJarSetView>(this), step = std::move(step)] {
    if (self.Get()) step();
  };
  if (UI.later)
    UI.later(seconds, std::move(guarded));
  else
    guarded();
}

void TreasureTowerJarSetView::PlaySound(const std::string& sound) const {
  if (UI.playSound) UI.playSound(sound);
}

// Numbers the jars by their place in the list and remembers the icon size. Each jar overwrites the
// remembered size, so the last one present decides for all of them; this relies on equal icons, as
// the template builds them. It must run before a reveal enlarges a picked icon, or the enlarged
// size would become the normal one.
void TreasureTowerJarSetView::Init() {
  for (std::size_t i = 0; i < Jars.size(); ++i) {
    TreasureTowerJarView* jar = Jars[i].Get();
    if (!jar) continue;
    jar->Init(static_cast<std::int32_t>(i));
    _originalIconSize = jar->GetDrawnObjectSize();
  }
}

// Returns the jars to their slots for a new floor, then gives each one its look. The first loop
// undoes what the last floor left behind, including the enlarged icon of the picked jar and an
// object that HideSelectedJarReward switched off. The second loop renders, so it works on jars
// that are already in place.
void TreasureTowerJarSetView::ResetJars(TreasureTowerFloorType floorType, std::int32_t rewardSlots,
                                        const std::shared_ptr<TreasureTowerActionParams>& params, bool doFade,
                                        Done onComplete) {
  for (const auto& handle : Jars) {
    TreasureTowerJarView* jar = handle.Get();
    if (!jar) continue;
    jar->ResetTransform();
    jar->SetDrawnObjectSize(_originalIconSize);
    jar->gameObject().SetActive(true);
  }
  // The closed look follows the floor type; a type other than the two jackpots gets the plain jar.
  const JarState closed = floorType == TreasureTowerFloorType::Jackpot        ? JarState::Jackpot
                          : floorType == TreasureTowerFloorType::SuperJackpot ? JarState::SuperJackpot
                                                                              : JarState::Default;
  double t = 0.0;
  for (std::size_t i = 0; i < Jars.size(); ++i) {
    TreasureTowerJarView* jar = Jars[i].Get();
    if (!jar) continue;
    const auto index = static_cast<std::int32_t>(i);
    jar->SetLabelContainerActive(false);
    // One jar per reward slot: a jar past the floor's slots would hold nothing to reveal, so it is
    // hidden rather than kept in play.
    if (index >= rewardSlots) {
      jar->Render(JarState::Hidden);
    } else if (params && params->SelectedJarIndex >= 0 && params->SelectedJarIndex == jar->Index()) {
      jar->Render(JarState::Destroyed);
      ShowThreeJars(-1);
    } else if (doFade) {
      // Hidden first, so the jar can be neither seen nor tapped until its turn comes. The delayed
      // step sets the alpha to zero through FadeIn and then renders the closed look, which lets
      // taps through again.
      jar->Render(JarState::Hidden);
      Later(t, [this, handle = Jars[i], closed] {
        TreasureTowerJarView* j = handle.Get();
        if (!j) return;
        j->FadeIn(FadeInJarDuration);
        j->Render(closed);
        if (UI.playSound) UI.playSound("SFX_Bundle_HarvestSwoop");
      });
      // The delay grows only for jars that really fade in, so hidden slots cost no waiting time.
      t += JarFadeInDelayPerJar;
    } else {
      jar->Render(closed);
      // Render does not raise the alpha, so a jar that was hidden on the last floor would stay
      // invisible without this line.
      if (platform::CanvasGroup* group = jar->CanvasGroup.Get()) group->SetAlpha(1.0f);
    }
  }
  // With four fading jars the starts are at 0, 1, 2 and 3 times JarFadeInDelayPerJar, and
  // completion comes at 4 times that plus FadeInJarDuration. Without a fade t stays 0, but the
  // completion still waits FadeInJarDuration.
  if (onComplete) Later(t + FadeInJarDuration, std::move(onComplete));
}

// Hides the jars that are out of play and moves the rest together. A negative skipIndex hides each
// jar whose state is not a kept one; an index of 0 or more limits the hiding to that one jar, and
// the others take a place whatever their state.
void TreasureTowerJarSetView::ShowThreeJars(std::int32_t skipIndex) {
  std::size_t p = 0;
  for (std::size_t i = 0; i < Jars.size(); ++i) {
    TreasureTowerJarView* jar = Jars[i].Get();
    if (!jar) continue;
    const JarState state = jar->State();
    const bool keeps = state == JarState::Default || state == JarState::JackpotUpsell || state == JarState::SuperJackpotUpsell;
    if (!keeps && (skipIndex < 0 || skipIndex == static_cast<std::int32_t>(i))) {
      jar->Render(JarState::Hidden);
      continue;
    }
    // The place is chosen by counting the jars that stay, not by their index: with jar 1 hidden,
    // jars 0, 2 and 3 go to places 0, 1 and 2. A jar beyond the last place stays where it is.
    if (p < ThreeJarPositions.size()) {
      if (platform::GameObject* place = ThreeJarPositions[p].Get()) {
        auto tween = treasure_tower_pieces::MoveTo(jar->gameObject(), place->transform().position(), TweenMoveDuration);
        tween->SetEase(TweenMoveEase);
        tween->SetDelay(TweenMoveDelay);
      }
    }
    ++p;
  }
}

// Offers the remaining jars for a paid draw. The jar already opened is first given its destroyed
// state, which is not among the states that ShowThreeJars keeps, so the closing call hides it and
// spreads the others over the three places.
void TreasureTowerJarSetView::RenderJackpotUpsell(std::int32_t alreadySelectedIndex, bool isSuperJackpot) {
  for (const auto& handle : Jars) {
    TreasureTowerJarView* jar = handle.Get();
    if (!jar) continue;
    if (jar->Index() == alreadySelectedIndex)
      jar->Render(isSuperJackpot ? JarState::SuperJackpotDestroyed : JarState::JackpotDestroyed);
    else
      jar->Render(isSuperJackpot ? JarState::SuperJackpotUpsell : JarState::JackpotUpsell);
  }
  ShowThreeJars(-1);
}

// The shatter sound plays only when the index finds a jar. The pointer and prefab go straight to
// Render, so they need to match the requested state.
void TreasureTowerJarSetView::RevealJarContents(std::int32_t index, const SaveData_TreasureTowerReward* reward,
                                                TreasureTowerJarState state, const std::string& zomblinPrefab) {
  TreasureTowerJarView* jar = Jar(index);
  if (!jar) return;
  jar->Render(state, reward, zomblinPrefab);
  PlaySound("SFX_TT_ShatterJar");
}

// Brings the picked jar to the front and spreads the others over the unpicked anchors, all with
// the same timing. Positions are world positions, and a missing anchor counts as the origin.
void TreasureTowerJarSetView::TweenJarsToRevealLocations(std::int32_t pickedIndex, Done done) {
  std::vector<platform::Vector3> places;
  const bool anyHidden = std::any_of(Jars.begin(), Jars.end(), [](const auto& handle) {
    const TreasureTowerJarView* jar = handle.Get();
    return jar && jar->State() == JarState::Hidden;
  });
  const auto place = [&places](const platform::Handle<platform::RectTransform>& anchor) {
    places.push_back(anchor ? anchor.Get()->transform().position() : platform::Vector3{0.0f, 0.0f, 0.0f});
  };
  place(UnpickedLeftJarTweenAnchor);
  // The order of the places depends on how many jars remain. With four in play and jar 1 picked,
  // jars 0, 2 and 3 take left, middle and right. With one hidden only two are left over, and they
  // take left and right, which leaves the middle empty.
  if (anyHidden) {
    place(UnpickedRightJarTweenAnchor);
    place(UnpickedMiddleJarTweenAnchor);
  } else {
    place(UnpickedMiddleJarTweenAnchor);
    place(UnpickedRightJarTweenAnchor);
  }
  std::size_t next = 0;
  const auto move = [this](platform::GameObject& object, const platform::Vector3& to, const platform::Vector3& scale) {
    auto position = treasure_tower_pieces::MoveTo(object, to, TweenMoveDuration);
    position->SetEase(TweenMoveEase);
    position->SetDelay(TweenMoveDelay);
    auto scaling = platform::Tweening::ScaleTo(object, scale, TweenMoveDuration);
    scaling->SetEase(TweenMoveEase);
    scaling->SetDelay(TweenMoveDelay);
  };
  for (std::size_t i = 0; i < Jars.size(); ++i) {
    TreasureTowerJarView* jar = Jars[i].Get();
    if (!jar) continue;
    if (static_cast<std::int32_t>(i) == pickedIndex) {
      const platform::RectTransform* anchor = PickedJarTweenAnchor.Get();
      const platform::Vector3 scale = anchor ? anchor->transform().localScale() : platform::Vector3::One();
      const platform::Vector2 size = jar->GetDrawnObjectSize();
      // The icon's rectangle grows at once while the jar itself scales over the tween. With the
      // template's anchor scale of 1.3, a 160 by 160 icon becomes 208 by 208, and
      // GetRewardSizeForJar reports that larger size from here until ResetJars restores the old
      // one.
      jar->SetDrawnObjectSize({size.x * scale.x, size.y * scale.y});
      move(jar->gameObject(), anchor ? anchor->transform().position() : platform::Vector3{0.0f, 0.0f, 0.0f}, scale);
    } else if (jar->State() == JarState::Hidden) {
      // A hidden jar is moved to the origin without using up a place, so the visible jars get the
      // anchors in order.
      move(jar->gameObject(), {0.0f, 0.0f, 0.0f}, platform::Vector3::One());
    } else if (next < places.size()) {
      move(jar->gameObject(), places[next++], platform::Vector3::One());
    }
  }
  // The wait is cut down to whole milliseconds: a total of 0.7504 seconds becomes 0.75.
  const double wait = std::floor((TweenMoveDuration + TweenMoveDelay) * 1000.0) / 1000.0;
  if (done) Later(wait, std::move(done));
}

void TreasureTowerJarSetView::RevealRewardLabel(std::int32_t index) {
  if (TreasureTowerJarView* jar = Jar(index)) jar->SetLabelContainerActive(true);
}

// Opens the jars that were not picked, one after another. Candidates are collected before the
// first reveal, because each reveal changes a state and would alter the selection. They are kept
// as handles, since a jar may be gone by the time its delayed step runs.
void TreasureTowerJarSetView::RevealMissedJarContents(const std::vector<SaveData_TreasureTowerReward>& missedRewards,
                                                      std::int32_t zomblinReplacesJar, TreasureTowerFloorType floorType,
                                                      const std::string& zomblinPrefab, Done onComplete) {
  std::vector<platform::Handle<TreasureTowerJarView>> candidates;
  for (const auto& handle : Jars)
    if (const TreasureTowerJarView* jar = handle.Get(); jar && IsClosedJar(jar->State())) candidates.push_back(handle);
  TreasureTowerJarView* zomblinJar = nullptr;
  // The jar number counts from 1, so 3 means Jars[2], and 0 or less means that no zomblin is
  // shown. The numbered jar is used only if it is still closed.
  if (zomblinReplacesJar >= 1 && static_cast<std::size_t>(zomblinReplacesJar) <= Jars.size()) {
    TreasureTowerJarView* numbered = Jars[static_cast<std::size_t>(zomblinReplacesJar - 1)].Get();
    if (std::any_of(candidates.begin(), candidates.end(), [numbered](const auto& c) { return c.Get() == numbered; }))
      zomblinJar = numbered;
  }
  // When the numbered jar is already open or does not exist, the zomblin goes to a drawn candidate
  // instead. The clamp keeps the draw inside the list: with three candidates, a result of 5
  // becomes 2. Without a random source the first candidate is taken.
  if (zomblinReplacesJar > 0 && !zomblinJar && !candidates.empty()) {
    const int count = static_cast<int>(candidates.size());
    const int drawn = UI.randomIndex ? std::clamp(UI.randomIndex(count), 0, count - 1) : 0;
    zomblinJar = candidates[static_cast<std::size_t>(drawn)].Get();
  }
  const JarState missedState = floorType == TreasureTowerFloorType::Jackpot        ? JarState::MissedJackpotRevealed
                               : floorType == TreasureTowerFloorType::SuperJackpot ? JarState::MissedSuperJackpotRevealed
                                                                                   : JarState::MissedRewardRevealed;
  for (std::size_t n = 0; n < candidates.size(); ++n) {
    // Rewards are matched by the candidate's position, and the zomblin's jar uses up its position
    // too. With jars 0, 2 and 3 closed and the zomblin in jar 2, jar 0 shows reward 0 and jar 3
    // shows reward 2.
    const bool isZomblin = candidates[n].Get() == zomblinJar;
    std::optional<SaveData_TreasureTowerReward> missed;
    // Copied into the delayed step, because the caller's vector may no longer exist when the step
    // runs. The copy stays empty when there are fewer rewards than jars.
    if (n < missedRewards.size()) missed = missedRewards[n];
    Later(static_cast<double>(n) * JarMissedRewardsDelayPerJar,
          [this, jar = candidates[n], isZomblin, missed, missedState, zomblinPrefab] {
            TreasureTowerJarView* j = jar.Get();
            if (!j) return;
            if (isZomblin)
              j->Render(JarState::MissedZomblinRevealed, nullptr, zomblinPrefab);
            else if (missed)
              j->Render(missedState, &*missed);
            PlaySound("SFX_TT_ShatterJar");
          });
  }
  if (onComplete)
    Later(static_cast<double>(candidates.size()) * JarMissedRewardsDelayPerJar + PostFinalJarWaitTime, std::move(onComplete));
}

void TreasureTowerJarSetView::PlayAnticipationAnimation(std::int32_t index, Done onComplete) {
  if (TreasureTowerJarView* jar = Jar(index)) jar->PlayAnticipationAnimation(std::move(onComplete));
}

void TreasureTowerJarSetView::SetJarRewardActive(std::int32_t index, bool active) {
  if (TreasureTowerJarView* jar = Jar(index)) jar->SetRewardsContainerActive(active);
}

// Gives the world position of the anchor, not of a jar, so the result is already the final place
// while the picked jar is still on its way there.
platform::Vector2 TreasureTowerJarSetView::GetPickedJarPosition() const {
  const platform::RectTransform* anchor = PickedJarTweenAnchor.Get();
  return anchor ? ToVector2(anchor->transform().position()) : platform::Vector2{0.0f, 0.0f};
}

// Takes a place in the list, checked against both ends, and returns a zero size for an index out
// of range or a missing jar.
platform::Vector2 TreasureTowerJarSetView::GetRewardSizeForJar(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= Jars.size()) return {0.0f, 0.0f};
  const TreasureTowerJarView* jar = Jars[static_cast<std::size_t>(index)].Get();
  return jar ? jar->GetDrawnObjectSize() : platform::Vector2{0.0f, 0.0f};
}

// Switches off the whole jar object, not just its reward. ResetJars switches it on again for the
// next floor.
void TreasureTowerJarSetView::HideSelectedJarReward(std::int32_t index) {
  if (TreasureTowerJarView* jar = Jar(index)) jar->gameObject().SetActive(false);
}

void TreasureTowerJarSetView::RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui) {
  // Comes before the set's own check because building a set instantiates the jar template, which
  // must be registered by then.
  TreasureTowerJarView::RegisterTemplate(engine, ui);
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 700.0f});
    auto* set = root.AddComponent<TreasureTowerJarSetView>();
    set->UI = ui;
    // Four jars in a row with their places, and the three places kept after a zomblin was paid off.
    constexpr float kRow[kJarCount] = {-375.0f, -125.0f, 125.0f, 375.0f};
    for (int i = 0; i < kJarCount; ++i) {
      const std::string slot = "JarSlot_" + std::to_string(i);
      platform::GameObject& place = EngineChild(root, slot.c_str(), kRow[i], -40.0f, 220.0f, 300.0f);
      // Each jar is created below its slot object, which is what lets ResetTransform send it home
      // with a local position of zero.
      platform::GameObject* jar = root.engine().InstantiateTemplate(TreasureTowerJarView::kTemplateName, &place.transform());
      jar->SetName("Jar_" + std::to_string(i));
      set->Jars.emplace_back(jar->GetComponent<TreasureTowerJarView>());
    }
    for (const float x : {-300.0f, 0.0f, 300.0f}) {
      const std::string name = "ThreeJarPosition_" + std::to_string(set->ThreeJarPositions.size());
      set->ThreeJarPositions.emplace_back(&EngineChild(root, name.c_str(), x, -40.0f, 10.0f, 10.0f));
    }
    // The reveal: the picked jar up front and larger, the others in a row below it.
    platform::GameObject& picked = EngineChild(root, "PickedJarTweenAnchor", 0.0f, 60.0f, 10.0f, 10.0f);
    // TweenJarsToRevealLocations reads this scale as the picked jar's final size, so the
    // enlargement is tuned here and not in the tween code.
    picked.transform().SetLocalScale({1.3f, 1.3f, 1.0f});
    set->PickedJarTweenAnchor = picked.GetComponent<platform::RectTransform>();
    set->UnpickedLeftJarTweenAnchor =
        EngineChild(root, "UnpickedLeftJarTweenAnchor", -330.0f, -230.0f, 10.0f, 10.0f).GetComponent<platform::RectTransform>();
    set->UnpickedMiddleJarTweenAnchor =
        EngineChild(root, "UnpickedMiddleJarTweenAnchor", 0.0f, -260.0f, 10.0f, 10.0f).GetComponent<platform::RectTransform>();
    set->UnpickedRightJarTweenAnchor =
        EngineChild(root, "UnpickedRightJarTweenAnchor", 330.0f, -230.0f, 10.0f, 10.0f).GetComponent<platform::RectTransform>();
  });
}

}  // namespace ashvale
