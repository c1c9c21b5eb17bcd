// The technical events of QVAnalyticsHelper (memory statistics, settings, the device and its
// storage path, the beacon test match, partner sign-in stages) and the start-up, cloud-save and UI
// events that take no game state, with the screen-name lookups they and the cloud save use.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "app/QVServices.h"
#include "core/TextFormat.h"
#include "platform/engine/DeviceReadings.h"
#include "platform/engine/Engine.h"
#include "services/IAnalyticsGameProbe.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

using Scene = IAnalyticsGameProbe::Scene;
using LevelKind = IAnalyticsGameProbe::LevelKind;

// The scene numbers of the game root.
enum SceneNumber : int {
  // These numbers double as indexes into kNames in SceneName, so 7 must stay the slot of
  // "Scene_TreasureTower". Number 6 has a name there but no constant here, because none of the
  // lookups below handles it separately.
  kAppLoader = 0,
  kGameLoader = 1,
  kSceneSwitch = 2,
  kSceneLevel = 3,
  kSceneWorldMap = 4,
  kSceneCamp = 5,
  kSceneTreasureTower = 7,
};
// Game states are counted apart from scenes: 5 is the world map here but the camp in SceneNumber.
// Compare these two with scene.gameState only, never with scene.current.
constexpr int kGameStateWorldMap = 5;
constexpr int kGameStateInTreasureTower = 10;

// The capitalised spelling is part of the event format. SendAssetBundleEvent writes lower-case
// "true" and "false" instead, so the two forms can't be swapped without changing what is reported.
const char* Flag(bool value) { return value ? "True" : "False"; }

// The member name of a scene number; the number itself outside the enumeration, none without one.
std::optional<std::string> SceneName(const std::optional<int>& scene) {
  // The position in the list is the scene number, so a new name must go in at its own number;
  // inserting one earlier would shift the names of all later scenes.
  static constexpr const char* kNames[] = {"APP_LOADER",         "GAME_LOADER",
                                           "SCENE_SWITCH",       "Scene_Level",
                                           "Scene_WorldMap",     "Scene_Camp",
                                           "Scene_DragonMissions_WorldMap", "Scene_TreasureTower",
                                           "Scene__Error",       "Scene__Terminate"};
  if (!scene) return std::nullopt;
  // Both bounds are tested before the index is used: 7 gives "Scene_TreasureTower", while 10 and
  // -1 lie outside the ten names and come back as "10" and "-1".
  if (*scene >= 0 && *scene < static_cast<int>(std::size(kNames))) return std::string(kNames[*scene]);
  return std::to_string(*scene);
}

const char* MemoryStatsName(QVAnalyticsHelper::MemoryStatsEventType type) {
  using T = QVAnalyticsHelper::MemoryStatsEventType;
  // There is no default case, which lets a compiler that checks enum switches point out an
  // enumerator added without a name. A value outside the enumeration ends at the return after the
  // switch and is reported as "scene_load".
  switch (type) {
    case T::scene_load: return "scene_load";
    case T::scene_friend_load: return "scene_friend_load";
    case T::dragon_book_opened: return "dragon_book_opened";
    case T::shop_opened: return "shop_opened";
    case T::level_load: return "level_load";
  }
  return "scene_load";
}

// A missing probe yields a default Scene, so the lookups below test the scene's fields and not the
// probe itself.
Scene CurrentScene(const IAnalyticsGameProbe* probe) { return probe ? probe->CurrentScene() : Scene{}; }

// The engine's application readings; the defaults (empty texts, zeros) without an engine.
const platform::ApplicationInfo& Application() {
  // Built once, on the first call, and kept until the program ends, because the function hands out
  // a reference to it. The fields are reset one by one so that they don't depend on the initial
  // values that ApplicationInfo gives them.
  static const platform::ApplicationInfo s_none = [] {
    platform::ApplicationInfo none;
    none.processorType.clear();
    none.processorCount = 0;
    none.graphicsDeviceName.clear();
    none.screenWidth = 0;
    none.screenHeight = 0;
    none.screenDpi = 0.0f;
    return none;
  }();
  // The engine is looked up on every call, so readings taken before it exists don't stick: the
  // next call after it appears gets the real ones.
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->application() : s_none;
}

}  // namespace

// The three screen lookups use different words for the same place and can't stand in for each
// other. The world map is "World" here but "map" in the other two, and the home area is "InGame"
// here but "in_camp" in GetCurrentScreenId. Loader scenes, the scene switch and unknown numbers
// have no name here.
std::optional<std::string> QVAnalyticsHelper::GetActiveScreenName() {
  const Scene scene = CurrentScene(GameProbe());
  if (!scene.current) return std::nullopt;
  switch (*scene.current) {
    case kSceneLevel:
      // The level scene alone doesn't settle the name, so the kind of level decides. Each listed
      // kind returns from inside this inner switch.
      switch (scene.level) {
        case LevelKind::DragonHouse: return "in_dh";
        case LevelKind::HomeArea: return "InGame";
        case LevelKind::Event: return "InEvent";
        case LevelKind::Arcadia: return "InArcadia";
        case LevelKind::Ordinary: return "InLevel";
        case LevelKind::None: return std::nullopt;
      }
      // Reached only by a level kind outside the listed ones. Without it, control would fall
      // through into the world map case and answer "World".
      return std::nullopt;
    case kSceneWorldMap: return "World";
    case kSceneCamp: return "Friend";
    case kSceneTreasureTower: return "treasure_tower";
    default: return std::nullopt;
  }
}

// Works from the Arcadia flag and the game state, not from the scene number, and always has an
// answer: whatever matches none of the tests is "in_game".
std::string QVAnalyticsHelper::GetStoreFunnelScreenName() {
  const Scene scene = CurrentScene(GameProbe());
  // Tested first, so the Arcadia flag wins whatever the game state says.
  if (scene.inArcadiaLevel) return "InArcadia";
  if (scene.gameState == kGameStateInTreasureTower) return "treasure_tower";
  if (scene.gameState == kGameStateWorldMap) return "map";
  return "in_game";
}

// Here "no screen" is an empty string, not a missing optional as in GetActiveScreenName. The camp
// (5) and the treasure tower (7) also end up there, through the default case.
std::string QVAnalyticsHelper::GetCurrentScreenId() {
  const Scene scene = CurrentScene(GameProbe());
  if (!scene.current) return {};
  switch (*scene.current) {
    case kAppLoader: return "app_loader";
    case kGameLoader: return "game_loader";
    case kSceneSwitch: return "scene_switch";
    // "in_camp" means the home area of the level scene, not kSceneCamp. Every other kind,
    // LevelKind::None included, counts as "in_game".
    case kSceneLevel: return scene.level == LevelKind::HomeArea ? "in_camp" : "in_game";
    case kSceneWorldMap: return "map";
    default: return {};
  }
}

void QVAnalyticsHelper::SendMemoryStatsEvent(MemoryStatsEventType type, bool sentBeforeEvent,
                                             const std::optional<std::string>& levelId) {
  // Checked before anything else, so with the setting off no statistics are gathered and
  // MemoryEventId is not called.
  if (!AshvaleAppConfig::Settings().MemoryStatsEnabled) return;
  AnalyticsEvent event{"memory_stats", {}};
  // The service may be absent; the event then still goes out with its names, level and scenes,
  // only without the readings.
  if (IPerformanceReportingService* performance = QVServices::GetPerformanceService(true))
    for (const auto& [key, value] : performance->GetMemoryStats()) event.data.Insert(key, value);
  const Scene scene = CurrentScene(GameProbe());
  event.data.Set("event_name", MemoryStatsName(type));
  event.data.Set("step", sentBeforeEvent ? "before" : "after");
  // A level passed by the caller wins over the one of the scene. Only a missing optional falls
  // back: an empty string counts as given and is sent as it is.
  event.data.Set("level", levelId ? levelId : scene.levelId);
  event.data.Set("scene_current", SceneName(scene.current));
  event.data.Set("scene_prev", SceneName(scene.previous));
  // The step is passed along with the type, so the "before" and "after" events of one action each
  // ask for their id with their own step.
  event.data.Set("pairing_id", MemoryEventId(type, sentBeforeEvent));
  Send(std::move(event), AnalyticsCommonFields::No);
}

void QVAnalyticsHelper::SendSettingsEvent() {
  const IAnalyticsGameProbe* probe = GameProbe();
  // Without a probe the default settings are reported, so the event is sent in either case.
  const IAnalyticsGameProbe::Settings settings = probe ? probe->PlayerSettings() : IAnalyticsGameProbe::Settings{};
  AnalyticsEvent event{"settings", {}};
  event.data.Set("sound", Flag(settings.sound));
  event.data.Set("music", Flag(settings.music));
  event.data.Set("disable_purchases", Flag(settings.noPurchaseMode));
  event.data.Set("notifications", Flag(settings.localNotifications));
  event.data.Set("tap_confirm", Flag(settings.tapConfirm));
  event.data.Set("battery_life", settings.highPerformance ? "high_performance" : "battery_saver");
  event.data.Set("language", settings.language);
  event.data.Set("require_overlap", Flag(settings.campMergeRequiresOverlap));
  event.data.Set("allow_chain", Flag(settings.campAllowChainReactions));
  event.data.Set("prefer_merge_5", Flag(settings.preferDragonMerge5));
  // This setting can be unset, which gives three outcomes: "True", "False" or no field at all.
  // Writing "False" for an unset value would lose that difference.
  if (settings.dragonHouseMergeRequiresOverlap)
    event.data.Set("require_overlap_dh", Flag(*settings.dragonHouseMergeRequiresOverlap));
  Send(std::move(event));
}

// Joins two sources, the engine's application readings and the graphics readings, and turns every
// number into text. The processor count goes out under two keys, "processorCount" and "cpu_core",
// so both must change together. The screen size is joined as width, "x", height: 1080 and 2340
// become "1080x2340", and without an engine it is "0x0".
void QVAnalyticsHelper::SendDeviceInfoEvent() {
  const platform::ApplicationInfo& app = Application();
  const platform::GraphicsDeviceInfo& graphics = platform::DeviceReadings::Graphics();
  Send(AnalyticsEvent{"device_info",
                      {{"graphicsDeviceName", app.graphicsDeviceName},
                       {"graphicsDeviceType", graphics.deviceType},
                       {"graphicsDeviceVendor", graphics.vendor},
                       {"graphicsDeviceVersion", graphics.version},
                       {"graphicsMemorySize", std::to_string(app.graphicsMemorySizeMB)},
                       {"graphicsMultiThreaded", Flag(graphics.multiThreaded)},
                       {"graphicsShaderLevel", std::to_string(graphics.shaderLevel)},
                       {"processorCount", std::to_string(app.processorCount)},
                       {"processorType", app.processorType},
                       {"systemMemorySize", std::to_string(app.systemMemorySizeMB)},
                       {"cpu_core", std::to_string(app.processorCount)},
                       {"cpu_freq", std::to_string(app.processorFrequencyMHz)},
                       {"screen_res", std::to_string(app.screenWidth) + "x" + std::to_string(app.screenHeight)},
                       {"screen_dpi", TextFormat::Format("{0}", app.screenDpi)}}});
}

// The path comes from the engine's application readings, and the event is sent without the common
// fields. Nothing here tests the platform, so that choice lies with the caller.
void QVAnalyticsHelper::SendAndroidPathEvent() {
  Send(AnalyticsEvent{"storage_path", {{"p", Application().persistentDataPath.string()}}}, AnalyticsCommonFields::No);
}

// Most fields are copied from the device description unchanged; the last two are verdicts worked
// out by its two emulator tests during this call and sent separately, so they may disagree.
void QVAnalyticsHelper::SendAndroidDeviceInfoEvent(const AndroidDeviceInfo& deviceInfo) {
  Send(AnalyticsEvent{"android_device_info",
                      {{"fingerprint", deviceInfo.Fingerprint},
                       {"model", deviceInfo.Model},
                       {"manufacturer", deviceInfo.Manufacturer},
                       {"brand", deviceInfo.Brand},
                       {"device", deviceInfo.Device},
                       {"board", deviceInfo.Board},
                       {"host", deviceInfo.Host},
                       {"product", deviceInfo.Product},
                       {"hardware", deviceInfo.Hardware},
                       {"is_emu_fb", Flag(deviceInfo.IsEmulatorFacebook())},
                       {"is_emu_google", Flag(deviceInfo.IsEmulatorGoogle())}}});
}

// The flag only selects the text of "type". The main device's id is sent for both kinds of user,
// so a reader of the event must look at "type" to know whose match it is.
void QVAnalyticsHelper::SendBeaconV5Event(bool mainDeviceUser, const std::string& abTestKey,
                                          const std::string& abTestVariant, const std::string& bxid,
                                          const std::string& mainDeviceId, bool usingBeaconV5) {
  Send(AnalyticsEvent{"quor_ab_vireq_match",
                      {{"type", mainDeviceUser ? "main_device_user" : "cloud_save_user"},
                       {"AB_test_key", abTestKey},
                       {"AB_test_variant", abTestVariant},
                       {"BXID", bxid},
                       {"main_nimbrel_ID", mainDeviceId},
                       {"using_beacon_V5", Flag(usingBeaconV5)}}});
}

void QVAnalyticsHelper::SendChinaAuthEvent(const std::string& stage, const std::string& status) {
  Send(AnalyticsEvent{"china_auth", {{"auth_stage", stage}, {"auth_status", status}}});
}

// Both routes send the same event name and differ only in "source", which lets the two ways of
// delivery be compared.
void QVAnalyticsHelper::Dev_SendDenChestEndNotificationReceivedEvent(bool receivedThroughSocket) {
  Send(AnalyticsEvent{"den_chest_end_notification_received",
                      {{"source", receivedThroughSocket ? "socket" : "friend_service"}}});
}

void QVAnalyticsHelper::SendAssetBundleEvent(const std::string& bundle, const std::string& source, bool success,
                                             std::int32_t tries) {
  Send(AnalyticsEvent{"asset_bundle_download",
                      {{"bundle_id", bundle},
                       {"source", source},
                       {"success", success ? "true" : "false"},
                       {"num_tries", std::to_string(tries)}}},
       AnalyticsCommonFields::No);
}

// Only "type" is certain to be there. Duration, id and category are added when they hold
// something, so a missing key means that the caller had no value. A type other than Notification
// is reported as "Normal".
void QVAnalyticsHelper::SendNotificationLoginEvent(NotificationLoginType type, const std::string& category,
                                                   const std::string& id, std::chrono::duration<double> timeElapsed) {
  AnalyticsEvent event{"notification_login",
                       {{"type", type == NotificationLoginType::Notification ? "Notification" : "Normal"}}};
  // Exactly zero stands for "no time known" and leaves the field out. Anything else is converted
  // from seconds to milliseconds: 1.5 becomes 1500.
  if (timeElapsed.count() != 0.0)
    event.data.Set("duration", TextFormat::Format("{0}", std::chrono::duration<double, std::milli>(timeElapsed).count()));
  if (!id.empty()) event.data.Set("notification_id", id);
  if (!category.empty()) event.data.Set("notification_category", category);
  Send(std::move(event));
}

void QVAnalyticsHelper::SendAdSDKInitialisedEvent() { Send(AnalyticsEvent{"ad_sdk_init", {}}); }

void QVAnalyticsHelper::SendReadjustChaliceCapEvent() { Send(AnalyticsEvent{"readjust_chalice_cap", {}}); }

void QVAnalyticsHelper::SendOfacEvent(const std::string& type) {
  Send(AnalyticsEvent{"ofac_iap_status", {{"type", type}}});
}

void QVAnalyticsHelper::SendPreAttPopupEvent(const std::string& type, const std::string& action) {
  Send(AnalyticsEvent{"pre_att_popup", {{"type", type}, {"action", action}}});
}

void QVAnalyticsHelper::SendLoadFailedEvent(const std::string& levelId) {
  Send(AnalyticsEvent{"load_failed", {{"level", levelId}}});
}

void QVAnalyticsHelper::SendCloudMigrateEvent(const std::string& deviceId, const std::string& facebookId) {
  Send(AnalyticsEvent{"cloud_migrate", {{"device_id", deviceId}, {"facebook_id", facebookId}}});
}

void QVAnalyticsHelper::SendCloudSaveLoggingEvent(const std::string& screen,
                                                  const std::vector<std::pair<std::string, std::string>>& extraData) {
  AnalyticsEvent event{"fb_cloud_funnel", {{"type", "cloud_logging"}, {"screen", screen}}};
  // The extra pairs join a map that already holds "type" and "screen", so callers should choose
  // other keys for their own data.
  for (const auto& [key, value] : extraData) event.data.Insert(key, value);
  Send(std::move(event));
}

// The button is sent under "type" and the screen under "screen". Both parameters are strings, so
// swapping them at a call would compile and mix up the two fields.
void QVAnalyticsHelper::SendUIEvent(const std::string& activeScreen, const std::string& button) {
  Send(AnalyticsEvent{"ui", {{"type", button}, {"screen", activeScreen}}});
}

}  // namespace ashvale
