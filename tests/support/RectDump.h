#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace testing_support {

// Every object of a tree, one line each: whether it is active, its rect transform's fields, its
// rectangle and its transform's place, as exact numbers (two layouts compare line by line).
inline void DumpRects(const platform::GameObject& object, const std::string& path, std::vector<std::string>& lines) {
  char line[512];
  const std::string at = path + "/" + object.Name();
  const platform::Vector3 p = object.transform().localPosition();
  if (const platform::RectTransform* rect = object.GetComponent<platform::RectTransform>()) {
    const platform::Rect r = rect->rect();
    std::snprintf(line, sizeof line,
                  "%s active=%d min=%a,%a max=%a,%a pivot=%a,%a pos=%a,%a size=%a,%a rect=%a,%a,%a,%a at=%a,%a",
                  at.c_str(), object.activeInHierarchy(), rect->anchorMin().x, rect->anchorMin().y,
                  rect->anchorMax().x, rect->anchorMax().y, rect->pivot().x, rect->pivot().y,
                  rect->anchoredPosition().x, rect->anchoredPosition().y, rect->sizeDelta().x, rect->sizeDelta().y,
                  r.x, r.y, r.width, r.height, p.x, p.y);
  } else {
    std::snprintf(line, sizeof line, "%s active=%d at=%a,%a", at.c_str(), object.activeInHierarchy(), p.x, p.y);
  }
  lines.emplace_back(line);
  for (const platform::Transform* child : object.transform().children()) DumpRects(child->gameObject(), at, lines);
}

}  // namespace testing_support
