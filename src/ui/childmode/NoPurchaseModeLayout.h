#pragma once

// The parts the two no-purchase mode dialogs are made of, in the older toolkit: a backdrop that
// takes every tap outside the window, the window, labels and buttons with their labels.

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/SerialEvent.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/ToolkitDialogLayout.h"

namespace ashvale::no_purchase_layout {

constexpr int kPanelDepth = 70;

inline platform::GameObject& Child(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject* child = platform::UIToolkit::AddChild(parent);
  child->SetName(name);
  child->transform().SetLocalPosition({x, y, 0.0f});
  return *child;
}

inline platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y, int width) {
  auto* label = Child(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(3);
  label->SetDimensions(width, toolkit_dialog::kLabelHeight * 2);
  return label;
}

// A button and its label.
inline platform::UILabel* Button(platform::GameObject& parent, const char* name, float x, float y, int width,
                                 platform::SerialEvent<>::Listener onClick) {
  platform::GameObject& child = Child(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetSpriteName("Button_Green");
  sprite->SetDepth(2);
  sprite->SetDimensions(width, toolkit_dialog::kButtonHeight);
  platform::UIToolkit::AddWidgetCollider(child);
  child.AddComponent<platform::UIButton>()->onClick().AddListener(std::move(onClick));
  platform::UILabel* label = Label(child, "Label", 0.0f, 0.0f, width - 10);
  label->SetDepth(4);
  return label;
}

// The backdrop and the window; the dialog's parts go on the window.
inline platform::GameObject& Window(platform::GameObject& root) {
  root.AddComponent<platform::UIPanel>()->SetDepth(kPanelDepth);
  auto* backdrop = platform::UIToolkit::AddWidget<platform::UISprite>(root, 0);
  backdrop->gameObject().SetName("Backdrop");
  backdrop->SetSpriteName("Dialog_Backdrop");
  backdrop->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
  backdrop->SetAnchor(nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
  platform::UIToolkit::AddWidgetCollider(backdrop->gameObject());
  auto* window = platform::UIToolkit::AddWidget<platform::UISprite>(root, 1);
  window->gameObject().SetName("Window");
  window->SetSpriteName("Dialog_Frame");
  window->SetDimensions(toolkit_dialog::kWidth, toolkit_dialog::kHeight);
  platform::UIToolkit::AddWidgetCollider(window->gameObject());
  return window->gameObject();
}

}  // namespace ashvale::no_purchase_layout
