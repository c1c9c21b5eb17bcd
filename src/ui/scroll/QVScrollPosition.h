#pragma once

#include <memory>

#include "ui/scroll/QVScrollViewElementData.h"

namespace ashvale {

// A saved scroll position: the items at the two ends of the scroll view's window and the
// normalised position on its buffer axis.
struct QVScrollPosition {
  std::shared_ptr<QVScrollViewElementData> StartElement;
  std::shared_ptr<QVScrollViewElementData> EndElement;
  float Position = 0.0f;
};

}  // namespace ashvale
