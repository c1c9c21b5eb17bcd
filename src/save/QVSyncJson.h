#pragma once

#include <string>
#include <string_view>

#include "platform/engine/TextNesting.h"
#include "save/QVSyncValue.h"

namespace ashvale {

// The JSON text form of sync objects. Writing emits no white space, members in entry order, integers
// in decimal, floats in round-trip form (7 significant digits when they read back to the same float,
// else 9, exponent form where the general format uses it: 1E-05) and every UTF-16 unit outside
// 0x20-0x7E as a lowercase \u escape. Reading turns a number without a point into a 32-bit integer
// (0 when it does not parse as one, exponent forms included) and one with a point into a 32-bit float.
class QVSyncJson {
 public:
  // How text values are written: as they are, or masked as "<text of N characters>" for report
  // lines that must not carry what a record holds.
  enum class TextMode { Plain, Masked };

  // Nesting deeper than this is refused on reading, and written as null.
  static constexpr int kMaxDepth = static_cast<int>(platform::kMaxTextNesting);

  static void WriteObject(std::string& out, const SyncEntryMap& map, TextMode mode = TextMode::Plain);
  static void WriteValue(std::string& out, const QVSyncValue& value, TextMode mode = TextMode::Plain);
  static void WriteString(std::string& out, std::string_view text);
  // The round-trip text of a 32-bit float ("NaN", "Infinity", "-Infinity" for the special values).
  static void WriteFloat(std::string& out, float value);
  static std::string FloatText(float value);
  // The general text form with 7 significant digits, as value texts show a float.
  static std::string GeneralFloatText(float value);

  // The first value of the text; none when the text holds none or is not well formed (an unknown
  // token where a member name is due, a missing colon, an unterminated string or escape, a bad
  // \u escape, nesting beyond kMaxDepth, the end of the text inside a value).
  static QVSyncValue Read(std::string_view text);
};

}  // namespace ashvale
