/*
 * Keeps one mission button in the HUD in step with the game and passes its tap on to the missions
 * map. Whether it is seen is decided in one place, ShouldShow, which Render applies to the content
 * object and the tap handler asks again. Awake makes the component the shared instance and listens
 * for full-screen changes, and OnDestroy undoes both. The template builds the object tree, fills
 * the two handles and only then renders. Game state is read through the services of
 * DragonMissionsBeacon, so nothing but the time of the last energy refresh is kept here.
 */
#include "features/dragon_missions/Component_UGUI_DragonMissionHudButton.h"

#include <string>
#include <string_view>

#include "economy/Currencies.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "game/LevelHudScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"
#include "ui/shell/FullscreenController.h"

namespace ashvale {
namespace {

using Handler = FullscreenController::Handler;

// Compares the characters, not the pointers, of the two names; if one is changed alone, the build
// stops.
static_assert(std::string_view(Component_UGUI_DragonMissionHudButton::k_templateName) ==
              LevelHudScene::k_dragonMissionsButtonTemplate);

// Above the camp's other toolkit widgets, like the dragon book's button.
constexpr int kButtonDepth = 20;

}  // namespace

void Component_UGUI_DragonMissionHudButton::RenderHUD() {
  if (Component_UGUI_DragonMissionHudButton* button = Instance()) button->Render();
}

void Component_UGUI_DragonMissionHudButton::Awake() {
  _instance = this;
  const Handler enabled = Handler::Bind<&Component_UGUI_DragonMissionHudButton::OnFullscreenEnabled>(this);
  const Handler disabled = Handler::Bind<&Component_UGUI_DragonMissionHudButton::OnFullscreenDisabled>(this);
  // The pair is taken off before it is added, so a second Awake on the same object does not leave
  // it listening twice.
  FullscreenController::StopListeningForFullscreen(enabled, disabled);
  FullscreenController::ListenForFullscreen(enabled, disabled);
  Render();
}

void Component_UGUI_DragonMissionHudButton::OnDestroy() {
  // Handlers bound afresh to the same methods and object stand for the ones Awake added. They hold
  // a plain pointer to this component, so they have to go before it does.
  FullscreenController::StopListeningForFullscreen(
      Handler::Bind<&Component_UGUI_DragonMissionHudButton::OnFullscreenEnabled>(this),
      Handler::Bind<&Component_UGUI_DragonMissionHudButton::OnFullscreenDisabled>(this));
  // If a newer button has already taken over the instance, the old one's end must not clear it.
  if (_instance.Get() == this) _instance = nullptr;
}

bool Component_UGUI_DragonMissionHudButton::ShouldShow() const {
  const DragonMissionsEntryServices& s = DragonMissionsBeacon::Services();
  const DragonMissionsManager* manager = s.manager();
  // The null check has to come first, as the two questions after it go through the manager.
  return manager && manager->IsFeatureUnlocked() && !manager->IsFTUEActive() && s.inCamp();
}

void Component_UGUI_DragonMissionHudButton::Render() {
  if (platform::GameObject* content = Content.Get()) content->SetActive(ShouldShow());
  RenderEnergy();
}

void Component_UGUI_DragonMissionHudButton::RenderEnergy() {
  platform::TextLabel* label = EnergyLabel.Get();
  if (!label) return;
  const std::int64_t amount = Currencies::GetCurrencyAmount(CurrencyID::DragonMission_Energy);
  const std::int64_t softMax = DragonMissionsBeacon::Services().softMax(CurrencyID::DragonMission_Energy);
  // The amount is not capped at the soft maximum: 7 energy against a soft maximum of 5 reads
  // "7/5".
  label->SetText(std::to_string(amount) + "/" + std::to_string(softMax));
}

void Component_UGUI_DragonMissionHudButton::OnFullscreenEnabled() {
  if (platform::GameObject* content = Content.Get()) content->SetActive(false);
}

void Component_UGUI_DragonMissionHudButton::OnFullscreenDisabled() {
  // The end of a full-screen view does not simply switch the content on; ShouldShow is asked
  // again, since the state may have changed meanwhile.
  Render();
}

void Component_UGUI_DragonMissionHudButton::Update() {
  const double now = engine().clock().realtimeSinceStartup();
  // With the last refresh at 12.0, a frame at 12.9 returns here and one at 13.0 renders and
  // becomes the new mark.
  if (now - _lastUpdate < 1.0) return;
  RenderEnergy();
  _lastUpdate = now;
}

void Component_UGUI_DragonMissionHudButton::BT_OnDragonMissionsButtonClicked() {
  // The content's visibility dates from the last Render, so a tap can arrive after the conditions
  // have ceased to hold.
  if (!ShouldShow()) return;
  QVAnalyticsHelper::SendDMBeaconFunnelEvent("hud_click");
  platform::EngineLog::Log("DragonMissions: the HUD button is tapped; the missions map is asked for");
  DragonMissionsBeacon::Services().openMap();
}

void Component_UGUI_DragonMissionHudButton::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [&engine](platform::GameObject& root) {
    // A toolkit button of its own panel (it goes under the HUD's root; a root of its own there would
    // scale it down a second time) in the right column of the safe area, below the dragon book's,
    // the discovery and the event offer's buttons.
    root.AddComponent<platform::UIPanel>();
    platform::GameObject& safeArea = Component_NGUI_CanvasSafeArea::AddFrame(root)->gameObject();
    auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(root, kButtonDepth);
    platform::GameObject* content = &sprite->gameObject();
    content->SetName("Content");
    sprite->SetSpriteName("HUD_DragonMissions");
    // The offsets count from the frame's right and top edges: 130 to 20 units in and 500 to 410
    // down, a button 110 wide and 90 high.
    sprite->SetCornerAnchors(&safeArea, 1.0f, -130.0f, -20.0f, 1.0f, -500.0f, -410.0f);
    safeArea.transform().SetAsLastSibling();
    platform::UIToolkit::AddWidgetCollider(*content);
    auto* click = content->AddComponent<platform::UIButton>();
    content->SetActive(false);
    auto* label = engine.CreateGameObject("EnergyLabel", &content->transform())->AddComponent<platform::TextLabel>();
    auto* button = root.AddComponent<Component_UGUI_DragonMissionHudButton>();
    button->Content = content;
    button->EnergyLabel = label;
    // Both handles must be set before this call; a Render that runs earlier finds them empty and
    // changes nothing.
    button->Render();
    click->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<
                                 &Component_UGUI_DragonMissionHudButton::BT_OnDragonMissionsButtonClicked>(button));
  });
}

}  // namespace ashvale
