#pragma once

#include <string>
#include <vector>

#include "backend/dens/QVDenAnalyticsHelper.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

// What the den screens share: their click report, their texts, and the pieces their templates are
// built from.
namespace ashvale::dens_view {

inline void Click(const char* element) { QVDenAnalyticsHelper::TrackDenUIClick(element); }

// A term's text; empty before the texts are loaded.
inline std::string Text(const char* term) {
  return platform::LocalizationRuntime::IsInitialized() ? ScriptLocalization::Get(term) : std::string();
}

// The text with its first "{n}" replaced by the value.
inline std::string Replace(std::string text, const char* marker, const std::string& value) {
  const std::string key(marker);
  if (const std::size_t at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
  return text;
}

inline void SetLabel(const platform::Handle<platform::TextLabel>& label, const std::string& text) {
  if (platform::TextLabel* present = label.Get()) present->SetText(text);
}

inline void Active(const platform::Handle<platform::GameObject>& object, bool on) {
  UIUtils::SafeSetActive(object.Get(), on);
}

inline bool IsShown(const platform::Handle<platform::GameObject>& object) {
  const platform::GameObject* present = object.Get();
  return present && present->activeSelf();
}

inline std::string Trimmed(const std::string& text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && space(text[begin])) ++begin;
  while (end > begin && space(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Destroys every child of the parent, last first. Each leaves the parent at once (the destruction
// itself waits for the frame's end), so that a list built again in the same frame holds only its
// new items.
inline void DestroyChildren(platform::GameObject& parent) {
  platform::Transform& list = parent.transform();
  for (int i = list.childCount() - 1; i >= 0; --i) {
    platform::GameObject& child = list.GetChild(i)->gameObject();
    child.SetActive(false);
    child.transform().SetParent(nullptr);
    parent.engine().Destroy(&child);
  }
}

// A canvas of its own for a view made from its own template, so that its taps land; popups sort
// above the panels.
inline platform::GameObject& ViewCanvas(platform::GameObject& root, bool popup) {
  platform::GameObject& canvasObject = template_pieces::EngineChild(root, "Canvas", 0.0f, 0.0f, 1080.0f, 1920.0f);
  auto* canvas = canvasObject.AddComponent<platform::Canvas>();
  canvas->SetSortingLayerName("Screen UI");
  canvas->SetSortingOrder(popup ? 6 : 5);
  canvasObject.AddComponent<platform::CanvasScaler>();
  canvasObject.AddComponent<platform::GraphicRaycaster>();
  return canvasObject;
}

// The frame a dens panel's template starts with: a canvas of its own, the "RootPanel" backing and
// the "MainPanel" the panel's parts go in, set as the view's `_rootPanel` and `_mainPanel`.
template <class View>
platform::GameObject& PanelFrame(platform::GameObject& root, View& view) {
  platform::GameObject& canvas = ViewCanvas(root, false);
  platform::GameObject& rootPanel = template_pieces::EngineChild(canvas, "RootPanel", 0.0f, -150.0f, 900.0f, 1300.0f);
  rootPanel.AddComponent<platform::Image>();
  view._rootPanel = rootPanel.GetComponent<platform::RectTransform>();
  platform::GameObject& panel = template_pieces::EngineChild(rootPanel, "MainPanel", 0.0f, 0.0f, 860.0f, 1250.0f);
  view._mainPanel = panel.GetComponent<platform::RectTransform>();
  return panel;
}

// The list's children that are items of that kind, in order.
template <class Item>
std::vector<Item*> ItemsIn(const platform::Handle<platform::GameObject>& list) {
  std::vector<Item*> items;
  if (platform::GameObject* present = list.Get())
    for (platform::Transform* child : present->transform().children())
      if (auto* item = child->gameObject().GetComponent<Item>()) items.push_back(item);
  return items;
}

// A button with a caption.
inline platform::GameObject& CaptionButton(platform::GameObject& parent, const char* name, float x, float y,
                                           float width, float height, platform::SerialEvent<>::Listener onTap,
                                           const char* caption) {
  platform::GameObject& button = template_pieces::EngineButton(parent, name, x, y, width, height, onTap);
  template_pieces::EngineLabel(button, "Label", 0.0f, 0.0f)->SetText(caption);
  return button;
}

// A plain object that only shows or hides (a loading mark, a cover).
inline platform::GameObject& Mark(platform::GameObject& parent, const char* name, float x, float y, float width,
                                  float height, bool active) {
  platform::GameObject& object = template_pieces::EngineChild(parent, name, x, y, width, height);
  object.SetActive(active);
  return object;
}

}  // namespace ashvale::dens_view
