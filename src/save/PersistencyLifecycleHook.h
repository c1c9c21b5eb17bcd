#pragma once

#include "platform/engine/Component.h"

namespace ashvale {

class PersistencyService;

// The preference store's ear on the application: when the application pauses or quits, and when
// its object is destroyed (also as the engine shuts down, before the engine saves its preferences),
// the store persists the writes it has not yet flushed. The store detaches the hook before it goes.
class PersistencyLifecycleHook final : public platform::Component {
 public:
  static constexpr const char* kHostObjectName = "_PersistencyService";

  explicit PersistencyLifecycleHook(PersistencyService* owner) : Component(platform::Ticks::None), m_owner(owner) {}

  void Detach() { m_owner = nullptr; }

 protected:
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void Persist();

  PersistencyService* m_owner;
};

}  // namespace ashvale
