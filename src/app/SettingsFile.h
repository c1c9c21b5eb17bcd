#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ashvale {

enum class SettingsErrorCode { FileNotFound, ReadFailed, InvalidJson, NotAnObject };

struct SettingsError {
  SettingsErrorCode code;
  std::string message;  // names the file and the place, never a value
};

class SettingsResult;

// The build settings of the app (keys, tokens, secrets, endpoints): one JSON object read from a file
// under content/config. Values are addressed by JSON pointer ("/attribution/adjustAppToken").
class SettingsFile {
 public:
  [[nodiscard]] static SettingsResult Load(const std::filesystem::path& path);
  [[nodiscard]] static SettingsResult Parse(std::string_view text, std::string_view origin);

  // The text at the pointer; none when it is absent or not a text.
  std::optional<std::string> GetString(std::string_view pointer) const;
  // The flag at the pointer; none when it is absent or not a flag.
  std::optional<bool> GetBool(std::string_view pointer) const;
  // The whole number at the pointer within 32 bits; none when it is absent or anything else.
  std::optional<std::int32_t> GetInt(std::string_view pointer) const;
  bool Has(std::string_view pointer) const { return Find(pointer) != nullptr; }
  // The object of texts at the pointer, in file order; none when it is absent or not an object.
  // Members that are not texts are left out.
  std::optional<std::vector<std::pair<std::string, std::string>>> GetStringMap(std::string_view pointer) const;

 private:
  explicit SettingsFile(nlohmann::ordered_json root) : m_root(std::move(root)) {}
  const nlohmann::ordered_json* Find(std::string_view pointer) const;

  nlohmann::ordered_json m_root;
};

// The loaded settings, or why they could not be loaded.
class [[nodiscard]] SettingsResult {
 public:
  SettingsResult(SettingsFile settings) : m_state(std::in_place_index<0>, std::move(settings)) {}  // NOLINT
  SettingsResult(SettingsError error) : m_state(std::in_place_index<1>, std::move(error)) {}       // NOLINT

  bool Ok() const { return m_state.index() == 0; }
  explicit operator bool() const { return Ok(); }
  const SettingsFile& Value() const { return std::get<0>(m_state); }
  const SettingsError& Error() const { return std::get<1>(m_state); }

 private:
  std::variant<SettingsFile, SettingsError> m_state;
};

}  // namespace ashvale
