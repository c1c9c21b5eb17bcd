/*
 * Parses the cluster list and the client configuration from JSON and writes the configuration back
 * out. Both parsers go member by member through the overloaded Read helpers, which leave the
 * target untouched when the member is absent and raise NkJsonError when it has the wrong type.
 */
#include "save/remote/NkConf.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "core/JsonInteger.h"
#include "save/remote/NkJson.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

// The member of an entry or configuration, checked for its type; the errors name the member only.
void Read(const Json& object, const char* name, std::string& into, const std::string& what) {
  const auto it = object.find(name);
  // For a plain string null counts as absent, so the target keeps its value.
  if (it == object.end() || it->is_null()) return;
  if (!it->is_string()) throw NkJsonError(what + ": \"" + name + "\" is not a string");
  into = it->get<std::string>();
}
void Read(const Json& object, const char* name, std::optional<std::string>& into, const std::string& what) {
  const auto it = object.find(name);
  if (it == object.end()) return;
  // An explicit null clears the target here, while an absent member leaves it alone.
  if (it->is_null()) {
    into.reset();
    return;
  }
  if (!it->is_string()) throw NkJsonError(what + ": \"" + name + "\" is not a string");
  into = it->get<std::string>();
}
void Read(const Json& object, const char* name, bool& into, const std::string& what) {
  const auto it = object.find(name);
  if (it == object.end()) return;
  // Null has no exemption for a bool or an int: it fails the type check like any other wrong type.
  if (!it->is_boolean()) throw NkJsonError(what + ": \"" + name + "\" is not true or false");
  into = it->get<bool>();
}
void Read(const Json& object, const char* name, int& into, const std::string& what) {
  const auto it = object.find(name);
  if (it == object.end()) return;
  // A number written as 443.0 is refused, because the parser holds it as floating point. An
  // integer for which JsonIntegerOf yields no int ends in the same error.
  const std::optional<int> number = it->is_number_integer() ? JsonIntegerOf<int>(*it) : std::nullopt;
  if (!number) throw NkJsonError(what + ": \"" + name + "\" is not an integer");
  into = *number;
}

Ordered TextOrNull(const std::optional<std::string>& text) {
  return text ? Ordered(*text) : Ordered(nullptr);
}

}  // namespace

// Checks each entry, also those after a match, so one malformed entry rejects the whole list.
// Since the constructor then throws, no half-filled cluster is left behind.
NkCluster::NkCluster(const std::string& name, std::string_view cfg) {
  const Json list = nk_json::Parse(cfg, "the cluster list", /*singleQuotes=*/true);
  if (!list.is_array()) throw NkJsonError("the cluster list is not a JSON array");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& item = list[i];
    const std::string what = "the cluster list's entry " + std::to_string(i);
    if (!item.is_object()) throw NkJsonError(what + " is not an object");
    // A fresh entry for each pass, so that a member absent from one entry cannot inherit the value
    // of the entry before it.
    NkCluster entry;
    Read(item, "name", entry.Name, what);
    Read(item, "url", entry.Url, what);
    Read(item, "server_key", entry.Key, what);
    Read(item, "https", entry.Secure, what);
    Read(item, "port", entry.Port, what);
    // The loop goes on after a match: two entries of the same name with ports 1 and 2 give port 2.
    // An entry without a name matches an empty `name`.
    if (entry.Name == name) *this = std::move(entry);
  }
}

std::string NkConf::ToJson(const NkConf& conf) {
  // The ordered JSON type keeps the members in the order they are added below; the plain one would
  // sort them by key.
  Ordered out = Ordered::object();
  out["ServerName"] = TextOrNull(conf.ServerName);
  out["ServerPort"] = conf.ServerPort;
  out["ServerKey"] = TextOrNull(conf.ServerKey);
  out["IsHttps"] = conf.IsHttps;
  out["ApiVersion"] = TextOrNull(conf.ApiVersion);
  out["AppId"] = TextOrNull(conf.AppId);
  out["AppVersion"] = TextOrNull(conf.AppVersion);
  out["Platform"] = TextOrNull(conf.Platform);
  out["NimbrelUserId"] = TextOrNull(conf.NimbrelUserId);
  out["DeviceId"] = TextOrNull(conf.DeviceId);
  return out.dump();
}

NkConf NkConf::FromJson(std::string_view text) {
  const Json json = nk_json::Parse(text, "the configuration");
  if (!json.is_object()) throw NkJsonError("the configuration is not a JSON object");
  const std::string what = "the configuration";
  // Members not read below are ignored, and the log callback and level keep their defaults.
  NkConf conf;
  Read(json, "ServerName", conf.ServerName, what);
  Read(json, "ServerPort", conf.ServerPort, what);
  Read(json, "ServerKey", conf.ServerKey, what);
  Read(json, "IsHttps", conf.IsHttps, what);
  Read(json, "ApiVersion", conf.ApiVersion, what);
  Read(json, "AppId", conf.AppId, what);
  Read(json, "AppVersion", conf.AppVersion, what);
  Read(json, "Platform", conf.Platform, what);
  Read(json, "NimbrelUserId", conf.NimbrelUserId, what);
  Read(json, "DeviceId", conf.DeviceId, what);
  return conf;
}

}  // namespace ashvale
