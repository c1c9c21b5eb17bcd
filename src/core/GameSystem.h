#pragma once

#include "platform/engine/Component.h"

namespace ashvale {

class QuorHandler;

// The base of the game systems: scene components that nobody places or registers by hand. The
// game-system host creates one of every class derived from it and initialises them in order.
class GameSystem : public platform::Component {
 public:
  // Stores the handler (also on a repeated call) and runs OnInit the first time only.
  void Init(QuorHandler* handler);
  void Dispose();
  bool IsInitialized() const { return _isInitialized; }
  QuorHandler* Handler() const { return _handler; }

 protected:
  // Systems without per-frame work take no frame callbacks.
  explicit GameSystem(platform::Ticks ticks = platform::Ticks::None) : platform::Component(ticks) {}

  virtual void OnInit() = 0;
  virtual void OnDispose() = 0;

 private:
  bool _isInitialized = false;
  QuorHandler* _handler = nullptr;
};

}  // namespace ashvale
