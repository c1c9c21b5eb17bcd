#include "services/compliance/NMBRMockAppleTrackingOnboardingViewController.h"

#include <memory>
#include <utility>

#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// Counts down and runs its task once, then removes its object.
class DelayedTask final : public platform::Component {
 public:
  DelayedTask(double delay, std::function<void()> task, bool realtime)
      : platform::Component(platform::Ticks::Update), m_left(delay), m_task(std::move(task)), m_realtime(realtime) {}

 protected:
  void Update() override {
    if (!m_task) return;
    m_left -= m_realtime ? engine().clock().unscaledDeltaTime() : engine().clock().deltaTime();
    if (m_left > 0.0) return;
    std::function<void()> task = std::move(m_task);
    m_task = nullptr;
    engine().Destroy(&gameObject());
    task();
  }

 private:
  double m_left;
  std::function<void()> m_task;
  bool m_realtime;
};

}  // namespace

NMBRMockAppleTrackingOnboardingViewController::NMBRMockAppleTrackingOnboardingViewController(
    NMBRAppleTrackingOnboardingStatus responseStatus)
    : _logger(Logger::Factory::Create<NMBRMockAppleTrackingOnboardingViewController>()),
      _responseStatus(responseStatus) {}

NMBRMockAppleTrackingOnboardingViewController::~NMBRMockAppleTrackingOnboardingViewController() { *m_alive = false; }

void NMBRMockAppleTrackingOnboardingViewController::DelayedCall(double delay, std::function<void()> task,
                                                                bool realtime) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  engine->CreateGameObject("NMBRDelayedCall")->AddComponent<DelayedTask>(delay, std::move(task), realtime);
}

void NMBRMockAppleTrackingOnboardingViewController::Show(INMBRCoreComplianceServiceAppleAppTracking& service) {
  _service = &service;
  _logger.Debug("Show() called Completing in 5 seconds with status: " + FormatText(_responseStatus));
  std::weak_ptr<bool> alive = m_alive;
  DelayedCall(
      kAnswerDelaySeconds,
      [this, alive] {
        if (alive.expired()) return;
        _logger.Debug("OnComplete event invoked.");
        m_onComplete.Invoke(this, NBMRAppleTrackingOnboardingCompleteEventArgs(_responseStatus));
      },
      true);
}

void NMBRMockAppleTrackingOnboardingViewController::Dispose(bool popupRequested,
                                                            AppTrackingAuthorizationStatus finalStatus) {
  _logger.Debug(std::string("Popup Requested: ") + (popupRequested ? "True" : "False") +
                ", Final Status: " + FormatText(finalStatus));
}

}  // namespace ashvale
