/*
 * Builds the widget tree shared by the moderation dialogs from small helpers that each create a
 * child, configure it and return it for further setup. Window comes first, because the other parts
 * are attached to the object it returns. Fixed depths order the layers: backdrop 0, window 1,
 * button sprites 2, labels 3 and button labels 4.
 */
#pragma once

// The parts the moderation dialogs are made of, in the older toolkit: a backdrop that takes every
// tap outside the window, the window, labels, buttons and a text input.

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/SerialEvent.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"

namespace ashvale::moderation_layout {

constexpr int kPanelDepth = 80;
constexpr int kWindowWidth = 560;
constexpr int kWindowHeight = 760;
constexpr int kLabelWidth = 500;
constexpr int kButtonWidth = 200;
constexpr int kButtonHeight = 64;
// Measured from the centre of the default 560 by 760 window, the 56-unit close button reaches 278
// across and 378 up, just within the half sizes of 280 and 380. Changing either window size means
// moving these too.
constexpr float kCloseX = 250.0f;
constexpr float kCloseY = 350.0f;

inline platform::GameObject& Child(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject* child = platform::UIToolkit::AddChild(parent);
  child->SetName(name);
  child->transform().SetLocalPosition({x, y, 0.0f});
  return *child;
}

// Returns the label without text, so the caller either sets it at once or keeps the pointer for
// the dialog to fill later.
inline platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y,
                                int width = kLabelWidth, int height = 60) {
  auto* label = Child(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(3);
  label->SetDimensions(width, height);
  return label;
}

// A button with its sprite; its label, when it has one, is the child "Label".
inline platform::UIButton* Button(platform::GameObject& parent, const char* name, float x, float y, int width,
                                  int height, const char* sprite, platform::SerialEvent<>::Listener onClick) {
  platform::GameObject& child = Child(parent, name, x, y);
  auto* image = child.AddComponent<platform::UISprite>();
  image->SetSpriteName(sprite);
  image->SetDepth(2);
  image->SetDimensions(width, height);
  platform::UIToolkit::AddWidgetCollider(child);
  auto* button = child.AddComponent<platform::UIButton>();
  button->onClick().AddListener(std::move(onClick));
  return button;
}

// The default width leaves 5 units on each side of a standard button. The height comes from
// kButtonHeight, not from the button passed in, so a button of another height needs its label
// resized.
inline platform::UILabel* ButtonLabel(platform::UIButton& button, int width = kButtonWidth - 10) {
  platform::UILabel* label = Label(button.gameObject(), "Label", 0.0f, 0.0f, width, kButtonHeight - 10);
  // Raises the label from the depth of 3 that Label gives it.
  label->SetDepth(4);
  return label;
}

// The position is fixed whatever the window's height, so a shorter window has to move the returned
// button.
inline platform::UIButton* CloseButton(platform::GameObject& window, platform::SerialEvent<>::Listener onClick) {
  return Button(window, "CloseButton", kCloseX, kCloseY, 56, 56, "Button_Close", std::move(onClick));
}

// The backdrop and the window; the dialog's parts go on the window.
inline platform::GameObject& Window(platform::GameObject& root, int height = kWindowHeight) {
  // The panel sits on the root, above both the backdrop and the window in the tree, so the two
  // share one panel depth.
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
  window->SetDimensions(kWindowWidth, height);
  // The window has its own collider one depth above the backdrop's, which keeps a tap on the frame
  // distinct from a tap outside it.
  platform::UIToolkit::AddWidgetCollider(window->gameObject());
  return window->gameObject();
}

}  // namespace ashvale::moderation_layout
