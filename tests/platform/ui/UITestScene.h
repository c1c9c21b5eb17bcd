#pragma once

// Small UI scenes for the UI layer's tests: an engine on the default 1080 x 1920 screen with
// builders for canvases, rect transforms and toolkit roots, panels and widgets.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIWidget.h"

namespace ui_test {

inline void ExpectRect(const platform::Rect& actual, const platform::Rect& expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

struct UIScene {
  static constexpr double kFrame = 1.0 / 60.0;

  platform::Engine engine;

  // A screen-overlay root canvas with a raycaster.
  platform::GameObject* Canvas(const std::string& name, int order = 0, platform::GameObject* parent = nullptr) {
    platform::GameObject* object = engine.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    object->AddComponent<platform::RectTransform>();
    object->AddComponent<platform::Canvas>()->SetSortingOrder(order);
    object->AddComponent<platform::GraphicRaycaster>();
    return object;
  }

  // A child with a rect transform: anchors, anchored position, size delta and pivot.
  platform::RectTransform* Rect(const std::string& name, platform::GameObject& parent, platform::Vector2 anchorMin,
                                platform::Vector2 anchorMax, platform::Vector2 position, platform::Vector2 size,
                                platform::Vector2 pivot = {0.5f, 0.5f}) {
    platform::GameObject* object = engine.CreateGameObject(name, &parent.transform());
    auto* rect = object->AddComponent<platform::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    rect->SetPivot(pivot);
    return rect;
  }
  // A centred child of that size at that offset from the parent's centre.
  platform::RectTransform* Centred(const std::string& name, platform::GameObject& parent, platform::Vector2 position,
                                   platform::Vector2 size) {
    return Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  }

  platform::GameObject* ToolkitRoot(const std::string& name) {
    platform::GameObject* root = engine.CreateGameObject(name);
    root->AddComponent<platform::UIRoot>();
    return root;
  }
  platform::GameObject* Panel(const std::string& name, platform::GameObject* parent, int depth) {
    platform::GameObject* object = engine.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    object->AddComponent<platform::UIPanel>()->SetDepth(depth);
    return object;
  }
  // A toolkit widget of type T, centred on (x, y) in its parent's toolkit pixels.
  template <class T = platform::UIWidget>
  T* Widget(const std::string& name, platform::GameObject& parent, float x, float y, int width, int height,
            int depth = 0) {
    platform::GameObject* object = engine.CreateGameObject(name, &parent.transform());
    object->transform().SetLocalPosition({x, y, 0.0f});
    T* widget = object->AddComponent<T>();
    widget->SetDimensions(width, height);
    widget->SetDepth(depth);
    return widget;
  }
  // A toolkit button: a widget with a collider fitting it and a button.
  platform::UIButton* ToolkitButton(const std::string& name, platform::GameObject& parent, float x, float y,
                                    int width, int height, int depth = 0) {
    platform::UIWidget* widget = Widget(name, parent, x, y, width, height, depth);
    auto* collider = widget->gameObject().AddComponent<platform::BoxCollider>();
    collider->SetSize({static_cast<float>(width), static_cast<float>(height), 0.0f});
    return widget->gameObject().AddComponent<platform::UIButton>();
  }

  platform::EventSystem* Events() {
    if (!m_events) m_events = engine.CreateGameObject("EventSystem")->AddComponent<platform::EventSystem>();
    return m_events;
  }

  void Frames(int count = 1) { engine.RunFrames(count, kFrame); }
  // A press on one frame and the release on the next, then a frame without the finger.
  void Tap(platform::Vector2 at, int finger = 0) {
    engine.input().PressAt(finger, at);
    engine.input().Release(finger);
    Frames(3);
  }

 private:
  platform::EventSystem* m_events = nullptr;
};

}  // namespace ui_test
