/*
 * Overlays a later JSON document on an earlier one by recursing through the properties they share.
 */
#include "game/experiments/JSONMergeExtension.h"

namespace ashvale {

void JSONMergeExtension::Merge(nlohmann::json* target, const nlohmann::json& content) {
  if (target == nullptr) return;
  if (target->is_object()) {
    if (!content.is_object()) return;
    for (const auto& [name, value] : content.items()) {
      const auto existing = target->find(name);
      if (existing == target->end()) {
        (*target)[name] = value;
      } else if (existing->is_structured()) {
        // Two arrays match in type as well, so the recursive call reaches the array branch below:
        // [1, 2] overlaid with [3] becomes [3].
        if (existing->type() == value.type()) {
          Merge(&*existing, value);
        } else {
          *existing = value;
        }
      } else if (!value.is_null()) {
        *existing = value;
      }
    }
  } else if (target->is_array()) {
    if (content.is_array()) *target = content;
  }
}

}  // namespace ashvale
