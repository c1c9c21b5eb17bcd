/*
 * Shows the tower's button on the camp HUD and keeps its look current. Render decides whether the
 * content shows at all and RenderCurrencies picks the look; level loads, full-screen changes and a
 * once-a-second Update lead into them. A tap is reported and then shows the entry dialog. The
 * outside services come through the UI struct, where an unset entry counts as "no" or is skipped.
 * RegisterTemplate builds the object in code and fills UI and the handles before its own Render
 * call.
 */
#include "features/treasure_tower/ui/Component_UGUI_TreasureTowerHudButton.h"

#include "core/CurrencyID.h"
#include "features/treasure_tower/TreasureTowerManager.h"
#include "features/treasure_tower/ui/TreasureTowerListPieces.h"
#include "features/treasure_tower/ui/Component_UGUI_ModalTreasureTowerEntry.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/shell/FullscreenController.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

using Handler = FullscreenController::Handler;
using Button = Component_UGUI_TreasureTowerHudButton;
using VisibleStatus = TreasureTowerManager::VisibleStatus;

// Above the camp's other toolkit widgets, like the missions' button.
constexpr int kButtonDepth = 20;

}  // namespace

void Button::Awake() {
  _instance = this;
  Render();
}

void Button::OnDestroy() {
  // Only the button that registered last clears the shared handle, so destroying an older copy
  // does not wipe the newer one's registration.
  if (_instance.Get() != this) return;
  _instance = nullptr;
  Unsubscribe();
}

void Button::Subscribe() {
  HUD_ContainerItem::Subscribe();
  const Handler enabled = Handler::Bind<&Button::OnFullScreenEnabled>(this);
  const Handler disabled = Handler::Bind<&Button::OnFullScreenDisabled>(this);
  // Removing the pair first keeps a repeated Subscribe from registering it twice, which would run
  // Render twice for one change.
  FullscreenController::StopListeningForFullscreen(enabled, disabled);
  FullscreenController::ListenForFullscreen(enabled, disabled);
}

void Button::Unsubscribe() {
  HUD_ContainerItem::Unsubscribe();
  FullscreenController::StopListeningForFullscreen(Handler::Bind<&Button::OnFullScreenEnabled>(this),
                                                   Handler::Bind<&Button::OnFullScreenDisabled>(this));
}

// A missing manager or an unset inCamp service hides the button, the same as a tower that is off
// or still locked.
bool Button::ShouldShow() const {
  const TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  return manager && manager->IsFeatureEnabled() && manager->IsFeatureUnlocked() && UI.inCamp && UI.inCamp();
}

void Button::Render() {
  const bool shown = ShouldShow();
  UIUtils::SafeSetActive(content, shown);
  if (shown) RenderCurrencies();
}

// A free play wins over tokens: with both at hand the look is "FreePlay" and the token label is
// not written. The kind fiveTokens stands for whatever GetTokenCostToPlay asks, not for a fixed
// five.
void Button::RenderCurrencies() {
  TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  if (!manager) return;
  VisibleStatus kind = VisibleStatus::other;
  const char* state = "Default";
  if (manager->HasFreePlayAvailable()) {
    kind = VisibleStatus::freeplay;
    state = "FreePlay";
  } else if (UI.canAfford && UI.canAfford(CurrencyID::TreasureTower_Token, manager->GetTokenCostToPlay())) {
    kind = VisibleStatus::fiveTokens;
    state = "HasTokens";
  }
  // Without this check the refresh in Update would report the same look every second. The last two
  // flags are the reverse of those in the beacon's call.
  if (!manager->GetUserHasSeenTTIcon(kind))
    manager->FunnelEvent(TreasureTowerManager::FunnelSteps::visible, nullptr, false, false, kind, false, true);
  // Update comes here without going through Render, so a hidden button appears within about a
  // second of ShouldShow turning true.
  UIUtils::SafeSetActive(content, true);
  UIUtils::SafeSetState(stateSwitch, state);
  // The label hangs under the "HasTokens" look, so other looks need no text. It shows the amount
  // held, not the price.
  if (kind == VisibleStatus::fiveTokens && UI.currencyAmount)
    UIUtils::SafeSetText(tokenLabel, std::to_string(UI.currencyAmount(CurrencyID::TreasureTower_Token)));
}

void Button::Update() {
  const double now = engine().clock().realtimeSinceStartup();
  // With the last check at 10.0, a frame at 10.6 returns and one at 11.0 runs.
  if (now - _lastUpdate < 1.0) return;
  _lastUpdate = now;
  if (ShouldShow()) RenderCurrencies();
}

void Button::BT_OnButtonClicked() {
  const IModalDialog* current = PopupManager::CurrentDialog();
  // A tap under a showing dialog is dropped before anything is reported.
  if (current && current->IsShowing()) return;
  if (UI.uiEvent) UI.uiEvent("treasure_tower_hud_icon", "HUD");
  if (!ShouldShow()) return;
  // ShouldShow has just returned true, which it does only with a set service and a non-null
  // manager, so neither is tested again.
  TreasureTowerManager* manager = UI.manager();
  manager->EntryClickFunnel(TreasureTowerFunnelEventSource::hud_icon);
  if (UI.beaconFunnel) UI.beaconFunnel("treasure_tower_beacon", "click", "hud_icon");
  if (UI.log) UI.log("TreasureTower: the HUD button opens the entry dialog");
  PopupManager::Show(std::string(Component_UGUI_ModalTreasureTowerEntry::kTemplateName), PopupAdditionMode::STACK);
}

void Button::RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui) {
  if (engine.HasTemplate(kTemplateName)) return;
  // The services are copied into the builder but the engine is held by reference, so it must
  // outlive the template.
  engine.RegisterTemplate(kTemplateName, [&engine, ui](platform::GameObject& root) {
    // A toolkit button of its own panel in the right column of the safe area, below the missions'.
    root.AddComponent<platform::UIPanel>();
    platform::GameObject& safeArea = Component_NGUI_CanvasSafeArea::AddFrame(root)->gameObject();
    auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(root, kButtonDepth);
    platform::GameObject* shown = &sprite->gameObject();
    shown->SetName("Content");
    sprite->SetSpriteName("HUD_TreasureTower");
    // The offsets give a sprite 110 wide (-130 to -20) and 90 high (-610 to -520).
    sprite->SetCornerAnchors(&safeArea, 1.0f, -130.0f, -20.0f, 1.0f, -610.0f, -520.0f);
    safeArea.transform().SetAsLastSibling();
    platform::UIToolkit::AddWidgetCollider(*shown);
    auto* click = shown->AddComponent<platform::UIButton>();
    shown->SetActive(false);
    platform::GameObject* looks = engine.CreateGameObject("StateSwitch", &shown->transform());
    auto* states = looks->AddComponent<StateSwitch>();
    // These names must match the state strings in RenderCurrencies.
    for (const char* name : {"FreePlay", "HasTokens", "Default"}) {
      platform::GameObject* look = engine.CreateGameObject(name, &looks->transform());
      look->SetActive(false);
      states->States.push_back(StateSwitch::StateContainer{name, {look}});
    }
    auto* label = engine.CreateGameObject("tokenLabel", &treasure_tower_pieces::LookOf(*states, "HasTokens").transform())
                      ->AddComponent<platform::TextLabel>();
    auto* button = root.AddComponent<Button>();
    button->UI = ui;
    button->content = shown;
    button->tokenLabel = label;
    button->stateSwitch = states;
    button->Render();
    click->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<&Button::BT_OnButtonClicked>(button));
  });
}

}  // namespace ashvale
