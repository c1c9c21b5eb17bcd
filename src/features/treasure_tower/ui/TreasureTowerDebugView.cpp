/*
 * Shows the manager's generator report in a panel that slides in and can be copied to the
 * clipboard. _isVisible guards both directions, so a repeated show or hide does nothing. Render
 * refreshes the text and the toggle's look from that flag and from a report fetched anew.
 */
#include "features/treasure_tower/ui/TreasureTowerDebugView.h"

#include "features/treasure_tower/TreasureTowerManager.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

// Gives an empty text when there is no manager, so callers need no test of their own.
std::string Report(const TreasureTowerUI& ui) {
  const TreasureTowerManager* manager = ui.manager ? ui.manager() : nullptr;
  return manager ? manager->GetGeneratorReport() : std::string();
}

// Tweens only the height: x and z are read from the current position and passed back unchanged.
void MoveTo(const platform::Handle<platform::GameObject>& container, float y) {
  platform::GameObject* object = container.Get();
  if (!object) return;
  const platform::Vector3 at = object->transform().localPosition();
  (void)platform::Tweening::LocalMoveTo(*object, {at.x, y, at.z}, TreasureTowerDebugView::kTweenSeconds);
}

}  // namespace

void TreasureTowerDebugView::Render() {
  UIUtils::SafeSetLiteralText(BodyText, Report(UI));
  UIUtils::SafeSetState(ToggleViewButtonStateSwitch, _isVisible ? "Visible" : "NotVisible");
}

void TreasureTowerDebugView::ShowDebugView() {
  if (_isVisible) return;
  // Set before Render, which reads the flag to choose the toggle's look.
  _isVisible = true;
  Render();
  gameObject().SetActive(true);
  MoveTo(TweenContainer, 0.0f);
  UIUtils::SafeSetState(ToggleViewButtonStateSwitch, "Visible");
}

void TreasureTowerDebugView::HideDebugView() {
  // The template starts inactive with the flag false, so hiding a panel that was never shown ends
  // here.
  if (!_isVisible) return;
  _isVisible = false;
  gameObject().SetActive(false);
  MoveTo(TweenContainer, kHiddenY);
  UIUtils::SafeSetState(ToggleViewButtonStateSwitch, "NotVisible");
}

void TreasureTowerDebugView::BT_CopyGeneratorReportText() {
  if (UI.copyToClipboard) UI.copyToClipboard(Report(UI));
}

void TreasureTowerDebugView::RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 900.0f});
    auto* view = root.AddComponent<TreasureTowerDebugView>();
    view->UI = ui;
    // The container starts at the hidden height, so the first show slides it from -825 to 0 in
    // half a second.
    platform::GameObject& container = template_pieces::EngineChild(root, "TweenContainer", 0.0f, TreasureTowerDebugView::kHiddenY, 1000.0f, 800.0f);
    view->TweenContainer = &container;
    view->BodyText = template_pieces::EngineChild(container, "BodyText", 0.0f, 0.0f, 960.0f, 760.0f).AddComponent<platform::TextLabel>();
    (void)template_pieces::EngineButton(container, "BT_CopyGeneratorReportText", 400.0f, 360.0f, 160.0f, 70.0f,
                                        template_pieces::Bound<&TreasureTowerDebugView::BT_CopyGeneratorReportText>(view));
    view->ToggleViewButtonStateSwitch = template_pieces::EngineStateSwitch(root, "ToggleViewButtonStateSwitch", {"Visible", "NotVisible"});
    root.SetActive(false);
  });
}

}  // namespace ashvale
