#include "services/analytics/sdk/FrameControlledTaskTickerComponent.h"

#include <utility>

#include "platform/engine/Engine.h"

namespace ashvale {

FrameControlledTaskTickerComponent::FrameControlledTaskTickerComponent()
    : platform::Component(platform::Ticks::Update),
      m_logger(Logger::Factory::Create<FrameControlledTaskTickerComponent>()) {}

void FrameControlledTaskTickerComponent::Awake() {
  engine().DontDestroyOnLoad(&gameObject());
  m_logger.Debug("Ticker Awake()");
}

void FrameControlledTaskTickerComponent::Start() { m_logger.Debug("Ticker Start()"); }

void FrameControlledTaskTickerComponent::Update() { m_taskManager.Update(); }

void FrameControlledTaskTickerComponent::Push(const std::string& name, FrameControlledTask task) {
  m_logger.Debug("Ticker Push Task: '{0}'", name);
  m_taskManager.Push(name, std::move(task), false);
}

}  // namespace ashvale
