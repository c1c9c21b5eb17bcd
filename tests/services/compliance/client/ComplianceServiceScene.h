/*
 * Boots the real ComplianceService against in-memory doubles and drives it frame by frame from
 * googletest. The constructor fills the process-wide Context and creates the doubles. A test then
 * sets locale, reachability and stored preferences and calls Boot(), which hands all services to
 * the ServiceLocator in one batch. Frames() and PumpUntil() move the engine on, and the results
 * land in the boots and gdprChanges lists, the preference maps and the analytics funnel.
 * StartServer() must come before Boot(), because the adapter factory is installed there if the
 * server is running. A second Boot() acts as a restart, since the preferences object is kept.
 */
#pragma once

// The full compliance service as tier 3 boots it: an engine with the compliance canvas and the
// app's "NetworkList", a device locale, the preference store, a player id, an analytics service that
// records the funnel, a locating instruments service, the "GDPRClientService" context of the shipped
// game, and the server client over real web requests to the loopback compliance server.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ComplianceModule.h"
#include "app/ApplicationInfo.h"
#include "app/Context.h"
#include "app/IUserService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "core/RoutineController.h"
#include "net/InstrumentsService.h"
#include "net/Logger.h"
#include "net/WebRequestHttpAdapter.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "services/compliance/QuorvaneComplianceAdapter.h"
#include "services/compliance/OwnTranslator.h"
#include "services/compliance/Translator.h"
#include "services/compliance/client/ComplianceService.h"
#include "services/compliance/ui/ComplianceCanvas.h"
#include "services/compliance/ui/ComplianceDialogController.h"
#include "support/AnalyticsAdapterDouble.h"
#include "support/AnalyticsServiceDouble.h"
#include "support/OwnSlot.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale::compliance_client_test {

using Type = ComplianceDialogController::DialogType;
// The context, the client adapter and the loopback server all take this one key, so both ends of a
// call agree on it.
constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";
// Serves both as the engine's text resource and as the stored list of an answered player. Tests
// compare the stored text with it character by character, so its spacing and line break count.
constexpr const char* kNetworkList = R"({"localNetworkList": ["quor_analytics", "appsflyer"],
  "partnerNetworkList": [], "mopubPartnerNetworkList": []})";
constexpr const char* kUserId = "player-7";

// Preferences held in memory, by type.
class Preferences final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  // The flush argument is ignored here and in the other setters: a write is in its map at once,
  // and persisted counts explicit PersistData() calls.
  void SetInt(std::string_view key, int value, PreferenceFlush) override { ints[std::string(key)] = value; }
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override {
    strings[std::string(key)] = std::string(value);
  }
  void SetBool(std::string_view key, bool value, PreferenceFlush) override { bools[std::string(key)] = value; }
  void PersistData() override { ++persisted; }
  bool HasKey(std::string_view key) const override {
    const std::string k(key);
    // There is one map per type, so a key is present if any of the three holds it.
    return ints.contains(k) || strings.contains(k) || bools.contains(k);
  }
  int GetInt(std::string_view key, int d) const override {
    const auto it = ints.find(std::string(key));
    // A missing key gives the caller's default. A key written through another type's setter counts
    // as missing here.
    return it == ints.end() ? d : it->second;
  }
  std::string GetString(std::string_view key, std::string_view d) const override {
    const auto it = strings.find(std::string(key));
    return it == strings.end() ? std::string(d) : it->second;
  }
  bool GetBool(std::string_view key, bool d) const override {
    const auto it = bools.find(std::string(key));
    return it == bools.end() ? d : it->second;
  }
  // Public so that tests can seed and check them directly. Reading with operator[] inserts a
  // default entry, and from then on HasKey() is true for that key and the getter returns the entry
  // instead of the caller's default.
  std::map<std::string, int> ints;
  std::map<std::string, std::string> strings;
  std::map<std::string, bool> bools;
  int persisted = 0;
};

// IsFirstInstall() is false in every scene, so a "first start" in these tests means empty
// preferences, not this answer.
class User final : public AbstractService, public IUserService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  std::string GetUserId() override { return kUserId; }
  bool IsFirstInstall() const override { return false; }
};

// Records the funnel ("type/step", with "@version" when the event carries one) and finds adapters.
class Analytics final : public testing_support::AnalyticsServiceDouble {
 public:
  void TrackEvent(const std::string& name, const AnalyticsEventData& data) override {
    // Other events are dropped, so a test can compare the funnel as a whole.
    if (name != "gdpr_funnel") return;
    // Type "tos_notice" with step "accept" gives "tos_notice/accept"; a legal version "1" makes it
    // "tos_notice/accept@1". An empty version counts as none.
    std::string line = Text(data, "type") + "/" + Text(data, "step");
    if (const std::string version = Text(data, "legal_version"); !version.empty()) line += "@" + version;
    // Checks every funnel event in whichever test is running. A mismatch fails the test, but the
    // event is still recorded.
    EXPECT_EQ(Text(data, "sdk_version"), "4.3.0");
    funnel.push_back(line);
  }
  // The pointer stays owned by adapters, so it is valid as long as its entry is there. An unknown
  // id gives nullptr.
  IAnalyticsAdapter* GetImplementationById(const std::string& id) const override {
    for (const auto& adapter : adapters)
      if (adapter->GetImplementationId() == id) return adapter.get();
    return nullptr;
  }
  static std::string Text(const AnalyticsEventData& data, const char* key) {
    const AnalyticsEventData::Value* value = data.Find(key);
    // Folds two kinds of absence into an empty string: no entry for the key, and an entry whose
    // value holds nothing. The first star reaches the value, the second the string inside it.
    return value && *value ? **value : std::string();
  }
  std::vector<std::string> funnel;
  std::vector<std::shared_ptr<testing_support::AnalyticsAdapterDouble>> adapters;
};

// Answers the public address's location as told, and counts the questions.
class Instruments final : public AbstractService, public IInstrumentsService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void GetPublicIp(PublicIpCallback, ErrorCallback error) override { error(); }
  void GetPublicIpAndLocation(PublicIpAndLocationCallback success, ErrorCallback error) override {
    // Counted before the answer, so failed lookups count too. Either callback runs inside this
    // call, before it returns.
    ++calls;
    if (country)
      success("203.0.113.9", *country, location);
    else
      error();
  }
  void GetServerTimestamp(ServerTimestampCallback, ErrorCallback error) override { error(); }
  std::optional<std::string> country;  // none: the lookup fails
  std::string location;
  int calls = 0;
};

// Works on process-wide state (Context, ServiceLocator, the opened URLs), so two scenes must not
// be alive at once.
class ComplianceServiceScene : public ::testing::Test {
 protected:
  ComplianceServiceScene() {
    Logger::Factory::Create<ComplianceService>().SetLevel(LogLevel::Debug);
    ComplianceCanvas::RegisterTemplates(engine);
    engine.resources().AddText("NetworkList", kNetworkList);
    Context& context = Context::GetInstance();
    context.CreateContext(ComplianceServiceConsts::ContextName, ForceOverride::Yes);
    // Runs several times for the same context, so it asks for the context without overriding it
    // and updates single keys. A test may replace a value later in the same way, before it calls
    // Boot().
    const auto put = [&](const char* name, const char* key, std::any value) {
      context.CreateContext(name, ForceOverride::No);
      context.PutData(name, key, std::move(value), IfExists::Update);
    };
    // std::any keeps the exact type it is given. The strings are therefore wrapped in std::string
    // and the time scale is written as a float; a bare literal would be held as const char* and
    // fail a cast to std::string.
    put(ComplianceServiceConsts::ContextName, "HashSecretCode", std::string(kSecret));
    put(ComplianceServiceConsts::ContextName, "GDPRSkipConsentApproval", false);
    put(ComplianceServiceConsts::ContextName, "CCPASkipConsentApproval", false);
    put(ComplianceServiceConsts::ContextName, "RollbackTimeScaleValue", 1.0f);
    put(ComplianceServiceConsts::ContextName, "TermsOfServiceUrl", std::string("https://legal.example/terms"));
    put("ctx/common", "appid", std::string("ashvale"));
    put("AnalyticsService", "AttributionImplementationId", std::string("AppsFlyer"));
    preferences = std::make_shared<Preferences>();
    analytics = std::make_shared<Analytics>();
    instruments = std::make_shared<Instruments>();
    // The opened URLs are static, so they are cleared at both ends of a scene to keep tests
    // independent.
    platform::Application::ClearOpenedUrls();
  }
  ~ComplianceServiceScene() override {
    // Services are torn down first, while the context and the server still exist for them.
    ServiceLocator::Instance().Destroy();
    Context::Destroy();
    platform::Application::ClearOpenedUrls();
    if (serverStarted) server.Stop();
    Logger::Factory::Create<ComplianceService>().SetLevel(LogLevel::Warn);
  }

  // Changes what the engine reports and nothing else: the loopback server may be running while the
  // scene is offline.
  void Online(bool online) {
    engine.application().internetReachability =
        online ? platform::NetworkReachability::ReachableViaLocalAreaNetwork : platform::NetworkReachability::NotReachable;
  }
  void StartServer() {
    // Port 0 lets the system pick a free port, which Boot() picks up through BaseUrl(). If the
    // start fails, the assertion leaves the function before the flag is set, and the destructor
    // does not stop the server.
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    serverStarted = true;
  }
  // An empty country is allowed and is read as "en_". The device is configured before the slot is
  // renewed, so the new application info sees the new locale. It may also be called while a
  // service runs, as the resume test does.
  void SetLocale(const std::string& language, const std::string& country) {
    platform::AndroidBridgeSettings settings;
    settings.defaultLocale = platform::AndroidLocale{language, country};
    androidDevice.Configure(settings);
    appInfo.emplace();  // read anew with the locale
  }

  // One start of the app: a new service over the kept preferences, booted as tier 3 boots it.
  ComplianceService& Boot() {
    // On a restart the old services are destroyed and one frame passes before the new service is
    // built. Preferences, funnel and gdprChanges carry over, while boots is cleared below.
    if (service) {
      ServiceLocator::Instance().Destroy();
      engine.RunFrames(1, kFrame);
    }
    service = std::make_shared<ComplianceService>([this] { ++deletions; });
    // Without a started server no factory is set, so the tests that boot that way call
    // Online(false) first.
    if (serverStarted) {
      service->SetAdapterFactory([url = server.BaseUrl()]() -> std::unique_ptr<IComplianceAdapter> {
        // Each call builds an adapter with its own routine controller; the two differ in their
        // time limit, 20 and 3 seconds.
        const auto web = [](double seconds) {
          return std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(),
                                                         static_cast<float>(seconds));
        };
        return std::make_unique<QuorvaneComplianceAdapter>(web(20.0), web(3.0), Environment::Production,
                                                           std::string(kSecret), url + "/v2");
      });
    }
    boots.clear();
    // Listeners are attached before LoadServices(), so a signal raised during loading would not be
    // missed.
    service->AddOnBootChecksCompleted(
        [this](IComplianceService*, const ComplianceEventArgs& args) { boots.push_back(args.ConsentStatus()); });
    service->AddOnGDPRConsentChanged(
        [this](IComplianceService*, const ComplianceEventArgs& args) { gdprChanges.push_back(args.ConsentStatus()); });
    ServiceBatch batch;
    batch.Add<IPersistencyService>(preferences);
    batch.Add<IUserService>(std::make_shared<User>());
    batch.Add<IAnalyticsService>(analytics);
    batch.Add<IInstrumentsService>(instruments);
    batch.Add<IComplianceService>(service);
    ServiceLocator::Instance().LoadServices(batch);
    return *service;
  }

  ComplianceDialogController* Controller() { return service ? service->DialogController() : nullptr; }
  // None stands both for "no dialog open" and for "no controller yet", so it can be called before
  // Boot().
  Type Current() {
    ComplianceDialogController* controller = Controller();
    return controller ? controller->CurrentDialogType() : Type::None;
  }
  bool Showing(const std::string& below) {
    return platform::UIDump::FindObject(engine, std::string("ComplianceCanvas/Root/") + below) != nullptr;
  }
  void Frames(int count) { engine.RunFrames(count, kFrame); }

  // Frames of 20 ms, with the web requests under way, until the condition holds (at most 20 s).
  bool PumpUntil(const std::function<bool()>& done) {
    // The limit is wall-clock time because the web requests run in real time. Each turn moves the
    // engine 20 ms but sleeps about 5 ms, so engine time can run up to four times faster. A
    // condition that already holds returns true without a frame.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.Advance(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // The paths the server was asked, in order.
  std::vector<std::string> ServerPaths() {
    std::vector<std::string> paths;
    for (const auto& entry : server.Record().Entries()) paths.push_back(entry.path);
    return paths;
  }
  std::size_t ServerCalls() { return server.Record().Entries().size(); }

  // Answers the start-up dialogs as shown, accepting the notice and agreeing to the consent (or
  // declining it); the dialog types in the order they came.
  std::vector<Type> AnswerStartUpDialogs(bool agree = true) {
    std::vector<Type> shown;
    Frames(2);
    // The guard stops after five rounds, so a dialog that does not close gives a wrong list
    // instead of a hang. On a first start in Germany the rounds see the notice, then the consent,
    // then None.
    for (int guard = 0; guard < 5 && Current() != Type::None; ++guard) {
      // Read once per round: if hiding the notice brought up the consent at once, a second read
      // would answer two dialogs while recording one.
      const Type type = Current();
      shown.push_back(type);
      if (type == Type::Notice) Controller()->HideDialogWithTermsOfServiceResult(true);
      if (type == Type::GDPRConsent) Controller()->HideDialogWithConsentResult(agree);
      Frames(2);
    }
    return shown;
  }

  static constexpr double kFrame = 1.0 / 60.0;
  // Members are destroyed in reverse order after the destructor body, so the service goes before
  // the server, the engine and this device.
  platform::AndroidDevice androidDevice;  // the device the test's calls reach
  // The application info the test's reads create (a new locale: emplace again).
  std::optional<testing_support::OwnSlot<ApplicationInfo::Kept>> appInfo{std::in_place};
  compliance_test::OwnTranslator ownTranslator;
  platform::Engine engine;
  loopback::ComplianceModule server{{{}, kSecret, "1"}};
  bool serverStarted = false;
  std::shared_ptr<Preferences> preferences;
  std::shared_ptr<Analytics> analytics;
  std::shared_ptr<Instruments> instruments;
  std::shared_ptr<ComplianceService> service;
  std::vector<ConsentStatus> boots;
  std::vector<ConsentStatus> gdprChanges;
  int deletions = 0;
};

}  // namespace ashvale::compliance_client_test
