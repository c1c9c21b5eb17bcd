#pragma once

#include <nlohmann/json.hpp>

namespace ashvale {

// Merges one JSON document into another in place, the later document winning:
// - into an object, only an object is merged: a new property is added (a null too); an existing
//   container of the same kind is merged recursively, one of another kind is replaced (by a null
//   too); an existing scalar is replaced unless the new value is null;
// - into an array, an array replaces every item; arrays are never merged item by item;
// - anything else into anything else is ignored.
class JSONMergeExtension {
 public:
  static void Merge(nlohmann::json* target, const nlohmann::json& content);
};

}  // namespace ashvale
