/*
 * Turns sync values into JSON text and reads such text back, with output that holds printable
 * ASCII only. Reading is a recursive descent by one Reader, whose methods share a position and two
 * flags: one ends the whole read with none, the other turns just the current array into none.
 * Writing recurses between WriteObjectAt and WriteValueAt, which append to the caller's string and
 * leave strings and floats to the public WriteString and WriteFloat. Reader and writer count
 * nesting alike, with the outermost object or array at depth 1, so the writer never nests deeper
 * than the reader accepts.
 */
#include "save/QVSyncJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendUnitEscape(std::string& out, std::uint32_t unit) {
  const char escape[6] = {'\\',
                          'u',
                          kHexDigits[(unit >> 12) & 0xF],
                          kHexDigits[(unit >> 8) & 0xF],
                          kHexDigits[(unit >> 4) & 0xF],
                          kHexDigits[unit & 0xF]};
  out.append(escape, 6);
}

// Decodes one UTF-8 sequence at text[i]; a malformed one reads as U+FFFD over one byte.
std::uint32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  // Needs i inside the text and a byte of 0x80 or more there; an ASCII lead would fall into the
  // malformed branch. Every path advances i by at least one, which is what lets WriteString's loop
  // end.
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
  std::uint32_t minimum = 0;
  // The bytes C3 A9 give lead bits 3 and then (3 << 6) | 0x29 = 0xE9. Leads C0, C1 and F5 upward
  // can't begin a valid sequence, so they count as malformed.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
    minimum = 0x10000;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + length > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    // Steps over the lead byte alone, so the byte that broke the sequence is looked at again and a
    // valid character starting there is kept.
    if ((next & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  // Rejects overlong forms (E0 80 80 would decode to 0, below 0x800), values past the Unicode
  // range, and surrogates, which UTF-8 may not encode.
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += length;
  return codePoint;
}

// Picks the length by size: 0x20AC takes three bytes, E2 82 AC. Surrogates aren't checked for
// here; ReadString replaces an unpaired one with U+FFFD before it gets this far.
void AppendUtf8(std::string& out, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

void AppendGeneral(std::string& out, float value, int precision) {
  char buffer[48];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  for (char* p = buffer; p != result.ptr; ++p)
    if (*p == 'e') *p = 'E';
  out.append(buffer, result.ptr);
}

// Handles the values that have no digits, and returns false with nothing appended for a finite
// one. It has to run before the digit formatting, since to_chars has its own spellings for them
// and a NaN never equals itself in WriteFloat's round-trip test.
bool AppendSpecial(std::string& out, float value) {
  if (std::isnan(value)) {
    out += "NaN";
    return true;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "Infinity" : "-Infinity";
    return true;
  }
  return false;
}

// The characters that end a bare word: white space, the structural characters and the quotation
// mark. ReadValue handles all of these before it calls ReadWord, so a word has at least one
// character and the read moves forward.
bool IsBreak(char c) {
  switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '\f':
    case '\v':
    case '{':
    case '}':
    case '[':
    case ']':
    case ',':
    case ':':
    case '"':
      return true;
    default:
      return false;
  }
}

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

class Reader {
 public:
  explicit Reader(std::string_view text) : m_text(text) {}

  QVSyncValue ReadDocument() {
    QVSyncValue value = ReadValue(0, Context::Document);
    if (m_failed) return {};
    return value;
  }

 private:
  // Where a value stands, which decides what a missing one does: it fails the read for the
  // document, gives a none value for an object member, and makes the whole array none for an
  // element.
  enum class Context { Document, Member, Element };

  void SkipWhite() {
    while (m_pos < m_text.size() && IsWhite(m_text[m_pos])) ++m_pos;
  }
  bool AtEnd() const { return m_pos >= m_text.size(); }
  char Peek() const { return m_text[m_pos]; }

  std::string_view ReadWord() {
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && !IsBreak(m_text[m_pos])) ++m_pos;
    return m_text.substr(start, m_pos - start);
  }

  // A value; in arrays an unknown word makes the array none (m_unknownInArray reports it).
  QVSyncValue ReadValue(int depth, Context context) {
    SkipWhite();
    if (AtEnd()) {
      // Text that is empty or ends where a value is due fails the read as a whole.
      m_failed = true;
      return {};
    }
    const char c = Peek();
    switch (c) {
      case '{':
        return ReadObject(depth + 1);
      case '[':
        return ReadArray(depth + 1);
      case '"': {
        std::string text;
        if (!ReadString(text)) return {};
        return QVSyncValue(std::move(text));
      }
      case '}':
      case ']':
      case ',':
      case ':':
        // No value here; the enclosing object or array reads the character itself.
        if (context == Context::Element) m_unknownInArray = true;
        // The position stays on the character. In {"a":,"b":1} the member a becomes none, and
        // ReadObject then consumes the comma and goes on to b.
        if (context == Context::Document) m_failed = true;
        return {};
      default:
        break;
    }
    if (c == '-' || (c >= '0' && c <= '9')) return ReadNumber(ReadWord());
    const std::string_view word = ReadWord();
    if (word == "true") return QVSyncValue(true);
    if (word == "false") return QVSyncValue(false);
    if (word == "null") return {};
    if (context == Context::Element) m_unknownInArray = true;
    return {};
  }

  // The decimal point alone selects the kind: "12" is an Int, "12.5" a Float. A word that isn't
  // used up to its end or is out of range gives 0 of that kind and doesn't fail the read, so "12x"
  // and "3000000000" both read as Int 0.
  static QVSyncValue ReadNumber(std::string_view word) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (word.find('.') == std::string_view::npos) {
      std::int32_t integer = 0;
      const auto [ptr, ec] = std::from_chars(first, last, integer);
      if (ec != std::errc() || ptr != last) return QVSyncValue(0);
      return QVSyncValue(integer);
    }
    float number = 0.0f;
    const auto [ptr, ec] = std::from_chars(first, last, number, std::chars_format::general);
    if (ec != std::errc() || ptr != last || !std::isfinite(number)) return QVSyncValue(0.0f);
    return QVSyncValue(number);
  }

  bool ReadHex4(std::uint32_t& unit) {
    if (m_pos + 4 > m_text.size()) return false;
    unit = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = m_text[m_pos++];
      unit <<= 4;
      if (h >= '0' && h <= '9') {
        unit |= static_cast<std::uint32_t>(h - '0');
      } else if (h >= 'a' && h <= 'f') {
        unit |= static_cast<std::uint32_t>(h - 'a' + 10);
      } else if (h >= 'A' && h <= 'F') {
        unit |= static_cast<std::uint32_t>(h - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  // At the opening quotation mark. False (and the read failed) on an unterminated string or a bad
  // escape.
  bool ReadString(std::string& out) {
    ++m_pos;
    std::uint32_t pendingHigh = 0;  // a high surrogate waiting for its low half
    // Called before anything else is appended, so that a high half left without its partner
    // becomes U+FFFD in its proper place.
    const auto flushHigh = [&] {
      if (pendingHigh != 0) AppendUtf8(out, 0xFFFD);
      pendingHigh = 0;
    };
    while (true) {
      const std::size_t start = m_pos;
      while (m_pos < m_text.size() && m_text[m_pos] != '"' && m_text[m_pos] != '\\') ++m_pos;
      if (m_pos > start) {
        flushHigh();
        // Unescaped bytes are copied as they are, without a UTF-8 check; malformed ones are
        // replaced only when WriteString writes the text again.
        out.append(m_text.data() + start, m_pos - start);
      }
      if (AtEnd()) {
        m_failed = true;
        return false;
      }
      if (m_text[m_pos] == '"') {
        ++m_pos;
        flushHigh();
        return true;
      }
      ++m_pos;  // the backslash
      if (AtEnd()) {
        m_failed = true;
        return false;
      }
      const char e = m_text[m_pos++];
      if (e == 'u') {
        std::uint32_t unit = 0;
        if (!ReadHex4(unit)) {
          m_failed = true;
          return false;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          flushHigh();
          pendingHigh = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
          if (pendingHigh != 0) {
            // Joins the two halves: d83d and de00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
            pendingHigh = 0;
          } else {
            AppendUtf8(out, 0xFFFD);
          }
        } else {
          flushHigh();
          AppendUtf8(out, unit);
        }
        continue;
      }
      flushHigh();
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out.push_back(e);
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        default:
          break;  // an unknown escape adds nothing
      }
    }
  }

  // Skips the rest of an object or array that reads as none, up to and including its closing
  // character, so the enclosing value goes on after it. The end of the text fails the read.
  QVSyncValue SkipRest() {
    // Starts at 1 for the container already opened by the caller. Braces and brackets share this
    // one count, so either closing character ends a level whichever one opened it.
    int depth = 1;
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      if (c == '"') {
        // Strings are stepped over whole, so brackets inside them don't count. An escape moves two
        // characters, which keeps \" from ending the string; this can carry the position past the
        // end, so end checks use >= or <.
        ++m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '"') m_pos += m_text[m_pos] == '\\' ? 2 : 1;
        ++m_pos;
        continue;
      }
      ++m_pos;
      if (c == '{' || c == '[') {
        ++depth;
      } else if ((c == '}' || c == ']') && --depth == 0) {
        return {};
      }
    }
    m_failed = true;
    return {};
  }

  QVSyncValue ReadObject(int depth) {
    // Too deep a nesting fails the whole document, which also bounds the recursion on the call
    // stack.
    if (depth > QVSyncJson::kMaxDepth) {
      m_failed = true;
      return {};
    }
    ++m_pos;  // the opening brace
    auto map = std::make_shared<SyncEntryMap>();
    std::string name;
    while (true) {
      SkipWhite();
      if (AtEnd()) {
        m_failed = true;
        return {};
      }
      const char c = Peek();
      // Commas are merely skipped, so leading, repeated and trailing ones are accepted: {,"a":1,,}
      // reads like {"a":1}.
      if (c == ',') {
        ++m_pos;
        continue;
      }
      if (c == '}') {
        ++m_pos;
        return QVSyncValue(std::move(map));
      }
      if (c != '"') return SkipRest();  // an unknown token where a member name is due
      name.clear();
      if (!ReadString(name)) return {};
      SkipWhite();
      if (AtEnd()) {
        m_failed = true;
        return {};
      }
      if (Peek() != ':') return SkipRest();
      ++m_pos;
      QVSyncValue value = ReadValue(depth, Context::Member);
      // A failure below drops the partly filled map, so no half-read object reaches the caller.
      if (m_failed) return {};
      map->Set(std::move(name), std::move(value));
      name = std::string();
    }
  }

  QVSyncValue ReadArray(int depth) {
    if (depth > QVSyncJson::kMaxDepth) {
      m_failed = true;
      return {};
    }
    ++m_pos;  // the opening bracket
    auto list = std::make_shared<SyncList>();
    while (true) {
      SkipWhite();
      if (AtEnd()) {
        m_failed = true;
        return {};
      }
      const char c = Peek();
      if (c == ',') {
        ++m_pos;
        continue;
      }
      if (c == ']') {
        ++m_pos;
        return QVSyncValue(SyncListPtr(std::move(list)));
      }
      // Cleared before each element, so the flag afterwards speaks for this element only. An inner
      // array clears it again before returning, so [[x],1] gives a list of none and 1 rather than
      // none.
      m_unknownInArray = false;
      QVSyncValue element = ReadValue(depth, Context::Element);
      if (m_failed) return {};
      if (m_unknownInArray) {
        m_unknownInArray = false;
        return SkipRest();
      }
      list->push_back(std::move(element));
    }
  }

  // A view, not a copy: the text has to outlive the Reader.
  std::string_view m_text;
  std::size_t m_pos = 0;
  // Once set it stays set, and each caller up the chain returns none as soon as it sees it.
  bool m_failed = false;
  bool m_unknownInArray = false;
};

void WriteValueAt(std::string& out, const QVSyncValue& value, QVSyncJson::TextMode mode, int depth);

void WriteObjectAt(std::string& out, const SyncEntryMap& map, QVSyncJson::TextMode mode, int depth) {
  if (depth > QVSyncJson::kMaxDepth) {
    platform::EngineLog::LogError("[QVSyncObject] Nesting too deep to write; written as null");
    out += "null";
    return;
  }
  out.push_back('{');
  bool first = true;
  for (const auto& [key, value] : map.Entries()) {
    if (!first) out.push_back(',');
    first = false;
    QVSyncJson::WriteString(out, key);
    out.push_back(':');
    // Passes the object's own depth; a nested map or list adds one for itself in WriteValueAt.
    WriteValueAt(out, value, mode, depth);
  }
  out.push_back('}');
}

void WriteValueAt(std::string& out, const QVSyncValue& value, QVSyncJson::TextMode mode, int depth) {
  switch (value.Kind()) {
    case SyncValueKind::None:
      out += "null";
      return;
    case SyncValueKind::Int: {
      char buffer[16];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.Int());
      out.append(buffer, result.ptr);
      return;
    }
    case SyncValueKind::Float:
      QVSyncJson::WriteFloat(out, value.Float());
      return;
    case SyncValueKind::Bool:
      out += value.Bool() ? "true" : "false";
      return;
    case SyncValueKind::Text:
      // Masked mode hides text values only: "abc" is written as "<text of 3 characters>", the
      // number being the length in bytes. Keys and other kinds of value appear as usual.
      if (mode == QVSyncJson::TextMode::Masked) {
        QVSyncJson::WriteString(out, "<text of " + std::to_string(value.Text().size()) + " characters>");
      } else {
        QVSyncJson::WriteString(out, value.Text());
      }
      return;
    case SyncValueKind::Map:
      WriteObjectAt(out, *value.Map(), mode, depth + 1);
      return;
    case SyncValueKind::List: {
      if (depth + 1 > QVSyncJson::kMaxDepth) {
        out += "null";
        return;
      }
      out.push_back('[');
      bool first = true;
      for (const QVSyncValue& element : *value.List()) {
        if (!first) out.push_back(',');
        first = false;
        WriteValueAt(out, element, mode, depth + 1);
      }
      out.push_back(']');
      return;
    }
  }
}

}  // namespace

void QVSyncJson::WriteObject(std::string& out, const SyncEntryMap& map, TextMode mode) {
  // Starts at 1 because the map itself is the first level; WriteValue starts at 0, since its value
  // may be no container at all.
  WriteObjectAt(out, map, mode, 1);
}

void QVSyncJson::WriteValue(std::string& out, const QVSyncValue& value, TextMode mode) {
  WriteValueAt(out, value, mode, 0);
}

void QVSyncJson::WriteString(std::string& out, std::string_view text) {
  out.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    // Runs of plain printable ASCII are copied in one piece.
    const std::size_t start = i;
    while (i < text.size()) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') break;
      ++i;
    }
    if (i > start) out.append(text.data() + start, i - start);
    if (i >= text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        ++i;
        continue;
      case '\\':
        out += "\\\\";
        ++i;
        continue;
      case '\b':
        out += "\\b";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\f':
        out += "\\f";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      default:
        break;
    }
    if (c < 0x80) {
      AppendUnitEscape(out, c);
      ++i;
      continue;
    }
    const std::uint32_t codePoint = DecodeUtf8(text, i);
    if (codePoint >= 0x10000) {
      const std::uint32_t offset = codePoint - 0x10000;
      AppendUnitEscape(out, 0xD800 + (offset >> 10));
      AppendUnitEscape(out, 0xDC00 + (offset & 0x3FF));
    } else {
      AppendUnitEscape(out, codePoint);
    }
  }
  out.push_back('"');
}

// Tries seven significant digits and keeps them if they parse back to the same float, as "0.1"
// does. Otherwise it uses nine, which is enough to identify any float: 16777216 would shorten to
// 1.677722E+07, a different number, so it is written as 16777216.
void QVSyncJson::WriteFloat(std::string& out, float value) {
  if (AppendSpecial(out, value)) return;
  char buffer[48];
  const auto shortForm = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
  float back = 0.0f;
  const auto parsed = std::from_chars(buffer, shortForm.ptr, back, std::chars_format::general);
  if (parsed.ec == std::errc() && back == value) {
    for (char* p = buffer; p != shortForm.ptr; ++p)
      if (*p == 'e') *p = 'E';
    out.append(buffer, shortForm.ptr);
    return;
  }
  AppendGeneral(out, value, 9);
}

std::string QVSyncJson::FloatText(float value) {
  std::string text;
  WriteFloat(text, value);
  return text;
}

// Seven digits at most, with no round-trip check, so the text may stand for a slightly different
// value: 16777216 gives 1.677722E+07. WriteFloat is the one to use where the exact value matters.
std::string QVSyncJson::GeneralFloatText(float value) {
  std::string text;
  if (!AppendSpecial(text, value)) AppendGeneral(text, value, 7);
  return text;
}

// A failed read and the text "null" both return none, so the result alone doesn't tell them apart.
// Reading stops after the first value, and what follows it isn't examined.
QVSyncValue QVSyncJson::Read(std::string_view text) {
  Reader reader(text);
  return reader.ReadDocument();
}

}  // namespace ashvale
