#pragma once

#include "platform/engine/Component.h"

namespace ashvale {

// The base of the HUD's items: subscribes while enabled and is told when a level has loaded and when
// it was won.
class HUD_ContainerItem : public platform::Component {
 public:
  virtual void PostOnEnable() {}
  virtual void PostOnDisable() {}
  virtual void Subscribe() {}
  virtual void Unsubscribe() {}
  virtual void OnLevelLoaded() {}
  virtual void OnLevelWin() {}

 protected:
  explicit HUD_ContainerItem(platform::Ticks ticks = platform::Ticks::None) : platform::Component(ticks) {}
  void OnEnable() override {
    Subscribe();
    PostOnEnable();
  }
  void OnDisable() override {
    Unsubscribe();
    PostOnDisable();
  }
};

}  // namespace ashvale
