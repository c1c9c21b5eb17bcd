#pragma once

#include <string>

#include "ui/scroll/QVScrollViewElementData.h"

namespace ashvale {

// Picks the element template (by name) that shows an item, for scroll views whose items need
// different templates.
class IQVScrollViewDelegate {
 public:
  virtual ~IQVScrollViewDelegate() = default;
  virtual std::string GetScrollViewElement(const QVScrollViewElementData& item) = 0;
};

}  // namespace ashvale
