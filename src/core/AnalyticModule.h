#pragma once

#include "platform/engine/Component.h"

namespace ashvale {

class QuorHandler;

// The base of the analytics modules that the game-system host creates next to the game systems.
// The modules themselves belong to the analytics code; the host only needs this base.
class AnalyticModule : public platform::Component {
 public:
  // Stores the handler (also on a repeated call) and runs OnInit the first time only.
  void Init(QuorHandler* handler);
  void Dispose();
  bool IsInitialized() const { return _isInitialized; }
  QuorHandler* Handler() const { return _handler; }

 protected:
  explicit AnalyticModule(platform::Ticks ticks = platform::Ticks::None) : platform::Component(ticks) {}

  virtual void OnInit() = 0;
  virtual void OnDispose() = 0;

 private:
  bool _isInitialized = false;
  QuorHandler* _handler = nullptr;
};

}  // namespace ashvale
