#pragma once

// The core compliance service as the first boot tier starts it: an engine whose frames start the
// tracking bridge's script, the service locator with a preference store, and the configuration
// context of the shipped game (every switch off).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <vector>
#include <memory>
#include <string>
#include <string_view>

#include "app/Context.h"
#include "app/EventHandlerList.h"
#include "app/INMBRAppleTrackingOnboardingViewController.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "net/Logger.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/JavaBridge.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineAnalytics.h"
#include "platform/engine/GameObject.h"
#include "services/compliance/AppTrackingTransparencyController.h"
#include "services/compliance/IAppTrackingTransparencyScript.h"
#include "services/compliance/NMBRCoreComplianceService.h"
#include "services/compliance/NMBRPersonalDataAccessService.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale::compliance_test {

// The script of a platform that has the tracking prompt, answering with a chosen status; it is
// initialised when it starts, as the platform's scripts are.
class ScriptedTrackingScript final : public platform::Component, public IAppTrackingTransparencyScript {
 public:
  ScriptedTrackingScript(AppTrackingAuthorizationStatus status, AppTrackingAuthorizationStatus answer)
      : platform::Component(platform::Ticks::None), m_status(status), m_answer(answer) {}

  void AddOnInitialized(const TrackingScriptInitializedHandler& h) override { m_onInitialized.Add(h); }
  void RemoveOnInitialized(const TrackingScriptInitializedHandler& h) override { m_onInitialized.Remove(h); }
  bool IsInitialized() const override { return m_initialized; }
  // The player answers the prompt at once.
  void RequestTrackingAuthorization(const TrackingAuthorizationCallback& callback) override {
    ++requests;
    m_status = m_answer;
    if (callback) callback(m_status);
  }
  AppTrackingAuthorizationStatus TrackingAuthorizationStatus() override { return m_status; }
  void OpenTrackingPreferences() override { ++preferencesOpened; }
  // The player changes the answer in the system's settings.
  void SetStatus(AppTrackingAuthorizationStatus status) { m_status = status; }
  bool IsSupported() override { return true; }

  int requests = 0;
  int preferencesOpened = 0;

 protected:
  void Start() override {
    m_initialized = true;
    m_onInitialized.Invoke();
  }

 private:
  EventHandlerList<> m_onInitialized;
  bool m_initialized = false;
  AppTrackingAuthorizationStatus m_status;
  AppTrackingAuthorizationStatus m_answer;
};

// A script factory that adds a scripted script and remembers it.
inline AppTrackingTransparencyController::ScriptFactory Scripted(
    AppTrackingAuthorizationStatus status, ScriptedTrackingScript*& made,
    AppTrackingAuthorizationStatus answer = AppTrackingAuthorizationStatus::Authorized) {
  return [status, answer, &made](platform::GameObject& carrier) -> IAppTrackingTransparencyScript* {
    made = carrier.AddComponent<ScriptedTrackingScript>(status, answer);
    return made;
  };
}

// An onboarding screen the test answers: it counts its shows, keeps its disposal and can throw
// from Show.
class RecordingOnboarding final : public INMBRAppleTrackingOnboardingViewController {
 public:
  void AddOnComplete(const OnboardingCompleteHandler& h) override { m_onComplete.Add(h); }
  void RemoveOnComplete(const OnboardingCompleteHandler& h) override { m_onComplete.Remove(h); }
  void Show(INMBRCoreComplianceServiceAppleAppTracking&) override {
    ++shows;
    if (throwOnShow) throw std::runtime_error("the screen cannot open");
  }
  void Dispose(bool popupRequested, AppTrackingAuthorizationStatus finalStatus) override {
    disposals.push_back({popupRequested, finalStatus});
    if (onDispose) onDispose();
  }
  // The player's choice.
  void Answer(NMBRAppleTrackingOnboardingStatus status) {
    m_onComplete.Invoke(this, NBMRAppleTrackingOnboardingCompleteEventArgs(status));
  }
  bool Listened() const { return !m_onComplete.Empty(); }

  struct Disposal {
    bool popupRequested;
    AppTrackingAuthorizationStatus status;
    bool operator==(const Disposal&) const = default;
  };
  int shows = 0;
  bool throwOnShow = false;
  std::vector<Disposal> disposals;
  std::function<void()> onDispose;

 private:
  EventHandlerList<INMBRAppleTrackingOnboardingViewController*, const NBMRAppleTrackingOnboardingCompleteEventArgs&>
      m_onComplete;
};

class Preferences final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  void SetBool(std::string_view key, bool value, PreferenceFlush) override { bools[std::string(key)] = value; }
  bool GetBool(std::string_view key, bool d) const override {
    const auto it = bools.find(std::string(key));
    return it == bools.end() ? d : it->second;
  }
  std::map<std::string, bool> bools;
};

class ComplianceTest : public ::testing::Test {
 protected:
  // The Java classes of the test's own; none registered at first.
  platform::JavaClassRegistry javaClasses;
  ComplianceTest() {
    for (Logger* logger : Loggers()) logger->SetLevel(LogLevel::Debug);
    preferences = std::make_shared<Preferences>();
  }
  ~ComplianceTest() override {
    ServiceLocator::Instance().Destroy();
    Context::Destroy();
    for (Logger* logger : Loggers()) logger->SetLevel(LogLevel::Warn);
  }

  static std::vector<Logger*> Loggers() {
    return {&Logger::Factory::Create<NMBRCoreComplianceService>(),
            &Logger::Factory::Create<NMBRPersonalDataAccessService>()};
  }

  // The game's configuration context: every switch off, and extra values on top.
  static void WriteContext(const std::map<std::string, std::any>& values = {}) {
    Context& context = Context::GetInstance();
    context.CreateContext(NMBRCoreComplianceService::ContextName, ForceOverride::Yes);
    std::map<std::string, std::any> all = {{NMBRCoreComplianceService::DisableGDPRKey, false},
                                           {NMBRCoreComplianceService::DisableCCPAKey, false},
                                           {NMBRCoreComplianceService::DisableAppleATTKey, false}};
    for (const auto& [key, value] : values) all[key] = value;
    for (const auto& [key, value] : all)
      context.PutData(NMBRCoreComplianceService::ContextName, key, value, IfExists::Update);
  }

  // Creates and registers the core service with the preference store, as tier 1 does; counts its
  // readiness signals.
  NMBRCoreComplianceService& Boot(AppTrackingTransparencyController::ScriptFactory scriptFactory = {}) {
    service = std::make_shared<NMBRCoreComplianceService>(std::move(scriptFactory));
    service->AddOnServiceInitialized([this] { ++readySignals; });
    ServiceBatch batch;
    batch.Add<IPersistencyService>(preferences);
    batch.Add<INMBRCoreComplianceService>(service);
    ServiceLocator::Instance().LoadServices(batch);
    return *service;
  }

  void Frame() { engine.Advance(1.0 / 60); }

  platform::AndroidDevice androidDevice;  // the device the test's calls reach
  platform::Engine engine;
  std::shared_ptr<Preferences> preferences;
  // The engine analytics of the test's own, at the engine's defaults.
  platform::EngineAnalyticsInstance engineAnalytics;
  std::shared_ptr<NMBRCoreComplianceService> service;
  int readySignals = 0;
};

}  // namespace ashvale::compliance_test
