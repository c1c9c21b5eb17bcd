// The start-up, device, settings, diagnostics and UI events of the analytics helper: the exact
// keys in their order, where the common fields go and where they stay out, and the screen lookups.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AndroidDeviceInfo.h"
#include "app/AshvaleAppConfig.h"
#include "app/ServiceLocator.h"
#include "core/ErrorReporting.h"
#include "platform/engine/DeviceReadings.h"
#include "platform/engine/Engine.h"
#include "services/QVAnalyticsHelper.h"
#include "services/QVAnalyticsHelperState.h"
#include "support/AnalyticsProbeDouble.h"
#include "support/AnalyticsRecorder.h"
#include "support/OwnErrorBackend.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using LevelKind = IAnalyticsGameProbe::LevelKind;
using Entries = std::vector<AnalyticsEventData::Entry>;

// A loaded game whose scene and settings a test chooses.
class SceneProbe final : public AnalyticsProbeDouble {
 public:
  // A default scene stands for a game without a root, which the first row of the screen-name test
  // relies on.
  Scene scene;
  Settings settings;
  Scene CurrentScene() const override { return scene; }
  Settings PlayerSettings() const override { return settings; }
};

// Marks an expected value that cannot be written down beforehand, such as a pairing id. The key is
// still checked, and an entry sent without a value does not match.
constexpr const char* kAnyValue = "<any>";

// The helper and the app configuration are used through static calls, so what a test arranges
// reaches them by shared state: the probe pointer, the cached settings in the preferences and the
// service locator. SetUp brings these to a known start and TearDown undoes them, so that no test
// depends on the one before it.
class DeviceAnalyticsEventsTest : public testing::Test {
 protected:
  void SetUp() override {
    ServiceLocator::Instance().Destroy();
    AnalyticsRecorder::Clear();
    QVAnalyticsHelper::SetGameProbe(&probe);
    AshvaleAppConfig::InitApplicationSettings();
  }
  void TearDown() override {
    // The helper holds a pointer to a member of this fixture, so it has to be cleared before the
    // fixture is gone.
    QVAnalyticsHelper::SetGameProbe(nullptr);
    // The key goes first because InitApplicationSettings reads it. In the other order, a test that
    // switched memory statistics off would leave them off for the next one.
    engine.preferences().DeleteKey(AshvaleAppConfig::SettingsCacheDbKey);
    AshvaleAppConfig::InitApplicationSettings();
    // Ended by hand, ahead of the locator. As a plain member it would last until after TearDown.
    errorBackend.reset();
    ServiceLocator::Instance().Destroy();
  }
  // The common fields the probe gives, in their order.
  static Entries CommonFields() {
    // Asks the helper itself, for the probe as it stands at this moment, so call it once the probe
    // is arranged. The cases thereby check where the common fields are placed, not whether their
    // values are right.
    AnalyticsEventData common;
    QVAnalyticsHelper::addCommonFields(common);
    return common.Entries();
  }

  // Declared first and so destroyed last: the members below end while the engine still exists.
  platform::Engine engine;
  SceneProbe probe;
  // Takes away the backend the analytics set-up installs.
  std::optional<testing_support::OwnErrorBackend> errorBackend{std::in_place};
  // The analytics events' own state (funnel, session id, probe), fresh for each test.
  testing_support::OwnSlot<QVAnalyticsHelperState> analyticsState;
  // The device readings of the test's own, at the defaults.
  platform::DeviceReadingsInstance deviceReadings;
};

// A world-map scene, or a level of the given kind and id.
IAnalyticsGameProbe::Scene WorldMap() {
  IAnalyticsGameProbe::Scene scene;
  // Scene number 4 is reported as Scene_WorldMap and 3 as Scene_Level, as the memory cases below
  // expect. InLevel uses the same two the other way round.
  scene.current = 4;
  scene.previous = 3;
  scene.gameState = 5;
  return scene;
}
IAnalyticsGameProbe::Scene InLevel(LevelKind kind, std::string id) {
  IAnalyticsGameProbe::Scene scene;
  scene.current = 3;
  scene.previous = 4;
  scene.gameState = 6;
  scene.level = kind;
  scene.levelId = std::move(id);
  // Derived from the kind, so a scene built here cannot have a flag and a kind that disagree.
  scene.inArcadiaLevel = kind == LevelKind::Arcadia;
  return scene;
}

// One row of the table test. arrange prepares the probe and the engine, then send makes the helper
// call that must produce exactly one event. The expected entries are own, then the common fields
// if common is set, then after.
struct EventCase {
  const char* title;
  std::function<void(SceneProbe&, platform::Engine&)> arrange;
  std::function<void()> send;
  const char* name;
  Entries own;          // the builder's keys ("<any>": any text value)
  // Leaving this false is a check of its own: the number of entries must match, so common fields
  // sent by mistake fail the case.
  bool common = false;  // the common fields follow
  Entries after = {};   // keys written after the common fields
};

TEST_F(DeviceAnalyticsEventsTest, EachEventCarriesExactlyItsKeysInOrderAndTheCommonFieldsOnlyWhereItShould) {
  // For cases that need nothing beyond the fresh probe and the readings the loop gives them.
  const auto none = [](SceneProbe&, platform::Engine&) {};
  const std::vector<EventCase> cases = {
      {"language goes out without common fields", none,
       [] { QVAnalyticsHelper::SendLanguageEvent("saved", "de", "fr", "de"); }, "language",
       {{"type", "saved"}, {"saved_lang", "de"}, {"system_lang", "fr"}, {"supported_lang", "de"}}},
      {"a downloaded bundle reports success in lower case", none,
       [] { QVAnalyticsHelper::SendAssetBundleEvent("bundle_a", "remote", true, 2); }, "asset_bundle_download",
       {{"bundle_id", "bundle_a"}, {"source", "remote"}, {"success", "true"}, {"num_tries", "2"}}},
      {"a failed bundle reports false in lower case", none,
       [] { QVAnalyticsHelper::SendAssetBundleEvent("bundle_b", "cache", false, 0); }, "asset_bundle_download",
       {{"bundle_id", "bundle_b"}, {"source", "cache"}, {"success", "false"}, {"num_tries", "0"}}},
      {"the storage path has only the path",
       [](SceneProbe&, platform::Engine& e) { e.application().persistentDataPath = "/data/user/0/game/files"; },
       [] { QVAnalyticsHelper::SendAndroidPathEvent(); }, "storage_path", {{"p", "/data/user/0/game/files"}}},
      {"a rewarded step without gems has no gem amount", none,
       [] { QVAnalyticsHelper::SendRewardedFunnelEvent("chalice", "visible", 0, true, false, true); },
       "rewarded_funnel",
       {{"rewarded_type", "chalice"},
        {"step", "visible"},
        {"enabled", "True"},
        {"rate_limited", "False"},
        {"cost_limited", "True"},
        {"child_mode_on", "False"}},
       true},
      {"a rewarded step with gems writes them after the common fields", none,
       [] { QVAnalyticsHelper::SendRewardedFunnelEvent("dupe", "confirm", 15, false, true, false); },
       "rewarded_funnel",
       {{"rewarded_type", "dupe"},
        {"step", "confirm"},
        {"enabled", "False"},
        {"rate_limited", "True"},
        {"cost_limited", "False"},
        {"child_mode_on", "False"}},
       true,
       {{"w2e_gem_amount", "15"}}},
      {"a button without a screen on the world map falls back to World",
       [](SceneProbe& p, platform::Engine&) { p.scene = WorldMap(); },
       [] { QVAnalyticsHelper::SendUIEvent_Revised("Friends"); }, "ui", {{"type", "Friends"}, {"screen", "World"}},
       true},
      {"a button without a screen where no screen has a name sends only its type",
       [](SceneProbe& p, platform::Engine&) { p.scene.current = 6; },
       [] { QVAnalyticsHelper::SendUIEvent_Revised("Hub"); }, "ui", {{"type", "Hub"}}, true},
      {"a button with its screen keeps that screen",
       [](SceneProbe& p, platform::Engine&) { p.scene = WorldMap(); },
       [] { QVAnalyticsHelper::SendUIEvent_Revised("Hub", "dm_hub"); }, "ui", {{"type", "Hub"}, {"screen", "dm_hub"}},
       true},
      {"opened by the player: only the type", none,
       [] { QVAnalyticsHelper::SendNotificationLoginEvent(NotificationLoginType::Normal, "", "", {}); },
       "notification_login", {{"type", "Normal"}}, true},
      {"opened from a notification after a second and a half", none,
       [] {
         // The sent order is not that of the arguments: the duration, passed last, comes right
         // after the type, then the id, then the category. 1500 milliseconds are sent as "1500",
         // without conversion to seconds.
         QVAnalyticsHelper::SendNotificationLoginEvent(NotificationLoginType::Notification, "energy", "n_7",
                                                       std::chrono::milliseconds(1500));
       },
       "notification_login",
       {{"type", "Notification"}, {"duration", "1500"}, {"notification_id", "n_7"}, {"notification_category", "energy"}},
       true},
      {"a screen's own button event", none, [] { QVAnalyticsHelper::SendUIEvent("LevelOptions", "WorldButton"); },
       "ui", {{"type", "WorldButton"}, {"screen", "LevelOptions"}}, true},
      {"an error's key entries replace name and message, an empty tag stays out", none,
       [] {
         // "message" is replaced where it stands, in second place, while "zone", which the event
         // did not have, goes to the end. The keys hold no "name", so "Oops" remains.
         const ErrorKeys keys{{"message", "from the keys"}, {"zone", "north"}};
         QVAnalyticsHelper::SendErrorEvent("Oops", "first text", {}, &keys);
       },
       "game_error", {{"name", "Oops"}, {"message", "from the keys"}, {"zone", "north"}}, true},
      {"an assignment without source or common fields", none,
       [] {
         // The two empty texts are the source and the previous variant. Each leaves its key out
         // instead of sending an empty value.
         QVAnalyticsHelper::SendVireqAssignmentEvent("entered", "", "exp_1", "b", "", AnalyticsCommonFields::No);
       },
       "vireq_users", {{"type", "entered"}, {"vireq_event_experiment", "exp_1"}, {"vireq_event_variant", "b"}}},
      {"an assignment with its source and the common fields", none,
       [] {
         // The source is the second argument but the last of the event's own keys, after the
         // previous variant.
         QVAnalyticsHelper::SendVireqAssignmentEvent("entered", "event_api", "exp_2", "a", "c",
                                                     AnalyticsCommonFields::Yes);
       },
       "vireq_users",
       {{"type", "entered"},
        {"vireq_event_experiment", "exp_2"},
        {"vireq_event_variant", "a"},
        {"vireq_event_prev_variant", "c"},
        {"vireq_source", "event_api"}},
       true},
      {"the device of a tall phone",
       [](SceneProbe&, platform::Engine& e) {
         // What is written through this reference stays for the cases that follow: the loop renews
         // the probe and the device readings, but not the engine.
         platform::ApplicationInfo& app = e.application();
         app.graphicsDeviceName = "Adreno 640";
         app.graphicsMemorySizeMB = 2048;
         // Expected twice in the event, as processorCount and again as cpu_core.
         app.processorCount = 8;
         app.processorType = "ARM64";
         app.processorFrequencyMHz = 2840;
         app.systemMemorySizeMB = 5632;
         app.screenWidth = 1080;
         app.screenHeight = 2340;
         // 401.5 has an exact binary form, so its text is "401.5" without stray digits.
         app.screenDpi = 401.5f;
         // Unlike the application values above, these belong to the readings made for this case
         // and end with it.
         platform::GraphicsDeviceInfo& gpu = platform::DeviceReadings::Graphics();
         gpu.deviceType = "Vulkan";
         gpu.vendor = "Qualcomm";
         gpu.version = "Vulkan 1.1.128";
         // Sent as "True" with a capital, whereas the asset bundle event writes its flag in lower
         // case.
         gpu.multiThreaded = true;
         gpu.shaderLevel = 50;
       },
       [] { QVAnalyticsHelper::SendDeviceInfoEvent(); }, "device_info",
       {{"graphicsDeviceName", "Adreno 640"},
        {"graphicsDeviceType", "Vulkan"},
        {"graphicsDeviceVendor", "Qualcomm"},
        {"graphicsDeviceVersion", "Vulkan 1.1.128"},
        {"graphicsMemorySize", "2048"},
        {"graphicsMultiThreaded", "True"},
        {"graphicsShaderLevel", "50"},
        {"processorCount", "8"},
        {"processorType", "ARM64"},
        {"systemMemorySize", "5632"},
        {"cpu_core", "8"},
        {"cpu_freq", "2840"},
        {"screen_res", "1080x2340"},
        {"screen_dpi", "401.5"}},
       true},
      {"settings outside the dragon house have no house preference",
       [](SceneProbe& p, platform::Engine&) {
         // The switches not set here are expected as "False", and highPerformance left off as
         // "battery_saver". The dragon house preference has no value at all, which is why its key
         // is missing from the list.
         p.settings.sound = true;
         p.settings.language = "English";
         p.settings.campAllowChainReactions = true;
       },
       [] { QVAnalyticsHelper::SendSettingsEvent(); }, "settings",
       {{"sound", "True"},
        {"music", "False"},
        {"disable_purchases", "False"},
        {"notifications", "False"},
        {"tap_confirm", "False"},
        {"battery_life", "battery_saver"},
        {"language", "English"},
        {"require_overlap", "False"},
        {"allow_chain", "True"},
        {"prefer_merge_5", "False"}},
       true},
      {"settings with the dragon house loaded add its preference",
       [](SceneProbe& p, platform::Engine&) {
         p.settings.music = true;
         p.settings.highPerformance = true;
         p.settings.tapConfirm = true;
         p.settings.language = "German";
         // A false that has been set differs from no value: require_overlap_dh is now sent, as
         // "False", and comes last.
         p.settings.dragonHouseMergeRequiresOverlap = false;
       },
       [] { QVAnalyticsHelper::SendSettingsEvent(); }, "settings",
       {{"sound", "False"},
        {"music", "True"},
        {"disable_purchases", "False"},
        {"notifications", "False"},
        {"tap_confirm", "True"},
        {"battery_life", "high_performance"},
        {"language", "German"},
        {"require_overlap", "False"},
        {"allow_chain", "False"},
        {"prefer_merge_5", "False"},
        {"require_overlap_dh", "False"}},
       true},
      {"a cloud-save step without details or common fields", none,
       [] { QVAnalyticsHelper::SendCloudSaveEvent("open", "map", std::nullopt, AnalyticsCommonFields::No); },
       "fb_cloud_funnel", {{"type", "open"}, {"screen", "map"}}},
      {"cloud-save logging keeps the extra entries in their order", none,
       [] { QVAnalyticsHelper::SendCloudSaveLoggingEvent("map", {{"queue", "2"}, {"files", "3"}}); },
       "fb_cloud_funnel", {{"type", "cloud_logging"}, {"screen", "map"}, {"queue", "2"}, {"files", "3"}}, true},
      {"the showcase names its item", none, [] { QVAnalyticsHelper::SendZenShowcaseEvent(); }, "showcase",
       {{"showcase_item", "zen_temples"}}, true},
      {"the beacon test match of a cloud-save user", none,
       [] { QVAnalyticsHelper::SendBeaconV5Event(false, "variant_b", "beacon_test", "", "user_1", true); },
       "quor_ab_vireq_match",
       {{"type", "cloud_save_user"},
        {"AB_test_key", "variant_b"},
        {"AB_test_variant", "beacon_test"},
        {"BXID", ""},
        {"main_nimbrel_ID", "user_1"},
        {"using_beacon_V5", "True"}},
       true},
      {"a partner sign-in stage", none, [] { QVAnalyticsHelper::SendChinaAuthEvent("login", "200"); }, "china_auth",
       {{"auth_stage", "login"}, {"auth_status", "200"}}, true},
      {"a den-chest end through the socket", none,
       [] { QVAnalyticsHelper::Dev_SendDenChestEndNotificationReceivedEvent(true); },
       "den_chest_end_notification_received", {{"source", "socket"}}, true},
      {"an emulator's build properties",
       none,
       [] {
         // The nine texts are given by position, in the order in which the event lists them from
         // fingerprint to hardware. The two is_emu flags are not passed in; the helper works them
         // out from these texts.
         AndroidDeviceInfo info{"generic/sdk/x86", "Android SDK built for x86", "unknown", "generic", "generic",
                                "goldfish", "build-host", "sdk_x86", "ranchu"};
         QVAnalyticsHelper::SendAndroidDeviceInfoEvent(info);
       },
       "android_device_info",
       {{"fingerprint", "generic/sdk/x86"},
        {"model", "Android SDK built for x86"},
        {"manufacturer", "unknown"},
        {"brand", "generic"},
        {"device", "generic"},
        {"board", "goldfish"},
        {"host", "build-host"},
        {"product", "sdk_x86"},
        {"hardware", "ranchu"},
        {"is_emu_fb", "True"},
        {"is_emu_google", "True"}},
       true},
      {"a level's memory figures before its load",
       [](SceneProbe& p, platform::Engine&) { p.scene = InLevel(LevelKind::Ordinary, "Level_07"); },
       [] { QVAnalyticsHelper::SendMemoryStatsEvent(QVAnalyticsHelper::MemoryStatsEventType::level_load, true); },
       "memory_stats",
       {{"event_name", "level_load"},
        {"step", "before"},
        {"level", "Level_07"},
        {"scene_current", "Scene_Level"},
        {"scene_prev", "Scene_WorldMap"},
        {"pairing_id", kAnyValue}}},
      {"memory figures on the map name the given level, or none",
       [](SceneProbe& p, platform::Engine&) { p.scene = WorldMap(); },
       [] {
         // The map scene has no level of its own, so the id passed here fills the level key. The
         // false before it selects the step "after".
         QVAnalyticsHelper::SendMemoryStatsEvent(QVAnalyticsHelper::MemoryStatsEventType::scene_load, false,
                                                 std::string("Level_02"));
       },
       "memory_stats",
       {{"event_name", "scene_load"},
        {"step", "after"},
        {"level", "Level_02"},
        {"scene_current", "Scene_WorldMap"},
        {"scene_prev", "Scene_Level"},
        {"pairing_id", kAnyValue}}},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.title);
    const platform::DeviceReadingsInstance caseReadings;  // the readings the case arranges, gone after it
    // Assigned in place, because the helper keeps pointing at this same object. It also removes
    // the scene and settings of the case before.
    probe = SceneProbe{};
    c.arrange(probe, engine);
    // The expected list is built after arrange, since the common fields come from the arranged
    // probe, and before send, so the event itself cannot influence it.
    Entries expected = c.own;
    if (c.common)
      for (auto& entry : CommonFields()) expected.push_back(entry);
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    // Drops the event of the case before, so that the count of 1 below speaks for this send alone.
    AnalyticsRecorder::Clear();
    c.send();
    const std::vector<AnalyticsEvent> events = AnalyticsRecorder::Events();
    // A failed ASSERT leaves the whole test function, so the remaining cases do not run. It has to
    // come before events[0], which does not exist in an empty list.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, c.name);
    Entries sent = events[0].data.Entries();
    // Equal sizes make an additional key fail just as a missing one does, and keep the index below
    // within both lists.
    ASSERT_EQ(sent.size(), expected.size()) << events[0].data;
    for (std::size_t i = 0; i < sent.size(); ++i) {
      // The placeholder takes over the sent value, so the comparison that follows still checks the
      // key and its place. If the entry was sent without a value, the placeholder stays and the
      // comparison fails.
      if (expected[i].second == kAnyValue && sent[i].second) expected[i].second = sent[i].second;
      EXPECT_EQ(sent[i], expected[i]) << "key " << i << " of " << events[0].data;
    }
  }
}

TEST_F(DeviceAnalyticsEventsTest, MemoryReportsPairABeforeWithTheNextAfterOfItsType) {
  // Sends one scene_load report at a chosen time and returns its pairing id. The clock is set
  // first because a new id depends on the time. The recorder is not cleared between calls, so the
  // latest event is the one at the back.
  const auto send = [this](bool before, double atSeconds) {
    engine.clock().SetUtcNowSeconds(atSeconds);
    QVAnalyticsHelper::SendMemoryStatsEvent(QVAnalyticsHelper::MemoryStatsEventType::scene_load, before);
    return AnalyticsRecorder::Events().back().data.at("pairing_id");
  };
  // The ids run like this: the before at 1000 keeps one id, the before at 2000 puts its own in
  // that place, the after at 3000 takes that second id and uses it up, and the after at 4000 finds
  // none and gets a new one.
  const std::string first = send(true, 1000.0);
  const std::string second = send(true, 2000.0);
  ASSERT_NE(first, second) << "distinct times give distinct ids";
  EXPECT_EQ(send(false, 3000.0), second) << "the second before replaced the first";
  const std::string unpaired = send(false, 4000.0);
  EXPECT_NE(unpaired, second) << "the kept id is handed out once";
  EXPECT_NE(unpaired, first);
  // Another type keeps its own id.
  engine.clock().SetUtcNowSeconds(5000.0);
  QVAnalyticsHelper::SendMemoryStatsEvent(QVAnalyticsHelper::MemoryStatsEventType::shop_opened, true);
  const std::string shop = AnalyticsRecorder::Events().back().data.at("pairing_id");
  // This scene_load before falls between the two shop reports. With one place shared by both
  // types, the shop's after at 7000 would get the id made at 6000 instead of the one from 5000.
  EXPECT_NE(send(true, 6000.0), shop);
  engine.clock().SetUtcNowSeconds(7000.0);
  QVAnalyticsHelper::SendMemoryStatsEvent(QVAnalyticsHelper::MemoryStatsEventType::shop_opened, false);
  EXPECT_EQ(AnalyticsRecorder::Events().back().data.at("pairing_id"), shop);
}

TEST_F(DeviceAnalyticsEventsTest, WithMemoryStatisticsOffNothingIsSentAndNoIdKept) {
  // Writing the cached settings is not enough: the switch takes effect when
  // InitApplicationSettings reads them in the next step.
  engine.preferences().SetString(AshvaleAppConfig::SettingsCacheDbKey, R"({"MemoryStatsEnabled":false})");
  AshvaleAppConfig::InitApplicationSettings();
  engine.clock().SetUtcNowSeconds(1000.0);
  QVAnalyticsHelper::SendMemoryStatsEvent(QVAnalyticsHelper::MemoryStatsEventType::shop_opened, true);
  EXPECT_TRUE(AnalyticsRecorder::Events().empty());
  // With the cached text gone, the statistics are on again by default, as the event sent further
  // down shows.
  engine.preferences().DeleteKey(AshvaleAppConfig::SettingsCacheDbKey);
  AshvaleAppConfig::InitApplicationSettings();
  // The before above kept nothing: the after has a fresh id, not one from time 1000.
  engine.clock().SetUtcNowSeconds(1000.0);
  // The clock is set back to 1000 to learn the id of that moment. Another type is asked, so that
  // whatever is kept for shop_opened stays untouched. Had the switched-off before kept its id, the
  // after at 2000 would report that one.
  const std::string atThatTime = QVAnalyticsHelper::MemoryEventId(QVAnalyticsHelper::MemoryStatsEventType::level_load, false);
  engine.clock().SetUtcNowSeconds(2000.0);
  QVAnalyticsHelper::SendMemoryStatsEvent(QVAnalyticsHelper::MemoryStatsEventType::shop_opened, false);
  // A count of 1 also shows that asking for an id with MemoryEventId sends no event.
  ASSERT_EQ(AnalyticsRecorder::Events().size(), 1u);
  EXPECT_NE(AnalyticsRecorder::Events()[0].data.at("pairing_id"), atThatTime);
}

TEST_F(DeviceAnalyticsEventsTest, ScreenNamesFollowTheSceneAndTheLevelKind) {
  // One scene is put to three lookups that show a missing name differently: the active name is
  // nullopt, the screen id is empty text and the store funnel falls back to "in_game".
  struct ScreenCase {
    const char* title;
    IAnalyticsGameProbe::Scene scene;
    std::optional<std::string> active;
    std::string screenId;
    std::string storeScreen;
  };
  // The two numbers set here are enough to tell the loader from the empty scene of the first row:
  // it has the screen id "game_loader", though still no active name.
  IAnalyticsGameProbe::Scene loader;
  loader.current = 1;
  loader.gameState = 0;
  IAnalyticsGameProbe::Scene friendCamp;
  friendCamp.current = 5;
  friendCamp.gameState = 7;
  IAnalyticsGameProbe::Scene tower;
  tower.current = 7;
  tower.gameState = 10;
  // The scene number says level, but no kind is set. The screen id is "in_game" all the same,
  // while the active name, which depends on the kind, is missing.
  IAnalyticsGameProbe::Scene levelWithoutData;
  levelWithoutData.current = 3;
  levelWithoutData.gameState = 6;
  const std::vector<ScreenCase> cases = {
      {"no game root", {}, std::nullopt, "", "in_game"},
      {"the game loader", loader, std::nullopt, "game_loader", "in_game"},
      {"the camp", InLevel(LevelKind::HomeArea, "Camp"), "InGame", "in_camp", "in_game"},
      {"the dragon house", InLevel(LevelKind::DragonHouse, "DH"), "in_dh", "in_game", "in_game"},
      {"an event level", InLevel(LevelKind::Event, "Ev_1"), "InEvent", "in_game", "in_game"},
      {"an Arcadia level", InLevel(LevelKind::Arcadia, "Level_Arcadia"), "InArcadia", "in_game", "InArcadia"},
      {"an ordinary level", InLevel(LevelKind::Ordinary, "Level_01"), "InLevel", "in_game", "in_game"},
      {"a level without data", levelWithoutData, std::nullopt, "in_game", "in_game"},
      {"the world map", WorldMap(), "World", "map", "map"},
      {"a friend's camp", friendCamp, "Friend", "", "in_game"},
      {"the treasure tower", tower, "treasure_tower", "", "treasure_tower"},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.title);
    // The helper reads the probe at each call, so changing the scene in place is enough and the
    // probe need not be registered again.
    probe.scene = c.scene;
    EXPECT_EQ(QVAnalyticsHelper::GetActiveScreenName(), c.active);
    EXPECT_EQ(QVAnalyticsHelper::GetCurrentScreenId(), c.screenId);
    EXPECT_EQ(QVAnalyticsHelper::GetStoreFunnelScreenName(), c.storeScreen);
  }
  // Without a probe, these two lookups answer as they do for the empty scene in the first row.
  QVAnalyticsHelper::SetGameProbe(nullptr);
  EXPECT_EQ(QVAnalyticsHelper::GetActiveScreenName(), std::nullopt) << "no probe: no screen";
  EXPECT_EQ(QVAnalyticsHelper::GetCurrentScreenId(), "");
}

TEST_F(DeviceAnalyticsEventsTest, ConnectionNamesCoverEachReachabilityAndAnythingElseIsNotConnected) {
  // Just 1 and 2 have names of their own. 3 and -1 test a value on either side of the known range,
  // and both get the name that belongs to 0.
  const std::vector<std::pair<int, std::string>> cases = {{0, "not_connected"},
                                                          {1, "carrier_data_network_connection"},
                                                          {2, "wifi_or_cable_connection"},
                                                          {3, "not_connected"},
                                                          {-1, "not_connected"}};
  for (const auto& [reachability, name] : cases)
    EXPECT_EQ(QVAnalyticsHelper::GetInternetConnectivty(reachability), name) << reachability;
}

TEST_F(DeviceAnalyticsEventsTest, FixedMemoryReadingsHoldAndUnsetOnesReadTheProcess) {
  // The values fill the fields by position: the second, 8 << 20 or 8388608 bytes, is
  // managedHeapSize, and the fifth is textures.
  platform::DeviceReadings::SetMemory(platform::MemoryProfilerReadings{3 << 20, 8 << 20, 100 << 20, 300 << 20, 5 << 20});
  const platform::MemoryProfilerReadings fixed = platform::DeviceReadings::Memory();
  EXPECT_EQ(fixed.managedHeapSize, 8 << 20);
  EXPECT_EQ(fixed.textures, 5 << 20);
  // An empty optional removes the fixed readings, so the next call to Memory measures the running
  // process. Its figures differ from run to run, which is why bounds are checked below instead of
  // exact sizes.
  platform::DeviceReadings::SetMemory(std::nullopt);
  const platform::MemoryProfilerReadings process = platform::DeviceReadings::Memory();
  EXPECT_GT(process.totalReserved, 0) << "the process's own reserved memory";
  // Memory in use is part of what is reserved, so it may equal that figure but not exceed it.
  EXPECT_GE(process.totalReserved, process.nativeHeapUsed);
  EXPECT_EQ(process.managedHeapUsed, 0) << "no managed heap of its own";
}

}  // namespace
}  // namespace ashvale
