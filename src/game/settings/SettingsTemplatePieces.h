/*
 * Builds small widget trees under a parent object, in two parallel families whose larger pieces
 * are made from the smaller ones: a child object, then a label on it, then a button holding a
 * label, then a toggle. Each helper attaches its object to the parent at once and returns the part
 * the caller goes on to configure. The child names matter beyond display, because the settings
 * template looks up "Label" by name to resize and move it.
 */
#pragma once

// The pieces the settings screens' templates are made of: named children at a place, labels,
// buttons and on/off toggles, in both UI generations. A toggle's click first turns the toggle over
// (when it turns on press) and then calls the screen's handler, which reads the new state.

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SerialEvent.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/widgets/ToggleButton.h"

namespace ashvale::settings_pieces {

using Listener = platform::SerialEvent<>::Listener;

// --- The engine UI.

inline platform::GameObject& EngineChild(platform::GameObject& parent, const char* name, float x, float y, float width,
                                         float height) {
  // Created through the parent's own engine, so the child lands in the same engine as the tree it
  // joins.
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  auto* rect = child->AddComponent<platform::RectTransform>();
  rect->SetAnchoredPosition({x, y});
  rect->SetSizeDelta({width, height});
  return *child;
}

inline platform::TextLabel* EngineLabel(platform::GameObject& parent, const char* name, float x, float y) {
  auto* label = EngineChild(parent, name, x, y, 500.0f, 80.0f).AddComponent<platform::TextLabel>();
  // The label is 500 wide on a button 240 wide, so it reaches 130 past each side; left as a
  // raycast target, it would take taps there and over the button's image.
  label->SetRaycastTarget(false);
  return label;
}

// A button with its label.
inline platform::TextLabel* EngineButton(platform::GameObject& parent, const char* name, float x, float y,
                                         Listener onClick) {
  platform::GameObject& child = EngineChild(parent, name, x, y, 240.0f, 100.0f);
  child.AddComponent<platform::Image>();
  child.AddComponent<platform::Button>()->onClick().AddListener(onClick);
  return EngineLabel(child, "Label", 0.0f, 0.0f);
}

inline ToggleButton* EngineToggle(platform::GameObject& parent, const char* name, float x, float y,
                                  const char* onTerm, const char* offTerm, Listener onToggled) {
  platform::GameObject& child = EngineChild(parent, name, x, y, 240.0f, 100.0f);
  child.AddComponent<platform::Image>();
  auto* button = child.AddComponent<platform::Button>();
  ToggleButton::Widgets widgets;
  widgets.m_buttonSpriteOn = &EngineChild(child, "On", 0.0f, 0.0f, 240.0f, 100.0f);
  widgets.m_buttonSpriteOff = &EngineChild(child, "Off", 0.0f, 0.0f, 240.0f, 100.0f);
  widgets.m_textUGUI = EngineLabel(child, "Label", 0.0f, 0.0f);
  // The widgets are gathered first because the component takes them when it is added.
  auto* toggle = child.AddComponent<ToggleButton>(std::move(widgets));
  toggle->OnText = onTerm;
  toggle->OffText = offTerm;
  // Listener order matters: the toggle's own handler goes first, so onToggled reads the state
  // after the click. The bound pointer is to a component on the button's own object.
  button->onClick().AddListener(Listener::Bind<&ToggleButton::Event_ToggledByUIButton>(toggle));
  button->onClick().AddListener(onToggled);
  return toggle;
}

// --- The older toolkit.

inline platform::GameObject& ToolkitChild(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject* child = platform::UIToolkit::AddChild(parent);
  // AddChild takes no name, so it is set here; later lookups by name depend on it.
  child->SetName(name);
  child->transform().SetLocalPosition({x, y, 0.0f});
  return *child;
}

inline platform::UILabel* ToolkitLabel(platform::GameObject& parent, const char* name, float x, float y, int depth,
                                       int width = 400) {
  auto* label = ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(depth);
  // The height is fixed at 50; a caller with tighter rows resizes the label afterwards, as the
  // settings template does.
  label->SetDimensions(width, 50);
  return label;
}

// A sprite with its collider, its button and its label; no listener yet.
inline platform::UIButton* ToolkitButton(platform::GameObject& parent, const char* name, float x, float y, int depth,
                                         platform::UILabel** label = nullptr) {
  // This overload adds no listener so that ToolkitToggle can put the toggle's own handler ahead of
  // the screen's.
  platform::GameObject& child = ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(depth);
  sprite->SetDimensions(220, 70);
  platform::UIToolkit::AddWidgetCollider(child);
  auto* button = child.AddComponent<platform::UIButton>();
  // One depth above the sprite, so the text draws over it: a button at depth 3 has its label at 4.
  // The label is 200 wide inside the sprite's 220.
  platform::UILabel* text = ToolkitLabel(child, "Label", 0.0f, 0.0f, depth + 1, 200);
  // The out parameter is optional; null means the caller does not want the label.
  if (label) *label = text;
  return button;
}

inline platform::UIButton* ToolkitButton(platform::GameObject& parent, const char* name, float x, float y, int depth,
                                         Listener onClick, platform::UILabel** label = nullptr) {
  platform::UIButton* button = ToolkitButton(parent, name, x, y, depth, label);
  button->onClick().AddListener(std::move(onClick));
  return button;
}

// Says whether a click turns the toggle over by itself. With No, the click still reaches the
// screen's handler, but the toggle does not turn over first.
enum class TurnOnPress { No, Yes };

inline ToggleButton* ToolkitToggle(platform::GameObject& parent, const char* name, float x, float y, int depth,
                                   TurnOnPress turnOnPress, Listener onToggled) {
  platform::UILabel* label = nullptr;
  platform::UIButton* button = ToolkitButton(parent, name, x, y, depth, &label);
  // The toggle shares the button's object, and the On and Off children hang below it beside the
  // label.
  platform::GameObject& object = button->gameObject();
  ToggleButton::Widgets widgets;
  widgets.m_buttonSpriteOn = &ToolkitChild(object, "On", 0.0f, 0.0f);
  widgets.m_buttonSpriteOff = &ToolkitChild(object, "Off", 0.0f, 0.0f);
  widgets.m_text = label;
  auto* toggle = object.AddComponent<ToggleButton>(std::move(widgets));
  toggle->OnText = "Script/OnCaps";
  toggle->OffText = "Script/OffCaps";
  // Set per toggle here, while EngineToggle leaves ToggleButton's default in place.
  toggle->ToggleOnPress = turnOnPress == TurnOnPress::Yes;
  // Added even for TurnOnPress::No, and ahead of onToggled, so the order stays the same for both
  // kinds.
  button->onClick().AddListener(Listener::Bind<&ToggleButton::Event_ToggledByUIButton>(toggle));
  button->onClick().AddListener(onToggled);
  return toggle;
}

}  // namespace ashvale::settings_pieces
