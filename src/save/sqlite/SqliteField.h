#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace ashvale {

// Column kinds of the database wrapper, numbered as stored definitions number them.
enum class SqliteFieldType : std::int32_t { Undefined = 0, Int = 1, Float = 2, String = 3 };

// The enumeration name of a field type ("Undefined", "Int", "Float", "String"); the decimal value for
// anything outside the enumeration. Used in validation messages.
std::string SqliteFieldTypeName(SqliteFieldType type);

// A cell value: null, or one of the kinds written (32-bit int, 32-bit float, text) and read back
// (64-bit int, double, text; a BLOB reads as the text of its bytes).
using SqliteValue = std::variant<std::monostate, std::int32_t, std::int64_t, float, double, std::string>;

// The text form of a value: numbers in decimal with "." as the decimal point whatever the process
// locale, the shortest form that reads back to the same number; text as it stands; null as "".
std::string SqliteValueText(const SqliteValue& value);

// True when the name may be written into SQL text as a table, column or alias name:
// [A-Za-z_][A-Za-z0-9_]*. Every other value reaches SQLite as a bound parameter.
bool IsValidSqliteIdentifier(std::string_view name);

// One column of a row or of a table definition: its name, its kind and (in rows) its value.
class SqliteField {
 public:
  std::string name;
  SqliteFieldType type = SqliteFieldType::Undefined;
  SqliteValue value;

  SqliteField() = default;
  SqliteField(std::string fieldName, SqliteFieldType fieldType, SqliteValue fieldValue = {});
  // The type is given as an SQLite type name ("INTEGER", "REAL", "TEXT").
  SqliteField(std::string fieldName, std::string_view sqliteTypeName, SqliteValue fieldValue = {});

  // A copy whose value is converted to the field's kind: Int to a 32-bit integer, Float to a 32-bit
  // float, String to the value's text form; Undefined keeps the value. A null value stays null.
  // Throws std::invalid_argument or std::out_of_range when the value cannot be converted.
  static SqliteField ConvertedCopy(const SqliteField& copyField);

  // The SQLite type name of `type`.
  std::string sqliteNativeType() const { return GetNativeTypeFromFieldType(type); }

  std::string GetStringValue() const { return SqliteValueText(value); }
  // These two require the value to hold exactly that kind (std::bad_variant_access otherwise).
  std::int32_t GetIntValue() const { return std::get<std::int32_t>(value); }
  float GetFloatValue() const { return std::get<float>(value); }

  // "INTEGER", "REAL", "TEXT"; "UNDEFINED" with an error log for Undefined or a value outside the
  // enumeration.
  static std::string GetNativeTypeFromFieldType(SqliteFieldType fieldType);
  // The reverse direction, exact and case-sensitive; any other name gives Undefined with an error log.
  static SqliteFieldType GetFieldTypeFromNativeType(std::string_view sqliteTypeName);

  // Equal names (case-sensitive), equal types and equal values (two nulls are equal).
  bool Equals(const SqliteField& other) const;
  bool operator==(const SqliteField& other) const { return Equals(other); }
  std::int32_t GetHashCode() const;
};

struct SqliteFieldHash {
  std::size_t operator()(const SqliteField& field) const {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(field.GetHashCode()));
  }
};

}  // namespace ashvale
