/*
 * Fits UI of both toolkits inside the screen's safe area. One function computes the insets in
 * screen pixels; the older toolkit's component scales them to virtual pixels and writes anchor
 * offsets, while the engine UI's component turns them into anchor fractions and a cached padding.
 * Both find their widget in Start, before the first adjustment. A separate handler narrows a
 * rectangle by the notch.
 */
#include "ui/widgets/fitting/CanvasSafeArea.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

platform::Vector2 ScreenSize(const platform::Engine& engine) {
  const platform::ApplicationInfo& app = const_cast<platform::Engine&>(engine).application();
  return {static_cast<float>(std::max(1, app.screenWidth)), static_cast<float>(std::max(1, app.screenHeight))};
}

}  // namespace

// Left and bottom add the offset's x and y; right and top subtract its width and height. On a
// screen 2400 wide with a safe area at x 100 and 2200 wide, an offset width of 40 cuts the right
// inset from 100 to 60. Edges not asked for keep the struct's initial value.
SafeAreaInsets ComputeSafeAreaInsets(const platform::Engine& engine, const SafeEdges& edges,
                                     const platform::Rect& offset) {
  const platform::Rect safe = const_cast<platform::Engine&>(engine).application().SafeArea();
  const platform::Vector2 screen = ScreenSize(engine);
  SafeAreaInsets insets;
  if (edges.left) insets.left = safe.x + offset.x;
  if (edges.right) insets.right = screen.x - (safe.x + safe.width + offset.width);
  if (edges.bottom) insets.bottom = safe.y + offset.y;
  if (edges.top) insets.top = screen.y - (safe.y + safe.height + offset.height);
  return insets;
}

// --- Older toolkit

platform::Rect Component_NGUI_CanvasSafeArea::GetScreenSafeArea() const {
  return engine().application().SafeArea();
}

void Component_NGUI_CanvasSafeArea::Start() {
  // References already set are kept; only empty ones are looked up.
  if (!Widget) Widget = gameObject().GetComponent<platform::UIWidget>();
  if (!_uiRoot) _uiRoot = platform::UIRoot::RootOf(gameObject());
  ApplySafeAreaAdjustment();
}

void Component_NGUI_CanvasSafeArea::ApplySafeAreaAdjustment() {
  platform::UIWidget* widget = Widget.Get();
  if (!widget || !_uiRoot) return;
  const SafeAreaInsets insets =
      ComputeSafeAreaInsets(engine(), {SafeLeft, SafeRight, SafeBottom, SafeTop}, SafeAreaOffset);
  // Virtual pixels per screen pixel, taken from the height and used for both axes.
  const float k = static_cast<float>(platform::UIRoot::kManualHeight) / ScreenSize(engine()).y;
  using Edge = platform::UIWidget::Edge;
  const auto move = [widget](Edge edge, float absolute) {
    const platform::UIWidget::AnchorPoint& anchor = widget->anchor(edge);
    // Only the absolute part is replaced, never added to, so applying the adjustment again does
    // not push the edges further in.
    widget->SetAnchor(edge, anchor.target.Get(), anchor.relative, std::trunc(absolute));
  };
  move(Edge::Left, insets.left * k);
  // Right and top are negated because inward from those edges is the negative direction.
  move(Edge::Right, -insets.right * k);
  move(Edge::Bottom, insets.bottom * k);
  move(Edge::Top, -insets.top * k);
}

platform::UIWidget* Component_NGUI_CanvasSafeArea::AddFrame(platform::GameObject& parent, const char* name) {
  auto* frame = platform::UIToolkit::AddWidget<platform::UIWidget>(parent, 0);
  frame->gameObject().SetName(name);
  // The anchors come before the component, whose adjustment keeps their targets and relative parts
  // and rewrites only the offsets.
  frame->SetAnchor(nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
  frame->gameObject().AddComponent<Component_NGUI_CanvasSafeArea>();
  return frame;
}

// --- Engine UI

platform::Rect Component_UGUI_CanvasSafeArea::GetScreenSafeArea() const {
  return engine().application().SafeArea();
}

void Component_UGUI_CanvasSafeArea::Start() {
  if (!RectTransform) RectTransform = gameObject().GetComponent<platform::RectTransform>();
  ApplySafeAreaAdjustment();
}

// May be called before the first adjustment and then runs it. With no rectangle set nothing is
// cached, so the caller gets a default padding and the next call tries again.
platform::RectOffset Component_UGUI_CanvasSafeArea::SafeAreaPadding() {
  if (!_safeAreaPadding) ApplySafeAreaAdjustment();
  return _safeAreaPadding.value_or(platform::RectOffset{});
}

void Component_UGUI_CanvasSafeArea::ApplySafeAreaAdjustment() {
  platform::RectTransform* rect = RectTransform.Get();
  if (!rect) return;
  const SafeAreaInsets insets =
      ComputeSafeAreaInsets(engine(), {SafeLeft, SafeRight, SafeBottom, SafeTop}, SafeAreaOffset);
  // The padding is cut to whole pixels, while the anchors below use the uncut insets.
  _safeAreaPadding = platform::RectOffset{std::trunc(insets.left), std::trunc(insets.right), std::trunc(insets.top),
                                          std::trunc(insets.bottom)};
  const platform::Vector2 screen = ScreenSize(engine());
  // Insets become fractions of the screen: 100 pixels on each side of a 2000 wide screen give
  // anchors from 0.05 to 0.95.
  rect->SetAnchors({insets.left / screen.x, insets.bottom / screen.y},
                   {1.0f - insets.right / screen.x, 1.0f - insets.top / screen.y});
}

// --- Notch

void Component_UGUI_NotchHandler::Start() {
  platform::RectTransform* rect = Transform.Get();
  if (!rect) return;
  const float notch = static_cast<float>(UIUtils::NotchOffset());
  const platform::Vector2 size = rect->sizeDelta();
  // The notch is taken off both sides, so an offset of 90 narrows the rectangle by 180. The change
  // is relative to the current size, so a second run would narrow it again.
  rect->SetSizeDelta({size.x - 2.0f * notch, size.y});
}

}  // namespace ashvale
