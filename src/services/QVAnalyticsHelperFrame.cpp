// The event frame of QVAnalyticsHelper: sending, the common and item fields, the session id, the
// load funnel and the memory-event ids. The builders of the catalogue are in QVAnalyticsHelper.cpp.
#include <array>
#include <cassert>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ApplicationInfo.h"
#include "app/AshvaleAppConfig.h"
#include "app/QVServices.h"
#include "core/ContextSlot.h"
#include "core/RunInMainThread.h"
#include "core/TextFormat.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "services/IAnalyticsGameProbe.h"
#include "services/QVAnalyticsHelper.h"
#include "services/QVAnalyticsHelperState.h"

namespace ashvale {
namespace {

// 100-nanosecond ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kTicksToUnixEpoch = 621355968000000000LL;

using LoadFunnelHistoryItem = QVAnalyticsHelperState::LoadFunnelHistoryItem;

// The set of the game context in use, else the process set (which the game's root adopts).
QVAnalyticsHelperState& State() { return ContextSlot<QVAnalyticsHelperState>::Current(); }

Logger& Log() {
  static Logger& s_log = Logger::Factory::Create("QVAnalyticsHelper");
  return s_log;
}

// Set while the failure of a send is being reported: a failure of the report's own error event is
// then not reported again, so a service that always throws cannot feed on itself.
thread_local bool t_reportingFailedSend = false;

// True only if there is an engine, the caller is on another thread, and the main-thread runner
// exists to take the work. Without an engine or a runner, Send carries on in the calling thread.
bool OffTheMainThread() {
  platform::Engine* engine = platform::Engine::Current();
  return engine && !engine->IsMainThread() && RunInMainThread::Instance();
}

// The lock covers only the reading of the pointer. Callers use the probe after the lock is
// released, so whoever registers it must keep it alive while events are being built.
const IAnalyticsGameProbe* Probe() {
  std::lock_guard lock(State().mutex);
  return State().probe;
}

// Milliseconds of real time since the application started, cut to 32 bits.
std::int32_t MillisecondsSinceStart() {
  platform::Engine* engine = platform::Engine::Current();
  const double seconds = engine ? engine->clock().realtimeSinceStartup() : 0.0;
  // The step through 64 bits matters: converting a double that does not fit straight to 32 bits is
  // undefined, whereas narrowing the integer wraps. 1.5 seconds give 1500; the value turns
  // negative after 2^31 milliseconds, about 24.8 days.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(seconds * 1000.0));
}

// Divides nanoseconds by 100 to get ticks and shifts them to the year-1 origin. One second after
// the Unix epoch gives 621355968010000000.
std::int64_t TicksOf(std::chrono::system_clock::time_point time) {
  return kTicksToUnixEpoch +
         std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count() / 100;
}

// The local time's ticks: the engine's device clock where there is one, else the system clock.
std::int64_t LocalTicks() {
  // One second is 10,000,000 ticks, hence the factor applied to the engine's seconds.
  if (const platform::Engine* engine = platform::Engine::Current())
    return kTicksToUnixEpoch + static_cast<std::int64_t>(engine->clock().LocalNowSeconds() * 1.0e7);
  return TicksOf(std::chrono::system_clock::now());
}

// Whole mebibytes, with the remainder cut off: 1572864 bytes, which is 1.5 MiB, gives "1".
std::string Mib(std::int64_t bytes) { return std::to_string(bytes / 1048576); }

std::string FloatText(float value) { return TextFormat::Format("{0}", value); }

// Each distinct value of the steps, in ascending order, gets the next bit.
template <class Step, std::size_t N>
std::map<int, std::uint32_t> FlagMap(const std::array<Step, N>& steps) {
  std::map<int, std::uint32_t> flags;
  std::uint32_t flag = 1;
  for (const Step step : steps) {
    // A step whose value is already in the map keeps its first bit and uses up no new one. The
    // first three distinct steps get 1, 2 and 4.
    if (!flags.try_emplace(static_cast<int>(step), flag).second) continue;
    flag <<= 1;
  }
  return flags;
}

// The table is built on first use and then shared read-only, so LoadEventFlag can search it
// without taking the state's mutex.
const std::map<int, std::uint32_t>& LoadEventFlagValues() {
  static const auto s_flags = FlagMap(std::array{
      LoadEventType::core_services_init, LoadEventType::additional_services_init, LoadEventType::game_services_init,
      LoadEventType::asset_map_loaded, LoadEventType::indicator_init, LoadEventType::asset_bundles_loaded,
      LoadEventType::ab_test_loaded, LoadEventType::core_data_loaded, LoadEventType::save_migration,
      LoadEventType::all_data_loaded, LoadEventType::game_data_load_finish, LoadEventType::load_into_world,
      LoadEventType::load_into_level, LoadEventType::finish});
  return s_flags;
}

// The V3 funnel has a list and bits of its own. The same step name can stand for a different bit
// than in the first table, so the two breadcrumbs texts cannot be compared digit by digit.
const std::map<int, std::uint32_t>& LoadEventFlagV3Values() {
  using S = LoadEventTypeV3;
  static const auto s_flags = FlagMap(std::array{
      S::core_services_init, S::additional_services_init, S::game_services_init, S::indicator_init,
      S::ab_test_loaded, S::asset_map_loaded, S::asset_bundles_loaded, S::qv_account_auth, S::apple_sign_in_start,
      S::apple_sign_in_success, S::apple_sign_in_cancel, S::apple_sign_in_skip, S::apple_sign_in_fail,
      S::qv_account_link, S::china_auth_start, S::china_auth_success, S::data_globals, S::data_definitions,
      S::core_data_loaded, S::save_migration, S::save_essentials, S::all_data_loaded, S::game_data_load_finish,
      S::load_into_game, S::deeplink_into_game, S::deeplink_failed, S::finish});
  return s_flags;
}

// An empty history gives "[]". The ordered type keeps stepName, stepId and dTime in this order,
// and the last two are written as JSON strings because the history stores them as text.
std::string HistoryJson(const std::vector<LoadFunnelHistoryItem>& history) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const LoadFunnelHistoryItem& item : history)
    array.push_back({{"stepName", item.stepName}, {"stepId", item.stepId}, {"dTime", item.dTime}});
  return array.dump();
}

// Empty when there is no engine to ask.
std::string OperatingSystem() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->application().operatingSystem : std::string();
}

}  // namespace

// Maps the probe's reachability number to the text of connection_type. A number outside 0 to 2
// counts as not connected.
std::string QVAnalyticsHelper::GetInternetConnectivty(int reachability) {
  switch (reachability) {
    case 0: return "not_connected";
    case 1: return "carrier_data_network_connection";
    case 2: return "wifi_or_cable_connection";
    default: return "not_connected";
  }
}

const IAnalyticsGameProbe* QVAnalyticsHelper::GameProbe() { return Probe(); }

// Stores a plain pointer and takes no ownership. Passing null is allowed: the common fields are
// then omitted and the builders fall back to their defaults, such as 0 for the background count.
void QVAnalyticsHelper::SetGameProbe(const IAnalyticsGameProbe* probe) {
  std::lock_guard lock(State().mutex);
  State().probe = probe;
}

// Empty until addCommonFields has run once with a loaded probe, since that is where the size is
// measured.
std::optional<std::int32_t> QVAnalyticsHelper::CommonEventSizeInMemory() {
  std::lock_guard lock(State().mutex);
  return State().commonEventSizeInMemory;
}

// Every builder ends here. The order is fixed: move to the main thread if needed, merge the common
// fields, run afterCommon on the merged data, then hand over to SendEvent. The event is taken by
// value because it may have to outlive the caller until the next update.
void QVAnalyticsHelper::Send(AnalyticsEvent event, AnalyticsCommonFields commonFields,
                             std::function<void(AnalyticsEventData&)> afterCommon) {
  if (OffTheMainThread()) {
    // The lambda owns the event and the callback, and is mutable so that it can move them on. When
    // it runs on the main thread, the check above is false and the call goes through, so the
    // common fields describe the moment of sending, not that of the original call.
    RunInMainThread::ExecuteOnNextUpdate(
        [moved = std::move(event), commonFields, after = std::move(afterCommon)]() mutable {
          Send(std::move(moved), commonFields, std::move(after));
        });
    return;
  }
  if (commonFields == AnalyticsCommonFields::Yes) {
    // A builder's own key (e.g. "gem_amount" of a popup) keeps its value; the common fields fill
    // only the keys it has not set, so such an event is not dropped as a double insertion.
    AnalyticsEventData common;
    addCommonFields(common);
    for (const auto& [key, value] : common)
      if (!event.data.Contains(key)) event.data.Insert(key, value);
  }
  // An empty callback is the normal case, so it is tested before the call; invoking an empty
  // std::function would throw.
  if (afterCommon) afterCommon(event.data);
  SendEvent(event.name, event.data);
}

// The last gate before the service. An event with a doubly inserted key is logged and dropped, and
// also stops a build with assertions enabled. Without a registered analytics service the event is
// discarded silently.
void QVAnalyticsHelper::SendEvent(const std::string& eventName, const AnalyticsEventData& eventData) {
  if (const auto& duplicate = eventData.DuplicateKey()) {
    Log().Error("Analytics event {0} dropped: its key {1} was inserted twice", eventName, *duplicate);
    assert(false && "an analytics event inserts a key twice");
    return;
  }
  ServiceLocator& locator = ServiceLocator::Instance();
  if (!locator.HasService<IAnalyticsService>()) return;
  try {
    QVServices::GetAnalytics().TrackEvent(eventName, eventData);
  } catch (const std::exception& error) {
    // Reporting an error can itself send an event and come back here on the same thread. In that
    // nested call the flag is set, so the failure is only logged and the recursion ends.
    if (t_reportingFailedSend) {
      Log().Warn("Analytics event {0} could not be sent while an earlier failure was reported: {1}", eventName,
                 error.what());
      return;
    }
    t_reportingFailedSend = true;
    // The event name is recorded before the exception so that it is already in place when the
    // report is made.
    ErrorReporting::RecordKey("analytics_event_name", eventName);
    ErrorReporting::RecordException(error);
    t_reportingFailedSend = false;
  }
}

// Adds nothing until a probe is registered and its game is loaded, so early events go out without
// these fields. Insert is used for nearly all keys; a caller that passes its own event data
// directly, as SendLoadEventV3 does, must not already hold them.
void QVAnalyticsHelper::addCommonFields(AnalyticsEventData& eventData) {
  const IAnalyticsGameProbe* probe = Probe();
  if (!probe || !probe->IsLoaded()) return;
  const std::int32_t dragonPower = probe->CampDragonPower();
  const std::int32_t campStars = probe->CampStars();
  const std::int32_t totalStars = probe->TotalStars();
  // The value sent as ms_timestamp is a count of 100-nanosecond ticks since the year 1, despite
  // the prefix of the key.
  const std::int64_t ticks = TicksOf(probe->UtcNow());
  // The performance service is optional. Without it fps is an empty string, and average_fps, when
  // enabled, is a key with no value.
  IPerformanceReportingService* performance = QVServices::GetPerformanceService(true);
  const std::string fps = performance ? performance->GetCurrentFPS() : std::string();
  const std::int32_t gems = probe->CurrencyAmount(CurrencyID::Premium);
  // The event keys and the currency ids use different names: chalice_amount reads Energy and
  // gold_amount reads Emblems. The separate "energy" field further down reads
  // DragonMission_Energy.
  const std::int32_t chalices = probe->CurrencyAmount(CurrencyID::Energy);
  const std::int32_t gold = probe->CurrencyAmount(CurrencyID::Emblems);
  const std::int32_t stone = probe->CurrencyAmount(CurrencyID::Stone);
  const float battery = probe->BatteryLevel();

  eventData.Insert("d_power", std::to_string(dragonPower));
  eventData.Insert("q_stars", std::to_string(campStars));
  eventData.Insert("total_stars", std::to_string(totalStars));
  eventData.Insert("ms_timestamp", std::to_string(ticks));
  eventData.Insert("fps", fps);
  eventData.Insert("chalice_amount", std::to_string(chalices));
  eventData.Insert("gem_amount", std::to_string(gems));
  eventData.Insert("gold_amount", std::to_string(gold));
  eventData.Insert("stone_amount", std::to_string(stone));
  eventData.Insert("battery_level", FloatText(battery));
  eventData.Insert("connection_type", GetInternetConnectivty(probe->NetworkReachability()));
  // SendLoadEventV3 already has build_number in its data when it calls this method, so this key
  // goes in through Set while its neighbours use Insert.
  eventData.Set("build_number", std::to_string(ApplicationInfo::BuildNumber()));
  eventData.Insert("season_beacon_level", std::to_string(probe->SeasonBeaconLevel()));
  eventData.Insert("live_event_beacon_level", std::to_string(probe->LiveEventBeaconLevel()));
  eventData.Insert("active_dragons", std::to_string(probe->ActiveDragons()));
  eventData.Insert("vireq_event_main_var", probe->EventMainVariant());
  eventData.Insert("vireq_event_data_var", probe->EventDataVariant());
  const IAnalyticsGameProbe::Den den = probe->PlayersDen();
  // A known id wins. Without one, "none" means that the den data is ready and there is no den, and
  // "loading" that it is not ready yet.
  eventData.Insert("den_id", den.id ? *den.id : std::string(den.initialised ? "none" : "loading"));
  eventData.Insert("active_season", probe->SeasonId());
  eventData.Insert("season_pass", probe->HasGoldPass() ? "True" : "False");
  eventData.Insert("active_season_quest", std::to_string(probe->ActiveSeasonQuest()));
  const IAnalyticsGameProbe::Memory memory = probe->MemoryInUse();
  eventData.Insert("mono", Mib(memory.managedUsed) + "/" + Mib(memory.managedSize));
  eventData.Insert("total", Mib(memory.nativeUsed) + "/" + Mib(memory.totalReserved));
  // Shifting right by 20 bits is the same division by 1048576 that Mib does for the fields above.
  eventData.Insert("tex", std::to_string(memory.textures >> 20));
  const auto& settings = AshvaleAppConfig::Settings();
  if (settings.AverageFPSEnabled)
    eventData.Insert("average_fps", performance ? std::optional<std::string>(performance->GetAverageFPS(
                                                      settings.SecondsOfFPSToRecord))
                                                : std::nullopt);

  {
    std::lock_guard lock(State().mutex);
    // Measured only while no size is stored, so later events do not change it. The fields added
    // further down are not counted.
    if (!State().commonEventSizeInMemory) {
      std::int32_t size = 0;
      // Each character counts as two bytes, and a missing value as none. The key "fps" with the
      // value "60" adds 2 * (3 + 2) = 10.
      for (const auto& [key, value] : eventData)
        size += 2 * static_cast<std::int32_t>(key.size() + (value ? value->size() : 0));
      State().commonEventSizeInMemory = size;
    }
  }

  // From here on, fields depend on what the game has loaded or unlocked. When a feature is absent
  // its keys are left out, not sent as 0.
  if (const auto house = probe->LoadedDragonHouse()) {
    eventData.Insert("mood_points", std::to_string(house->moodPoints));
    eventData.Insert("max_mood_points", std::to_string(house->maxMoodPoints));
    eventData.Insert("dragon_dust", std::to_string(probe->CurrencyAmount(CurrencyID::Dust)));
    eventData.Insert("inventory_storage", std::to_string(house->inventoryCount));
  }
  if (probe->DragonMissionsEnabled())
    eventData.Insert("energy", std::to_string(probe->CurrencyAmount(CurrencyID::DragonMission_Energy)));
  if (const auto points = probe->EventLevelPointsLeft())
    eventData.Insert("event_level_points_left", std::to_string(*points));
  if (const auto arcadia = probe->UnlockedArcadia()) {
    eventData.Insert("arcane_power", std::to_string(arcadia->arcanePower));
    eventData.Insert("arcane_level", std::to_string(arcadia->arcaneLevel));
  }
}

// Writes the same six keys in every case, so events with and without an item have one shape. A
// definition takes precedence; otherwise a non-empty name fills item and item_fid alone; otherwise
// the texts stay empty and the numbers stay "-1".
void QVAnalyticsHelper::addItemFields(AnalyticsEventData& eventData, const AnalyticsItemDefinition* definition,
                                      std::int64_t instanceId, const std::string& name, const std::string& familyId) {
  // Only definition texts lose their spaces, "Red Egg" becoming "RedEgg"; a name passed in by the
  // caller is sent as it is.
  const auto withoutSpaces = [](std::string text) {
    std::erase(text, ' ');
    return text;
  };
  std::string item, fid, id;
  std::string level = "-1", iid = "-1", co = "-1";
  if (definition) {
    item = withoutSpaces(definition->englishName);
    level = std::to_string(definition->itemLevel);
    fid = withoutSpaces(definition->chainKey);
    // The instance id is used only together with a definition. In the name-only case item_iid
    // stays "-1", whatever the caller passed.
    iid = std::to_string(instanceId);
    id = definition->prefabName;
    co = std::to_string(definition->chainPosition);
  } else if (!name.empty()) {
    item = name;
    fid = familyId;
  }
  eventData.Insert("item", item);
  eventData.Insert("item_level", level);
  eventData.Insert("item_fid", fid);
  eventData.Insert("item_iid", iid);
  eventData.Insert("item_id", id);
  eventData.Insert("item_co", co);
}

// Joins the user id and a hash of the current local time. Without a user service the text starts
// with the underscore. Despite the name it does not return a stored id: calls at different times
// generally give different texts, and the stored one comes from SessionInstance.
std::string QVAnalyticsHelper::GetSessionId() {
  std::string userId;
  if (ServiceLocator::Instance().HasService<IUserService>()) userId = QVServices::GetUserService().GetUserId();
  const auto bits = static_cast<std::uint64_t>(LocalTicks());
  // Folds the 64-bit tick count into 32 bits by combining its halves with exclusive or: a high
  // half of 1 and a low half of 3 give 2. The result is signed, so a minus sign may follow the
  // underscore.
  const auto hash = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
  return userId + "_" + std::to_string(hash);
}

void QVAnalyticsHelper::CreateSessionId() {
  // The id is built before the lock is taken, so the user service is never called while the
  // state's mutex is held.
  std::string id = GetSessionId();
  std::lock_guard lock(State().mutex);
  State().instanceId = std::move(id);
}

// Returns an empty string until CreateSessionId has run. The load events read the stored optional
// themselves and so send no value in that case.
std::string QVAnalyticsHelper::SessionInstance() {
  std::lock_guard lock(State().mutex);
  return State().instanceId.value_or(std::string());
}

// A step missing from the table gives 0, which leaves the history bits unchanged when it is
// combined with them.
std::uint32_t QVAnalyticsHelper::LoadEventFlag(LoadEventType step) {
  const auto& flags = LoadEventFlagValues();
  const auto found = flags.find(static_cast<int>(step));
  return found == flags.end() ? 0 : found->second;
}

std::uint32_t QVAnalyticsHelper::LoadEventV3Flag(LoadEventTypeV3 step) {
  const auto& flags = LoadEventFlagV3Values();
  const auto found = flags.find(static_cast<int>(step));
  return found == flags.end() ? 0 : found->second;
}

// Binary text with the highest bit first, padded with zeros to at least 16 digits: 5 gives
// "0000000000000101". Longer values are not cut, so a set bit 16 gives 17 digits, which the V3
// list is long enough to reach.
std::string QVAnalyticsHelper::FlagBitsText(std::uint32_t bits) {
  std::string digits;
  for (std::uint32_t rest = bits; rest != 0; rest >>= 1) digits.insert(digits.begin(), (rest & 1U) ? '1' : '0');
  if (digits.size() < 16) digits.insert(0, 16 - digits.size(), '0');
  return digits;
}

// With the setting off, not even the history bits are updated. Otherwise the step's bit is added
// to those of the steps before it, so breadcrumbs shows which steps have been reached, but neither
// their order nor their repetitions.
void QVAnalyticsHelper::SendLoadEvent(LoadEventType step) {
  if (!AshvaleAppConfig::Settings().EnableLoadV1Events) return;
  std::optional<std::string> breadcrumbs, session;
  {
    std::lock_guard lock(State().mutex);
    State().funnelHistoryBits |= LoadEventFlag(step);
    State().funnelHistoryBitsString = FlagBitsText(State().funnelHistoryBits);
    // Copies are taken under the lock because the event is built after it is released; Probe()
    // below takes the same mutex.
    breadcrumbs = State().funnelHistoryBitsString;
    session = State().instanceId;
  }
  const IAnalyticsGameProbe* probe = Probe();
  const std::string name(LoadEventName(step));
  AnalyticsEvent event{"load",
                       {{"type", name},
                        {"step", std::to_string(static_cast<int>(step))},
                        {"timeDelta", std::to_string(MillisecondsSinceStart())},
                        {"bg", std::to_string(probe ? probe->AppToBackgroundCount() : 0)},
                        {"session_instance", session},
                        {"breadcrumbs", breadcrumbs}}};
  Send(std::move(event));
  ErrorReporting::LeaveBreadcrumb(name);
}

void QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3 step) {
  if (!AshvaleAppConfig::Settings().EnableLoadV3Events) return;
  const std::string name(LoadEventName(step));
  const std::string stepId = std::to_string(static_cast<int>(step));
  const std::string timeDelta = std::to_string(MillisecondsSinceStart());
  std::optional<std::string> breadcrumbs, session;
  std::string history;
  {
    std::lock_guard lock(State().mutex);
    State().funnelHistoryV3Bits |= LoadEventV3Flag(step);
    State().funnelHistoryV3BitsString = FlagBitsText(State().funnelHistoryV3Bits);
    breadcrumbs = State().funnelHistoryV3BitsString;
    session = State().instanceId;
    // The history is copied before this step is appended, so the event lists the earlier steps
    // only and the first one carries "[]".
    history = HistoryJson(State().funnelHistory);
  }
  const IAnalyticsGameProbe* probe = Probe();
  AnalyticsEvent event{"load_v3",
                       {{"type", name},
                        {"step", stepId},
                        {"timeDelta", timeDelta},
                        {"bg", std::to_string(probe ? probe->AppToBackgroundCount() : 0)},
                        {"session_instance", session},
                        {"breadcrumbs", breadcrumbs},
                        {"history", history},
                        {"os", OperatingSystem()},
                        {"build_number", std::to_string(ApplicationInfo::BuildNumber())}}};
  // The common fields are added here, at the time of the step, and not in Send. If the event is
  // deferred to the main thread, it still carries the values of this moment.
  addCommonFields(event.data);
  {
    std::lock_guard lock(State().mutex);
    // Appending needs a second lock because the first was released before Probe() and
    // addCommonFields, which both take the mutex.
    State().funnelHistory.push_back({name, stepId, timeDelta});
  }
  // No is passed because the common fields are already in the data.
  Send(std::move(event), AnalyticsCommonFields::No);
  ErrorReporting::LeaveBreadcrumb(name);
}

// Gives the two events around a measured action the same id. The call before the action creates an
// id and stores it under the type, replacing one left over; the call after it takes that id out.
// Without a stored id the later call gets a new one.
std::string QVAnalyticsHelper::MemoryEventId(MemoryStatsEventType type, bool sentBeforeEvent) {
  if (sentBeforeEvent) {
    std::string id = GetSessionId();
    std::lock_guard lock(State().mutex);
    State().statsToId[type] = id;
    return id;
  }
  {
    std::lock_guard lock(State().mutex);
    if (const auto found = State().statsToId.find(type); found != State().statsToId.end()) {
      std::string id = std::move(found->second);
      // Erasing makes the id good for one pair only, so a second later call without a new first
      // call cannot reuse it.
      State().statsToId.erase(found);
      return id;
    }
  }
  // Reached only after the lock's block has closed, so the new id is made without holding the
  // mutex.
  return GetSessionId();
}


}  // namespace ashvale
