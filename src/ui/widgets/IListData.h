#pragma once

#include <any>

namespace ashvale {

// Anything that shows one list item, handed to it untyped by the list that fills it.
class IListData {
 public:
  virtual ~IListData() = default;
  virtual void SetData(const std::any& data) = 0;
};

}  // namespace ashvale
