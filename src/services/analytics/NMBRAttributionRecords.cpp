/*
 * Converts the attribution records to JSON text and back. Reading goes through Parse, which
 * reduces whatever is not a JSON object to null, and then through Read, once per member. One
 * member of the wrong type rejects the whole record, while an absent one keeps the struct's
 * default, so "{}" gives a default record. Member names must match between ToJson and FromJson, or
 * stored values would silently read as defaults.
 */
#include "services/analytics/NMBRAttributionRecords.h"

#include <nlohmann/json.hpp>

namespace ashvale {
namespace {

using Json = nlohmann::json;

Json Parse(const std::string& text) {
  if (text.empty()) return Json();
  // With exceptions off, broken text gives a discarded value, which is no object and so ends as
  // null too.
  Json root = Json::parse(text, nullptr, false);
  return root.is_object() ? root : Json();
}

template <class T>
bool Read(const Json& root, const char* key, T& target) {
  const auto found = root.find(key);
  if (found == root.end()) return true;  // an absent member keeps its default
  // bool is tested first because it also counts as integral and would otherwise be expected to be
  // a number.
  if constexpr (std::is_same_v<T, bool>) {
    if (!found->is_boolean()) return false;
  } else if constexpr (std::is_integral_v<T>) {
    // Refuses 5.0 as well as "5", so a fraction is not cut down to an integer.
    if (!found->is_number_integer()) return false;
  } else {
    if (!found->is_string()) return false;
  }
  target = found->get<T>();
  return true;
}

}  // namespace

std::string NMBRAppAttributionData::ToJson() const {
  return Json{{"FirstInstallTimestamp", FirstInstallTimestamp}, {"AttributionSystemVersion", AttributionSystemVersion}}
      .dump();
}

std::optional<NMBRAppAttributionData> NMBRAppAttributionData::FromJson(const std::string& text) {
  const Json root = Parse(text);
  if (!root.is_object()) return std::nullopt;
  NMBRAppAttributionData data;
  if (!Read(root, "FirstInstallTimestamp", data.FirstInstallTimestamp) ||
      !Read(root, "AttributionSystemVersion", data.AttributionSystemVersion))
    return std::nullopt;
  return data;
}

std::string NMBRAppleSKANAppAttributionProviderData::ToJson() const {
  return Json{{"AttributionProviderId", AttributionProviderId},
              {"EstimatedAttributionTimestamp", EstimatedAttributionTimestamp},
              {"AttributionStatus", static_cast<int>(AttributionStatus)},
              {"IsSKANAttributionProcessStarted", IsSKANAttributionProcessStarted},
              {"SKANAttributionProcessStartTimestamp", SKANAttributionProcessStartTimestamp},
              {"CurrentConversionValue", CurrentConversionValue}}
      .dump();
}

std::optional<NMBRAppleSKANAppAttributionProviderData> NMBRAppleSKANAppAttributionProviderData::FromJson(
    const std::string& text) {
  const Json root = Parse(text);
  if (!root.is_object()) return std::nullopt;
  NMBRAppleSKANAppAttributionProviderData data;
  // Read as an int because an enum would fall into Read's string branch. It starts from the
  // default, so an absent member stays NotAttributed.
  int status = static_cast<int>(data.AttributionStatus);
  if (!Read(root, "AttributionProviderId", data.AttributionProviderId) ||
      !Read(root, "EstimatedAttributionTimestamp", data.EstimatedAttributionTimestamp) ||
      !Read(root, "AttributionStatus", status) ||
      !Read(root, "IsSKANAttributionProcessStarted", data.IsSKANAttributionProcessStarted) ||
      !Read(root, "SKANAttributionProcessStartTimestamp", data.SKANAttributionProcessStartTimestamp) ||
      !Read(root, "CurrentConversionValue", data.CurrentConversionValue))
    return std::nullopt;
  data.AttributionStatus = static_cast<NMBRAttributionStatus>(status);
  return data;
}

}  // namespace ashvale
