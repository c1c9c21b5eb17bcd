/*
 * Turns experiment JSON into chalice settings and answers each question about them with the test's
 * value or a fallback. New data is checked in full, written to the preference store as normalized
 * JSON, and only then is the cached copy dropped, so the next getter reads the stored text back.
 * Conversion throws on bad input inside the anonymous helpers, and the parse and serialize methods
 * turn those exceptions into an empty optional. The static methods share the state of the instance
 * that Current() returns.
 */
#include "economy/ChaliceTestManager.h"

#include <exception>
#include <limits>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/AVConsts.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "core/ContextSlot.h"
#include "core/CurrencyID.h"
#include "core/Globals.h"
#include "core/JsonInteger.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

// A whole number of the 32-bit range; anything else (text, a flag, a fraction) fails the conversion.
std::int32_t ReadInt(const nlohmann::json& value) {
  // JSON 2.0 is stored as a float and fails here, although its value is whole.
  if (!value.is_number_integer()) throw std::invalid_argument("chalice data holds a value that is no whole number");
  const std::optional<std::int32_t> number = JsonIntegerOf<std::int32_t>(value);
  // 3000000000 passes the integer test above but does not fit 32 signed bits, so it ends here
  // instead of wrapping to a negative number.
  if (!number) throw std::out_of_range("chalice data holds a number out of range");
  return *number;
}

// An absent or null member leaves the field empty; a member of another type fails the conversion.
void ReadOptional(const nlohmann::json& object, const char* name, std::optional<std::int32_t>& field) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return;
  field = ReadInt(*it);
}

// Conversion is all or nothing: one bad member throws and discards the members already read.
// Unknown members are ignored.
ChaliceTestData FromJson(const nlohmann::json& object) {
  // Deserialize needs this check, since a text such as 5 is valid JSON without being an object.
  if (!object.is_object()) throw std::invalid_argument("chalice data is not a JSON object");
  ChaliceTestData data;
  ReadOptional(object, "chaliceCap", data.chaliceCap);
  ReadOptional(object, "startingChaliceCount", data.startingChaliceCount);
  ReadOptional(object, "chaliceRefreshDurationSeconds", data.chaliceRefreshDurationSeconds);
  if (const auto it = object.find("chaliceCostByLevelId"); it != object.end() && !it->is_null()) {
    if (!it->is_object()) throw std::invalid_argument("chaliceCostByLevelId is not a JSON object");
    for (const auto& [levelId, cost] : it->items()) data.chaliceCostByLevelId[levelId] = ReadInt(cost);
  }
  return data;
}

// Empty fields are written as null, which ReadOptional reads as absent, so data survives a round
// trip through FromJson unchanged.
nlohmann::json ToJson(const ChaliceTestData& data) {
  const auto optional = [](const std::optional<std::int32_t>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
  };
  nlohmann::json object = nlohmann::json::object();
  object["chaliceCap"] = optional(data.chaliceCap);
  object["startingChaliceCount"] = optional(data.startingChaliceCount);
  object["chaliceRefreshDurationSeconds"] = optional(data.chaliceRefreshDurationSeconds);
  object["chaliceCostByLevelId"] = data.chaliceCostByLevelId;
  return object;
}

// The fallback for both the cap and the starting count, so the two move together when the base
// amount changes.
std::int32_t BaseEnergyStorage() {
  return Globals::CurrencyBaseStorageAmounts[CurrencyID::Energy];
}

}  // namespace

ChaliceTestManager& ChaliceTestManager::Current() {
  return ContextSlot<ChaliceTestManager>::Current();
}

// Set the source before the first read: data already cached stays in use until SetChaliceData
// drops it.
void ChaliceTestManager::SetPreferenceSource(PreferenceSource source) {
  Current().m_source = std::move(source);
}

IPersistencyService* ChaliceTestManager::Preferences() {
  // An installed source takes precedence even when it returns null; the service locator is then
  // not asked.
  if (const PreferenceSource& source = Current().m_source) return source();
  ServiceLocator& locator = ServiceLocator::Instance();
  if (!locator.HasService<IPersistencyService>()) return nullptr;
  return &locator.GetService<IPersistencyService>();
}

// What gets stored is the parsed data written out again, not the received value, so members
// unknown to ChaliceTestData are lost.
void ChaliceTestManager::SetChaliceData(const nlohmann::json& abDatumValue) {
  const std::optional<ChaliceTestData> data = ParseData(abDatumValue);
  if (!data) {
    platform::EngineLog::Log("[CHALICE] Invalid chalice data received from ab test");
    return;
  }
  const std::optional<std::string> text = Serialize(*data);
  IPersistencyService* preferences = Preferences();
  if (!text || preferences == nullptr) {
    // A failed serialization was already logged by Serialize, so only the missing store is
    // reported here.
    if (preferences == nullptr) platform::EngineLog::LogError("[CHALICE] No preference store for the chalice data");
    return;
  }
  preferences->SetString(AVConsts::SETTINGS__KEY__CHALICE_DATA, *text, PreferenceFlush::Now);
  ChaliceTestManager& current = Current();
  // Both fields must be reset: a leftover copy or a set read flag would each make GetChaliceData
  // keep answering from the cache.
  current.m_cached.reset();
  current.m_cacheRead = false;
}

// Returns a reference to the instance's own cache, so its content changes when SetChaliceData
// resets it. Copy the data to keep it longer.
const std::optional<ChaliceTestData>& ChaliceTestManager::GetChaliceData() {
  ChaliceTestManager& current = Current();
  if (current.m_cached || current.m_cacheRead) return current.m_cached;
  IPersistencyService* preferences = Preferences();
  // Without a store there is nothing to read yet; ask again once one is registered.
  if (preferences == nullptr) return current.m_cached;
  const std::string text = preferences->GetString(AVConsts::SETTINGS__KEY__CHALICE_DATA, "");
  if (!text.empty()) current.m_cached = Deserialize(text);
  // Stored text that does not parse stays no data for this instance instead of being parsed (and
  // reported) on every read.
  current.m_cacheRead = true;
  return current.m_cached;
}

// Failures are silent here; SetChaliceData does the logging for them.
std::optional<ChaliceTestData> ChaliceTestManager::ParseData(const nlohmann::json& abTestData) {
  if (!abTestData.is_object()) return std::nullopt;
  try {
    return FromJson(abTestData);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> ChaliceTestManager::Serialize(const ChaliceTestData& data) {
  try {
    return platform::DumpJson(ToJson(data));
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(std::string("[CHALICE] Exception while serializing chalice data: ") + error.what());
    return std::nullopt;
  }
}

// Syntax errors from the parser and type errors from FromJson both derive from std::exception, so
// one handler covers them.
std::optional<ChaliceTestData> ChaliceTestManager::Deserialize(std::string_view text) {
  try {
    return FromJson(nlohmann::json::parse(text));
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(std::string("[CHALICE] Exception while deserialing chalice data: ") + error.what());
    return std::nullopt;
  }
}

// Presence decides, not the number: a test cap of 0 is returned as 0 and does not fall back.
std::int32_t ChaliceTestManager::GetChaliceCap() {
  const auto& data = GetChaliceData();
  return data && data->chaliceCap ? *data->chaliceCap : BaseEnergyStorage();
}

std::int32_t ChaliceTestManager::GetChaliceStartingCount() {
  const auto& data = GetChaliceData();
  // Without a test value the start lies 8 above the fallback cap: a base of 20 gives a cap of 20
  // and a start of 28.
  return data && data->startingChaliceCount ? *data->startingChaliceCount : BaseEnergyStorage() + 8;
}

std::int32_t ChaliceTestManager::GetChaliceRefreshDurationInSeconds(std::int32_t defaultDuration) {
  const auto& data = GetChaliceData();
  if (!data || !data->chaliceRefreshDurationSeconds) return defaultDuration;
  const std::int32_t seconds = *data->chaliceRefreshDurationSeconds;
  if (seconds < 1) {
    platform::EngineLog::LogError("[CHALICE] Ignoring a chalice refresh duration of " + std::to_string(seconds) +
                                  " seconds from the test data");
    return defaultDuration;
  }
  return seconds;
}

std::int32_t ChaliceTestManager::GetChaliceCostForLevel(std::string_view levelId, std::int32_t defaultCost) {
  const auto& data = GetChaliceData();
  if (!data) return defaultCost;
  // The map compares std::string keys only, so the view has to be copied for the lookup.
  const auto it = data->chaliceCostByLevelId.find(std::string(levelId));
  return it == data->chaliceCostByLevelId.end() ? defaultCost : it->second;
}

}  // namespace ashvale
