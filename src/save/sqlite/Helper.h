#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTimeUtils.h"
#include "save/sqlite/SqliteField.h"

namespace ashvale {

// Aliases and SQL literals for the SELECT text builders. Literals are for texts a caller writes into
// an expression; values that come from data (file ids, keys, downloads) go in as bound parameters.
class Helper {
 public:
  // expression, or "expression AS alias".
  static std::string ApplyAsAlias(const std::string& expression, const std::string& alias);
  // expression, or "alias.expression".
  static std::string ApplyFieldAlias(const std::string& expression, const std::string& alias);
  // expression, or "expression alias".
  static std::string ApplyTableAlias(const std::string& expression, const std::string& alias);

  // Text in single quotes with every "'" doubled; a text holding a NUL cannot be written as a
  // literal and throws std::invalid_argument.
  static std::string ApplyLiteral(std::string_view value);
  static std::string ApplyLiteral(const char* value) { return ApplyLiteral(std::string_view(value)); }
  static std::string ApplyLiteral(const std::string& value) { return ApplyLiteral(std::string_view(value)); }
  // "1" or "0".
  static std::string ApplyLiteral(bool value);
  // Decimal; floats in their shortest round-trip form with "." as the decimal point whatever the
  // process locale. NaN and infinities have no SQL literal and throw std::invalid_argument.
  static std::string ApplyLiteral(std::int32_t value);
  static std::string ApplyLiteral(float value);
  static std::string ApplyLiteral(double value);
  // 'yyyy-MM-dd HH:mm:ss' (seconds rounded down).
  static std::string ApplyLiteral(UtcDateTime value);
  static std::string ApplyLiteral(LocalDateTime value);
  // By the kind the value holds; null writes NULL.
  static std::string ApplyLiteral(const SqliteValue& value);

  template <typename T>
  static std::vector<std::string> ApplyLiteralList(const std::vector<T>& values) {
    std::vector<std::string> literals;
    literals.reserve(values.size());
    for (const auto& value : values) literals.push_back(ApplyLiteral(value));
    return literals;
  }

  // The token trimmed, without a leading "AND " or "OR " at its start or after any line feed
  // (case-sensitive).
  static std::string LeftLogicalOprTrim(const std::string& token);

  static std::vector<SqliteValue> ToObjectArray(const std::vector<SqliteValue>& values) { return values; }
};

}  // namespace ashvale
