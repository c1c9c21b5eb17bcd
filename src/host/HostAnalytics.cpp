/*
 * Logs analytics events as JSON text, counts them by name, and reads the game's state for
 * analytics through a probe. An event runs through TrackEvent: the current user id and its digest
 * are brought up to date, the text is built straight into a kept line or, when it is not valid
 * UTF-8, through a masked copy, and the result is logged and counted for SummaryText. The probe's
 * methods keep nothing between calls; they read the running game, the engine and the feature
 * managers at the moment they are asked. Where a source may be absent, they test for it and answer
 * with a default or an empty optional.
 */
#include "host/HostAnalytics.h"

#include <string>

#include "app/IUserService.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "assets/audio/MusicManager.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "board/Board.h"
#include "board/DrawnObject.h"
#include "core/CryptoExtensions.h"
#include "core/QuorHandler.h"
#include "economy/Currencies.h"
#include "features/arcadia/ArcadiaSaveDataManager.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventWishingWell.h"
#include "features/liveevents/QVGrindingEventPointTracker.h"
#include "game/Game.h"
#include "game/GameActionTypeID.h"
#include "game/GameBoardContext.h"
#include "game/GameContext.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterServices.h"
#include "game/settings/Modal_Battery.h"
#include "game/settings/SettingsServices.h"
#include "platform/engine/DeviceReadings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/IQVSyncManager.h"
#include "save/sync/QVSyncManager.h"
#include "services/analytics/sdk/JsonText.h"
#include "ui/localisation/LanguageManager.h"

namespace ashvale::host {

namespace {

// The in-house user id once the user service runs; empty before.
std::string CurrentUserId() {
  // The service is looked up anew on each call, because events can be tracked before it is
  // registered and the id can change later in the run.
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IUserService>() ? locator.GetService<IUserService>().GetUserId() : std::string();
}

// The text with every occurrence of the id replaced by the id's MD5 digest.
std::string WithIdHidden(std::string text, const std::string& id, const std::string& digest) {
  // An empty id has to leave here: find matches an empty string at every position, and with the
  // empty digest that goes with it the loop below would never move on.
  if (id.empty()) return text;
  // The search resumes behind the inserted digest, so an id that happens to occur inside the
  // digest is not replaced again. With the id "42" in "s-42-7" and a digest of 32 characters, the
  // match is at 2 and the next search starts at 34, on "-7".
  for (std::size_t at = text.find(id); at != std::string::npos; at = text.find(id, at + digest.size()))
    text.replace(at, id.size(), digest);
  return text;
}

}  // namespace

HostAnalyticsLog::HostAnalyticsLog() : AbstractAnalyticsAdapter(Logger::Factory::Create<HostAnalyticsLog>()) {}

// The event's JSON as the log shows it, appended to the line: the identities as their digests (see
// TrackEvent). False, with the line as it was, when a key or a value is not valid UTF-8: the JSON
// library's form (which replaces such bytes) is written then.
bool HostAnalyticsLog::AppendShownJson(std::string& line, const AnalyticsEventData& eventData) const {
  // The check is a pass of its own before the first append. A bad value found halfway through the
  // writing would leave half an object in the line, and the caller goes on to append the other
  // form to that same line.
  for (const auto& [key, value] : eventData) {
    if (!json_text::IsValidUtf8(key) || (value && !json_text::IsValidUtf8(*value))) return false;
  }
  line += '{';
  bool first = true;
  for (const auto& [key, value] : eventData) {
    if (!first) line += ',';
    first = false;
    json_text::AppendString(line, key);
    line += ':';
    if (!value) {
      // A value that is absent is written as null, which keeps it apart from an empty text,
      // written as "".
      line += "null";
    } else if (key == "linked_id" || (key == "BXID" && !value->empty())) {
      // These values are identities as a whole, so the digest replaces the full value. An empty
      // BXID goes to the branch below and shows as "", while an empty linked_id is still digested.
      json_text::AppendString(line, CryptoExtensions::ToMD5(*value));
    } else {
      line += '"';
      const std::string_view text = *value;
      // The first character not yet written. With the id "42" and the text "a42b42", the loop
      // writes "a" and the digest (from = 3), then "b" and the digest (from = 6), and the tail
      // after the loop is empty.
      std::size_t from = 0;
      // Without this test an empty id would match at from each time and from would never advance.
      if (!m_userId.empty()) {
        // The search runs on the raw text and only the pieces between matches are escaped, so an
        // id holding characters that JSON escapes is still found.
        for (std::size_t at = text.find(m_userId); at != std::string_view::npos; at = text.find(m_userId, from)) {
          json_text::AppendEscaped(line, text.substr(from, at - from));
          // The digest goes in without escaping, so it must hold no quote, backslash or control
          // character.
          line += m_userDigest;
          from = at + m_userId.size();
        }
      }
      // Writes what follows the last match, or the whole text when the id does not occur.
      json_text::AppendEscaped(line, text.substr(from));
      line += '"';
    }
  }
  line += '}';
  return true;
}

void HostAnalyticsLog::TrackEvent(const std::string& eventName, const AnalyticsEventData& eventData) {
  // The user id is an identity like the linked ids: where a value carries it (the session instance,
  // the memory-event ids, an error's keys) the log shows its digest instead. The line, the id and
  // its digest are kept between events (the line's room reused, the digest made once per user).
  const std::string userId = CurrentUserId();
  // The id and the digest change together, also back to empty when there is no user any more.
  // AppendShownJson and the fallback below read both, so this comes before either.
  if (userId != m_userId) {
    m_userId = userId;
    m_userDigest = userId.empty() ? std::string() : CryptoExtensions::ToMD5(userId);
  }
  m_line.assign("Analytics: ");
  m_line += eventName;
  m_line += ' ';
  // The fallback repeats the masking rules of AppendShownJson on a copy of the data. A key added
  // to one of the two has to be added to the other, or what is shown would depend on whether the
  // event's text is valid UTF-8.
  if (!AppendShownJson(m_line, eventData)) {
    AnalyticsEventData shown;
    for (const auto& [key, value] : eventData) {
      if (!value)
        shown.Set(key, value);
      else if (key == "linked_id" || (key == "BXID" && !value->empty()))
        shown.Set(key, CryptoExtensions::ToMD5(*value));
      else
        shown.Set(key, WithIdHidden(*value, m_userId, m_userDigest));
    }
    m_line += shown.ToJson();
  }
  platform::EngineLog::Log(m_line);
  ++m_total;
  // A new name is added at the end, so the summary lists names in the order they were first seen.
  // A name already present returns from inside the loop, which keeps it from being added twice.
  for (auto& [name, count] : m_counts)
    if (name == eventName) {
      ++count;
      return;
    }
  m_counts.emplace_back(eventName, 1);
}

// Revenue is logged only; neither m_total nor m_counts changes, so SummaryText covers the events
// of TrackEvent alone.
void HostAnalyticsLog::TrackRevenue(int amount, const AnalyticsEventData& parameters) {
  platform::EngineLog::Log("Analytics revenue: " + std::to_string(amount) + " " + parameters.ToJson());
}

// After one "start" and two "level" events this gives "analytics events: 3 (start x1, level x2)";
// before any event it is "analytics events: 0", without brackets.
std::string HostAnalyticsLog::SummaryText() const {
  std::string names;
  for (const auto& [name, count] : m_counts)
    names += (names.empty() ? "" : ", ") + name + " x" + std::to_string(count);
  return "analytics events: " + std::to_string(m_total) + (names.empty() ? std::string() : " (" + names + ")");
}

namespace {

platform::Engine* TheEngine() { return platform::Engine::Current(); }

}  // namespace

bool HostAnalyticsProbe::IsLoaded() const { return Game::IsLoaded(); }

std::int32_t HostAnalyticsProbe::CampScore() const { return Game::CampScore(); }

std::int32_t HostAnalyticsProbe::AppToBackgroundCount() const {
  const Game* game = Game::Instance();
  return game ? game->AppToBackgroundCount() : 0;
}

std::int32_t HostAnalyticsProbe::CampDragonPower() const {
  return DrawnObject::GetCampDragonPower(GameBoardContext::CurrentBoardContext());
}

std::int32_t HostAnalyticsProbe::CampStars() const {
  return Monster::TryGetCampTotalStars(MonsterServices::Of(GameBoardContext::CurrentBoardContext()));
}

std::int32_t HostAnalyticsProbe::TotalStars() const { return LevelDataManager::TotalStarsEarned(); }

// The engine's clock comes first, so event times follow the game's time when it differs from the
// system's. Its seconds are cut to whole microseconds (1.5 s becomes 1500000) and then converted
// to the system clock's own tick, which differs between platforms.
std::chrono::system_clock::time_point HostAnalyticsProbe::UtcNow() const {
  platform::Engine* engine = TheEngine();
  if (!engine) return std::chrono::system_clock::now();
  const auto micros = static_cast<std::int64_t>(engine->clock().UtcNowSeconds() * 1.0e6);
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::microseconds(micros)));
}

std::int32_t HostAnalyticsProbe::CurrencyAmount(CurrencyID currency) const {
  return static_cast<std::int32_t>(Currencies::GetCurrencyAmount(currency));
}

float HostAnalyticsProbe::BatteryLevel() const {
  platform::Engine* engine = TheEngine();
  // A real charge level is not negative, so -1 reads as no reading and cannot be taken for an
  // empty battery.
  return engine ? engine->application().batteryLevel : -1.0f;
}

IAnalyticsGameProbe::Reachability HostAnalyticsProbe::NetworkReachability() const {
  platform::Engine* engine = TheEngine();
  // The engine's value is passed on by number, so the numbering on both sides has to agree.
  return engine ? static_cast<Reachability>(engine->application().internetReachability) : 0;
}

std::int32_t HostAnalyticsProbe::SeasonBeaconLevel() const {
  // A beacon manager that does not exist yet reads as level 0, like a beacon without a record.
  const BeaconMissionManager* beacons = BeaconMissionManager::IfCreated();
  return beacons ? beacons->PeekLevel(FeatureBeaconType::Season) : 0;
}

std::int32_t HostAnalyticsProbe::LiveEventBeaconLevel() const {
  const BeaconMissionManager* beacons = BeaconMissionManager::IfCreated();
  return beacons ? beacons->PeekLevel(FeatureBeaconType::GrindingEvent) : 0;
}

// Peeks at the beacon's record: a beacon without one reads 0 and gets none.
std::int32_t HostAnalyticsProbe::BeaconLevel(FeatureBeaconType type) const {
  const BeaconMissionManager* beacons = BeaconMissionManager::IfCreated();
  return beacons ? beacons->PeekLevel(type) : 0;
}

std::optional<std::int64_t> HostAnalyticsProbe::DenEventScore() const {
  std::int64_t score = 0;
  // None rather than 0 when no score can be read, so that a group that really has 0 points stays
  // distinct.
  if (!QVNakamaCompetition::TryGetMyGroupScore(score)) return std::nullopt;
  return score;
}

// The two optionals tell three cases apart: outer none, no current event or one without a wishing
// well; outer set with inner none, a well without an active goal; both set, the goal's id.
std::optional<std::optional<std::string>> HostAnalyticsProbe::WishingWellGoalId() const {
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!event || !event->HasWishingWell()) return std::nullopt;
  const QVEventWishingWell::GoalConfig* goal = nullptr;
  std::optional<QVNakamaCompetitionApi::LeaderboardRecordMetadata> record;
  // The inner type is spelled out on purpose: a plain std::nullopt here would empty the outer
  // optional and report that there is no well.
  if (!QVEventWishingWell::TryGetActiveGoalConfig(goal, record) || !goal) return std::optional<std::string>();
  return std::optional<std::string>(goal->GoalId);
}

// The goal's end against now on the synchronised clock (the remote-to-local offset applied).
std::optional<IAnalyticsGameProbe::WishingWellGoal> HostAnalyticsProbe::ActiveWishingWellGoal() const {
  const QVEventWishingWell::GoalConfig* goal = nullptr;
  std::optional<QVNakamaCompetitionApi::LeaderboardRecordMetadata> record;
  // The record is needed as well, since it holds the end time. WishingWellGoalId does without it,
  // so it can name a goal while this one answers none.
  if (!QVEventWishingWell::TryGetActiveGoalConfig(goal, record) || !goal || !record) return std::nullopt;
  // Seconds since the epoch as a double, in the unit of the end timestamp. An end at 1000 with now
  // at 940 gives 60 seconds left; an end already past gives a negative number, which is not
  // clamped.
  const auto now = std::chrono::duration<double>(QVEventDefinition::SyncedNow().time_since_epoch()).count();
  return WishingWellGoal{goal->GoalId, ToString(goal->ActionType),
                         static_cast<double>(record->WishingWellGoalEndTimestamp) - now};
}

std::optional<IAnalyticsGameProbe::LandHealth> HostAnalyticsProbe::BoardLandHealth() const {
  const Board* board = GameBoardContext::CurrentBoard();
  if (!board) return std::nullopt;
  std::int32_t unhealed = 0, healed = 0, fogged = 0;
  // The board fills unhealed first, while LandHealth takes healed first. All are 32-bit integers,
  // so a swapped pair would compile without a warning. The fogged count is not passed on.
  board->SetLandHealthStats(unhealed, healed, fogged);
  return LandHealth{healed, unhealed};
}

std::int32_t HostAnalyticsProbe::ActiveDragons() const {
  return static_cast<std::int32_t>(Monster::ActiveMonsters().size());
}

namespace {
// Turns an empty text into none, so that a missing variant is not reported as a variant with an
// empty name.
std::optional<std::string> UnlessEmpty(std::string text) {
  if (text.empty()) return std::nullopt;
  return text;
}
}  // namespace

std::optional<std::string> HostAnalyticsProbe::EventMainVariant() const {
  return UnlessEmpty(QVEventManager::GetVariantInfo().eventVariant);
}

std::optional<std::string> HostAnalyticsProbe::EventDataVariant() const {
  return UnlessEmpty(QVEventManager::GetVariantInfo().dataVariant);
}

// The den service's den of the player; none while it has none (also before it has started).
IAnalyticsGameProbe::Den HostAnalyticsProbe::PlayersDen() const {
  const auto den = QVNakamaGroupService::MyGroup();
  // The first field is true whether or not a den was found; the absence of a den shows in the id
  // alone.
  return Den{true, den ? std::optional<std::string>(den->Id) : std::nullopt};
}

// The memory profiler's readings of the engine.
IAnalyticsGameProbe::Memory HostAnalyticsProbe::MemoryInUse() const {
  const platform::MemoryProfilerReadings readings = platform::DeviceReadings::Memory();
  // Filled by position, so the order has to follow the declaration of Memory.
  return Memory{readings.managedHeapUsed, readings.managedHeapSize, readings.nativeHeapUsed, readings.totalReserved,
                readings.textures};
}

// The result is filled in stages. Without a game all fields keep their defaults; with a game but
// no level data the scene numbers and the game state are set and the level fields keep theirs.
IAnalyticsGameProbe::Scene HostAnalyticsProbe::CurrentScene() const {
  Scene scene;
  const Game* game = Game::Instance();
  if (!game) return scene;
  scene.current = static_cast<int>(game->CurrentScene());
  scene.previous = static_cast<int>(game->PreviousScene());
  scene.gameState = static_cast<int>(Game::GameState());
  const Level* level = game->CurrentLevel();
  const LevelData* data = level ? level->Data() : nullptr;
  if (!data) return scene;
  scene.levelId = data->LevelID;
  // Kept apart from the kind below, where an earlier test may win: an Arcadia level that also
  // counts as a home area is reported as HomeArea, with this flag still true.
  scene.inArcadiaLevel = data->LevelID == Board::k_arcadiaLevelId;
  // The first match decides the kind, so the order of these tests is part of the result for a
  // level that passes more than one.
  if (data->IsDragonHouseLevel()) scene.level = LevelKind::DragonHouse;
  else if (data->IsAHomeArea) scene.level = LevelKind::HomeArea;
  else if (data->IsEventLevel()) scene.level = LevelKind::Event;
  else if (scene.inArcadiaLevel) scene.level = LevelKind::Arcadia;
  else scene.level = LevelKind::Ordinary;
  return scene;
}

IAnalyticsGameProbe::Settings HostAnalyticsProbe::PlayerSettings() const {
  Settings settings;
  settings.sound = AudioManager::IsSoundOn;
  settings.music = MusicManager::IsMusicOn;
  settings.noPurchaseMode = Game::NoPurchaseModeOn;
  Game* game = Game::Instance();
  // Only the notification setting goes through the game's context; the other settings come from
  // static state and are filled without a game too.
  const SettingsServices* services = game ? game->Context().Settings().get() : nullptr;
  // The callback is tested before it is called, because it may not be set; no services, no
  // callback and a false answer all read as off.
  settings.localNotifications = services && services->localNotificationsOn && services->localNotificationsOn();
  settings.tapConfirm = Game::TapConfirmSettingOn;
  settings.highPerformance = Modal_Battery::IsHighPerformance;
  settings.language = LanguageManager::GetCurrentLanguageName();
  settings.campMergeRequiresOverlap = Game::CampMergeRequiresOverlapToInitiate;
  settings.campAllowChainReactions = Game::CampAllowChainReactions;
  settings.preferDragonMerge5 = Game::PreferDragonMerge5;
  // Asked only while the dragon house is loaded; otherwise the field keeps the default it has in
  // Settings.
  if (DragonHouseManager::IsLoaded()) settings.dragonHouseMergeRequiresOverlap = DragonHouseManager::MergeRequiresOverlap();
  return settings;
}

std::optional<IAnalyticsGameProbe::DragonHouse> HostAnalyticsProbe::LoadedDragonHouse() const {
  // None while the house is not loaded, which differs from a loaded house with 0 mood points.
  if (!DragonHouseManager::IsLoaded()) return std::nullopt;
  return DragonHouse{DragonHouseManager::ActiveMoodPoints(), DragonHouseManager::MaximumMoodPoints(),
                     DragonHouseManager::TotalInventoryCount()};
}

std::optional<IAnalyticsGameProbe::Arcadia> HostAnalyticsProbe::UnlockedArcadia() const {
  const ArcadiaSaveDataManager* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>();
  if (!save || !ArcadiaUtils::IsArcadiaEnabledAndUnlocked()) return std::nullopt;
  return Arcadia{save->CurrentArcanePower(), save->CurrentArcaneLevel()};
}

bool HostAnalyticsProbe::DragonMissionsEnabled() const {
  Game* game = Game::Instance();
  // A dynamic_cast of a null pointer is null, so no game, no missions object and an object of
  // another type all end in the one test below.
  const auto* missions = game ? dynamic_cast<const DragonMissionsManager*>(game->DragonMissions()) : nullptr;
  return missions && missions->IsFeatureEnabled();
}

std::optional<std::int32_t> HostAnalyticsProbe::EventLevelPointsLeft() const {
  // None when points are not being tracked, so a sum of 0 means tracked with no points.
  if (!QVGrindingEventPointTracker::TrackEventPoints()) return std::nullopt;
  return QVGrindingEventPointTracker::EventPointsSum();
}

IAnalyticsGameProbe::SaveFiles HostAnalyticsProbe::SaveFileState() const {
  SaveFiles files;
  files.hasDbFile = QVSaveLoad::HasDbFile();
  const IQVSyncManager* manager = QVSyncManager::Peek();
  // A sync manager that does not exist counts as not enabled; the file readings do not depend on
  // it.
  files.syncManagerEnabled = manager && manager->IsEnabled();
  files.binaryFileCount = QVSaveLoad::GetBinaryFileCount();
  return files;
}

}  // namespace ashvale::host
