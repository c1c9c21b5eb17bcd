/*
 * Supplies in-memory doubles for the core services and a factory that hands them out. The factory
 * owns one journal and lends it to the compliance double, so creations, that double's start and
 * its initialised report end up in a single ordered list. It also keeps pointers to the doubles a
 * test may want to inspect or drive, which are the same objects the boot code receives. Events are
 * raised by the test, through the public handler lists or the helper methods, apart from an Early
 * compliance report, which comes out of Start itself.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CoreServiceFactory.h"
#include "app/EventHandlerList.h"
#include "app/IABTestService.h"
#include "app/IAnalyticsService.h"
#include "app/INMBRAttributionService.h"
#include "app/INMBRCoreComplianceService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"
#include "support/AnalyticsServiceDouble.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale::boot_fakes {

// What the doubles did, in order.
struct Journal {
  // Entries stay in call order, so a test can compare the whole sequence, for example "create core
  // compliance" before "start core compliance".
  std::vector<std::string> events;
};

// Numbers and texts live in two separate maps, and a bool is stored as the number 1 or 0. After
// SetBool("a", true), GetInt("a", 0) gives 1. Writing a number does not remove a text under the
// same key, so one key can be in both maps.
class FakePersistency final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  // The default goes through the same 1 or 0 conversion, so a missing key with d = true reads 1
  // and answers true. Any stored number other than 0 also reads as true.
  bool GetBool(std::string_view key, bool d) const override { return GetInt(key, d ? 1 : 0) != 0; }
  int GetInt(std::string_view key, int d) const override {
    // The view is copied into a string because a std::map with the default comparison cannot look
    // up a std::string key by string_view.
    const auto it = ints.find(std::string(key));
    return it == ints.end() ? d : it->second;
  }
  std::string GetString(std::string_view key, std::string_view d) const override {
    const auto it = texts.find(std::string(key));
    return it == texts.end() ? std::string(d) : it->second;
  }
  void SetBool(std::string_view key, bool v, PreferenceFlush f) override { SetInt(key, v ? 1 : 0, f); }
  // The flush argument is ignored: a write is readable at once and nothing leaves memory.
  void SetInt(std::string_view key, int v, PreferenceFlush) override { ints[std::string(key)] = v; }
  void SetString(std::string_view key, std::string_view v, PreferenceFlush) override {
    texts[std::string(key)] = std::string(v);
  }
  bool HasKey(std::string_view key) const override {
    // Both maps count, so a key holding 0 or an empty text is still reported as present.
    return ints.count(std::string(key)) || texts.count(std::string(key));
  }
  void DeleteAll() override {
    // Both maps have to be emptied, or HasKey would go on finding keys of the other kind.
    ints.clear();
    texts.clear();
  }
  std::map<std::string, int> ints;
  std::map<std::string, std::string> texts;
};

// Gives fixed answers. It denies a first install while FakeAttribution affirms a first install
// session, so a test must not expect the two to agree.
class FakeUserService final : public AbstractService, public IUserService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  std::string GetUserId() override { return "user-1"; }
  bool IsFirstInstall() const override { return false; }
};

// Reports that it is initialised during its own start (Early) or when the test says so (Late).
enum class ComplianceReport { Early, Late };

// Mostly fixed answers around two live events. Initialized() is true from construction, even with
// a Late report, so the moment of initialisation shows only in the event and the journal.
class FakeCoreCompliance final : public AbstractService, public INMBRCoreComplianceService {
 public:
  // The journal is kept by reference and must outlive this object. The factory passes its own, so
  // Start and Report must not be called once the factory is gone.
  FakeCoreCompliance(ComplianceReport report, Journal& journal) : m_report(report), m_journal(journal) {}
  void Awake() override {}
  void Start() override {
    m_journal.events.push_back("start core compliance");
    // An Early report is made before Start returns and follows the start entry in the journal.
    // With Late, nothing more happens until the test calls Report().
    if (m_report == ComplianceReport::Early) Report();
  }
  void Destroy() override {}
  void AddOnServiceInitialized(const ComplianceInitializedHandler& h) override { initialized.Add(h); }
  void RemoveOnServiceInitialized(const ComplianceInitializedHandler& h) override { initialized.Remove(h); }
  void AddOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler& h) override {
    consent.Add(h);
  }
  void RemoveOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler& h) override {
    consent.Remove(h);
  }
  // Callers get null here, so code that runs against this double has to cope with having no
  // personal data service.
  INMBRPersonalDataAccessService* PersonalDataAccessService() const override { return nullptr; }
  bool Initialized() const override { return true; }
  bool IsAnalyticsMMPSDKLoadAuthorized() const override { return true; }
  bool IsIDFAAccessAuthorized() const override { return true; }
  bool IsAppleAppTrackingTransparencyOnBoardingDisplayedOnAppStartBefore() const override { return false; }
  bool IsAppleAppTrackingSupportedOnCurrentDevice() const override { return false; }
  void ShowAppleAppTrackingTransparencyPopup(std::shared_ptr<INMBRAppleTrackingOnboardingViewController>) override {}
  void RequestUserConsentForAppleAppTrackingTransparency(
      std::shared_ptr<INMBRAppleTrackingOnboardingViewController>) override {}
  void OpenAppleAppTrackingTransparencyPreferencesInSettings() override {}
  AppTrackingAuthorizationStatus AppleAppTrackingTransparencyUserConsentStatus() const override {
    // The status is fixed: RaiseConsent hands a status to the handlers but does not change what
    // this getter answers.
    return AppTrackingAuthorizationStatus::NotDetermined;
  }
  bool IsAppleAppTrackingTransparencyConsentAuthorized() const override { return true; }
  bool IsAppleAppTrackingTransparencyConsentDeniedOrRestricted() const override { return false; }
  void Report() {
    // Journalled before the handlers run, so whatever they cause to be journalled comes after this
    // entry. There is no guard against repeats: a second call adds a second entry and raises the
    // event again.
    m_journal.events.push_back("compliance initialised");
    initialized.Invoke();
  }
  void RaiseConsent(AppTrackingAuthorizationStatus status) { consent.Invoke(this, status); }

  EventHandlerList<> initialized;
  EventHandlerList<INMBRCoreComplianceService*, AppTrackingAuthorizationStatus> consent;

 private:
  ComplianceReport m_report;
  Journal& m_journal;
};

class FakeAnalytics final : public testing_support::AnalyticsServiceDouble {
 public:
  void TrackEvent(const std::string& name, const AnalyticsEventData& data) override {
    // The text form of the data is stored by value, so a test can inspect it after the caller's
    // event data is gone.
    tracked.push_back({name, data.TextMap()});
  }
  // Counts the calls and leaves the tracked events in place, so a test can still see what was sent
  // before the deletion.
  void DestroyAnalyticsData() override { ++destroyed; }
  struct Tracked {
    std::string name;
    std::map<std::string, std::string> data;
  };
  std::vector<Tracked> tracked;
  int destroyed = 0;
};

// Registered under its own class, like the engine compliance listener.
class FakeEngineListener final : public AbstractService, public IService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
};

// Drops handlers and events, so the attribution signal never fires from this double.
class FakeAttribution final : public AbstractService, public INMBRAttributionService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool IsFirstInstallSession() const override { return true; }
  std::int64_t GetFirstInstallTimestamp() const override { return 1234; }
  void AddOnApplicationAttributionSignalSent(const AttributionSignalHandler&) override {}
  void RemoveOnApplicationAttributionSignalSent(const AttributionSignalHandler&) override {}
  void RegisterAttributionEvent(const std::string&, const std::string&, const std::any&) override {}
  void SendAttributionEvent(const std::string&, const AttributionParameters&) override {}
};

// Stands for a player in no test: the state queries stay false whichever events a test raises
// through the public lists.
class FakeABTest final : public AbstractService, public IABTestService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void AddOnRegisterTestSuccess(const ABTestEventHandler& h) override { success.Add(h); }
  void RemoveOnRegisterTestSuccess(const ABTestEventHandler& h) override { success.Remove(h); }
  void AddOnRegisterTestFail(const ABTestErrorEventHandler& h) override { fail.Add(h); }
  void RemoveOnRegisterTestFail(const ABTestErrorEventHandler& h) override { fail.Remove(h); }
  void AddOnExitTest(const ABTestEventHandler& h) override { exit.Add(h); }
  void RemoveOnExitTest(const ABTestEventHandler& h) override { exit.Remove(h); }
  void AddOnBootFlowCompleted(const ABTestBootFlowHandler& h) override { bootFlow.Add(h); }
  void RemoveOnBootFlowCompleted(const ABTestBootFlowHandler& h) override { bootFlow.Remove(h); }
  // The result is a reference, so it needs an object that lives as long as the service. That
  // member is never assigned and stays empty.
  const std::optional<ABTestInstanceData>& GetRegisteredTest() const override { return m_noTest; }
  bool IsInABTest() const override { return false; }
  bool IsABTestLoading() const override { return false; }
  bool IsABTestLoaded() const override { return false; }
  // Answers true without raising the exit event; a test that needs the event invokes the list
  // itself.
  bool ForceToExitCurrentTest() override { return true; }

  EventHandlerList<IABTestService*, const ABTestEventArgs&> success;
  EventHandlerList<IABTestService*, const ABTestErrorArgs&> fail;
  EventHandlerList<IABTestService*, const ABTestEventArgs&> exit;
  EventHandlerList<IABTestService*> bootFlow;

 private:
  std::optional<ABTestInstanceData> m_noTest;
};

// Creates the doubles and journals every creation.
class FakeCoreFactory final : public CoreServiceFactory {
 public:
  // The mode is fixed for the factory's life and handed to the compliance double when that is
  // created.
  explicit FakeCoreFactory(ComplianceReport report) : m_report(report) {}

  std::shared_ptr<IPersistencyService> CreatePersistencyService() override {
    journal.events.push_back("create persistency");
    // The assignment keeps a typed pointer to the object the caller receives as an interface, so
    // the test sees the caller's writes. A second call replaces the kept pointer.
    return persistency = std::make_shared<FakePersistency>();
  }
  std::shared_ptr<IUserService> CreateUserService() override {
    journal.events.push_back("create user");
    return std::make_shared<FakeUserService>();
  }
  std::shared_ptr<INMBRCoreComplianceService> CreateCoreComplianceService() override {
    journal.events.push_back("create core compliance");
    return coreCompliance = std::make_shared<FakeCoreCompliance>(m_report, journal);
  }
  std::shared_ptr<IAnalyticsService> CreateAnalyticsService() override {
    journal.events.push_back("create analytics");
    return analytics = std::make_shared<FakeAnalytics>();
  }
  void AddEngineComplianceListener(ServiceBatch& batch) override {
    journal.events.push_back("create engine listener");
    // The listener goes straight into the batch, since this step returns no service to its caller.
    batch.Add<FakeEngineListener>(std::make_shared<FakeEngineListener>());
  }
  std::shared_ptr<INMBRAttributionService> CreateAttributionService() override {
    journal.events.push_back("create attribution");
    return std::make_shared<FakeAttribution>();
  }
  std::shared_ptr<IABTestService> CreateABTestService() override {
    journal.events.push_back("create ab test");
    return abTest = std::make_shared<FakeABTest>();
  }
  // The edition's fixed-answer service unless a test gives one; the delete callback is kept.
  std::shared_ptr<IComplianceService> CreateComplianceService(const DeleteDataFromDeviceHandler& onDelete) override {
    // Stored before the branch, so a test can run the callback whichever service ends up being
    // used.
    deleteDataFromDevice = onDelete;
    // This path adds no "create compliance" entry; the entry appears only when the test has
    // supplied its own service.
    if (!compliance) return CoreServiceFactory::CreateComplianceService(onDelete);
    journal.events.push_back("create compliance");
    return compliance;
  }

  // Declared before the kept doubles and so destroyed after them, as the compliance double refers
  // to it.
  Journal journal;
  std::shared_ptr<FakePersistency> persistency;
  std::shared_ptr<FakeCoreCompliance> coreCompliance;
  std::shared_ptr<FakeAnalytics> analytics;
  std::shared_ptr<FakeABTest> abTest;
  // Has to be set before CreateComplianceService is called to take effect; the same instance is
  // returned on each call.
  std::shared_ptr<IComplianceService> compliance;
  DeleteDataFromDeviceHandler deleteDataFromDevice;

 private:
  ComplianceReport m_report;
};

}  // namespace ashvale::boot_fakes
