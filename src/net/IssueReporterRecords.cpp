#include "net/IssueReporterRecords.h"

#include "core/JsonRecord.h"

#include <stdexcept>
#include <string>

namespace ashvale {
namespace {

template <class T>
void ReadIfPresent(const nlohmann::ordered_json& json, const char* key, T& field) {
  if (!json.is_object()) throw std::invalid_argument(std::string("a wiki record is not an object at \"") + key + "\"");
  const auto it = json.find(key);
  if (it != json.end() && !it->is_null()) json_detail::ReadValue(*it, field);  // numbers range-checked
}

}  // namespace

void to_json(nlohmann::ordered_json& json, const WikiContentVersion& value) {
  json = nlohmann::ordered_json{{"number", value.number}};
}
void from_json(const nlohmann::ordered_json& json, WikiContentVersion& value) {
  ReadIfPresent(json, "number", value.number);
}

void to_json(nlohmann::ordered_json& json, const WikiContentBodyStorage& value) {
  json = nlohmann::ordered_json{{"value", value.value}, {"representation", value.representation}};
}
void from_json(const nlohmann::ordered_json& json, WikiContentBodyStorage& value) {
  ReadIfPresent(json, "value", value.value);
  ReadIfPresent(json, "representation", value.representation);
}

void to_json(nlohmann::ordered_json& json, const WikiContentBody& value) {
  json = nlohmann::ordered_json{{"storage", value.storage}};
}
void from_json(const nlohmann::ordered_json& json, WikiContentBody& value) {
  ReadIfPresent(json, "storage", value.storage);
}

void to_json(nlohmann::ordered_json& json, const WikiContent& value) {
  json = nlohmann::ordered_json{
      {"id", value.id}, {"type", value.type}, {"title", value.title}, {"version", value.version}, {"body", value.body}};
}
void from_json(const nlohmann::ordered_json& json, WikiContent& value) {
  ReadIfPresent(json, "id", value.id);
  ReadIfPresent(json, "type", value.type);
  ReadIfPresent(json, "title", value.title);
  ReadIfPresent(json, "version", value.version);
  ReadIfPresent(json, "body", value.body);
}

}  // namespace ashvale
