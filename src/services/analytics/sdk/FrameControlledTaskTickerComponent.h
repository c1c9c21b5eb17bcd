#pragma once

#include <string>

#include "net/Logger.h"
#include "platform/engine/Component.h"
#include "services/analytics/sdk/FrameControlledTaskManager.h"

namespace ashvale {

// Engine component that runs its frame task list once per frame; its object survives scene loads.
class FrameControlledTaskTickerComponent : public platform::Component {
 public:
  FrameControlledTaskTickerComponent();

  // Pushes with the remove-if-error flag off.
  void Push(const std::string& name, FrameControlledTask task);
  void Clear() { m_taskManager.Clear(); }
  int Count() const { return m_taskManager.Count(); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  FrameControlledTaskManager m_taskManager;
  Logger& m_logger;
};

}  // namespace ashvale
