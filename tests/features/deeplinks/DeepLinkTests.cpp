// The attribution deep links: a payload's value checked against the beacons' template names, the
// first load that opens the camp when the player has it, the wait armed by the camp's load and
// dropped by the next load, the tap of the linked beacon once it is placed, and the integration that
// takes the value from an app-open payload published on the analytics service.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AnalyticsImplementationEvent.h"
#include "app/IPushNotificationService.h"
#include "core/AbstractService.h"
#include "core/ExcelTextDataObject.h"
#include "features/beacons/FeatureBeacon.h"
#include "features/deeplinks/AppsFlyerAVIntegration.h"
#include "features/deeplinks/AppsFlyerDeeplinkEvent.h"
#include "game/Data_Levels.h"
#include "game/LevelData.h"
#include "game/LevelDataHooks.h"
#include "game/LevelDataManager.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "support/AnalyticsRecorder.h"
#include "support/AnalyticsServiceDouble.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Lines = std::vector<std::string>;

// The level sheet with every column; each row names its id and the levels it opens.
std::string LevelSheet(const std::vector<std::pair<std::string, std::string>>& rows) {
  const auto members = EnumMembers(_Data_Levels{});
  std::string text = "Num Columns: " + std::to_string(members.size()) + "\n";
  for (const auto& member : members) text += std::string(member.name) + "\n";
  int number = 0;
  for (const auto& [id, unlocks] : rows) {
    text += "ROW:" + std::to_string(++number) + "\n";
    for (const auto& member : members) {
      const std::string_view name = member.name;
      const std::string value = name == "Level_ID" ? id : name == "Level_Unlocks" ? unlocks : std::string();
      text += value.empty() ? std::string("e:1\n") : "d:" + value + "\n";
    }
  }
  return text;
}

class TappedBeacon final : public FeatureBeacon {
 public:
  std::string UnlockString() override { return "unlocked"; }
  void OnTap() override { ++taps; }
  void OnUnlock() override {}
  // The record alone: no lock or level looks.
  void Bind(const FeatureBeaconExperiment& record) { BindData(record); }
  int taps = 0;
};

// An analytics service that keeps the app-open payload published on it and passes implementation
// events to its listeners.
class PayloadService final : public testing_support::AnalyticsServiceDouble {
 public:
  void AddImplementationEventDelegate(const ImplementationEventHandler& handler) override {
    listeners.push_back(handler);
  }
  void RemoveImplementationEventDelegate(const ImplementationEventHandler& handler) override {
    std::erase(listeners, handler);
  }
  void PublishEvent(const AnalyticsImplementationEvent& ev) override {
    if (const auto* appOpen = dynamic_cast<const TrackingProviderAppOpenAttributionEvent*>(&ev))
      appOpenPayload = appOpen->Payload;
    for (const auto& listener : std::vector<ImplementationEventHandler>(listeners)) listener(ev);
  }
  std::optional<AnalyticsPayload> GetTrackingProviderAppOpenAttributionPayload(const std::string& id) const override {
    return id == "AppsFlyer" ? appOpenPayload : std::nullopt;
  }
  std::vector<ImplementationEventHandler> listeners;
  std::optional<AnalyticsPayload> appOpenPayload;
};

class PushService final : public AbstractService, public IPushNotificationService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void SetExternalUserId(const std::string& userId, const std::map<std::string, std::string>&,
                         ExternalUserIdCallback) override {
    userIds.push_back(userId);
  }
  void Register() override {}
  bool HasPermission() override { return false; }
  bool IsAvailable() override { return false; }
  std::optional<std::string> GetToken() override { return std::nullopt; }
  Lines userIds;
};

class DeepLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FeatureBeaconReference::Clear();
    AnalyticsRecorder::Clear();
    LevelDataHooks hooks;
    hooks.loadLevelStats = [](const std::string&) { return std::optional<SaveData_LevelStats>(); };
    hooks.loadHomeStats = [] { return std::optional<SaveData_HomeStats>(); };
    LevelDataManager::InstallHooks(hooks);
    // The first level opens the camp.
    const platform::TextAsset text{"_Data_Levels", LevelSheet({{"Level_1", "Level_Home"}, {"Level_Home", ""}})};
    const platform::TextAsset* texts[] = {&text};
    ASSERT_TRUE(sheet.LoadFromTextAssets("_Data_Levels", texts));
    ASSERT_TRUE(LevelDataManager::LoadSheet(&sheet, "").Ok());
    ASSERT_NE(LevelDataManager::Item("Level_Home"), nullptr);
  }
  void TearDown() override {
    FeatureBeaconReference::OnFeatureBeaconAdded.RemoveAllListeners();
    FeatureBeaconReference::Clear();
    LevelDataManager::Clear();
    LevelDataManager::ResetHooks();
  }

  void WinTheFirstLevel() { LevelDataManager::Item("Level_1")->TimesWon = 1; }

  // A camp load as the level flow makes it: the load finishes, then the camp's beacons are placed.
  std::map<std::string, TappedBeacon*> LoadCamp(const Lines& beacons = {"Grinding_Event_Beacon", "DragonHome_Beacon"}) {
    AppsFlyerDeeplinkEvent::OnLevelLoaded();
    AppsFlyerDeeplinkEvent::OnEnterCamp();
    return Place(beacons);
  }
  std::map<std::string, TappedBeacon*> Place(const Lines& beacons) {
    std::map<std::string, TappedBeacon*> placed;
    for (const std::string& name : beacons) {
      FeatureBeaconExperiment record;
      record.Prefab = name;
      record.DpThreshold = 1000;
      auto* beacon = engine.CreateGameObject(name)->AddComponent<TappedBeacon>();
      beacon->Bind(record);
      beacon->AddDrawnObjectReference(*beacon);
      placed[name] = beacon;
    }
    return placed;
  }
  static Lines LoadSteps() {
    Lines steps;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == "load_v3") steps.push_back(event.data.at("step"));
    return steps;
  }

  platform::Engine engine;
  ExcelTextDataObject sheet;
  testing_support::LogCapture log;
  testing_support::OwnSlot<AppsFlyerDeeplinkEvent> ownDeepLink;  // the link waiting, the test's
  testing_support::OwnSlot<FeatureBeaconServices> ownBeaconServices;  // what the beacons ask, the test's
};

// Each of the seven template names is a valid link and its beacon is tapped at the camp's load;
// a name that differs in letter case, or any other text, is refused with the failed step.
TEST_F(DeepLinkTest, EachBeaconNameOpensItsBeaconAndAnyOtherTextIsRefused) {
  const Lines all = {"Grinding_Event_Beacon", "RoyalPass_Beacon", "Camp_Event_Beacon", "DragonHome_Beacon",
                     "DragonMissions_Beacon", "CloudIsle_Beacon", "Arcadia_Beacon"};
  WinTheFirstLevel();
  for (const std::string& name : all) {
    SCOPED_TRACE(name);
    AnalyticsRecorder::Clear();
    AppsFlyerDeeplinkEvent::OnPayloadReceived(name);
    ASSERT_TRUE(AppsFlyerDeeplinkEvent::IsReceived());
    EXPECT_EQ(AppsFlyerDeeplinkEvent::Load("Level_3"), "Level_Home");
    EXPECT_EQ(LoadSteps(), (Lines{"155"}));
    const auto placed = LoadCamp(all);
    for (const auto& [placedName, beacon] : placed) EXPECT_EQ(beacon->taps, placedName == name ? 1 : 0) << placedName;
  }
  for (const char* text : {"dragonhome_beacon", "DRAGONHOME_BEACON", "Level_Home", "", "DragonHome_Beacon "}) {
    SCOPED_TRACE(text);
    AnalyticsRecorder::Clear();
    AppsFlyerDeeplinkEvent::OnPayloadReceived(text);
    EXPECT_FALSE(AppsFlyerDeeplinkEvent::IsReceived());
    EXPECT_EQ(AppsFlyerDeeplinkEvent::DeepLinkValue(), "");
    EXPECT_EQ(LoadSteps(), (Lines{"156"}));
    const auto placed = LoadCamp(all);
    for (const auto& [placedName, beacon] : placed) EXPECT_EQ(beacon->taps, 0) << placedName;
  }
}

// Without a won parent of the camp the first load keeps the level left last and the link is
// dropped: no later camp load taps anything.
TEST_F(DeepLinkTest, WithoutTheCampTheFirstLoadKeepsTheLevelAndNothingIsTappedLater) {
  EXPECT_FALSE(AppsFlyerDeeplinkEvent::IsCampAvailable());
  AppsFlyerDeeplinkEvent::OnPayloadReceived("DragonHome_Beacon");
  EXPECT_EQ(AppsFlyerDeeplinkEvent::Load("Level_1"), "Level_1");
  EXPECT_FALSE(AppsFlyerDeeplinkEvent::IsReceived());
  EXPECT_EQ(LoadSteps(), (Lines{"155"}));
  WinTheFirstLevel();
  EXPECT_TRUE(AppsFlyerDeeplinkEvent::IsCampAvailable());
  EXPECT_EQ(LoadCamp().at("DragonHome_Beacon")->taps, 0);
}

// The wait is for one camp load: a beacon placed by a second camp load, or after another level's
// load, is not tapped; a beacon of another type placed first does not end the wait.
TEST_F(DeepLinkTest, TheWaitLastsOneCampLoad) {
  WinTheFirstLevel();
  AppsFlyerDeeplinkEvent::OnPayloadReceived("DragonHome_Beacon");
  (void)AppsFlyerDeeplinkEvent::Load("Level_3");
  const auto first = LoadCamp({"Grinding_Event_Beacon", "RoyalPass_Beacon", "DragonHome_Beacon"});
  EXPECT_EQ(first.at("DragonHome_Beacon")->taps, 1);
  EXPECT_EQ(first.at("Grinding_Event_Beacon")->taps, 0);
  EXPECT_EQ(LoadCamp().at("DragonHome_Beacon")->taps, 0) << "a second camp load taps nothing";

  // Armed in a camp without the beacon (feature not placed), the next load of a level ends it.
  AppsFlyerDeeplinkEvent::OnPayloadReceived("Arcadia_Beacon");
  (void)LoadCamp({"Grinding_Event_Beacon"});
  EXPECT_EQ(FeatureBeaconReference::OnFeatureBeaconAdded.GetListenerCount(), 1);
  AppsFlyerDeeplinkEvent::OnLevelLoaded();
  EXPECT_EQ(FeatureBeaconReference::OnFeatureBeaconAdded.GetListenerCount(), 0);
  EXPECT_EQ(Place({"Arcadia_Beacon"}).at("Arcadia_Beacon")->taps, 0);
}

// The integration gives the push service the user id, acts on a payload that came before it and on
// later ones, and names what is wrong with a payload that carries no usable value.
TEST_F(DeepLinkTest, TheIntegrationTakesTheValueFromEarlyAndLaterPayloads) {
  Logger::Factory::Create<AppsFlyerAVIntegration>().SetLevel(LogLevel::Debug);
  PayloadService service;
  PushService push;
  service.appOpenPayload = AnalyticsPayload{{"deep_link_value", "CloudIsle_Beacon"}, {"media_source", "mail"}};
  AppsFlyerAVIntegration::Init(service, push, "user-7");
  EXPECT_EQ(push.userIds, (Lines{"user-7"}));
  EXPECT_TRUE(AppsFlyerDeeplinkEvent::IsReceived());
  EXPECT_EQ(AppsFlyerDeeplinkEvent::DeepLinkValue(), "CloudIsle_Beacon");
  AppsFlyerAVIntegration::Init(service, push, "user-7");
  EXPECT_EQ(service.listeners.size(), 1u) << "listens once";

  struct Case {
    const char* name;
    std::optional<AnalyticsPayload> payload;
    const char* error;
  };
  const Case cases[] = {
      {"no value key", AnalyticsPayload{{"media_source", "mail"}}, "Payload does not contain key: 'deep_link_value'"},
      {"null value", AnalyticsPayload{{"deep_link_value", nullptr}},
       "In payload, key['deep_link_value'] has 'null' value."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    service.PublishEvent(TrackingProviderAppOpenAttributionEvent("AppsFlyer", *c.payload));
    EXPECT_EQ(log.Count(c.error), 1) << ::testing::PrintToString(log.Errors());
    EXPECT_EQ(AppsFlyerDeeplinkEvent::DeepLinkValue(), "CloudIsle_Beacon") << "the value stays";
  }
  log.Clear();
  AppsFlyerAVIntegration::HandleAppOpenAttributionPayloadAppsFlyer(std::nullopt);
  EXPECT_EQ(log.Count("Payload is null"), 1);

  // Another provider's payload is ignored; a later one of this provider replaces the value.
  service.PublishEvent(TrackingProviderAppOpenAttributionEvent("Adjust", {{"deep_link_value", "Arcadia_Beacon"}}));
  EXPECT_EQ(AppsFlyerDeeplinkEvent::DeepLinkValue(), "CloudIsle_Beacon");
  service.PublishEvent(TrackingProviderAppOpenAttributionEvent("AppsFlyer", {{"deep_link_value", "Arcadia_Beacon"}}));
  EXPECT_EQ(AppsFlyerDeeplinkEvent::DeepLinkValue(), "Arcadia_Beacon");
  Logger::Factory::Create<AppsFlyerAVIntegration>().SetLevel(LogLevel::Warn);
}

}  // namespace
}  // namespace ashvale
