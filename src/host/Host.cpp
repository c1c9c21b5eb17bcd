#include "host/Host.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/QVNakamaSessionApi.h"
#include "app/QVServices.h"
#include "backend/ChinaAuthenticationService.h"
#include "core/CryptoExtensions.h"
#include "backend/QVNakamaCloudSave.h"
#include "backend/QVNakamaFriendService.h"
#include "core/Globals.h"
#include "features/arcadia/ArcadiaFeature.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconsLoadModule.h"
#include "features/cloud_isle/CloudIsleFeature.h"
#include "features/deeplinks/AppsFlyerDeeplinkEvent.h"
#include "features/deeplinks/DeepLinkFeature.h"
#include "features/denchest/game/DenChestFeature.h"
#include "features/denchest/ui/DenChestScreens.h"
#include "features/dens/DensFeature.h"
#include "features/dragon_house/DragonHouseFeature.h"
#include "features/dragon_missions/DragonMissionsFeature.h"
#include "features/boutique/BoutiqueFeature.h"
#include "features/flybyshops/FlyByShopsFeature.h"
#include "features/treasure_tower/game/TreasureTowerFeature.h"
#include "features/daily/DailyChestsFeature.h"
#include "features/daily/DailyPassFeature.h"
#include "features/daily/DailyQuestFeature.h"
#include "features/daily/DailyStreakFeature.h"
#include "features/daily/DragonShrineFeature.h"
#include "features/dragon_shrine_ui/DragonShrineScreens.h"
#include "features/redeem/CRMRedeemFeature.h"
#include "features/royal_pass/game/RoyalPassFeature.h"
#include "features/seasonal_offers/SeasonalOffersFeature.h"
#include "features/dragonbook/HUD_Button_DragonBook.h"
#include "features/friendcamp/FriendCampScene.h"
#include "features/friends/FriendScreens.h"
#include "features/liveevents/LiveEventsInstall.h"
#include "features/liveevents/ui/LiveEventScreens.h"
#include "features/worldmap/WorldMapManager.h"
#include "features/worldmap/WorldMapScene.h"
#include "game/Game.h"
#include "game/GameCloudSave.h"
#include "game/GameServices.h"
#include "game/crm/Component_NGUI_CRMOfferMenu.h"
#include "game/crm/CRMOfferServiceHooks.h"
#include "game/crm/Modal_CRMOffer.h"
#include "game/crm/CRMOfferManagementService.h"
#include "game/crm/MockCRMOfferManagementService.h"
#include "game/Level.h"
#include "platform/android/AndroidIntent.h"
#include "platform/support/LocalNotificationsPackage.h"
#include "platform/engine/GameClockFile.h"
#include "platform/engine/TouchScript.h"
#include "platform/async/MainThread.h"
#include "platform/async/ThreadPool.h"
#include "game/StartupScenes.h"
#include "host/FingerReach.h"
#include "host/HostAnalytics.h"
#include "host/HostContent.h"
#include "host/HostPartner.h"
#include "host/HostSession.h"
#include "host/HostTyping.h"
#include "platform/ui/InputField.h"
#include "host/snapshot/UISnapshotSchedule.h"
#include "net/Logger.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/sdk/GA.h"
#include "game/AutoMergeUtility.h"
#include "platform/android/ScriptedPartnerSdk.h"
#include "platform/support/AttributionSdk.h"
#include "services/analytics/AppsFlyerAdapter.h"
#include "services/analytics/AppsFlyerSceneComponent.h"
#include "platform/engine/DeviceIdStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineAnalytics.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/FileReplace.h"
#include "platform/engine/Random.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UISpace.h"
#include "platform/nakama/NakamaSocket.h"
#include "platform/web/WebTransfer.h"
#include "save/QVSyncObject_TestBehaviour.h"
#include "services/compliance/EngineComplianceListenerService.h"
#include "services/QVAnalyticsHelper.h"
#include "game/tips/QVZuduHud.h"
#include "game/crm/CRMBillingHooks.h"
#include "ui/Component_UGUI_ModalHowToPlayPages.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "backend/dens/chat/QVDensChat.h"
#include "save/facade/QVSaveLoad.h"
#include "save/remote/NkConnection.h"
#include "save/remote/NkStorageSession.h"
#include "services/IdLinkEvent.h"
#include "ui/LanguageSelection.h"
#include "ui/LanguageSelector.h"

namespace ashvale::host {
namespace {

// The den service of the game context in use, which the dens, the den chest, the live events and the
// friends' screens follow.
ashvale::QVNakamaGroupService& GroupServiceInUse() { return ashvale::QVNakamaGroupService::Current(); }
// The profanity filter's connection of the game context in use, which the screens that check the
// player's texts (the camp profile, the dens) are made with.
ashvale::ProfanityFilterConnection& FilterConnectionInUse() {
  return ashvale::ProfanityFilterConnection::Current();
}

std::atomic<bool> s_stopRequested{false};
// Set on the partner SDK's thread when its exit flow ends the app.
std::atomic<bool> s_partnerExitRequested{false};

std::filesystem::path& PartnerScriptSlot() {
  static std::filesystem::path script;
  return script;
}
// The session of the running host; none outside RunHost.
HostSession* s_session = nullptr;
// The compliance dialogs' canvas content while one of them (or its spinner) shows.
constexpr const char* kComplianceDialogsPath = "ComplianceCanvas/Root";
// The terms dialog of the first scene.
constexpr const char* kTermsDialogPath = "TermsCanvas/ModalChineseTOS(Clone)";
// Seconds of frames the save before quitting may take to be written.
constexpr double kQuitSaveSeconds = 10.0;
// A reading of the clock as the log shows it: "2027-01-02T19:00:00Z".
std::string UtcText(double unixSeconds) {
  const auto seconds = static_cast<std::time_t>(std::floor(unixSeconds));
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// Where the run's clock starts and why, for the log.
std::string DescribeClockStart(double start, std::optional<double> lastRunEnd, const HostOptions& options) {
  std::string text = "starts at " + UtcText(start);
  if (options.utcStart) return text + " (set by --utc-start)";
  if (!lastRunEnd) return text + " (no run on this data folder before)";
  text += " (the last run on this data folder ended at " + UtcText(*lastRunEnd);
  if (options.awaySeconds > 0.0)
    text += "; away " + std::to_string(static_cast<long long>(options.awaySeconds)) + " s";
  return text + ")";
}

// Real time a network transfer may hold the frames of a fixed-step run.
constexpr auto kTransferHold = std::chrono::seconds(5);

// A fixed-step run waits before each frame for the network transfers handed over in the last few
// seconds (the game server socket's handshakes among them), for the work of the shared thread pool
// (a cloud save's compression) and for that of the event buffer's thread (an upload's answer
// applied, the next upload asked for): their answers then come after as many frames on a loaded
// machine as on an idle one, so a scripted or auto-played run plays the same. A transfer that takes
// longer (a server that never answers) stops holding the frames once it is that old, and no frame
// waits longer than that for the threads.
void HoldForTransfers() {
  const platform::WebWorker& worker = platform::WebWorker::Get();
  const platform::ThreadPool& pool = platform::ThreadPool::Shared();
  const auto start = std::chrono::steady_clock::now();
  // Each wait ends as soon as what it waits for does (a transfer's end, the pool's or the event
  // buffer's thread running out of work), at most a fraction of a millisecond before looking again;
  // a wait for transfers, which the worker ends when they change, looks again after a few
  // milliseconds (for the hold's age limit). A socket's handshake is looked at again and again.
  constexpr auto kLook = std::chrono::microseconds(200);
  constexpr auto kTransferLook = std::chrono::milliseconds(2);
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    const std::uint64_t recounts = worker.Recounts();
    if (worker.HasTransferSubmittedSince(now - kTransferHold)) {
      (void)worker.WaitForRecountAfter(recounts, kTransferLook);
    } else if (platform::nakama::Socket::HasHandshakeBegunSince(now - kTransferHold)) {
      (void)worker.WaitForRecountAfter(recounts, kLook);
    } else if (now - start >= kTransferHold) {
      return;
    } else if (pool.Busy()) {
      (void)pool.WaitUntilIdle(kLook);
    } else if (ashvale::GA::HasQueuedTasks()) {
      (void)ashvale::GA::WaitForQueuedTasks(kLook);
    } else {
      return;
    }
  }
}

// The attribution SDK's device id of an install: "<13 digits>-<19 digits>", the same every run of the
// install, as the SDK keeps its own.
std::string AttributionDeviceIdOf(const std::string& installId) {
  const std::string digest = ashvale::CryptoExtensions::ToMD5("attribution:" + installId);
  const std::uint64_t high = std::stoull(digest.substr(0, 15), nullptr, 16);
  const std::uint64_t low = std::stoull(digest.substr(15, 15), nullptr, 16);
  std::string first = std::to_string(1700000000000ULL + high % 100000000000ULL);
  std::string second = std::to_string(low % 10000000000000000000ULL);
  second.insert(0, 19 - second.size(), '0');
  return first + "-" + second;
}

void OnSignal(int) {
  s_stopRequested = true;
}

static_assert(std::string_view(kFirstScene) == ashvale::StartupScenes::kAppLoaderScene);


// Seconds to a tenth.
std::string SecondsText(double seconds) {
  const long long tenths = std::llround(seconds * 10.0);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Why a finger cannot press the object's centre; empty when it can, or when there is no object.
std::string OutOfReach(const platform::UIDump::Reach& reach) { return ReachProblem(reach, reach.point); }

// Seconds of play an await waits before the log says what it waits for and what is on top.
constexpr double kAwaitReportSeconds = 30.0;

// What a held await waits for and why it cannot pass, with what a player sees on top.
std::string AwaitStandsText(platform::Engine& engine, const platform::TouchScriptPlayer& touches) {
  const std::string path(touches.Awaiting());
  const platform::UIDump::Reach reach = platform::UIDump::ReachOf(engine, path);
  using Status = platform::UIDump::Reach::Status;
  std::string text = path;
  if (reach.status == Status::NoObject) {
    text += " is not there";
  } else if (reach.status == Status::NoRect) {
    text += " has no place on the screen";
  } else {
    text += " " + OutOfReach(reach);
  }
  const platform::Rect screen = platform::UISpace::ScreenArea(engine);
  const std::string top = platform::UIDump::TopmostAt(
      engine, {screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f});
  return text + "; on top at the screen's centre: " + (top.empty() ? std::string("no interface") : top);
}

}  // namespace

std::optional<platform::Vector2> ScreenPointOfScriptPoint(int x, int y) {
  const ashvale::Game* game = ashvale::Game::Instance();
  const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  if (auto inLevel = level ? level->ScreenPointOfCell(x, y) : std::nullopt) return inLevel;
  return ashvale::WorldMapManager::ScreenPointOfMapPoint(static_cast<float>(x), static_cast<float>(y));
}

std::optional<platform::Vector2> ScreenPointOfUIPath(platform::Engine& engine, std::string_view path) {
  // A tap goes where a finger can press: on the screen, on the object and not on one over it.
  const platform::UIDump::Reach reach = platform::UIDump::ReachOf(engine, path);
  using Status = platform::UIDump::Reach::Status;
  if (reach.status == Status::Reached) return reach.point;
  if (reach.status == Status::NoObject || reach.status == Status::NoRect)
    platform::EngineLog::LogWarning("Host: touch script: no UI object " + std::string(path));
  else
    platform::EngineLog::LogWarning("Host: touch script: " + std::string(path) + " " + OutOfReach(reach));
  return std::nullopt;
}

bool TypeIntoUIPath(platform::Engine& engine, std::string_view path, const std::string& text) {
  platform::GameObject* object = platform::UIDump::FindObject(engine, path);
  if (!object || !object->activeInHierarchy()) return false;
  if (platform::UIInput* input = object->GetComponent<platform::UIInput>()) {
    input->SetValue(text);
    return true;
  }
  // An engine-UI input takes the text as the keyboard types it, character by character (its limit
  // and validator apply), over an emptied field, and the keyboard closes with Done.
  if (platform::InputField* field = object->GetComponent<platform::InputField>()) {
    field->SetText("");
    field->TypeFromKeyboard(text);
    return true;
  }
  return false;
}

bool UIPathReadyForTap(platform::Engine& engine, std::string_view path, std::string& waitLogged) {
  const platform::UIDump::Reach reach = platform::UIDump::ReachOf(engine, path);
  using Status = platform::UIDump::Reach::Status;
  if (reach.status == Status::Reached) {
    waitLogged.clear();
    return true;
  }
  // Logged once per reason, not again as the point moves (a dialog sliding in).
  const std::string why = OutOfReach(reach);
  const std::string key =
      std::string(path) + "|" + std::to_string(static_cast<int>(reach.status)) + "|" + reach.coveredBy;
  if (!why.empty() && key != waitLogged) {
    platform::EngineLog::Log("Host: touch script: waiting for " + std::string(path) + ": it " + why);
    waitLogged = key;
  }
  return false;
}

namespace {

void RegisterScenes(platform::Engine& engine, const HostOptions& options) {
  // The first scene (AppLoader) and the loader scene, whose game root boots the services and the
  // game-data load from the content folder.
  ashvale::Game::Boot boot = ashvale::Game::DefaultBoot(options.contentDir);
  boot.startLevel = options.level;
  if (options.startDataLoad) boot.startDataLoad = options.startDataLoad;
  // The features above the game each fill their part of the root's context as the root is built.
  boot.features = ashvale::host::FeatureFrontDoors();
  // The live events' part, the event bar's refresh and the wishing well's among it: their start-up
  // below is the program's own (the benches boot without live events).
  boot.features.push_back([](GameContext& context) {
    ashvale::LiveEventsInstall::InstallHooks(context);
    ashvale::LiveEventScreens::InstallHooks(context);
  });

  ashvale::StartupScenes::Register(engine, std::move(boot));
  ashvale::WorldMapScene::Install(engine);
  // The visit of a friend's camp (the built-in friend's camp works without a sign-in).
  ashvale::FriendCampScene::Install(engine);
  // The friend screens: the camp profile editor.
  ashvale::FriendScreens::Install(engine, ashvale::PlayedBoard(), GroupServiceInUse, FilterConnectionInUse);
  // The camp HUD's dragon book button and the two book screens it opens.
  ashvale::HUD_Button_DragonBook::RegisterTemplates(engine, ashvale::PlayedBoard());
  // The camp's feature beacons, their missions and their dialogs.
  ashvale::BeaconsLoadModule::Install(ashvale::PlayedBoard());
  ashvale::BeaconsLoadModule::RegisterTemplates(engine, ashvale::PlayedBoard());
  // The event dialogs' play button enters the event level as the map does: the current level goes
  // on the back stack, without a screen to hide or a map location.
  // The live dialog of a multi-reward event asks whether its beacon has levels. The event's orbs go
  // on the board the game plays, and the event follows the player's den.
  ashvale::LiveEventsInstall::Install(
      ashvale::PlayedBoard(), GroupServiceInUse,
      [](const std::string& levelId) {
        return ashvale::WorldMapManager::TryEnterLevelAndChargeProperEnergyCost(levelId, true, nullptr, nullptr);
      },
      [](ashvale::FeatureBeaconType type) {
        const auto data = ashvale::BeaconMissionManager::GetBeaconDataByType(type);
        return data && data->Levels && !data->Levels->empty();
      });
  // The event bar of the level HUD and the live event dialog, joined to the event manager; the event
  // dialogs read the beacons' data, levels and missions, and open the upgrade dialog.
  ashvale::LiveEventScreens::Install(
      engine, ashvale::EventScreenServices::Make(ashvale::BeaconsLoadModule::EventScreenAnswers()), ashvale::PlayedBoard());
  // The dragon missions' screens (the root's manager comes through the front doors).
  ashvale::DragonMissionsFeature::RegisterTemplates(engine);
  // The dragon house's beacon and its unlock and entry dialogs, and its menu's model.
  ashvale::DragonHouseFeature::Install();
  ashvale::DragonHouseFeature::RegisterTemplates(engine, ashvale::PlayedBoard());
  // The daily quest's ship, its in-world widgets and its dialog (before the cloud isle, which
  // reuses the widget).
  ashvale::DailyQuestFeature::RegisterTemplates(engine);
  // The cloud isle's beacon and dialogs.
  ashvale::CloudIsleFeature::RegisterTemplates(engine, ashvale::PlayedBoard());
  // The fly-by shops' dialogs (the root's manager comes from the feature's part of its context).
  ashvale::FlyByShopsFeature::RegisterTemplates(engine);
  // The daily chest's plinth, and the daily gem pass's confirmation and collect dialogs.
  ashvale::DailyChestsFeature::RegisterTemplates(engine);
  // The daily streak's plinth and its calendar and missed-day dialogs.
  ashvale::DailyStreakFeature::RegisterTemplates(engine);
  ashvale::DailyPassFeature::RegisterTemplates(engine);
  // The personalised offer's dialog, its item rows and the offer menu's rows, for both HUDs.
  ashvale::CRMOfferDialogs::RegisterTemplates(engine);
  ashvale::Component_NGUI_CRMShopMenuScrollItem::RegisterTemplate(engine);
  // The boutique's manager, its answers to the shops and the HUD, its promo dialog and HUD button.
  ashvale::BoutiqueFeature::Install();
  ashvale::BoutiqueFeature::RegisterTemplates(engine);
  // The seasonal offers' dialogs (the root's manager and the shops' seams come with its context).
  ashvale::SeasonalOffersFeature::RegisterTemplates(engine);
  // The treasure tower's scene (the root's manager comes through the front doors).
  ashvale::TreasureTowerFeature::RegisterScene(engine);
  ashvale::TreasureTowerFeature::RegisterTemplates(engine);
  // The dragon shrine's HUD button, promo dialog and screen (the root's manager comes through the
  // front doors).
  ashvale::DragonShrineScreens::Install(engine, ashvale::PlayedBoard());
  // The season's button, its royal pass screen and quest columns (after the map's services).
  ashvale::RoyalPassFeature::RegisterTemplates(engine, ashvale::PlayedBoard());
  // The realm's game systems, its arcane power behind the orbs' taps and its camp beacon's records.
  ashvale::ArcadiaFeature::Install();
  ashvale::ArcadiaFeature::RegisterTemplates(engine);
  // The CRM redeems: codes and gifts, their ledger and their dialogs (the settings' code entry).
  ashvale::CRMRedeemFeature::Install(engine, ashvale::PlayedBoard());
  // The den chest's point and reward systems, its analytics, its reward dialog and the dens UI's chest panel
  // (before the dens UI's templates).
  ashvale::DenChestFeature::Install();
  ashvale::DenChestScreens::Install();
  ashvale::DenChestScreens::RegisterTemplates(engine);
  // The dens UI with the HUD's dens tab, its unlock dialog and the den castle's way in.
  ashvale::DensFeature::Install();
  ashvale::DensFeature::RegisterTemplates(engine, GroupServiceInUse, FilterConnectionInUse);
  // The attribution integration, whose deep links open the camp and tap its beacon.
  ashvale::DeepLinkFeature::Install();
  // The language choosers of both UI kinds and their items, for the settings screens, and the
  // older toolkit's own language drop-down.
  ashvale::Component_UGUI_ModalLanguageSelector::RegisterTemplates(engine);
  ashvale::Modal_LanguageSelector::RegisterTemplates(engine);
  ashvale::LanguageSelection::RegisterTemplates(engine);
  // The treasure tower's how-to-play pages and the guide's HUD, for the screens that place them.
  ashvale::Component_UGUI_ModalHowToPlayPages::RegisterTemplate(
      engine, ashvale::Component_UGUI_ModalHowToPlayPages::kTreasureTowerPrefabName, 3);
  ashvale::QVZuduHud::RegisterTemplate(engine);
}

// The secrets of sign-ins live in the credentials file, which only the user can read. An install
// from before kept them in the shared preferences: they are moved over (written there first, only
// then removed from the preferences) at every start until the move succeeds.
void MoveSecretsIntoTheCredentials(platform::Engine& engine) {
  const std::vector<std::string_view> keys{ashvale::QVNakamaSessionApi::KEY_SESSION_AUTH_TOKEN,
                                           ashvale::NkStorageSession::PrefKeyName, ashvale::IdLinkEvent::KEY_NAKAMA,
                                           ashvale::IdLinkEvent::KEY_CUSTOM,
                                           ashvale::ChinaAuthenticationService::kChinaPlayerIdPreference};
  const bool any = std::any_of(keys.begin(), keys.end(),
                               [&](std::string_view key) { return engine.preferences().HasKey(key); });
  if (!any) return;
  if (platform::Preferences::MoveKeys(engine.preferences(), engine.credentials(), keys)) {
    platform::EngineLog::Log("Host: the stored sign-in secrets moved from the preferences into the credentials file");
  } else {
    platform::EngineLog::LogError("Host: the stored sign-in secrets could not be moved into the credentials file; "
                                  "they stay where they are until the next start");
  }
}

// The device signs in to the game server with the install's own id, read from the data folder or
// made there at the first start. A game-server session the install kept from before it had an id of
// its own was made under another id: until ids were stored every install signed in with one shared
// id, and so as one shared user. That session is dropped, so the next sign-in makes the install's
// own user; keeping it would keep the install in everybody's account.
void UseTheInstallsDeviceId(platform::Engine& engine, const std::filesystem::path& dataDir) {
  const platform::DeviceIdStore::Result device = platform::DeviceIdStore(dataDir).LoadOrCreate();
  engine.application().deviceUniqueIdentifier = device.id;
  if (device.origin == platform::DeviceIdStore::Origin::Stored) return;
  platform::Preferences& credentials = engine.credentials();
  if (!credentials.HasKey(ashvale::QVNakamaSessionApi::KEY_SESSION_AUTH_TOKEN)) return;
  credentials.DeleteKey(ashvale::QVNakamaSessionApi::KEY_SESSION_AUTH_TOKEN);
  credentials.DeleteKey(ashvale::IdLinkEvent::KEY_NAKAMA);
  // The user id, friend tag and friends list kept beside that session are the shared user's too.
  platform::Preferences& preferences = engine.preferences();
  for (const char* key : {ashvale::QVNakamaFriendService::NAKAMA_USERID, ashvale::QVNakamaFriendService::FRIEND_TAG_USERPREF,
                          ashvale::QVNakamaFriendService::FRIENDS_CACHE, ashvale::QVNakamaFriendService::FRIENDS_CACHE_TIMESTAMP})
    preferences.DeleteKey(key);
  if (credentials.Save() && preferences.Save()) {
    platform::EngineLog::Log("Host: the stored game-server session was made under another device id; it is dropped, "
                             "so this install signs in as its own user");
  } else {
    platform::EngineLog::LogError("Host: the game-server session made under another device id could not be dropped "
                                  "from the stored credentials; it is not used in this run");
  }
}

// The partner notices of this frame: the SDK reports each login-state change from its own thread;
// the frame starts once it has, so the game hears of it on this frame's update.
void SendPartnerNotices(platform::ScriptedPartnerSdk& partner,
                        const std::vector<HostOptions::ChinaPartnerNotice>& notices, int frame) {
  for (const HostOptions::ChinaPartnerNotice& notice : notices) {
    if (notice.frame != frame) continue;
    platform::EngineLog::Log("Host: the partner's SDK sends a notice at frame " + std::to_string(frame) +
                             (notice.status.empty() ? std::string() : " (a failed login: " + notice.status + ")"));
    switch (notice.kind) {
      case HostOptions::ChinaPartnerNotice::Kind::Logout:
        partner.SendLoginState("LOGGED_OUT");
        break;
      case HostOptions::ChinaPartnerNotice::Kind::Login:
        partner.SendLoginState("LOGGED_IN");
        break;
      case HostOptions::ChinaPartnerNotice::Kind::LoginFailed:
        partner.SendLoginState("LOGIN_FAILED");
        break;
    }
    (void)partner.WaitIdle();
  }
}

}  // namespace

std::optional<double> ParseAwayDuration(std::string_view text) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  double unit = 1.0;
  switch (text.back()) {
    case 's': unit = 1.0; break;
    case 'm': unit = 60.0; break;
    case 'h': unit = 3600.0; break;
    case 'd': unit = 86400.0; break;
    default: unit = 0.0; break;
  }
  if (unit > 0.0) text.remove_suffix(1);
  else unit = 1.0;
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  double amount = 0.0;
  for (const char c : text) amount = amount * 10.0 + (c - '0');
  const double seconds = amount * unit;
  if (seconds > 10.0 * 366.0 * 86400.0) return std::nullopt;
  return seconds;
}

std::optional<HostOptions::ChinaPartnerNotice> ParseChinaPartnerNotice(std::string_view text) {
  const std::size_t at = text.rfind('@');
  if (at == std::string_view::npos || at + 1 >= text.size()) return std::nullopt;
  HostOptions::ChinaPartnerNotice notice;
  const std::string_view frame = text.substr(at + 1);
  if (frame.find_first_not_of("0123456789") != std::string_view::npos || frame.size() > 9) return std::nullopt;
  notice.frame = std::stoi(std::string(frame));
  const std::string_view kind = text.substr(0, at);
  if (kind == "logout") {
    notice.kind = HostOptions::ChinaPartnerNotice::Kind::Logout;
  } else if (kind == "login") {
    notice.kind = HostOptions::ChinaPartnerNotice::Kind::Login;
  } else if (kind.starts_with("fail:") && kind.size() > 5) {
    // The partner reports a failed login without a status: the one named is for the log only.
    notice.kind = HostOptions::ChinaPartnerNotice::Kind::LoginFailed;
    notice.status = std::string(kind.substr(5));
  } else {
    return std::nullopt;
  }
  return notice;
}

std::filesystem::path DefaultPackagedDir() {
#ifdef ASHVALE_PACKAGED_DIR
  return ASHVALE_PACKAGED_DIR;
#else
  return {};
#endif
}

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "ashvale";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "ashvale";
  return std::filesystem::temp_directory_path() / "ashvale";
}

int RunSelfTest(std::ostream& out) {
  // The lines go to out; the log keeps its own copy without echoing it a second time.
  platform::EngineLog::SetConsoleEcho(false);
  const auto lines = QVSyncObject_TestBehaviour::RunAll();
  for (const auto& line : lines) out << line.text << "\n";
  out.flush();
  return QVSyncObject_TestBehaviour::Passed(lines) ? 0 : 1;
}

void SetPartnerScript(std::filesystem::path script) { PartnerScriptSlot() = std::move(script); }

const std::filesystem::path& PartnerScriptPath() { return PartnerScriptSlot(); }

std::vector<std::function<void(GameContext&)>> FeatureFrontDoors() {
  return {
      [](GameContext& context) { ashvale::WorldMapScene::Install(context); },
      [](GameContext& context) { ashvale::FriendCampScene::Install(context); },
      [](GameContext& context) { ashvale::BeaconsLoadModule::Install(context); },
      &ashvale::CloudIsleFeature::Install,
      &ashvale::FlyByShopsFeature::Install,
      [](GameContext& context) { ashvale::BoutiqueFeature::Install(context); },
      &ashvale::SeasonalOffersFeature::Install,
      &ashvale::TreasureTowerFeature::Install,
      &ashvale::DragonMissionsFeature::Install,
      [](GameContext& context) { ashvale::ArcadiaFeature::Install(context); },
      [](GameContext& context) { ashvale::DailyStreakFeature::Install(context); },
      [](GameContext& context) { ashvale::DragonShrineFeature::Install(context); },
      &ashvale::DailyChestsFeature::Install,
      &ashvale::DailyPassFeature::Install,
      &ashvale::RoyalPassFeature::Install,
      &ashvale::DailyQuestFeature::Install,
      // The store's CRM packs granted through the offer manager.
      [](GameContext&) { ashvale::CRMBillingHooks::Install(); },
      // The local offer service's joins to the offer manager, the HUDs and the popup queue.
      [](GameContext& context) { ashvale::CRMOfferServiceHooks::Install(context); },
      // The den chest follows the den service of the root's context.
      [](GameContext& context) {
        ashvale::DenChestFeature::Install(
            context, GroupServiceInUse);
      },
      [](GameContext& context) { ashvale::DeepLinkFeature::Install(context); },
      [](GameContext& context) { ashvale::DenChestScreens::Install(context); },
  };
}

static void FinishWorkUnderWay(platform::Engine& engine, double dt, RealTime realTime);

int RunHost(const HostOptions& options) {
  platform::EngineLog::SetConsoleEcho(options.echoLog);
  // The saves and preferences hold the player's session tokens and ids: what the game writes is
  // the player's alone from the moment it is made, and so is the data folder (an older one too).
  platform::SetFileCreationMask(S_IRWXG | S_IRWXO);
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) {
    platform::EngineLog::LogError("Cannot create the data folder " + options.dataDir.string() + ": " + ec.message());
    return 1;
  }
  std::filesystem::permissions(options.dataDir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                               ec);
  if (ec) platform::EngineLog::LogWarning("Host: the data folder cannot be made private: " + ec.message());

  std::string problem;
  if (!ashvale::QVServices::SetGameServerUrl(options.gameServer, &problem)) {
    // The URL itself is not repeated: what is refused may carry user info.
    platform::EngineLog::LogError("Host: the --game-server URL cannot be used: " + problem);
    return 1;
  }

  // The game's outside endpoints, each address checked against its endpoint's rule once, here.
  {
    using Id = ashvale::OutsideEndpointId;
    ashvale::OutsideEndpointsResult endpoints = ashvale::OutsideEndpoints::Read({
        {Id::ABTestServer, options.abTestServer},
        {Id::EventServer, options.eventServer},
        {Id::TimeEndpoint, options.timeEndpoint},
        {Id::KVStoreServer, options.kvStoreServer},
        {Id::ChinaBackend, options.chinaBackend},
        {Id::AccountServer, options.accountServer},
        {Id::ReportServer, options.reportServer},
        {Id::CRMServer, options.crmServer},
        {Id::ParentCompanyServer, options.parentCompanyServer},
        {Id::ComplianceServer, options.complianceServer},
    });
    if (!endpoints.endpoints) {
      platform::EngineLog::LogError("Host: " + endpoints.error);
      return 1;
    }
    ashvale::UseOutsideEndpoints(std::move(*endpoints.endpoints));
  }

  // The partner SDK's Java side, played from the script; bound before the game starts so that the
  // services find it when they register their listeners.
  platform::PartnerScript partnerScript;
  const std::filesystem::path& partnerFile = PartnerScriptPath();
  if (!partnerFile.empty()) {
    std::ifstream in(partnerFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    platform::PartnerScriptResult parsed = platform::ParsePartnerScript(text.str());
    if (!in || !parsed.script) {
      platform::EngineLog::LogError("Host: the partner script " + partnerFile.string() + " cannot be used: " +
                                    (in ? parsed.error : std::string("it cannot be read")));
      return 1;
    }
    partnerScript = std::move(*parsed.script);
  }
  if (!partnerScript.playerId && !options.chinaLogin.empty()) partnerScript.playerId = options.chinaLogin;
  // The intent the app starts with: a tapped notification's carries its tag.
  {
    platform::AndroidIntent launch;
    if (!options.launchNotificationTag.empty()) launch.putExtra("NotificationTag", options.launchNotificationTag);
    platform::AndroidActivity::SetLaunchIntent(std::move(launch));
  }
  // The notifications this run hands over, kept for the run only.
  const platform::LocalNotificationsPackage::Own notifications;
  // Made once the install's device id is known (a guest login is named after it), before the game
  // starts; it outlives the engine, whose shutdown may still call it.
  std::optional<platform::ScriptedPartnerSdk> partnerSdk;
  // The attribution SDK, played from its script; it knows its device id a few frames after its
  // start. Bound for the run, it outlives the engine and counts the frames of the one running.
  std::optional<platform::ScriptedAttributionSdk> attributionSdk;

  // Every analytics event of the run goes to the log, with the common fields read from the game.
  const auto analyticsLog = std::make_shared<HostAnalyticsLog>();
  ashvale::SetAnalyticsAdapters({analyticsLog});
  // The engine's own custom events go to the log too: "Analytics (engine): <name> <JSON>".
  platform::EngineAnalytics::SetCustomEventListener(
      [](const std::string& name, const platform::EngineAnalytics::Parameters& parameters) {
        platform::EngineLog::Log("Analytics (engine): " + platform::EngineAnalytics::Describe(name, parameters));
      });
  // The attribution provider is locked once per install: the service's lines on that choice (Debug)
  // stay in the log.
  ashvale::Logger::Factory::Create<ashvale::AnalyticsService>().SetLevel(ashvale::LogLevel::Debug);
  // The attribution adapter's start and its id publication (Debug) too, and the SDK's callbacks and
  // their deep links.
  ashvale::Logger::Factory::Create<ashvale::AppsFlyerAdapter>().SetLevel(ashvale::LogLevel::Debug);
  ashvale::Logger::Factory::Create<ashvale::AppsFlyerSceneComponent>().SetLevel(ashvale::LogLevel::Debug);
  ashvale::Logger::Factory::Create<ashvale::AppsFlyerDeeplinkEvent>().SetLevel(ashvale::LogLevel::Debug);
  // The personalised offers' admissions, expiries and request queue (Info lines) stay in the log too.
  ashvale::Logger::Factory::Create<ashvale::MockCRMOfferManagementService>().SetLevel(ashvale::LogLevel::Info);
  ashvale::Logger::Factory::Create<ashvale::CRMOfferManagementService>().SetLevel(ashvale::LogLevel::Info);
  static const HostAnalyticsProbe s_analyticsProbe;
  ashvale::QVAnalyticsHelper::SetGameProbe(&s_analyticsProbe);

  // The data folder's game clock: the run starts no earlier than the last one ended, and every frame
  // stores its reading, so the next run (and the loopback services, which follow it) go on from
  // there. A clock file that cannot be used leaves the run on the system clock, said in the log.
  std::string clockProblem;
  const std::unique_ptr<platform::GameClockFile> gameClock =
      platform::GameClockFile::Open(options.dataDir / platform::GameClockFile::kFileName,
                                    platform::GameClockFile::Access::ReadWrite, &clockProblem);
  if (!gameClock) platform::EngineLog::LogWarning("Host: the game clock is not kept: " + clockProblem);
  const std::optional<double> lastRunEnd = gameClock ? gameClock->Seconds() : std::nullopt;
  const double wallNow =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  const double runStart = platform::StartOfRun(lastRunEnd, wallNow, options.awaySeconds, options.utcStart);

  platform::EngineOptions engineOptions;
  engineOptions.dataDir = options.dataDir;
  engineOptions.contentDir = options.contentDir;
  engineOptions.utcStart = runStart;
  // A seeded run repeats itself: the game's generator and the engine's (looks, timings) both start
  // from the seed.
  if (options.seed) {
    ashvale::Globals::SeedRandom(*options.seed);
    platform::Random::InitState(*options.seed);
  }
  platform::Engine engine(engineOptions);
  if (gameClock) {
    // A clock set outright starts the folder's clock there, also before the last run's end.
    if (options.utcStart) {
      gameClock->Reset(runStart);
    } else {
      gameClock->Store(runStart);
    }
    engine.SetFrameClockListener([clock = gameClock.get()](double utcNow) { clock->Store(utcNow); });
  }
  platform::EngineLog::Log("Host: game clock " + DescribeClockStart(runStart, lastRunEnd, options));
  platform::FillFromHost(engine.application());
  // The device's system language: the one the run names, else the host's locale's.
  if (!options.language.empty()) engine.application().systemLanguage = options.language;
  platform::EngineLog::Log("Host: system language " + engine.application().systemLanguage +
                           (options.language.empty() ? " (locale \"" + platform::HostMessagesLocale() + "\")"
                                                     : std::string(" (--language)")));
  MoveSecretsIntoTheCredentials(engine);
  UseTheInstallsDeviceId(engine, options.dataDir);
  // The partner's SDK is played by the script: without an account of its own (or --china-login) it
  // holds a guest login of this install. The id is a sign-in token: it is never written to the log.
  if (!partnerScript.playerId) {
    partnerScript.playerId =
        "guest-" + ashvale::CryptoExtensions::ToMD5(engine.application().deviceUniqueIdentifier).substr(0, 16);
    partnerScript.vendorName = partnerScript.vendorLocal;
  }
  partnerSdk.emplace(std::move(partnerScript), options.dataDir);
  // A fixed-step run times the partner's answers on the game's clock, as the frames pass it.
  if (options.dt) partnerSdk->UseGameTime(engine.clock().realtimeSinceStartup());
  platform::AttributionSdkScript attributionScript;
  attributionScript.deviceId = AttributionDeviceIdOf(engine.application().deviceUniqueIdentifier);
  // An app opened through a tracked link: the SDK knows the link as it starts and tells the receiver
  // on the main thread there and then.
  if (!options.deepLink.empty()) {
    platform::AttributionSdkCallback appOpen;
    appOpen.kind = platform::AttributionSdkCallback::Kind::AppOpenAttribution;
    appOpen.text = nlohmann::json{{"deep_link_value", options.deepLink}, {"is_deferred", false}}.dump();
    appOpen.thread = platform::AttributionSdkCallback::Thread::Caller;
    attributionScript.callbacks.push_back(std::move(appOpen));
  }
  attributionSdk.emplace(std::move(attributionScript), [] {
    platform::Engine* running = platform::Engine::Current();
    return running ? running->clock().frameCount() : 0;
  });
  platform::AttributionSdk::SetCurrent(&*attributionSdk);
  s_partnerExitRequested = false;
  partnerSdk->SetExitAppHandler([] { s_partnerExitRequested = true; });
  if (options.screenSize) {
    platform::ApplicationInfo& device = engine.application();
    // A phone of another screen is about as wide in the hand: its pixels per inch follow its width,
    // so distances the game measures in inches (how far a finger moves before a drag) stay the same.
    device.screenDpi = device.screenDpi * static_cast<float>(options.screenSize->width) /
                       static_cast<float>(device.screenWidth);
    device.screenWidth = options.screenSize->width;
    device.screenHeight = options.screenSize->height;
  }
  if (options.safeArea) engine.application().safeArea = options.safeArea;
  if (!InstallPackagedContent(options.packagedDir)) return 1;
  AllowContentNetwork(options.contentNetwork);
  RegisterScenes(engine, options);
  // Program load: the engine's own analytics wait for the tracking consent.
  ashvale::EngineComplianceListenerService::DisableEngineAnalyticsAutoStart();
  engine.LoadScene(kFirstScene);
  platform::EngineLog::Log("Host: data " + options.dataDir.string() + ", content " + options.contentDir.string() +
                           (options.seed ? ", seed " + std::to_string(*options.seed) : std::string()) +
                           (options.gameServer.empty() ? std::string() : ", game server " + options.gameServer) +
                           (options.abTestServer.empty() ? std::string() : ", A/B test server " + options.abTestServer) +
                           (options.eventServer.empty() ? std::string() : ", event server " + options.eventServer) +
                           (options.kvStoreServer.empty() ? std::string() : ", key-value store " + options.kvStoreServer) +
                           (options.accountServer.empty() ? std::string() : ", account service " + options.accountServer) +
                           (options.timeEndpoint.empty() ? std::string() : ", time endpoint " + options.timeEndpoint) +
                           (options.utcStart ? ", device clock from " + std::to_string(static_cast<long long>(
                                                                            *options.utcStart))
                                             : std::string()));

  std::optional<platform::TouchScriptPlayer> touches;
  if (!options.touchScript.empty()) {
    std::ifstream in(options.touchScript, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    platform::TouchScriptParseResult parsed = platform::ParseTouchScript(text.str());
    if (!in || !parsed.script) {
      platform::EngineLog::LogError("Host: the touch script " + options.touchScript.string() + " cannot be used: " +
                                    (in ? parsed.message : std::string("it cannot be read")));
      return 1;
    }
    touches.emplace(std::move(*parsed.script), ScreenPointOfScriptPoint, [&engine, &options] {
      const ashvale::Game* game = ashvale::Game::Instance();
      const bool playing =
          game && game->CurrentLevel() && game->CurrentLevel()->State() == ashvale::LevelStateID::Playing;
      // The compliance dialogs may come before the game is loaded: a player answers them there; so
      // may the terms dialog of the first scene, when the host leaves it to the script.
      return playing || ashvale::WorldMapManager::ReadyForTouches() ||
             platform::UIDump::FindObject(engine, kComplianceDialogsPath) != nullptr ||
             (options.termsAsk && platform::UIDump::FindObject(engine, kTermsDialogPath) != nullptr);
    });
    touches->SetUIPathToScreen([&engine](std::string_view path) { return ScreenPointOfUIPath(engine, path); });
    touches->SetUIPathShown([&engine, waitLogged = std::string()](std::string_view path) mutable {
      return UIPathReadyForTap(engine, path, waitLogged);
    });
    touches->SetPointCheck([&engine](platform::Vector2 point, bool press) {
      // Whether the point lies off the screen, where no finger can touch, or, for a press, under the
      // interface, which a finger pressing there reaches first. A move of a finger already down may
      // pass over the interface: the finger keeps what it pressed.
      const platform::UIDump::Reach reach = platform::UIDump::ReachOfPoint(engine, point, press);
      using Status = platform::UIDump::Reach::Status;
      using Reach = platform::TouchScriptPlayer::PointReach;
      if (reach.status == Status::OffScreen) return Reach{Reach::Status::OffScreen, OutOfReach(reach)};
      if (press && reach.status == Status::Covered) return Reach{Reach::Status::Covered, OutOfReach(reach)};
      return Reach{};
    });
    touches->SetTypeText(
        [&engine](std::string_view path, const std::string& text) { return TypeIntoUIPath(engine, path, text); });
    touches->SetApplicationSignals([&engine](bool paused) { engine.SetApplicationPaused(paused); },
                                   [&engine](bool focused) { engine.SetApplicationFocus(focused); });
  }

  HostSession session(options.autoPlay, options.dataDir / HostSession::kRouteFileName,
                      options.touchScript.empty() ? HostSession::Screens::Session : HostSession::Screens::Script);
  session.SetAnswersTheTerms(!options.termsAsk);
  s_session = &session;
  s_stopRequested = false;
  auto previousInt = std::signal(SIGINT, OnSignal);
  auto previousTerm = std::signal(SIGTERM, OnSignal);

  // The await step last reported as long held, and whether one ran past --script-timeout.
  std::size_t awaitReported = static_cast<std::size_t>(-1);
  bool scriptTimedOut = false;
  UISnapshotSchedule snapshots(options.uiSnapshots);
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int frame = 0;
  while (!engine.IsQuitRequested()) {
    if (options.frames && frame >= *options.frames) break;
    if (s_stopRequested) {
      platform::EngineLog::Log("Host: stop requested by a signal");
      break;
    }
    if (s_partnerExitRequested) {
      platform::EngineLog::Log("Host: the partner SDK ended the app");
      break;
    }
    double delta = 0.0;
    if (options.dt) {
      delta = *options.dt;
      HoldForTransfers();
      // The partner's answers due by this frame's time reach the game on this frame's update.
      if (!partnerSdk->AdvanceTo(engine.clock().realtimeSinceStartup() + delta))
        platform::EngineLog::LogWarning("Host: the partner's SDK is still answering after 10 s of the frame's wait");
    } else {
      // Real time: pace frames at the game's target rate and step by the time that really passed.
      const int rate = engine.application().targetFrameRate;
      const auto frameBudget = std::chrono::duration<double>(1.0 / (rate > 0 ? rate : 60));
      const auto next = last + std::chrono::duration_cast<Clock::duration>(frameBudget);
      std::this_thread::sleep_until(next);
      const auto now = Clock::now();
      delta = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    snapshots.AtFrameStart(engine, frame);
    if (options.beforeFrame) options.beforeFrame(frame);
    SendPartnerNotices(*partnerSdk, options.chinaPartnerNotices, frame);
    session.BeforeFrame(delta);
    if (touches && !touches->Done()) {
      touches->Feed(engine.input(), delta);
      if (touches->Done())
        platform::EngineLog::Log("Host: touch script played to its end at " + SecondsText(touches->PlaySeconds()) +
                                 " s");
      const double held = touches->AwaitHeldSeconds();
      if (held >= kAwaitReportSeconds && awaitReported != touches->NextStepIndex()) {
        awaitReported = touches->NextStepIndex();
        platform::EngineLog::LogWarning("Host: touch script still waits at " + touches->NextStepText() + " after " +
                                        SecondsText(held) + " s of play: " + AwaitStandsText(engine, *touches));
      }
      if (options.scriptTimeout && held > *options.scriptTimeout) {
        platform::EngineLog::LogError("Host: touch script timed out at " + touches->NextStepText() + " after " +
                                      SecondsText(held) + " s of play (--script-timeout): " +
                                      AwaitStandsText(engine, *touches) + "; the run ends");
        scriptTimedOut = true;
        break;
      }
    }
    engine.Advance(delta);
    ++frame;
    if (StoppedOnSaveFailure()) break;
  }
  // A script cut off by the run's end says where it stopped.
  if (touches && !touches->Done())
    platform::EngineLog::LogWarning("Host: touch script stopped at " + touches->StopReport());
  // A picture asked for at the frame after the last one shows how the run ended.
  snapshots.AtFrameStart(engine, frame);
  snapshots.LogMissed(frame);
  const bool failed = StoppedOnSaveFailure();
  if (failed) {
    // Nothing more is played and nothing is saved: the save on disk is what the player has.
    platform::EngineLog::LogError("Host: the game stopped on a save failure after " + std::to_string(frame) +
                                  " frames; nothing is saved and the save on disk is left as it is");
  } else {
    platform::EngineLog::Log("Host: stopped after " + std::to_string(frame) + " frames");
    const double dt = options.dt.value_or(1.0 / 60.0);
    const RealTime realTime = options.dt ? RealTime::No : RealTime::Yes;
    // The game may have quit by itself (the terms declined, the account deleted): what it started
    // before then still ends, as after a quit the host asks for.
    if (engine.IsQuitRequested()) FinishWorkUnderWay(engine, dt, realTime);
    (void)SaveAndQuit(engine, dt, realTime);
  }
  session.LogSummary(failed);
  platform::EngineLog::Log("Session: " + analyticsLog->SummaryText());
  // A stopped game never ran its quit handler, which ends the event SDK: its worker would still be
  // encoding the last events while the program's statics (the cipher library's among them) are torn
  // down. It ends here, its file holding every event.
  if (failed) ashvale::GA::Shutdown();
  s_session = nullptr;
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  if (failed) return kSaveFailureExitCode;
  return scriptTimedOut ? kScriptTimeoutExitCode : 0;
}

bool StoppedOnSaveFailure() {
  return ashvale::Game::GameState() == ashvale::GameStateID::Error;
}

// A cloud link or upload under way, any other save still being written, a game-server sign-in (the
// session's or the friend service's) or RPC, a den chat connection, an upload of the camp for its
// visitors and the closing of a storage socket (a logout's) under way are let finish, for at most
// 10 s of real time (they wait on the network or the database, not on frames): cut off, their calls
// would end mid-answer and their coroutines stay suspended for good. A cloud upload has finished
// once the save engine's cloud call that started it has ended as well: that call resumes a frame
// after the manager's own work, and a program that stopped in between would leave it suspended for
// good.
static void FinishWorkUnderWay(platform::Engine& engine, double dt, RealTime realTime) {
  const auto frameTime = std::chrono::duration<double>(dt);
  const auto cloudBusy = [] {
    const ashvale::QVCloudSaveManager* cloud = ashvale::GameCloudSave::Manager();
    return (cloud && cloud->HasWorkUnderWay()) || ashvale::QVSaveLoad::HasCloudSaveUnderWay() ||
           ashvale::QVSaveLoad::HasSaveUnderWay() || ashvale::QVNakamaSessionApi::HasAttemptUnderWay() ||
           ashvale::QVNakamaSessionApi::HasRpcUnderWay() ||
           ashvale::QVNakamaFriendService::HasCallUnderWay() || ashvale::QVDensChat::HasConnectionUnderWay() ||
           ashvale::QVNakamaCloudSave::HasUploadUnderWay() || ashvale::NkConnection::DisconnectsUnderWay() > 0;
  };
  const auto cloudDeadline =
      std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                             std::chrono::duration<double>(kQuitSaveSeconds));
  // Once the work has ended, one frame more lets its callers resume (they resume on the main
  // thread's queue, as a den chat message's sending steps do after its send); work that frame starts
  // is waited for in turn. Resumptions still queued (work that ended in the frames before, and the
  // callers of callers, each a frame later) run too, for a bounded number of frames. They wait in
  // this engine's queue: the process-wide count alone would still hold those an earlier engine of
  // the process dropped unrun at its end.
  constexpr int kQueuedResumeFrames = 16;
  int queuedResumeFrames = 0;
  bool resumeFrameDue = false;
  while (std::chrono::steady_clock::now() < cloudDeadline) {
    const bool busy = cloudBusy();
    const bool resumesQueued = queuedResumeFrames < kQueuedResumeFrames &&
                               platform::QueuedMainThreadContinuations() > 0 && engine.HasQueuedMainThreadActions();
    if (!busy && !resumeFrameDue && !resumesQueued) break;
    if (!busy && !resumeFrameDue) ++queuedResumeFrames;
    resumeFrameDue = busy;
    std::this_thread::sleep_for(realTime == RealTime::Yes ? frameTime : std::chrono::duration<double>(0.001));
    engine.Advance(dt);
  }
}

bool SaveAndQuit(platform::Engine& engine, double dt, RealTime realTime) {
  if (engine.IsQuitRequested()) return false;
  if (s_session) s_session->StopPlaying();
  ashvale::AutoMergeUtility::StopAutoPlay();
  // Quitting runs the game's shutdown tasks, which save the place being played; the frames go on
  // (at most 10 s of them) until that save is written, so an interrupted run keeps its progress.
  engine.Quit();
  std::optional<platform::Task<bool>> save;
  if (const ashvale::Game* game = ashvale::Game::Instance()) save = game->SceneSave();
  const auto frameTime = std::chrono::duration<double>(dt);
  for (double drained = 0.0; save && !save->IsCompleted() && drained < kQuitSaveSeconds; drained += dt) {
    if (realTime == RealTime::Yes) std::this_thread::sleep_for(frameTime);
    engine.Advance(dt);
  }
  FinishWorkUnderWay(engine, dt, realTime);
  // The save's own answer is whether it reached the cloud; a local write that failed is reported by
  // the save engine itself, so a finished save counts as written here.
  const bool saved = save && save->IsCompletedSuccessfully();
  // Timer changes are stored with the frame after them; the last frame has none after it.
  if (ashvale::QVServices::HasTimerService()) ashvale::QVServices::GetTimerService().StorePendingChanges();
  if (save && !save->IsCompleted()) platform::EngineLog::LogError("Host: the save before quitting did not finish in time");
  if (s_session) s_session->QuitSaveDone(saved);
  return saved;
}

}  // namespace ashvale::host
