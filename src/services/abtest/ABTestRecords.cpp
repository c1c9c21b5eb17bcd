/*
 * Converts A/B test records to and from JSON text, and turns a register response into the instance
 * record that is stored. The functions keep no state. Each reader first passes its text through
 * ParseCapped, then checks types member by member, and gives up the whole record at the first
 * mismatch instead of returning a partly filled one. Readers and writers share their member names
 * as literals, so a renamed member has to change on both sides.
 */
#include "services/abtest/ABTestRecords.h"

#include <string_view>
#include <utility>

#include "core/JsonInteger.h"

namespace ashvale {

namespace {

using Json = nlohmann::json;

// Indexed by the numeric value of ABTestRejectReason, as is kReasonCodes. Both tables must keep
// the enum's order and length, since the lookups do no range check.
const char* const kReasonNames[] = {"UNKNOWN",       "TIMEOUT",         "ALREADY_IN_TEST",
                                    "HTTP_ERROR",    "INVALID_JSON",    "INVALID_VARIANT",
                                    "NO_CLIENT_TEST_INSTANCE_IMPL", "CLIENT_FORCED_TO_REJECT"};
// The last two reasons share 906, so the code alone does not tell them apart; the name does. Index
// 5, for example, gives INVALID_VARIANT and 905.
const int kReasonCodes[] = {900, 901, 902, 903, 904, 905, 906, 906};

// The size is checked before parsing, so an oversized text costs no parse; one of exactly
// MaxRecordBytes is still accepted. With exceptions switched off, malformed text yields a
// discarded value, which becomes nullopt. The JSON text "null" is valid and comes back as a null
// value, not as nullopt.
std::optional<Json> ParseCapped(std::string_view text) {
  if (text.size() > ABTestServiceConsts::MaxRecordBytes) return std::nullopt;
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// A text member: absent or null gives the empty text; anything but text fails the record.
bool ReadText(const Json& object, const char* name, std::string& out) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) {
    // Clearing keeps an earlier value in the target from passing for one that was read.
    out.clear();
    return true;
  }
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

const char* RejectReasonName(ABTestRejectReason reason) { return kReasonNames[static_cast<int>(reason)]; }
int RejectReasonCode(ABTestRejectReason reason) { return kReasonCodes[static_cast<int>(reason)]; }

std::string ConfigToJson(const ABTestConfigData& config) {
  Json out = Json::object();
  out["lastRegisterCalledTimestamp"] = config.lastRegisterCalledTimestamp;
  // A missing list is written as null and an empty one as [], and ConfigFromJson keeps that
  // difference.
  out["forcedExitButNotNotifiedTestKeyList"] =
      config.forcedExitButNotNotifiedTestKeyList ? Json(*config.forcedExitButNotNotifiedTestKeyList) : Json();
  return out.dump();
}

// Both members are optional: "{}" gives a config with its default values. A member that is present
// with the wrong type fails the whole record.
std::optional<ABTestConfigData> ConfigFromJson(std::string_view text) {
  const std::optional<Json> value = ParseCapped(text);
  if (!value || !value->is_object()) return std::nullopt;
  ABTestConfigData config;
  const auto stamp = value->find("lastRegisterCalledTimestamp");
  if (stamp != value->end() && !stamp->is_null()) {
    const std::optional<std::int64_t> read = JsonIntegerOf<std::int64_t>(*stamp);
    if (!read) return std::nullopt;
    config.lastRegisterCalledTimestamp = *read;
  }
  const auto list = value->find("forcedExitButNotNotifiedTestKeyList");
  if (list != value->end() && !list->is_null()) {
    if (!list->is_array()) return std::nullopt;
    std::vector<std::string> keys;
    for (const Json& key : *list) {
      // One key that is not text rejects the entire config, so no shortened list is returned.
      if (!key.is_string()) return std::nullopt;
      keys.push_back(key.get<std::string>());
    }
    config.forcedExitButNotNotifiedTestKeyList = std::move(keys);
  }
  return config;
}

std::string InstanceToJson(const std::optional<ABTestInstanceData>& instance) {
  // The absence of an instance is itself a record, which InstanceFromJson reads back as an empty
  // inner optional.
  if (!instance) return "null";
  const ABTestInstanceData& i = *instance;
  // The variant document (tens of kilobytes) is written into the record's text in the place of a
  // null, not copied into the record's object first. The placeholder is found as a key: inside the
  // other members' texts every quote is escaped.
  std::string text = Json{{"testKey", i.testKey},
                          {"variantKey", i.variantKey},
                          {"variantData", nullptr},
                          {"testStatus", i.testStatus},
                          {"registerTimestamp", i.registerTimestamp},
                          {"leaveTimestamp", i.leaveTimestamp},
                          {"startDate", i.testStartTimestamp},
                          {"endDate", i.testEndTimestamp},
                          {"testInstanceStatus", i.testInstanceStatus},
                          {"registerAppVersion", i.registerAppVersion},
                          {"registerBuildNumber", i.registerBuildNumber},
                          {"testSlug", i.testSlug}}
                         .dump();
  constexpr std::string_view kPlaceholder = "\"variantData\":null";
  // The search succeeds because the object above always writes this member, and dump() puts no
  // space after the colon. A change to the member name or to indented output would break the
  // match.
  const std::size_t at = text.find(kPlaceholder);
  // The placeholder has 18 characters, the last four being null, so the replacement starts 14
  // characters after the match and leaves the key and colon in place.
  text.replace(at + kPlaceholder.size() - 4, 4, i.variantData.dump());
  return text;
}

// The outer optional tells whether the text could be read, the inner one whether it holds an
// instance. Malformed text gives an empty outer optional; "null" gives a filled outer one around
// an empty inner one.
std::optional<std::optional<ABTestInstanceData>> InstanceFromJson(std::string_view text) {
  const std::optional<Json> value = ParseCapped(text);
  if (!value) return std::nullopt;
  // The explicit inner type matters: returning nullopt here would report the record as unreadable.
  if (value->is_null()) return std::optional<ABTestInstanceData>();
  if (!value->is_object()) return std::nullopt;
  ABTestInstanceData i;
  // The chain stops at the first member that is neither text nor null. Missing members read as
  // empty text, so of these only testKey is in effect required, by the check that follows.
  const bool texts = ReadText(*value, "testKey", i.testKey) && ReadText(*value, "variantKey", i.variantKey) &&
                     ReadText(*value, "testStatus", i.testStatus) &&
                     ReadText(*value, "registerTimestamp", i.registerTimestamp) &&
                     ReadText(*value, "leaveTimestamp", i.leaveTimestamp) &&
                     ReadText(*value, "startDate", i.testStartTimestamp) &&
                     ReadText(*value, "endDate", i.testEndTimestamp) &&
                     ReadText(*value, "testInstanceStatus", i.testInstanceStatus) &&
                     ReadText(*value, "registerAppVersion", i.registerAppVersion) &&
                     ReadText(*value, "registerBuildNumber", i.registerBuildNumber) &&
                     ReadText(*value, "testSlug", i.testSlug);
  if (!texts || i.testKey.empty()) return std::nullopt;
  const auto variant = value->find("variantData");
  // Unlike the text members, the variant document may not be absent or null; an empty object is
  // enough.
  if (variant == value->end() || !variant->is_object()) return std::nullopt;
  i.variantData = *variant;
  return std::optional<ABTestInstanceData>(std::move(i));
}

// An empty history is written as "[]", which reads back as an empty list and not as a failure.
std::string HistoryToJson(const std::vector<ABTestInstanceHistoryData>& history) {
  Json out = Json::array();
  for (const ABTestInstanceHistoryData& h : history) {
    out.push_back(Json{{"testKey", h.testKey},
                       {"variantKey", h.variantKey},
                       {"registerTimestamp", h.registerTimestamp},
                       {"registerAppVersion", h.registerAppVersion},
                       {"registerBuildNumber", h.registerBuildNumber},
                       {"leaveTimestamp", h.leaveTimestamp},
                       {"leaveAppVersion", h.leaveAppVersion},
                       {"leaveBuildNumber", h.leaveBuildNumber},
                       {"testSlug", h.testSlug}});
  }
  return out.dump();
}

// A single bad entry rejects the full history. Entries may lack members, even testKey, which then
// reads as empty text; an instance record without a testKey is refused.
std::optional<std::vector<ABTestInstanceHistoryData>> HistoryFromJson(std::string_view text) {
  const std::optional<Json> value = ParseCapped(text);
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<ABTestInstanceHistoryData> history;
  for (const Json& entry : *value) {
    if (!entry.is_object()) return std::nullopt;
    ABTestInstanceHistoryData h;
    if (!(ReadText(entry, "testKey", h.testKey) && ReadText(entry, "variantKey", h.variantKey) &&
          ReadText(entry, "registerTimestamp", h.registerTimestamp) &&
          ReadText(entry, "registerAppVersion", h.registerAppVersion) &&
          ReadText(entry, "registerBuildNumber", h.registerBuildNumber) &&
          ReadText(entry, "leaveTimestamp", h.leaveTimestamp) &&
          ReadText(entry, "leaveAppVersion", h.leaveAppVersion) &&
          ReadText(entry, "leaveBuildNumber", h.leaveBuildNumber) && ReadText(entry, "testSlug", h.testSlug)))
      return std::nullopt;
    history.push_back(std::move(h));
  }
  return history;
}

// Copies the answer member by member. The names differ for the dates: startDate and endDate become
// testStartTimestamp and testEndTimestamp, which InstanceToJson writes under the original names
// again.
ABTestInstanceData ABTestRegisterResponse::GetData() const {
  ABTestInstanceData i;
  i.testKey = testKey;
  i.variantKey = variantKey;
  // Kept as the plain JSON value the game reads; null when the answer had no object.
  i.variantData = variantData.is_object() ? Json(variantData) : Json();
  i.testStatus = testStatus;
  i.registerTimestamp = registerTimestamp;
  i.leaveTimestamp = leaveTimestamp;
  i.testStartTimestamp = startDate;
  i.testEndTimestamp = endDate;
  i.testInstanceStatus = testInstanceStatus;
  i.registerAppVersion = registerAppVersion;
  i.registerBuildNumber = registerBuildNumber;
  i.testSlug = testSlug;
  return i;
}

}  // namespace ashvale
