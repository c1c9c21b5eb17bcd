#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/LayoutGroup.h"

namespace platform {
class Engine;
class RectTransform;
class UIRoot;
class UIWidget;
}  // namespace platform

namespace ashvale {

// The insets of the screen's edges that the safe area leaves, in screen pixels, for the edges a
// component keeps safe (0 for the others). The offset narrows the area further: its x and y move
// the left and bottom edges, its width and height the right and top edges.
struct SafeAreaInsets {
  float left = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float top = 0.0f;
};

struct SafeEdges {
  bool left = true;
  bool right = true;
  bool bottom = false;
  bool top = true;
};

SafeAreaInsets ComputeSafeAreaInsets(const platform::Engine& engine, const SafeEdges& edges,
                                     const platform::Rect& offset);

// Keeps a widget of the older toolkit inside the safe area: once, at start, the absolute parts of
// its anchors move in by the insets, in the toolkit's virtual pixels (the root's manual height over
// the screen's height). Without a widget or a root it does nothing.
class Component_NGUI_CanvasSafeArea final : public platform::Component {
 public:
  Component_NGUI_CanvasSafeArea() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::UIWidget> Widget;  // found on the same object when not set
  bool SafeLeft = true;
  bool SafeRight = true;
  bool SafeBottom = false;
  bool SafeTop = true;
  platform::Rect SafeAreaOffset;

  platform::Rect GetScreenSafeArea() const;
  void ApplySafeAreaAdjustment();

  // A plain widget named `name`, added under the parent, whose edges are held to the parent's (for
  // a HUD's root: the screen's) and kept inside the safe area by this component: the HUD's controls
  // anchored to it keep clear of the device's cut-outs.
  static platform::UIWidget* AddFrame(platform::GameObject& parent, const char* name = kFrameName);
  static constexpr const char* kFrameName = "SafeArea";

 protected:
  void Start() override;

 private:
  platform::Handle<platform::UIRoot> _uiRoot;
};

// Keeps an engine-UI rectangle inside the safe area: at start its anchors are set to the safe
// share of the screen on the kept edges; the insets are kept in whole pixels for layouts that pad
// by them. Without a rect transform it does nothing.
class Component_UGUI_CanvasSafeArea : public platform::Component {
 public:
  Component_UGUI_CanvasSafeArea() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::RectTransform> RectTransform;  // found on the same object when not set
  bool SafeLeft = true;
  bool SafeRight = true;
  bool SafeBottom = false;
  bool SafeTop = false;
  platform::Rect SafeAreaOffset;

  // The last insets (left, right, top, bottom in whole pixels); computed on the first read when none
  // are stored yet.
  platform::RectOffset SafeAreaPadding();
  void SetSafeAreaPadding(std::optional<platform::RectOffset> padding) { _safeAreaPadding = padding; }

  platform::Rect GetScreenSafeArea() const;
  virtual void ApplySafeAreaAdjustment();

 protected:
  void Start() override;

 private:
  std::optional<platform::RectOffset> _safeAreaPadding;
};

// Narrows a rectangle by the notch: at start its width shrinks by twice the larger side inset of
// the safe area.
class Component_UGUI_NotchHandler final : public platform::Component {
 public:
  Component_UGUI_NotchHandler() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::RectTransform> Transform;

 protected:
  void Start() override;
};

}  // namespace ashvale
