/*
 * Runs the competition time-out dialog: opening it reports the time-out to analytics and hides the
 * HUD, and hiding it brings the HUD back. Update polls CheckIfShouldHide and closes the dialog
 * once the reason for it is gone. The two buttons ask the game to load another place and do not
 * hide the dialog themselves. RegisterTemplate builds the widgets and binds the buttons.
 */
#include "features/liveevents/ui/Component_NGUI_ModalDialogCompetitionTimeout.h"

#include "core/ITimerService.h"
#include "core/QVDate.h"
#include "features/liveevents/QVEventManager.h"
#include "game/Game.h"
#include "game/hud/HudText.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ToolkitDialogLayout.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {

void Component_NGUI_ModalDialogCompetitionTimeout::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  QVAnalyticsHelper::SendEventCompetitionServerError("timeout");
  if (UIPanelManager::Exists()) UIPanelManager::HideHUD();
}

void Component_NGUI_ModalDialogCompetitionTimeout::Hide() {
  // Undoes the HideHUD of InitFromDefinition; a way of closing that bypassed this override would
  // skip it.
  if (UIPanelManager::Exists()) UIPanelManager::ShowHUD(true);
  NGUI_ModalDialog::Hide();
}

void Component_NGUI_ModalDialogCompetitionTimeout::OnClick_GoToCamp() {
  if (Game* game = Game::Instance()) game->Request_LoadHome();
}

void Component_NGUI_ModalDialogCompetitionTimeout::OnClick_GoToWorldmap() {
  if (Game* game = Game::Instance()) game->Request_LoadWorldMap(true);
}

bool Component_NGUI_ModalDialogCompetitionTimeout::CheckIfShouldHide() {
  if (!QVEventManager::IsPlayerInEventLevelAndEventIsPlayable()) return true;
  const ITimerService* timer = QVDate::AttachedTimerService();
  // A missing or dirty timer counts as time unknown, which keeps the dialog open in the event
  // level even with permission granted and no time-out.
  const bool timeKnown = timer && !timer->isDirty();
  return QVEventManager::HasPermission() && timeKnown &&
         QVEventManager::TimeoutStatus() != QVEventManager::TimeoutState::TimedOut;
}

void Component_NGUI_ModalDialogCompetitionTimeout::Update() {
  const double now = engine().clock().time();
  // With the last check at 10.0, a frame at 11.0 still returns and one at 11.02 checks. The time
  // is stored before the check, so a dialog that stays open also waits a second for its next one.
  if (now - _lastUpdateTime <= 1.0) return;
  _lastUpdateTime = now;
  if (IsShowing() && CheckIfShouldHide()) Hide();
}

void Component_NGUI_ModalDialogCompetitionTimeout::RegisterTemplate(platform::Engine& engine) {
  // A constant, so the stored lambda can use it without capturing it. The widgets stack upwards
  // from here: background 70, buttons 71, text 72.
  constexpr int kDepth = 70;
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& go) {
    go.AddComponent<platform::UIPanel>()->SetDepth(kDepth);
    auto* dialog = go.AddComponent<Component_NGUI_ModalDialogCompetitionTimeout>();
    auto* background = go.AddComponent<platform::UISprite>();
    background->SetDepth(kDepth);
    using namespace toolkit_dialog;
    background->SetDimensions(kWidth, kHeight);
    const auto label = [](platform::GameObject& parent, const char* name, float y, const char* term) {
      auto* text = template_pieces::ToolkitChild(parent, name, 0.0f, y).AddComponent<platform::UILabel>();
      text->SetDepth(kDepth + 2);
      text->SetDimensions(kLabelWidth, 80);
      text->SetText(HudText(term));
    };
    label(go, "Body", 30.0f, "Script/Event_Offline_Popup_Desc");
    const auto button = [&go](const char* name, float x, auto handler) {
      platform::GameObject& child = template_pieces::ToolkitChild(go, name, x, kButtonY);
      auto* sprite = child.AddComponent<platform::UISprite>();
      sprite->SetDepth(kDepth + 1);
      sprite->SetDimensions(kButtonWidth, kButtonHeight);
      platform::UIToolkit::AddWidgetCollider(child);
      child.AddComponent<platform::UIButton>()->onClick().AddListener(handler);
    };
    // The pair is mirrored about the dialog's centre, with the camp on the left and the world map
    // on the right.
    button("CampButton", -kButtonApart,
           template_pieces::Bound<&Component_NGUI_ModalDialogCompetitionTimeout::OnClick_GoToCamp>(dialog));
    button("WorldMapButton", kButtonApart,
           template_pieces::Bound<&Component_NGUI_ModalDialogCompetitionTimeout::OnClick_GoToWorldmap>(dialog));
  });
}

}  // namespace ashvale
