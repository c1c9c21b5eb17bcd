#pragma once

#include <any>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/widgets/IListData.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// One segment of a segmented progress row, filled by the horizontal list: its marker shows while
// its data is true.
class Component_ProgressMeterState final : public platform::Component, public IListData {
 public:
  Component_ProgressMeterState() : Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> ActiveMarker;

  bool Active() const { return _active; }
  void SetActive(bool active);
  // The data must be a boolean; anything else is the caller's type error (std::bad_any_cast).
  void SetData(const std::any& data) override;

 private:
  bool _active = false;
};

}  // namespace ashvale
