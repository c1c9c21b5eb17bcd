/*
 * Turns the text of the REST settings into the location and time settings, or into a message that
 * says what is wrong. ParseInstrumentsServiceSettings checks the outer shape and calls ReadApi
 * once for each API; the first problem ends the reading.
 */
#include "net/InstrumentsServiceConsts.h"
#include "platform/engine/TextNesting.h"

#include <nlohmann/json.hpp>

namespace ashvale {

namespace {

// Returns nothing on success, otherwise the error. It fills out as it goes, so after an error out
// may be half filled and must not be used. Kinds are checked, not contents: an empty urls object
// passes and leaves the map empty.
std::optional<std::string> ReadApi(const nlohmann::json& root, const char* name, InstrumentsApiSettings& out) {
  const std::string place = std::string("instruments.") + name;
  const auto api = root.find(name);
  if (api == root.end() || !api->is_object()) return place + " is missing or not an object";
  const auto secret = api->find("sharedSecret");
  if (secret == api->end() || !secret->is_string()) return place + ".sharedSecret is missing or not a text";
  out.sharedSecret = secret->get<std::string>();
  const auto urls = api->find("urls");
  if (urls == api->end() || !urls->is_object()) return place + ".urls is missing or not an object";
  for (auto it = urls->begin(); it != urls->end(); ++it) {
    const std::optional<Environment> environment = ParseEnvironment(it.key());
    // The unknown name is kept out of the message; the next check may show its key because it is a
    // known environment by then.
    if (!environment) return place + ".urls has an unknown environment name";
    if (!it->is_string()) return place + ".urls." + it.key() + " is not a text";
    out.urlMappings[*environment] = it->get<std::string>();
  }
  return std::nullopt;
}

}  // namespace

InstrumentsSettingsResult ParseInstrumentsServiceSettings(std::string_view jsonText) {
  InstrumentsSettingsResult result;
  const nlohmann::json root = platform::ParseJson<nlohmann::json>(jsonText, /*allowExceptions=*/false);
  if (root.is_discarded()) {
    result.error = "The REST settings are not valid JSON";
    return result;
  }
  // find is asked of an object only: for a text such as [1, 2] the end iterator stands in, and the
  // check below reports the missing object.
  const auto instruments = root.is_object() ? root.find("instruments") : root.end();
  if (!root.is_object() || instruments == root.end() || !instruments->is_object()) {
    result.error = "The REST settings have no \"instruments\" object";
    return result;
  }
  InstrumentsServiceSettings settings;
  if (auto error = ReadApi(*instruments, "location", settings.locationApi)) {
    result.error = *error;
    return result;
  }
  if (auto error = ReadApi(*instruments, "time", settings.timeApi)) {
    result.error = *error;
    return result;
  }
  // Set last, so Ok() is true only when both APIs were read in full.
  result.settings = std::move(settings);
  return result;
}

}  // namespace ashvale
