#include "game/hud/Component_NGUI_DailyPassHudButton.h"

#include "game/shop/DailyPassHooks.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {

platform::GameObject* Component_NGUI_DailyPassHudButton::DailyPassButtonObj() {
  Component_NGUI_DailyPassHudButton* button = s_instance.Get();
  return button ? &button->gameObject() : nullptr;
}

void Component_NGUI_DailyPassHudButton::OnDestroy() {
  if (s_instance.Get() == this) s_instance.Reset();
}

void Component_NGUI_DailyPassHudButton::Pressed() {
  UiAnalytics::SendUIEvent("", "DailyGem");
  if (const auto& collect = DailyPassHooks::Installed().collect) collect();
}

Component_NGUI_DailyPassHudButton* Component_NGUI_DailyPassHudButton::Build(platform::Engine& engine,
                                                                            platform::GameObject& hud) {
  platform::GameObject* holder = engine.CreateGameObject(kObjectName, &hud.transform());
  auto* button = holder->AddComponent<Component_NGUI_DailyPassHudButton>();
  s_instance = button;
  // The shared spot's place: the right edge of the safe area, below the currency bars.
  platform::GameObject& safeArea = Component_NGUI_CanvasSafeArea::AddFrame(*holder)->gameObject();
  auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(*holder, 20);
  platform::GameObject& tap = sprite->gameObject();
  tap.SetName(kButtonName);
  sprite->SetAnchor(platform::UIWidget::Edge::Left, &safeArea, 1.0f, -120.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Right, &safeArea, 1.0f, -20.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Bottom, &safeArea, 1.0f, -300.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Top, &safeArea, 1.0f, -230.0f);
  safeArea.transform().SetAsLastSibling();
  platform::UIToolkit::AddWidgetCollider(tap);
  tap.AddComponent<platform::UIButton>()->onClick().AddListener(
      template_pieces::Bound<&Component_NGUI_DailyPassHudButton::Pressed>(button));
  holder->SetActive(false);
  return button;
}

}  // namespace ashvale
