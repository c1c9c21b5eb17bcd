/*
 * Keeps a small state, the count of waiting rewards and two times, and mirrors it as JSON in one
 * string preference, read at init and written after each change. Changes of the count meet in
 * SetNotificationCount, which stamps the time, saves and then raises the event; showing the
 * tooltip saves but raises nothing. With no saved text there is no state until the first change
 * creates it, and readers get 0 and the zero time meanwhile.
 */
#include "features/arcadia/ArcadiaCallToActionSystem.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/BoxedValue.h"
#include "core/JsonInteger.h"
#include "core/ContextSlot.h"
#include "core/QuorHandler.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "game/Game.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/EngineTime.h"

namespace ashvale {
namespace {

using Time = ArcadiaCallToActionState::Time;

// The set of the game context in use, else the process one.
ArcadiaCallToActionSystem::Services& InstalledServices() {
  return ContextSlot<ArcadiaCallToActionSystem::Services>::Current();
}

IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

ArcadiaCallToActionSystem::Services Completed(ArcadiaCallToActionSystem::Services services) {
  if (!services.eventBus)
    services.eventBus = []() -> ArcadiaCallToActionSystem::Bus* {
      Game* game = Game::Instance();
      return game ? &game->SystemEventManager() : nullptr;
    };
  if (!services.getString)
    services.getString = [](const std::string& key) {
      const IPersistencyService* db = Preferences();
      return db ? db->GetString(key, "") : std::string();
    };
  if (!services.setString)
    services.setString = [](const std::string& key, const std::string& value) {
      if (IPersistencyService* db = Preferences()) db->SetString(key, value, PreferenceFlush::Later);
    };
  if (!services.persist)
    services.persist = [] {
      if (IPersistencyService* db = Preferences()) db->PersistData();
    };
  if (!services.utcNow)
    services.utcNow = [] {
      // Seconds become whole milliseconds and the cast cuts off the rest: 12.3456 seconds give
      // 12345. The saved text has three decimals, so no more is lost there.
      return std::chrono::sys_time<std::chrono::milliseconds>(
          std::chrono::milliseconds(static_cast<std::int64_t>(platform::EngineUtcNow() * 1000.0)));
    };
  return services;
}

ArcadiaCallToActionSystem::Bus::SystemEventListener Listener(ArcadiaCallToActionSystem* system) {
  return ArcadiaCallToActionSystem::Bus::SystemEventListener::Bind<&ArcadiaCallToActionSystem::OnLevelLoaded>(system);
}

std::string IsoText(Time time) {
  // Rounding down keeps the time of day non-negative before 1970 as well: one millisecond before
  // that epoch gives the day 1969-12-31 and the clock 23:59:59.999.
  const auto days = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date(days);
  const std::chrono::hh_mm_ss<std::chrono::milliseconds> clock(time - days);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return text;
}

// "YYYY-MM-DDThh:mm:ss" with optional fraction and an optional "Z" (or "+00:00"); none otherwise.
std::optional<Time> ParseIso(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  // %n stores how many characters were read and does not count as a field, so 6 means that all six
  // numbers were found.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) != 6)
    return std::nullopt;
  std::size_t at = static_cast<std::size_t>(used);
  std::int64_t millis = 0;
  if (at < text.size() && text[at] == '.') {
    int digits = 0;
    // Keeps three digits and skips the rest without rounding: .1239 gives 123. The padding after
    // the loop brings short fractions to milliseconds, so .5 is read as 5 and becomes 500.
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits)
      if (digits < 3) millis = millis * 10 + (text[at] - '0');
    if (digits == 0) return std::nullopt;
    for (; digits < 3; ++digits) millis *= 10;
  }
  const std::string rest = text.substr(at);
  // Another offset, such as +02:00, is refused and not converted; text with no suffix is read as
  // UTC.
  if (!rest.empty() && rest != "Z" && rest != "+00:00") return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // The pattern above does not know the calendar, so days like 30 February are turned away here; a
  // leap second written as 60 is refused too.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second) + std::chrono::milliseconds(millis);
}

}  // namespace

Time ArcadiaCallToActionState::Zero() {
  return std::chrono::sys_days(std::chrono::year(1) / 1 / 1);
}

std::string ArcadiaCallToActionState::ToJson() const {
  return nlohmann::json{{"notificationCount", notificationCount},
                        {"lastNotificationTimeUtc", IsoText(lastNotificationTimeUtc)},
                        {"lastHUDTooltipShownTimeUtc", IsoText(lastHUDTooltipShownTimeUtc)}}
      .dump();
}

// Tells nothing saved apart from unreadable. Empty text or a JSON null gives none with error
// false; broken JSON, a value that is no object or a field of the wrong form gives none with error
// true. A missing or null field keeps its default, so an object with just notificationCount 3
// loads with both times at zero. There is no partial result: one bad date drops a good count too.
std::optional<ArcadiaCallToActionState> ArcadiaCallToActionState::FromJson(const std::string& text, bool& error) {
  error = false;
  if (text.empty()) return std::nullopt;
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  const auto fail = [&error]() -> std::optional<ArcadiaCallToActionState> {
    error = true;
    return std::nullopt;
  };
  if (json.is_discarded()) return fail();
  if (json.is_null()) return std::nullopt;
  ArcadiaCallToActionState state;
  if (!json.is_object()) return fail();
  if (const auto count = json.find("notificationCount"); count != json.end() && !count->is_null()) {
    const std::optional<std::int32_t> value = JsonIntegerOf<std::int32_t>(*count);
    if (!value) return fail();
    state.notificationCount = *value;
  }
  for (const auto& [key, field] : {std::pair{"lastNotificationTimeUtc", &state.lastNotificationTimeUtc},
                                   std::pair{"lastHUDTooltipShownTimeUtc", &state.lastHUDTooltipShownTimeUtc}}) {
    const auto value = json.find(key);
    if (value == json.end() || value->is_null()) continue;
    if (!value->is_string()) return fail();
    const std::optional<Time> time = ParseIso(value->get<std::string>());
    if (!time) return fail();
    *field = *time;
  }
  return state;
}

const ArcadiaCallToActionSystem::Services& ArcadiaCallToActionSystem::GetServices() {
  Services& services = InstalledServices();
  if (!services.eventBus || !services.getString || !services.setString || !services.persist || !services.utcNow)
    services = Completed(std::move(services));
  return services;
}

void ArcadiaCallToActionSystem::OnInit() {
  const std::string text = GetServices().getString(CALL_TO_ACTION_STATE_KEY);
  bool error = false;
  m_state = ArcadiaCallToActionState::FromJson(text, error);
  if (error) {
    platform::EngineLog::LogWarning("Arcadia: the saved call to action is unreadable; it starts again from 0");
    m_state = ArcadiaCallToActionState{};
    // Written back at once, so the next start finds readable text and does not warn again.
    SaveState();
  }
  // Subscribed after the state is in place, so a level load cannot change a state that init would
  // then overwrite.
  m_subscribedBus = GetServices().eventBus();
  if (m_subscribedBus) m_subscribedBus->Subscribe(SystemEventType::LevelLoaded, Listener(this));
}

void ArcadiaCallToActionSystem::OnDispose() {
  // If the services now give another queue, the old pointer is dropped without being followed,
  // since its queue may no longer exist.
  if (m_subscribedBus && GetServices().eventBus() == m_subscribedBus)
    m_subscribedBus->Unsubscribe(SystemEventType::LevelLoaded, Listener(this));
  m_subscribedBus = nullptr;
}

void ArcadiaCallToActionSystem::OnArcadiaRewardClaimed(std::int32_t amount) {
  if (ArcadiaCallToActionSystem* system = QuorHandler::GetSystem<ArcadiaCallToActionSystem>())
    system->OnArcadiaChestReward(amount);
}

void ArcadiaCallToActionSystem::OnArcadiaChestReward(std::int32_t amount) {
  // In the realm the reward dropped on the board in front of the player.
  if (ArcadiaUtils::IsInArcadiaLevel()) return;
  SetNotificationCount(NotificationCount() + amount);
}

// Adds wherever the player is, unlike OnArcadiaChestReward, which ignores rewards that arrive
// inside the realm.
void ArcadiaCallToActionSystem::IncreaseNotificationCount(std::int32_t amount) {
  SetNotificationCount(NotificationCount() + amount);
}

void ArcadiaCallToActionSystem::ResetNotificationCount() { SetNotificationCount(0); }

void ArcadiaCallToActionSystem::SetNotificationCount(std::int32_t count) {
  if (!m_state) m_state = ArcadiaCallToActionState{};
  m_state->notificationCount = count;
  // Clearing keeps the old time: a count of 3 set at noon and cleared at one still reports noon as
  // the last notification.
  if (count > 0) m_state->lastNotificationTimeUtc = GetServices().utcNow();
  // Saved before the event, so the stored state already agrees with the count that listeners
  // receive. An unchanged count takes the same steps: entering the realm at 0 saves and raises 0
  // again.
  SaveState();
  platform::EngineLog::Log("Arcadia: " + std::to_string(count) + " rewards wait in the realm");
  if (Bus* bus = GetServices().eventBus())
    bus->RaiseEvent(SystemEventType::OnArcadiaCallToActionNotificationCountChanged, BoxedValue::Box(count));
}

void ArcadiaCallToActionSystem::OnHudTooltipShown() {
  // The tooltip can be the first thing recorded; the new state then has count 0 and the zero
  // notification time.
  if (!m_state) m_state = ArcadiaCallToActionState{};
  m_state->lastHUDTooltipShownTimeUtc = GetServices().utcNow();
  SaveState();
}

void ArcadiaCallToActionSystem::SaveState() {
  if (!m_state) return;
  GetServices().setString(CALL_TO_ACTION_STATE_KEY, m_state->ToJson());
  if (GetServices().persist) GetServices().persist();
}

void ArcadiaCallToActionSystem::OnLevelLoaded(Bus::SystemEvent event) {
  const std::string* level = event.Data.As<std::string>();
  // An event without a level name leaves the count alone.
  if (level && ArcadiaUtils::IsArcadiaLevel(*level)) SetNotificationCount(0);
}

}  // namespace ashvale
