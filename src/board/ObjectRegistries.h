#pragma once

#include "board/DrawnObject.h"

namespace ashvale {

// A board object's entries in its board's lists: by definition, category, GUID and role, and the
// fly-by offers' pending changes; the lists emptied when the scene changes. DrawnObject's calls of
// the same names forward here.
class ObjectRegistries {
 public:
  static void SceneChangeCleanup(BoardRegistries& lists);
  static void AddToCategoryLists(DrawnObject& self);
  static void RemoveFromCategoryLists(DrawnObject& self);
};

}  // namespace ashvale
