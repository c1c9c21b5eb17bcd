/*
 * Reads the tower's experiment values from JSON into a typed record, then turns its raw texts into
 * tags and times. Import comes first: it runs each sub-record through a reader that starts from
 * the defaults and overwrites the fields present. The value readers throw on a value of the wrong
 * type, and the sub-record wrapper catches that, reports it and drops the whole sub-record.
 * InitExperimentData is the second step, and until it runs the tag lists, reset time and override
 * start are not derived from their raw texts. The two time parsers at the end return none for
 * malformed text and never throw on it.
 */
#include "features/treasure_tower/TreasureTowerExperimentData.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <chrono>
#include <exception>
#include <limits>

#include "core/JsonInteger.h"
#include "core/SheetTextUtils.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using ErrorSink = std::function<void(const std::string&)>;

// A value that does not read as its field's type; names the key and field.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Accepts an integer, a fraction or a text of digits. The number -2.7 gives -2, but the text "2.7"
// gives none, because a text must be a whole number from end to end.
std::optional<std::int64_t> WholeNumber(const Json& value) {
  if (value.is_number_integer()) return JsonIntegerOf<std::int64_t>(value);
  // A fraction is cut toward zero as before; a number past the 64-bit range is none.
  if (value.is_number_float()) return IntegerOfDouble<std::int64_t>(std::trunc(value.get<double>()));
  if (value.is_string()) {
    const std::string text = std::string(SheetTextUtils::Trim(value.get<std::string>()));
    std::int64_t number = 0;
    // from_chars stops at the first character it can't use and still reports success, so the end
    // pointer is compared as well: "42x" is refused. It takes a leading minus but no plus, and a
    // number past 64 bits sets the error code.
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (problem == std::errc() && end == text.data() + text.size() && !text.empty()) return number;
  }
  return std::nullopt;
}

std::int32_t ReadInt(const Json& value, const std::string& where) {
  const auto number = WholeNumber(value);
  // The range is tested on the 64-bit value before the cast; 3000000000 would otherwise be
  // narrowed to a different number instead of being refused.
  if (!number || *number < INT32_MIN || *number > INT32_MAX) throw FieldError(where + " is not a whole number");
  return static_cast<std::int32_t>(*number);
}

float ReadFloat(const Json& value, const std::string& where) {
  if (value.is_number()) {
    // A double past the float range would be undefined as a float.
    if (const std::optional<float> number = FloatOfDouble(value.get<double>())) return *number;
    throw FieldError(where + " is not a number of the float range");
  }
  if (value.is_string()) {
    // stof throws for text that is no number and for one out of range. Both are swallowed so that
    // they end in the FieldError below, which names the field. Requiring all characters to be used
    // refuses "2.5x"; leading blanks pass, trailing ones do not.
    try {
      std::size_t used = 0;
      const std::string text = value.get<std::string>();
      const float number = std::stof(text, &used);
      if (used == text.size()) return number;
    } catch (const std::exception&) {
    }
  }
  throw FieldError(where + " is not a number");
}

std::vector<std::int32_t> ReadInts(const Json& value, const std::string& where) {
  if (!value.is_array()) throw FieldError(where + " is not a list of whole numbers");
  std::vector<std::int32_t> list;
  // One bad item fails the whole list. A null item fails too, as only a field's own null counts as
  // absent.
  for (const Json& item : value) list.push_back(ReadInt(item, where + "[]"));
  return list;
}

std::optional<std::string> ReadText(const Json& value, const std::string& where) {
  // Field already skips null values, so this branch matters only for a call that does not go
  // through it.
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) throw FieldError(where + " is not a text");
  return value.get<std::string>();
}

// Each field present in the object (a null value counts as absent) is read into its place.
template <class Read>
void Field(const Json& object, const char* key, const std::string& record, Read read) {
  // An absent key leaves the caller's default untouched, and keys that no reader asks for are
  // ignored. The path handed on, such as "continueRun.maxGemCost", is what error lines show.
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return;
  read(*found, record + "." + key);
}

// The sub-record's object: the value itself, or the JSON its text holds.
Json ObjectOf(const Json& value, const std::string& key) {
  // Text is unwrapped once only: a text whose JSON is itself a text, a list or a number parses but
  // is then refused as not being an object.
  Json object = value;
  if (value.is_string()) {
    try {
      object = Json::parse(value.get<std::string>());
    } catch (const Json::parse_error&) {
      throw FieldError("\"" + key + "\" is not JSON");
    }
  }
  if (!object.is_object()) throw FieldError("\"" + key + "\" is not a JSON object");
  return object;
}

// Starts from the struct's defaults, so {"gemCostToPlay": 25} changes that price alone and leaves
// the cooldown at 3 and the tokens per play at 1. The lambdas hold c by reference, which is sound
// because Field calls them before it returns.
TreasureTowerDataConfig ReadDataConfig(const Json& o) {
  TreasureTowerDataConfig c;
  const std::string r = "data";
  Field(o, "zomblinCooldown", r, [&](const Json& v, const std::string& w) { c.ZomblinCooldown = ReadInt(v, w); });
  Field(o, "tokensPerPlay", r, [&](const Json& v, const std::string& w) { c.TokensPerPlay = ReadInt(v, w); });
  Field(o, "gemCostToPlay", r, [&](const Json& v, const std::string& w) { c.GemCostToPlay = ReadInt(v, w); });
  Field(o, "eventDurationSecondsOverride", r,
        [&](const Json& v, const std::string& w) { c.EventDurationSecondsOverride = ReadInt(v, w); });
  return c;
}

TreasureTowerContinueRunConfig ReadContinueRun(const Json& o) {
  TreasureTowerContinueRunConfig c;
  const std::string r = "continueRun";
  Field(o, "baseGemCost", r, [&](const Json& v, const std::string& w) { c.BaseGemCost = ReadInt(v, w); });
  Field(o, "gemCostMultiplier", r, [&](const Json& v, const std::string& w) { c.GemCostMultiplier = ReadFloat(v, w); });
  Field(o, "maxGemCost", r, [&](const Json& v, const std::string& w) { c.MaxGemCost = ReadInt(v, w); });
  Field(o, "returnMinFloor", r, [&](const Json& v, const std::string& w) { c.ReturnMinFloor = ReadInt(v, w); });
  Field(o, "returnMaxFloor", r, [&](const Json& v, const std::string& w) { c.ReturnMaxFloor = ReadInt(v, w); });
  // A list replaces the default as a whole and is not merged with it: [10] leaves a single cost,
  // not six.
  Field(o, "returnGemCosts", r, [&](const Json& v, const std::string& w) { c.ReturnGemCosts = ReadInts(v, w); });
  Field(o, "returnThenContinueBaseGemCosts", r,
        [&](const Json& v, const std::string& w) { c.ReturnThenContinueBaseGemCosts = ReadInts(v, w); });
  return c;
}

TreasureTowerW2EConfig ReadWatchToEarn(const Json& o) {
  TreasureTowerW2EConfig c;
  const std::string r = "watchToEarn";
  Field(o, "cooldownSeconds", r, [&](const Json& v, const std::string& w) { c.CooldownSeconds = ReadInt(v, w); });
  Field(o, "maxFloorWatchToEarnAvailable", r,
        [&](const Json& v, const std::string& w) { c.MaxFloorWatchToEarnAvailable = ReadInt(v, w); });
  Field(o, "maxW2EPerDay", r, [&](const Json& v, const std::string& w) { c.MaxW2EPerDay = ReadInt(v, w); });
  // Only the raw text is stored here; ResetTime stays 0 until ParseResetTime runs.
  Field(o, "resetTime", r,
        [&](const Json& v, const std::string& w) { c._resetTimeRaw = ReadText(v, w).value_or(std::string()); });
  return c;
}

TreasureTowerJackpotFloorConfig ReadJackpotFloor(const Json& o) {
  TreasureTowerJackpotFloorConfig c;
  const std::string r = "jackpotFloor";
  Field(o, "secondDrawUpsellModifier", r,
        [&](const Json& v, const std::string& w) { c.SecondDrawUpsellModifier = ReadFloat(v, w); });
  Field(o, "secondDrawUpsellCostOverrides", r,
        [&](const Json& v, const std::string& w) { c.SecondDrawUpsellCostOverrides = ReadInts(v, w); });
  return c;
}

TreasureTowerOverrideEventConfig ReadOverrideEvent(const Json& o) {
  TreasureTowerOverrideEventConfig c;
  const std::string r = "overrideEvent";
  // An empty text is kept as a present but empty id, distinct from an absent one.
  Field(o, "overrideEventID", r, [&](const Json& v, const std::string& w) { c.OverrideEventID = ReadText(v, w); });
  Field(o, "overrideStartTime", r,
        [&](const Json& v, const std::string& w) { c._overrideStartTimeRaw = ReadText(v, w); });
  return c;
}

// The sub-record under key, or none when the key is absent or its value does not read (reported).
template <class T, class Read>
std::optional<T> SubRecord(const Json& values, const char* key, Read read, const ErrorSink& error) {
  const auto found = values.find(key);
  if (found == values.end() || found->is_null()) return std::nullopt;
  // Catches std::exception so that errors of the JSON library are contained as well as FieldError.
  // One bad field costs the entire sub-record: with "baseGemCost" 12 and "maxGemCost" "x" the
  // result is none, not a record with 12 and the default maximum.
  try {
    return read(ObjectOf(*found, key));
  } catch (const std::exception& problem) {
    if (error) error(std::string("Treasure Tower experiment value ") + problem.what() + "; it is read as absent");
    return std::nullopt;
  }
}

// Blanks around each part are trimmed, so "A, B" gives "A" and "B".
std::vector<std::string> SplitTags(const std::string& raw) {
  std::vector<std::string> tags;
  for (const std::string_view part : SheetTextUtils::Split(raw, ',')) tags.emplace_back(SheetTextUtils::Trim(part));
  return tags;
}

}  // namespace

TreasureTowerExperimentData TreasureTowerExperimentData::Import(const Json& values, const ErrorSink& error) {
  TreasureTowerExperimentData record;
  const auto report = [&error](const std::string& line) {
    if (error) error(line);
  };
  if (!values.is_object()) {
    report("Treasure Tower experiment values are not a JSON object; none of them is read");
    // A new record starts with these four filled with defaults, so they are reset to match what an
    // object without any keys would give. The data and beacon records start as none already.
    record.ContinueRunConfig.reset();
    record.WatchToEarnConfig.reset();
    record.JackpotFloorConfig.reset();
    record.OverrideEventConfig.reset();
    return record;
  }
  if (const auto active = values.find("active"); active != values.end() && !active->is_null()) {
    if (active->is_boolean()) {
      record.Active = active->get<bool>();
    } else if (active->is_string() && (active->get<std::string>() == "true" || active->get<std::string>() == "false")) {
      record.Active = active->get<std::string>() == "true";
    } else {
      report("Treasure Tower experiment value \"active\" is not a boolean; it is read as false");
    }
  }
  // Each assignment replaces the record's initial value, so an absent key ends as none, whereas an
  // empty object {} gives a sub-record full of defaults.
  record.DataConfig = SubRecord<TreasureTowerDataConfig>(values, "data", ReadDataConfig, error);
  record.BeaconConfig = SubRecord<FeatureBeaconExperiment>(
      values, "beacon", [](const Json& o) { return ReadFeatureBeaconExperiment(o, "beacon"); }, error);
  record.ContinueRunConfig = SubRecord<TreasureTowerContinueRunConfig>(values, "continueRun", ReadContinueRun, error);
  record.WatchToEarnConfig = SubRecord<TreasureTowerW2EConfig>(values, "watchToEarn", ReadWatchToEarn, error);
  record.JackpotFloorConfig = SubRecord<TreasureTowerJackpotFloorConfig>(values, "jackpotFloor", ReadJackpotFloor, error);
  record.OverrideEventConfig = SubRecord<TreasureTowerOverrideEventConfig>(values, "overrideEvent", ReadOverrideEvent, error);
  // The pairs are spelled out so that both keys decay to const char*; as bare literals of
  // different lengths they would have no common element type. Each target points into record, and
  // a failed read throws before the assignment, leaving its 0 in place.
  for (const auto& [key, target] : {std::pair{"tokens_start", &record.TokensStart}, std::pair{"tokens_max", &record.TokensMax}}) {
    const auto found = values.find(key);
    if (found == values.end() || found->is_null()) continue;
    try {
      *target = ReadInt(*found, std::string("\"") + key + "\"");
    } catch (const FieldError& problem) {
      report(std::string("Treasure Tower experiment value ") + problem.what() + "; it is read as 0");
    }
  }
  return record;
}

void TreasureTowerExperimentData::ProcessTags() {
  // The list is replaced, not extended, so calling this again does not double the tags. An empty
  // raw text leaves the list as it was.
  if (!_themeTagsRaw.empty()) ThemeTags = SplitTags(_themeTagsRaw);
  if (!_runTagsRaw.empty()) RunTags = SplitTags(_runTagsRaw);
}

// Needs the raw texts that Import fills in. Sub-records that are none are skipped, and running it
// twice on the same texts gives the same result.
void TreasureTowerExperimentData::InitExperimentData(const ErrorSink& engineError) {
  ProcessTags();
  if (WatchToEarnConfig) WatchToEarnConfig->ParseResetTime(engineError);
  if (OverrideEventConfig) OverrideEventConfig->ParseOverrideData();
}

void TreasureTowerW2EConfig::ParseResetTime(const ErrorSink& engineError) {
  // An empty text is no error: ResetTime keeps its value and nothing is reported. Otherwise
  // "04:30:00" gives 4 * 3600 + 30 * 60 = 16200.
  if (_resetTimeRaw.empty()) return;
  if (const auto seconds = ParseTimeSpanSeconds(_resetTimeRaw)) {
    ResetTime = *seconds;
    return;
  }
  ResetTime = 0;
  if (engineError) engineError("Failed to parse Treasure Tower W2E Config Reset Time " + _resetTimeRaw);
}

void TreasureTowerOverrideEventConfig::ParseOverrideData() {
  if (!_overrideStartTimeRaw || _overrideStartTimeRaw->empty()) return;
  // Unreadable text is passed over without a report. On a newly imported record the start then
  // remains kMinDate, earlier than any date the parser accepts apart from that same instant.
  if (const auto seconds = ParseDateTimeSeconds(*_overrideStartTimeRaw)) OverrideStartTime = *seconds;
}

namespace {

// Digits at text[at, at + count) as a number; none when any is not a digit.
std::optional<int> Digits(const std::string& text, std::size_t at, std::size_t count) {
  // Text that is too short gives none, so callers need not check the length first. A count of zero
  // would give 0, which is why callers refuse an empty hour or day part themselves.
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    // The cast matters because isdigit is undefined for a negative char.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// "HH:mm[:ss]" at text[at..]; seconds of the day, none when malformed or out of range.
std::optional<std::int64_t> ClockTime(const std::string& text, std::size_t at, int maxHours) {
  // The position must not lie past the end of the text, or substr throws; at the very end, rest is
  // empty and the missing colon gives none.
  const std::string rest = text.substr(at);
  const std::size_t firstColon = rest.find(':');
  // Hours may have one or two digits, so "4:30" reads like "04:30"; minutes and seconds need
  // exactly two.
  if (firstColon == std::string::npos || firstColon == 0 || firstColon > 2) return std::nullopt;
  const auto hours = Digits(rest, 0, firstColon);
  const auto minutes = Digits(rest, firstColon + 1, 2);
  if (!hours || !minutes || *hours > maxHours || *minutes > 59) return std::nullopt;
  std::int64_t seconds = 0;
  // Points just past the minutes. In "04:30:15" the colon is at 2, so this is 5, where the second
  // colon must be; with the seconds read it becomes 8, the length of the text. Anything left over
  // fails the final check.
  std::size_t end = firstColon + 3;
  if (end < rest.size()) {
    if (rest[end] != ':') return std::nullopt;
    const auto secs = Digits(rest, end + 1, 2);
    if (!secs || *secs > 59) return std::nullopt;
    seconds = *secs;
    end += 3;
  }
  if (end != rest.size()) return std::nullopt;
  return static_cast<std::int64_t>(*hours) * 3600 + *minutes * 60 + seconds;
}

}  // namespace

std::optional<std::int64_t> ParseTimeSpanSeconds(const std::string& raw) {
  const std::string text = std::string(SheetTextUtils::Trim(raw));
  std::int64_t days = 0;
  std::size_t at = 0;
  const std::size_t dot = text.find('.');
  // A dot counts as the day separator only ahead of the first colon. "1.02:30" gives 86400 + 9000
  // = 95400, while the dot in "00:00:01.5" stays in the clock text and makes it malformed.
  if (dot != std::string::npos && dot < text.find(':')) {
    const auto dayDigits = Digits(text, 0, dot);
    if (!dayDigits || dot == 0) return std::nullopt;
    days = *dayDigits;
    at = dot + 1;
  }
  // Hours stop at 23 even without a day part, so a full day is written "1.00:00" and "24:00" gives
  // none.
  const auto time = ClockTime(text, at, 23);
  if (!time) return std::nullopt;
  return days * 86400 + *time;
}

std::optional<std::int64_t> ParseDateTimeSeconds(const std::string& raw) {
  const std::string text = std::string(SheetTextUtils::Trim(raw));
  const auto year = Digits(text, 0, 4);
  const auto month = Digits(text, 5, 2);
  const auto day = Digits(text, 8, 2);
  // The tests run left to right: a day read from positions 8 and 9 proves at least ten characters,
  // so indexing 4 and 7 stays in bounds.
  if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // ok() refuses days the calendar lacks, such as 2023-02-29 or a month 13. Year 0 is valid for
  // chrono, so it is refused separately.
  if (!date.ok() || *year < 1) return std::nullopt;
  std::int64_t timeOfDay = 0;
  // A date alone means midnight. Once a separator follows, a complete clock time is required, so
  // "1970-01-02T" gives none.
  if (text.size() > 10) {
    if (text[10] != 'T' && text[10] != ' ') return std::nullopt;
    const auto time = ClockTime(text, 11, 23);
    if (!time) return std::nullopt;
    timeOfDay = *time;
  }
  // Whole days from 1970-01-01, negative before it. "1970-01-02 01:00" gives 1 * 86400 + 3600 =
  // 90000.
  const std::int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
  return days * 86400 + timeOfDay;
}

}  // namespace ashvale
