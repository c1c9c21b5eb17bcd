#pragma once

#include <cstdint>
#include <functional>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "save/records/SaveData_Currency.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {

class W2EManager;

// Switches a widget between its video-offer look ("Available") and its plain look ("Unavailable"),
// by whether a watch-to-earn video is available for one place at the current gem price. It re-reads
// the answer on Init and on the two watch-to-earn state events only.
class Component_W2E_Toggler final : public platform::Component {
 public:
  static constexpr const char* kAvailable = "Available";
  static constexpr const char* kUnavailable = "Unavailable";

  Component_W2E_Toggler() : platform::Component(platform::Ticks::None) {}
  ~Component_W2E_Toggler() override;

  W2EFeature Feature = W2EFeature::Undefined;
  platform::Handle<ashvale::StateSwitch> StateSwitch;

  // The game root's manager, set by the screen that shows the offer; none without one (or once it is
  // gone).
  std::function<W2EManager*()> Manager;
  W2EManager* _w2eManager() const { return Manager ? Manager() : nullptr; }

  // Keeps the price function and the visible-report flag, starts from not available, listens and
  // renders at once.
  void Init(std::function<std::int32_t()> getGemCostFunc, bool sendVisibleStat);
  void Subscribe();
  void Unsubscribe();
  void Render();

  bool available() const { return _available; }

 protected:
  void OnDestroy() override { Unsubscribe(); }

 private:
  void OnStateChanged(SystemEventManager<SystemEventType>::SystemEvent event);
  void OnFeatureStateChanged(SystemEventManager<SystemEventType>::SystemEvent event);

  std::function<std::int32_t()> _getGemCostFunc;
  bool _sendVisibleStat = false;
  bool _available = false;
  SystemEventManager<SystemEventType>* m_subscribedBus = nullptr;
};

}  // namespace ashvale
