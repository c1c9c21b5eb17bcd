/*
 * Turns the boutique entry of the experiment config from JSON into a BoutiqueConfig and builds
 * image addresses from it. Parse unwraps the "config" member and passes it to ReadConfig, which
 * runs the member readers in turn. A reader leaves its target alone when the member is absent or
 * null, so defaults have to be in place before reading begins. The first fault ends the parse, and
 * its reason travels up through the shared error string.
 */
#include "features/boutique/BoutiqueData.h"

#include <nlohmann/json.hpp>

#include "core/JsonInteger.h"

namespace ashvale {

std::string BoutiqueConfig::ImageUrl(std::string_view path) const {
  if (path.empty()) return {};
  // Works on a copy, so the stored endpoint keeps its slash. Slashes in the path stay: "host/"
  // with "a.png" gives "host/a.png", but with "/a.png" it gives "host//a.png".
  std::string base = ProductionServerUrl;
  if (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/" + std::string(path);
}

namespace {

using Json = nlohmann::json;

// Reads an optional member of the expected kind; false (with the reason) for another kind.
bool ReadString(const Json& object, const char* name, std::string& into, std::string& error) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = std::string("\"") + name + "\" is not a string";
    return false;
  }
  into = it->get<std::string>();
  return true;
}

bool ReadInt64(const Json& object, const char* name, std::int64_t& into, std::string& error) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return true;
  const std::optional<std::int64_t> number = JsonIntegerOf<std::int64_t>(*it);
  if (!number) {
    error = std::string("\"") + name + "\" " + JsonIntegerFault<std::int64_t>(*it);
    return false;
  }
  // Written only after the number was accepted, so a failed read leaves the old value.
  into = *number;
  return true;
}

std::optional<BoutiqueConfig> ReadConfig(const Json& object, const BoutiqueEndpoints& endpoints, std::string& error) {
  if (!object.is_object()) {
    error = "\"config\" is not an object";
    return std::nullopt;
  }
  BoutiqueConfig config;
  // Set before the reads below, so "prod_url" and "adhoc_url" replace the deployment's endpoints
  // only when the config names them.
  config.ProductionServerUrl = endpoints.production;
  config.SandboxServerUrl = endpoints.sandbox;
  // The && chain stops at the first failing member, so a later one cannot overwrite its reason.
  const bool ok = ReadString(object, "id", config.BoutiqueId, error) &&
                  ReadInt64(object, "start", config.StartDateTimestamp, error) &&
                  ReadInt64(object, "end", config.EndDateTimestamp, error) &&
                  ReadString(object, "adhoc_url", config.SandboxServerUrl, error) &&
                  ReadString(object, "prod_url", config.ProductionServerUrl, error) &&
                  ReadString(object, "promo_title", config.PromoTitleKey, error) &&
                  ReadString(object, "promo_url", config.PromoImageUrl, error) &&
                  ReadString(object, "icon_url", config.IconUrl, error) &&
                  ReadString(object, "speech_key1", config.SpeechKey1, error) &&
                  ReadString(object, "speech_key2", config.SpeechKey2, error);
  if (!ok) return std::nullopt;
  // Equal times pass. A missing "end" stays 0, so a "start" of 1000 on its own is refused, while
  // leaving out both passes as 0 and 0.
  if (config.EndDateTimestamp < config.StartDateTimestamp) {
    error = "\"end\" " + std::to_string(config.EndDateTimestamp) + " is before \"start\" " +
            std::to_string(config.StartDateTimestamp);
    return std::nullopt;
  }
  if (const auto tags = object.find("tags"); tags != object.end() && !tags->is_null()) {
    if (!tags->is_array()) {
      error = "\"tags\" is not an array";
      return std::nullopt;
    }
    // "tags" itself may be null, but a null inside the array is not a string and fails the whole
    // config.
    for (const Json& tag : *tags) {
      if (!tag.is_string()) {
        error = "\"tags\" holds a value that is not a string";
        return std::nullopt;
      }
      config.Tags.push_back(tag.get<std::string>());
    }
  }
  if (const auto catalog = object.find("catalog"); catalog != object.end() && !catalog->is_null()) {
    if (!catalog->is_array()) {
      error = "\"catalog\" is not an array";
      return std::nullopt;
    }
    // Counts from zero for the error text: a bad third record is reported as "catalog"[2].
    std::size_t index = 0;
    for (const Json& entry : *catalog) {
      std::string problem;
      std::optional<ShopMenu_ItemDefinition_Vireq> record = ShopMenu_ItemDefinition_Vireq::FromJson(entry, &problem);
      if (!record) {
        error = "\"catalog\"[" + std::to_string(index) + "]: " + problem;
        return std::nullopt;
      }
      config.Catalog.push_back(std::move(record));
      ++index;
    }
  }
  return config;
}

}  // namespace

BoutiqueExperimentData::ParseResult BoutiqueExperimentData::Parse(const nlohmann::json& value,
                                                                  const BoutiqueEndpoints& endpoints) {
  ParseResult result;
  if (!value.is_object()) {
    result.error = "the boutique data is not an object";
    return result;
  }
  BoutiqueExperimentData data;
  const auto config = value.find("config");
  if (config == value.end() || config->is_null()) {
    result.data = std::move(data);
    return result;
  }
  Json object = *config;
  if (config->is_string()) {
    // The false turns exceptions off, so bad text comes back as a discarded value. The text "null"
    // does parse, and ReadConfig then refuses it as not an object, unlike a plain null member.
    object = Json::parse(config->get<std::string>(), nullptr, false);
    if (object.is_discarded()) {
      result.error = "\"config\" is text that is not JSON";
      return result;
    }
  }
  data.Config = ReadConfig(object, endpoints, result.error);
  if (!data.Config) return result;
  result.data = std::move(data);
  return result;
}

}  // namespace ashvale
