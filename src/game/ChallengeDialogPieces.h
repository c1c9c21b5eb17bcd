#pragma once

// The older-toolkit pieces the challenge dialogs' templates share: the dialog's window, and a label
// and a button at a place in the dialog, drawn over its window, in the toolkit's units
// (ToolkitDialogLayout.h).

#include "game/widgets/TemplatePieces.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/ToolkitDialogLayout.h"

namespace ashvale::challenge_dialog_pieces {

inline constexpr int kDialogDepth = 60;

// The window the dialog's parts lie on, under them: its collider takes the taps over the dialog, so
// a tap on a label or a picture stays the dialog's and never reaches a HUD button under it.
inline void ToolkitWindow(platform::GameObject& root) {
  auto* window = platform::UIToolkit::AddWidget<platform::UISprite>(root, kDialogDepth);
  window->gameObject().SetName("Window");
  window->SetSpriteName("Dialog_Frame");
  window->SetDimensions(toolkit_dialog::kWidth, toolkit_dialog::kHeight);
  platform::UIToolkit::AddWidgetCollider(window->gameObject());
}

inline platform::UILabel* ToolkitLabel(platform::GameObject& parent, const char* name, float x, float y) {
  auto* label = template_pieces::ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(kDialogDepth + 2);
  label->SetDimensions(toolkit_dialog::kLabelWidth, toolkit_dialog::kLabelHeight);
  return label;
}

inline void ToolkitButton(platform::GameObject& parent, const char* name, float x, float y,
                          platform::SerialEvent<>::Listener onClick, int width = toolkit_dialog::kButtonWidth,
                          int height = toolkit_dialog::kButtonHeight) {
  platform::GameObject& child = template_pieces::ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDialogDepth + 1);
  sprite->SetDimensions(width, height);
  platform::UIToolkit::AddWidgetCollider(child);
  child.AddComponent<platform::UIButton>()->onClick().AddListener(onClick);
}

}  // namespace ashvale::challenge_dialog_pieces
