#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace ashvale {

// The fields of a new issue besides its summary and description.
struct IssueFields {
  std::string projectKey;
  std::string issueType;
  std::string fixVersion;
  std::string assignee;
  std::string parentIssueId;
};

struct WikiContentVersion {
  std::int32_t number = 0;
};

struct WikiContentBodyStorage {
  std::string value;
  std::string representation;
};

struct WikiContentBody {
  WikiContentBodyStorage storage;
};

// One page of the tracker's wiki, exchanged as JSON with keys named like the fields.
struct WikiContent {
  std::string id;
  std::string type;
  std::string title;
  WikiContentVersion version;
  WikiContentBody body;
};

// Missing keys keep their defaults; a value of the wrong type throws (nlohmann::json::exception or
// std::invalid_argument).
void to_json(nlohmann::ordered_json& json, const WikiContentVersion& value);
void from_json(const nlohmann::ordered_json& json, WikiContentVersion& value);
void to_json(nlohmann::ordered_json& json, const WikiContentBodyStorage& value);
void from_json(const nlohmann::ordered_json& json, WikiContentBodyStorage& value);
void to_json(nlohmann::ordered_json& json, const WikiContentBody& value);
void from_json(const nlohmann::ordered_json& json, WikiContentBody& value);
void to_json(nlohmann::ordered_json& json, const WikiContent& value);
void from_json(const nlohmann::ordered_json& json, WikiContent& value);

}  // namespace ashvale
