#pragma once

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

// Null-safe helpers of the HUD widgets.
class UIUtils {
 public:
  // Shows or hides the object when it exists.
  static void SafeSetActive(platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
  }
  static void SafeSetActive(const platform::Handle<platform::GameObject>& object, bool active) {
    SafeSetActive(object.Get(), active);
  }
  // Every label that exists shows the text when visible is set and the text is not empty; otherwise
  // it is hidden.
  static void SafeSetText(const std::vector<platform::Handle<platform::TextLabel>>& labels, const std::string& text,
                          bool visible) {
    for (const auto& handle : labels) {
      platform::TextLabel* label = handle.Get();
      if (!label) continue;
      const bool show = visible && !text.empty();
      if (show) label->SetText(text);
      label->gameObject().SetActive(show);
    }
  }
  // One label: the text, and whether it is visible.
  static void SafeSetLabel(const platform::Handle<platform::TextLabel>& handle, const std::string& text, bool visible) {
    platform::TextLabel* label = handle.Get();
    if (!label) return;
    label->SetText(text);
    label->gameObject().SetActive(visible);
  }
};

}  // namespace ashvale
