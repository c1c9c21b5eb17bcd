/*
 * Holds the shared behaviour of the den views: panels get their canvas, camera, layer and
 * horizontal position here, and the error and confirmation popups get their texts and buttons. A
 * confirmation stores its action in ShowMessage and gives it up when OK is pressed.
 */
#include "features/dens/DensViewPanel.h"

#include <functional>

#include "backend/dens/QVDenAnalyticsHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace ashvale {
namespace {

// Searches depth first: a child, then all below it, then the next sibling. The object's own canvas
// is not considered.
platform::Canvas* FirstCanvas(platform::GameObject& object) {
  for (platform::Transform* child : object.transform().children()) {
    if (auto* canvas = child->gameObject().GetComponent<platform::Canvas>()) return canvas;
    if (platform::Canvas* inner = FirstCanvas(child->gameObject())) return inner;
  }
  return nullptr;
}

void SetLayerRecursively(platform::GameObject& object, int layer) {
  object.SetLayer(layer);
  for (platform::Transform* child : object.transform().children()) SetLayerRecursively(child->gameObject(), layer);
}

void SetX(platform::RectTransform& rect, float x) {
  const platform::Vector2 at = rect.anchoredPosition();
  rect.SetAnchoredPosition({x, at.y});
}

}  // namespace

void DensViewPanel::InitCanvasAndLayers(platform::Camera* canvasCamera) {
  if (platform::Canvas* canvas = FirstCanvas(gameObject())) {
    canvas->SetRenderMode(platform::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(canvasCamera);
    canvas->SetSortingLayerName(RootCanvasSortingLayerName);
    canvas->SetSortingOrder(RootCanvasSortingOrder);
  }
  const int layer = engine().layers().NameToLayer(LayerName);
  // A negative number means the layer name is unknown; the objects then keep their layers.
  if (layer >= 0) SetLayerRecursively(gameObject(), layer);
}

void DensViewPanel::UpdatePanelPosition(float rootPosX, float mainPosX) {
  platform::RectTransform* root = _rootPanel.Get();
  if (root) SetX(*root, rootPosX);
  // With rootPosX 100 and mainPosX 20, the main rectangle goes to 20 if there is a root rectangle
  // and to 120 if there is none.
  if (platform::RectTransform* main = _mainPanel.Get()) SetX(*main, root ? mainPosX : rootPosX + mainPosX);
}

// The action is ignored, as this popup has only a close control.
void DensViewError::ShowMessage(const std::string& title, const std::string& message, std::function<void()>) {
  if (platform::TextLabel* label = _textTitle.Get()) label->SetText(title);
  if (platform::TextLabel* label = _textMessage.Get()) label->SetText(message);
  Show();
}

void DensViewError::Event_Close() { gameObject().SetActive(false); }

void DensViewConfirm::ShowMessage(const std::string& title, const std::string& message, std::function<void()> onOkay) {
  // Replaces an action left over from an earlier, cancelled confirmation.
  _onOkayCallback = std::move(onOkay);
  if (platform::TextLabel* label = _textTitle.Get()) label->SetText(title);
  if (platform::TextLabel* label = _textMessage.Get()) label->SetText(message);
  Show();
}

void DensViewConfirm::Event_Button_Confirm() {
  QVDenAnalyticsHelper::TrackDenUIClick("EditDenConfirm:OK");
  // The action is taken out before it runs, so a second press finds nothing to run, and an action
  // that calls ShowMessage again keeps the new callback. The explicit reset is needed because a
  // moved-from std::function has an unspecified state.
  std::function<void()> action = std::move(_onOkayCallback);
  _onOkayCallback = nullptr;
  if (action) action();
}

void DensViewConfirm::Event_Button_Cancel() {
  QVDenAnalyticsHelper::TrackDenUIClick("EditDenConfirm:Cancel");
  gameObject().SetActive(false);
}

}  // namespace ashvale
