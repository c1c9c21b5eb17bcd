/*
 * Makes a tappable sprite anchored to a safe-area frame, so its place follows that frame instead
 * of fixed screen coordinates.
 */
#include "game/hud/SharedSpotButton.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {

platform::UIButton& AddSharedSpotButton(platform::GameObject& holder, const std::string& name) {
  platform::GameObject& safeArea = Component_NGUI_CanvasSafeArea::AddFrame(holder)->gameObject();
  auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(holder, 20);
  platform::GameObject& tap = sprite->gameObject();
  tap.SetName(name);
  // Left and right both hang off the frame's right edge (1.0), bottom and top both off its top, so
  // the size stays fixed: 120 - 20 = 100 wide and 300 - 230 = 70 high.
  sprite->SetAnchor(platform::UIWidget::Edge::Left, &safeArea, 1.0f, -120.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Right, &safeArea, 1.0f, -20.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Bottom, &safeArea, 1.0f, -300.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Top, &safeArea, 1.0f, -230.0f);
  safeArea.transform().SetAsLastSibling();
  platform::UIToolkit::AddWidgetCollider(tap);
  return *tap.AddComponent<platform::UIButton>();
}

}  // namespace ashvale
