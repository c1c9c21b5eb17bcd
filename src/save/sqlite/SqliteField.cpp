#include "save/sqlite/SqliteField.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <utility>

#include "platform/engine/EngineLog.h"

namespace ashvale {

namespace {

template <typename Number>
std::string NumberText(Number number) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
  if (error != std::errc{}) return {};
  return std::string(buffer, end);
}

template <typename Number>
Number ParseNumber(const std::string& text) {
  Number number{};
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, error] = std::from_chars(first, last, number);
  if (error == std::errc::result_out_of_range) throw std::out_of_range("number out of range: " + text);
  if (error != std::errc{} || end != last) throw std::invalid_argument("not a number: " + text);
  return number;
}

std::int32_t ToInt32(const SqliteValue& value) {
  return std::visit(
      [](const auto& held) -> std::int32_t {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::string>) {
          return ParseNumber<std::int32_t>(held);
        } else if constexpr (std::is_same_v<Held, std::monostate>) {
          return 0;
        } else if constexpr (std::is_floating_point_v<Held>) {
          const double rounded = std::nearbyint(static_cast<double>(held));
          if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
                rounded <= std::numeric_limits<std::int32_t>::max())) {
            throw std::out_of_range("value out of the 32-bit integer range");
          }
          return static_cast<std::int32_t>(rounded);
        } else {
          if (held < std::numeric_limits<std::int32_t>::min() || held > std::numeric_limits<std::int32_t>::max()) {
            throw std::out_of_range("value out of the 32-bit integer range");
          }
          return static_cast<std::int32_t>(held);
        }
      },
      value);
}

float ToFloat(const SqliteValue& value) {
  return std::visit(
      [](const auto& held) -> float {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::string>) {
          return ParseNumber<float>(held);
        } else if constexpr (std::is_same_v<Held, std::monostate>) {
          return 0.0f;
        } else {
          return static_cast<float>(held);
        }
      },
      value);
}

std::uint32_t HashOf(const SqliteValue& value) {
  return std::visit(
      [](const auto& held) -> std::uint32_t {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          return 0;
        } else {
          return static_cast<std::uint32_t>(std::hash<Held>{}(held));
        }
      },
      value);
}

}  // namespace

std::string SqliteFieldTypeName(SqliteFieldType type) {
  switch (type) {
    case SqliteFieldType::Undefined:
      return "Undefined";
    case SqliteFieldType::Int:
      return "Int";
    case SqliteFieldType::Float:
      return "Float";
    case SqliteFieldType::String:
      return "String";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}

std::string SqliteValueText(const SqliteValue& value) {
  return std::visit(
      [](const auto& held) -> std::string {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<Held, std::string>) {
          return held;
        } else {
          return NumberText(held);
        }
      },
      value);
}

bool IsValidSqliteIdentifier(std::string_view name) {
  if (name.empty()) return false;
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!isLetter(name.front())) return false;
  for (const char c : name) {
    if (!isLetter(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

SqliteField::SqliteField(std::string fieldName, SqliteFieldType fieldType, SqliteValue fieldValue)
    : name(std::move(fieldName)), type(fieldType), value(std::move(fieldValue)) {}

SqliteField::SqliteField(std::string fieldName, std::string_view sqliteTypeName, SqliteValue fieldValue)
    : name(std::move(fieldName)), type(GetFieldTypeFromNativeType(sqliteTypeName)), value(std::move(fieldValue)) {}

SqliteField SqliteField::ConvertedCopy(const SqliteField& copyField) {
  SqliteField copy(copyField.name, copyField.type);
  if (std::holds_alternative<std::monostate>(copyField.value)) return copy;
  switch (copyField.type) {
    case SqliteFieldType::Int:
      copy.value = ToInt32(copyField.value);
      break;
    case SqliteFieldType::Float:
      copy.value = ToFloat(copyField.value);
      break;
    case SqliteFieldType::String:
      copy.value = copyField.GetStringValue();
      break;
    default:
      copy.value = copyField.value;
      break;
  }
  return copy;
}

std::string SqliteField::GetNativeTypeFromFieldType(SqliteFieldType fieldType) {
  switch (fieldType) {
    case SqliteFieldType::Int:
      return "INTEGER";
    case SqliteFieldType::Float:
      return "REAL";
    case SqliteFieldType::String:
      return "TEXT";
    default:
      break;
  }
  platform::EngineLog::LogError("[SQLITE] Tried to get undefined SQLite field type=" + SqliteFieldTypeName(fieldType));
  return "UNDEFINED";
}

SqliteFieldType SqliteField::GetFieldTypeFromNativeType(std::string_view sqliteTypeName) {
  if (sqliteTypeName == "INTEGER") return SqliteFieldType::Int;
  if (sqliteTypeName == "REAL") return SqliteFieldType::Float;
  if (sqliteTypeName == "TEXT") return SqliteFieldType::String;
  platform::EngineLog::LogError("[SQLITE] Tried to get undefined SQLite field type=" + std::string(sqliteTypeName));
  return SqliteFieldType::Undefined;
}

bool SqliteField::Equals(const SqliteField& other) const {
  if (this == &other) return true;
  return name == other.name && type == other.type && value == other.value;
}

std::int32_t SqliteField::GetHashCode() const {
  std::uint32_t h = static_cast<std::uint32_t>(std::hash<std::string>{}(name)) * 397u;
  h = (h ^ static_cast<std::uint32_t>(type)) * 397u;
  return static_cast<std::int32_t>(h ^ HashOf(value));
}

}  // namespace ashvale
