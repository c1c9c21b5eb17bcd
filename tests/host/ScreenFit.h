#pragma once

// Whether what the player is shown can be tapped: every interactive control of the UI (an engine-UI
// button, toggle or slider that is interactable, a toolkit button or slider that is enabled) lies on
// the screen, clear of a notch, and is what a finger tapping its centre hits (the control itself or
// an object below it, whose tap reaches the control). The topmost object under a point is the UI's
// own raycast, the one the event system hands a touch to.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISpace.h"
#include "platform/ui/UIWidget.h"

namespace host_test {

// The topmost UI object a finger tapping the screen point would hit, none where no UI takes it.
// Until the platform answers this itself, the event system's raycast of both UI kinds is asked.
inline platform::GameObject* TopmostUIObjectAt(platform::Engine& engine, const platform::Vector2& point) {
  std::vector<platform::RaycastResult> hits;
  platform::EventSystem::RaycastAll(engine, point, hits);
  return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

inline std::string UIPathOf(const platform::GameObject& object) {
  std::string path = object.Name();
  for (const platform::Transform* at = object.transform().parent(); at; at = at->parent())
    path = at->gameObject().Name() + "/" + path;
  return path;
}

inline std::string RectText(const platform::Rect& rect) {
  char text[96];
  std::snprintf(text, sizeof text, "rect=%ld,%ld,%ldx%ld", std::lround(rect.x), std::lround(rect.y),
                std::lround(rect.width), std::lround(rect.height));
  return text;
}

// A control that cannot be tapped where it is shown, and why.
struct MisplacedControl {
  std::string path;
  platform::Rect rect;
  std::string problem;

  std::string Text() const { return path + " " + RectText(rect) + ": " + problem; }
};

struct ShownControl {
  platform::GameObject* object = nullptr;
  platform::Rect rect;  // what of it shows: inside a scroll view, the part in its window
};

namespace screen_fit_detail {

inline bool Under(const platform::GameObject& object, const platform::GameObject* ancestor) {
  if (!ancestor) return true;
  for (const platform::Transform* at = &object.transform(); at; at = at->parent())
    if (&at->gameObject() == ancestor) return true;
  return false;
}

inline bool EngineControl(const platform::UIVisit& visit) {
  if (!visit.interactable) return false;
  for (const auto& component : visit.object.components()) {
    const auto* selectable = dynamic_cast<const platform::Selectable*>(component.get());
    if (selectable && selectable->enabled() && selectable->IsInteractable()) return true;
  }
  return false;
}

inline bool ToolkitControl(const platform::GameObject& object) {
  const auto* button = object.GetComponent<platform::UIButton>();
  if (button && button->enabled() && button->isEnabled()) return true;
  const auto* slider = object.GetComponent<platform::UISlider>();
  return slider && slider->enabled() && slider->isEnabled();
}

// Panels and canvases placed in the world (the bars and buttons over board objects) move with the
// camera over a board larger than the screen: they are the board's, not the screen's.
inline bool InWorld(const platform::GameObject& top) {
  if (const auto* canvas = top.GetComponent<platform::Canvas>())
    return canvas->renderMode() == platform::RenderMode::WorldSpace;
  const auto* panel = top.GetComponent<platform::UIPanel>();
  return panel && panel->inWorld() && !top.GetComponent<platform::UIRoot>();
}

// The window of the nearest scroll view above the object on the screen, none outside any: a toolkit
// scroll view's clip window, an engine-UI scroll rect's viewport (its own rectangle without one).
inline std::optional<platform::Rect> ScrollWindowOf(const platform::GameObject& object) {
  for (const platform::Transform* at = object.transform().parent(); at; at = at->parent()) {
    platform::GameObject& above = at->gameObject();
    if (const auto* view = above.GetComponent<platform::UIScrollView>(); view && view->enabled()) {
      const std::optional<platform::UIPlacement> placed = platform::UISpace::PlacementOf(above);
      if (!placed) return std::nullopt;
      const platform::Vector2 centre = view->clipOffset();
      return placed->toScreen.ApplyToRect(
          {centre.x - view->clipSize.x * 0.5f, centre.y - view->clipSize.y * 0.5f, view->clipSize.x, view->clipSize.y});
    }
    if (const auto* scroll = above.GetComponent<platform::ScrollRect>(); scroll && scroll->enabled()) {
      const platform::RectTransform* viewport = scroll->viewport.Get();
      const std::optional<platform::UIPlacement> placed =
          platform::UISpace::PlacementOf(viewport ? viewport->gameObject() : above);
      return placed ? std::optional(placed->ScreenRect()) : std::nullopt;
    }
  }
  return std::nullopt;
}

// What of the rect lies inside the window; none when nothing does.
inline std::optional<platform::Rect> Clipped(const platform::Rect& rect, const platform::Rect& window) {
  const float left = std::max(rect.x, window.x);
  const float bottom = std::max(rect.y, window.y);
  const float right = std::min(rect.x + rect.width, window.x + window.width);
  const float top = std::min(rect.y + rect.height, window.y + window.height);
  if (right <= left || top <= bottom) return std::nullopt;
  return platform::Rect{left, bottom, right - left, top - bottom};
}

inline bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
  constexpr float kSlack = 0.5f;  // the dump's whole pixels
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

}  // namespace screen_fit_detail

// The interactive controls the UI shows below `scope` (every screen-space tree when none), with
// the screen rectangle a tap on each aims at (a toolkit object's collider, else its widget; an
// engine-UI object's rect transform), in the dump's order. A control in a scroll view shows the part
// of it in the view's window; one scrolled out of the window is not shown (the player scrolls to it).
inline std::vector<ShownControl> ShownControls(platform::Engine& engine, const platform::GameObject* scope) {
  using namespace screen_fit_detail;
  std::vector<ShownControl> controls;
  const auto add = [&controls](platform::GameObject& object, const platform::Rect& rect) {
    if (const std::optional<platform::Rect> window = ScrollWindowOf(object)) {
      if (const std::optional<platform::Rect> part = Clipped(rect, *window)) controls.push_back({&object, *part});
      return;
    }
    controls.push_back({&object, rect});
  };
  for (platform::Canvas* root : platform::UISpace::RootCanvases(engine)) {
    if (InWorld(root->gameObject())) continue;
    platform::UISpace::WalkCanvas(*root, [&](const platform::UIVisit& visit) {
      if (!visit.placement.hasRect || !EngineControl(visit) || !Under(visit.object, scope)) return;
      add(visit.object, visit.placement.ScreenRect());
    });
  }
  for (platform::GameObject* top : platform::UISpace::ToolkitTops(engine)) {
    if (InWorld(*top)) continue;
    platform::UISpace::WalkToolkit(*top, [&](const platform::UIVisit& visit) {
      if (!ToolkitControl(visit.object) || !Under(visit.object, scope)) return;
      if (const std::optional<platform::Rect> rect = platform::UIDump::ScreenRectOf(visit.object))
        add(visit.object, *rect);
    });
  }
  return controls;
}

// The shown controls below `scope` that have no size to tap, lie off the screen or under the
// device's cut-outs (outside its safe area; a control that covers the whole safe area, a
// tap-anywhere catcher, is on it), or that a tap at their centre does not reach although they are
// not wholly hidden under what it hits.
inline std::vector<MisplacedControl> MisplacedControls(platform::Engine& engine, const platform::GameObject* scope) {
  using namespace screen_fit_detail;
  const platform::Rect screen = platform::UISpace::ScreenArea(engine);
  const platform::Rect safe = platform::UISpace::SafeArea(engine);
  std::vector<MisplacedControl> misplaced;
  for (const ShownControl& control : ShownControls(engine, scope)) {
    const std::string path = UIPathOf(*control.object);
    if (control.rect.width < 2.0f || control.rect.height < 2.0f) {
      misplaced.push_back({path, control.rect, "too small to tap"});
      continue;
    }
    if (!Inside(control.rect, screen)) {
      misplaced.push_back({path, control.rect, "off the screen"});
      continue;
    }
    if (!Inside(control.rect, safe) && !Inside(safe, control.rect)) {
      misplaced.push_back({path, control.rect, "outside the safe area"});
      continue;
    }
    const platform::Vector2 centre = platform::RectCenter(control.rect);
    platform::GameObject* hit = TopmostUIObjectAt(engine, centre);
    if (!hit) {
      misplaced.push_back({path, control.rect, "a tap at its centre hits no UI"});
      continue;
    }
    if (Under(*hit, control.object)) continue;
    // Wholly under something shown over it (a window open over the HUD: what the tap hits or the
    // window of a UI layer it belongs to, not the layer or the root itself) it is not shown; partly
    // under another control it is in that one's way.
    const auto depth = [](const platform::Transform& object) {
      int parents = 0;
      for (const platform::Transform* at = object.parent(); at; at = at->parent()) ++parents;
      return parents;
    };
    const std::optional<platform::Rect> over = platform::UIDump::ScreenRectOf(*hit);
    bool underAWindow = over && Inside(control.rect, *over);
    for (platform::Transform* at = hit->transform().parent(); at && !underAWindow; at = at->parent()) {
      if (Under(*control.object, &at->gameObject()) || depth(*at) < 3) break;
      const std::optional<platform::Rect> window = platform::UIDump::ScreenRectOf(at->gameObject());
      underAWindow = window && Inside(control.rect, *window);
    }
    if (underAWindow) continue;
    misplaced.push_back({path, control.rect, "covered at its centre by " + UIPathOf(*hit)});
  }
  return misplaced;
}

}  // namespace host_test
