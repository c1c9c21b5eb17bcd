#pragma once

#include <any>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace ashvale {

// One instance of a template per data item, in a row: instance i sits at x = Offset + Gap * i
// when it is made. SetData only trims and appends at the end; it never moves existing instances.
class UI_HorisontalList final : public platform::Component {
 public:
  UI_HorisontalList() : platform::Component(platform::Ticks::None) {}

  // The element template's name.
  std::string Prefab;
  float Offset = 10.0f;
  float Gap = 10.0f;

  // Trims the instances to the items' count, appends the missing ones, then hands item i to every
  // IListData component of instance i, in component order.
  void SetData(const std::vector<std::any>& items);
  std::vector<platform::GameObject*> Items() const;

 private:
  std::vector<platform::Handle<platform::GameObject>> _items;
};

}  // namespace ashvale
