/*
 * Offers the player the ways on after a zomblin: pay gems, watch an ad, or leave without rewards.
 * Show stores the reveal's parameters, fills the labels from the manager and loads the zomblin's
 * art. Each button then queues its action with those same parameters, so Show must run before a
 * press for the action to carry them. The outcome is left to the manager; the panel itself changes
 * only its offers and its icon.
 */
#include "features/treasure_tower/ui/TreasureTowerZomblinPopup.h"

#include <string>
#include <utility>

#include "board/DrawnObject.h"
#include "features/treasure_tower/TreasureTowerManager.h"
#include "features/treasure_tower/ui/TreasureTowerRewardCard.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

using Type = TreasureTowerAction::ActionType;
using template_pieces::Bound;
using template_pieces::EngineButton;
using template_pieces::EngineChild;

void TreasureTowerZomblinPopup::Show(std::shared_ptr<TreasureTowerActionParams> actionParams) {
  // Stored before anything else, because the choice of art below reads it and the buttons send it
  // later. It may be null.
  _actionParams = std::move(actionParams);
  RefreshW2EButton();
  const TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  // Both numbers are read afresh at each showing, so the labels follow the manager's current cost
  // and cool-down.
  if (manager) {
    UIUtils::SafeSetText(ZomblinPayToContinueCostLabel, std::to_string(manager->GetPayToContinueGemCost()));
    UIUtils::SafeSetText(NoZomblinsLabel, treasure_tower_text::Term("Dialogs/TreasureTower_Dialogue_NoZomblin",
                                                                    std::to_string(manager->GetTotalZomblinCoolDown())));
  }
  // A missing purchase service counts as purchases not allowed, which hides the offer.
  UIUtils::SafeSetActive(PayToContinueButtonContainer, CanMakePurchase());
  if (Component_UGUI_DrawnObjectIcon* icon = ZomblinIcon.Get()) {
    // Null parameters and an empty prefab name both fall back to the default zomblin, so a name is
    // always passed to the loader.
    const std::string prefab = _actionParams && !_actionParams->ZomblinPrefab.empty() ? _actionParams->ZomblinPrefab
                                                                                      : std::string(kDefaultZomblinPrefab);
    (void)icon->CreateLayeredObject(
        prefab,
        [self = platform::Handle<TreasureTowerZomblinPopup>(this)](DrawnObject& loaded) {
          // The art may finish loading after the panel has gone, so the callback goes through a
          // handle.
          if (TreasureTowerZomblinPopup* popup = self.Get()) popup->FixZomblin(loaded);
        },
        Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep, Component_UGUI_DrawnObjectIcon::Tweens::Keep);
  }
}

// Sets the offer's visibility from the manager's present answer, and hides it when there is no
// manager. Show and OnW2EStateChange both come through here, so the offer can appear or vanish
// while the panel is open.
void TreasureTowerZomblinPopup::RefreshW2EButton() {
  const TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  UIUtils::SafeSetActive(W2EButtonContainer, manager && manager->CanWatchToEarnToContinue(true));
}

void TreasureTowerZomblinPopup::FixZomblin(DrawnObject& drawnObject) { MoveIconToHudLayer(drawnObject); }

// Releases the art when the panel is hidden; the next Show loads it again. The stored parameters
// stay until Show replaces them.
void TreasureTowerZomblinPopup::OnDisable() {
  if (Component_UGUI_DrawnObjectIcon* icon = ZomblinIcon.Get()) icon->Unload();
}

// --- Buttons

void TreasureTowerZomblinPopup::BT_LeaveAfterZomblinAction() {
  // Sends the reveal's parameters along, as the other two buttons do, so the manager can tie the
  // choice to that reveal.
  if (TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr)
    manager->EnqueueTreasureTowerAction(Type::RequestLeaveWithoutRewards, _actionParams);
}

void TreasureTowerZomblinPopup::BT_PayToContinueAction() {
  // Asked again at the press because the answer may have changed since Show. A refusal returns
  // before the action is queued and before the spending sound.
  if (!CanMakePurchase()) {
    if (UI.log) UI.log("Failed to pay to continue Treasure Tower, purchases are disabled!");
    return;
  }
  // The cost on the label is not sent; the manager receives only the action's type and the
  // parameters.
  if (TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr)
    manager->EnqueueTreasureTowerAction(Type::PayToContinue, _actionParams);
  if (UI.playSound) UI.playSound("SFX_TT_SpendGems");
}

void TreasureTowerZomblinPopup::BT_W2EToContinueAction() {
  // Reports the click before the action is queued, so the funnel's click step precedes anything
  // the action reports.
  if (UI.rewardedFunnel) UI.rewardedFunnel("tt_avoid_zomblins", "click", -1, true, false, false);
  if (TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr)
    manager->EnqueueTreasureTowerAction(Type::W2EToContinue, _actionParams);
  // Hidden at once, so a second press cannot queue the action again. Only RefreshW2EButton can
  // bring the offer back.
  UIUtils::SafeSetActive(W2EButtonContainer, false);
}

// --- Template

void TreasureTowerZomblinPopup::RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui) {
  // The first registration wins: a later call with other services changes nothing.
  if (engine.HasTemplate(kTemplateName)) return;
  // Holds its own copy of the services, which each instantiated panel copies in turn, so the
  // caller's object need not stay alive.
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    auto* popup = root.AddComponent<TreasureTowerZomblinPopup>();
    popup->UI = ui;
    popup->ZomblinIcon = EngineChild(root, "ZomblinIcon", 0.0f, 500.0f, 260.0f, 260.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    popup->NoZomblinsLabel = EngineChild(root, "NoZomblinsLabel", 0.0f, -560.0f, 700.0f, 60.0f).AddComponent<platform::TextLabel>();
    // Pay to go on, watch to go on, or leave the run with nothing.
    platform::GameObject& pay = EngineChild(root, "PayToContinueButtonContainer", -200.0f, -700.0f, 340.0f, 120.0f);
    // The container, not the button, is what Show switches, so the button and its cost label come
    // and go together.
    popup->PayToContinueButtonContainer = &pay;
    platform::GameObject& payButton =
        EngineButton(pay, "BT_PayToContinue", 0.0f, 0.0f, 340.0f, 120.0f, Bound<&TreasureTowerZomblinPopup::BT_PayToContinueAction>(popup));
    popup->ZomblinPayToContinueCostLabel =
        EngineChild(payButton, "ZomblinPayToContinueCostLabel", 0.0f, 0.0f, 200.0f, 60.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& watch = EngineChild(root, "W2EButtonContainer", 200.0f, -700.0f, 340.0f, 120.0f);
    popup->W2EButtonContainer = &watch;
    EngineButton(watch, "BT_W2EToContinue", 0.0f, 0.0f, 340.0f, 120.0f, Bound<&TreasureTowerZomblinPopup::BT_W2EToContinueAction>(popup));
    // Starts hidden, so the offer is not seen before the manager has been asked.
    watch.SetActive(false);
    // Placed directly on the root, outside both containers, so leaving stays possible when neither
    // other offer is shown.
    EngineButton(root, "BT_LeaveAfterZomblin", 0.0f, -850.0f, 340.0f, 110.0f,
                 Bound<&TreasureTowerZomblinPopup::BT_LeaveAfterZomblinAction>(popup));
  });
}

}  // namespace ashvale
