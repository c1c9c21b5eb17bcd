/*
 * Fills format strings such as "{0,8:N1}" with typed values. AppendFormat walks the string and
 * hands each item's value to AppendValue, which picks the integer, floating or date writer by
 * kind. Apart from integers written plainly or as D or X, finite numbers become a decimal digit
 * buffer that is rounded first and then laid out by a standard letter or a custom picture. Dates
 * are split into calendar fields and written by a pattern, a single letter being exchanged for its
 * pattern first. All writers append to the caller's string, and a bad format throws FormatError,
 * possibly after part of the text was appended.
 */
#include "core/TextFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/TypeKey.h"

namespace ashvale {

// ---------------------------------------------------------------------------------------------
// FormatArg

FormatArg::FormatArg(const std::exception& error)
    : m_kind(Kind::Text), m_owned(TypeFullNameOf(error) + ": " + error.what()), m_ownsText(true) {}

// m_ownsText must travel with m_owned: it is the flag the error constructor sets when it puts its
// text there.
FormatArg::FormatArg(const FormatArg& other)
    : m_kind(other.m_kind),
      m_dateKind(other.m_dateKind),
      m_bits(other.m_bits),
      m_value(other.m_value),
      m_view(other.m_view),
      m_owned(other.m_owned),
      m_ownsText(other.m_ownsText) {}

// Only m_owned is really moved. The source keeps its kind and its m_ownsText flag while its string
// is left unspecified, so assign to it before reading it again.
FormatArg::FormatArg(FormatArg&& other) noexcept
    : m_kind(other.m_kind),
      m_dateKind(other.m_dateKind),
      m_bits(other.m_bits),
      m_value(other.m_value),
      m_view(other.m_view),
      m_owned(std::move(other.m_owned)),
      m_ownsText(other.m_ownsText) {}

FormatArg& FormatArg::operator=(const FormatArg& other) {
  if (this != &other) {
    m_kind = other.m_kind;
    m_dateKind = other.m_dateKind;
    m_bits = other.m_bits;
    m_value = other.m_value;
    m_view = other.m_view;
    m_owned = other.m_owned;
    m_ownsText = other.m_ownsText;
  }
  return *this;
}

FormatArg& FormatArg::operator=(FormatArg&& other) noexcept {
  m_kind = other.m_kind;
  m_dateKind = other.m_dateKind;
  m_bits = other.m_bits;
  m_value = other.m_value;
  m_view = other.m_view;
  m_owned = std::move(other.m_owned);
  m_ownsText = other.m_ownsText;
  return *this;
}

namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr const char* kBadSpecifier = "Format specifier was invalid.";

// ---------------------------------------------------------------------------------------------
// Decimal digit buffer: value = 0.d1d2d3... x 10^scale, digits without trailing zeros; no digits is zero.

struct Number {
  std::string digits;
  // Where the decimal point stands, counted from the front of the digits: 1234.5 is "12345" with
  // scale 4, 1200 is "12" with scale 4, and 0.05 is "5" with scale -1.
  int scale = 0;
  bool negative = false;
  bool floating = false;

  bool IsZero() const { return digits.empty(); }
  // Past the end it gives '\0' and not '0', so a caller can tell a digit that has run out from a
  // real zero.
  char Digit(std::size_t i) const { return i < digits.size() ? digits[i] : '\0'; }
};

// The scale counts from the front, so dropping zeros at the back leaves it right. A buffer that
// ends up empty gets the one form of zero, with scale 0 and no sign.
void TrimTrailingZeros(Number& n) {
  while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
  if (n.digits.empty()) {
    n.scale = 0;
    n.negative = false;
  }
}

Number FromUnsigned(std::uint64_t value, bool negative) {
  Number n;
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  n.digits.assign(buffer, result.ptr);
  // Taken before the zeros are trimmed: 1200 has four digits here, and the 4 must stay when the
  // digits shrink to "12".
  n.scale = static_cast<int>(n.digits.size());
  n.negative = negative;
  if (value == 0) n.digits.clear();
  TrimTrailingZeros(n);
  return n;
}

Number FromSigned(std::int64_t value) {
  const bool negative = value < 0;
  // Negated in unsigned arithmetic, because the smallest int64 has no positive counterpart and
  // -value would overflow. There ~value + 1 gives 2^63, which is the magnitude wanted.
  const std::uint64_t magnitude =
      negative ? (~static_cast<std::uint64_t>(value) + 1) : static_cast<std::uint64_t>(value);
  return FromUnsigned(magnitude, negative);
}

// The value rounded to `precision` significant digits (correctly rounded from the binary value).
template <class F>
Number FromFloating(F value, int precision) {
  // The value must be finite, since the text of NaN or infinity has no exponent to find;
  // AppendFloating writes those before it comes here.
  Number n;
  n.floating = true;
  // Catches -0.0 as well, which therefore prints without a minus.
  if (value == 0) return n;
  n.negative = std::signbit(value);
  char buffer[64];
  // Scientific form has one digit before the point, hence precision - 1 after it. 1234.5 at
  // precision 15 gives "1.23450000000000e+03", so the digits trim to "12345" and exponent 3
  // becomes scale 4.
  auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value), std::chars_format::scientific, precision - 1);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const auto e = text.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') n.digits += text[i];
  int exponent = 0;
  // from_chars takes a leading '-' but not a '+', so the plus is stepped over.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  n.scale = exponent + 1;
  TrimTrailingZeros(n);
  return n;
}

// Keeps `pos` digits, rounding half away from zero on the digit buffer.
void RoundNumber(Number& n, int pos) {
  // `pos` may be zero or negative when all digits lie right of the last wanted place. At 0 the
  // first digit still decides, so 0.7 to no decimals gives 1; below 0 the result is zero.
  int i = 0;
  const int count = static_cast<int>(n.digits.size());
  while (i < pos && i < count) ++i;
  // Nines before the cut carry: "1996" cut to 3 digits walks back to the 1 and leaves "2" at the
  // same scale, so 199.6 becomes 200.
  if (i == pos && i < count && n.digits[static_cast<std::size_t>(i)] >= '5') {
    while (i > 0 && n.digits[static_cast<std::size_t>(i - 1)] == '9') --i;
    if (i > 0) {
      ++n.digits[static_cast<std::size_t>(i - 1)];
    } else {
      // Nothing but nines was kept, so the value gains a place: 99.6 cut to 2 digits goes from
      // "996" with scale 2 to "1" with scale 3, which is 100.
      ++n.scale;
      n.digits.assign(1, '1');
      i = 1;
    }
  } else {
    while (i > 0 && n.digits[static_cast<std::size_t>(i - 1)] == '0') --i;
  }
  // A value rounded away loses its sign as well, so -0.004 with two decimals prints as "0.00".
  if (i <= 0) {
    n.digits.clear();
    n.scale = 0;
    n.negative = false;
    return;
  }
  n.digits.resize(static_cast<std::size_t>(i));
}

// ---------------------------------------------------------------------------------------------
// Standard numeric formats

void AppendGrouped(std::string& out, const Number& n, int decimals, bool grouped) {
  // Integer part.
  std::size_t d = 0;
  // Rounding is the caller's work; digits past the last decimal are simply not written here.
  // Places beyond the buffer are the zeros that trimming removed.
  if (n.scale > 0) {
    const int integerDigits = n.scale;
    for (int i = 0; i < integerDigits; ++i) {
      out += d < n.digits.size() ? n.digits[d++] : '0';
      // A comma follows a digit when a multiple of three digits is still to come: in 1234567 after
      // the 1, with six left, and after the 4, with three left.
      const int remaining = integerDigits - i - 1;
      if (grouped && remaining > 0 && remaining % 3 == 0) out += ',';
    }
  } else {
    out += '0';
  }
  if (decimals > 0) {
    out += '.';
    // A negative scale is the number of zeros between the point and the first digit. 0.05 has
    // scale -1, so two decimals give one '0' and then the '5'.
    int position = n.scale;  // digits before the first fractional position
    for (int i = 0; i < decimals; ++i) {
      if (position < 0) {
        out += '0';
        ++position;
      } else {
        out += d < n.digits.size() ? n.digits[d++] : '0';
      }
    }
  }
}

// The sign is not counted in `minDigits`: 5 with three digits gives "E+005". A minus is always
// written, a plus only on request.
void AppendExponent(std::string& out, int exponent, char symbol, int minDigits, bool positiveSign) {
  out += symbol;
  if (exponent < 0) {
    out += '-';
    exponent = -exponent;
  } else if (positiveSign) {
    out += '+';
  }
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), exponent);
  const int length = static_cast<int>(result.ptr - buffer);
  for (int i = length; i < minDigits; ++i) out += '0';
  out.append(buffer, result.ptr);
}

// Expects the digits already rounded to decimals + 1. 1234.5 with two decimals arrives as "123"
// and gives "1.23E+003".
void AppendScientific(std::string& out, const Number& n, int decimals, char symbol, int minExponentDigits) {
  out += n.IsZero() ? '0' : n.digits[0];
  if (decimals > 0) {
    out += '.';
    for (int i = 1; i <= decimals; ++i)
      out += n.Digit(static_cast<std::size_t>(i)) ? n.digits[static_cast<std::size_t>(i)] : '0';
  }
  // The buffer has its point before the first digit and this form has it after, hence scale - 1.
  AppendExponent(out, n.IsZero() ? 0 : n.scale - 1, symbol, minExponentDigits, true);
}

void AppendGeneral(std::string& out, const Number& n, int maxDigits, char symbol) {
  int digitPosition = n.scale;
  bool scientific = false;
  // Plain notation is kept down to four decimal places: 0.0001 has scale -3 and stays as it is,
  // while 0.00001 has scale -4 and becomes "1E-05". At the upper end, 123456 cut to 3 digits has
  // scale 6 and becomes "1.23E+05".
  if (!n.IsZero() && (digitPosition > maxDigits || digitPosition < -3)) {
    digitPosition = 1;
    scientific = true;
  }
  std::size_t d = 0;
  if (digitPosition > 0) {
    do {
      out += d < n.digits.size() ? n.digits[d++] : '0';
    } while (--digitPosition > 0);
  } else {
    out += '0';
  }
  // The point is written only when something follows it, so whole numbers end without one.
  if (d < n.digits.size() || digitPosition < 0) {
    out += '.';
    while (digitPosition < 0) {
      out += '0';
      ++digitPosition;
    }
    while (d < n.digits.size()) out += n.digits[d++];
  }
  if (scientific) AppendExponent(out, n.scale - 1, symbol, 2, true);
}

// Accepts one ASCII letter with at most two digits after it; the callers read anything else as a
// custom picture. "N2" gives 'N' and 2, "0.00" and "N100" are refused. A precision of -1 means
// none was given, which is not the same as 0.
bool ParseStandard(std::string_view spec, char& letter, int& precision) {
  if (spec.empty() || spec.size() > 3) return false;
  const char c = spec[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  precision = -1;
  if (spec.size() > 1) {
    precision = 0;
    for (std::size_t i = 1; i < spec.size(); ++i) {
      if (spec[i] < '0' || spec[i] > '9') return false;
      precision = precision * 10 + (spec[i] - '0');
    }
  }
  letter = c;
  return true;
}

std::string_view SpecialFloatText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return {};
}

void AppendHex(std::string& out, std::uint64_t value, int bits, bool upper, int precision) {
  // A negative 32-bit value arrives sign-extended to 64 bits; the mask makes -1 print as FFFFFFFF
  // and not as sixteen F. At 64 bits there is nothing to mask, and a shift by 64 would be
  // undefined.
  if (bits < 64) value &= (std::uint64_t{1} << bits) - 1;
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, 16);
  const int length = static_cast<int>(result.ptr - buffer);
  for (int i = length; i < precision; ++i) out += '0';
  for (char* p = buffer; p != result.ptr; ++p) out += upper ? static_cast<char>(std::toupper(*p)) : *p;
}

// Writes `n` by a standard numeric format; `defaultDigits` is 0 for integers (exact) or the
// significant digits of the floating type.
void AppendStandardNumber(std::string& out, Number n, char letter, int precision, int defaultDigits) {
  const char upper = static_cast<char>(std::toupper(letter));
  switch (upper) {
    case 'F':
    case 'N': {
      const int decimals = precision < 0 ? 2 : precision;
      // Scale plus decimals is the number of digits up to the last decimal place: 1234.567 with
      // two decimals keeps 4 + 2 digits, "123457". The sign is written after rounding, because
      // rounding to zero clears it.
      RoundNumber(n, n.scale + decimals);
      if (n.negative) out += '-';
      AppendGrouped(out, n, decimals, upper == 'N');
      return;
    }
    case 'P': {
      const int decimals = precision < 0 ? 2 : precision;
      // Moving the scale by 2 multiplies by 100 without arithmetic, so 0.1234 prints as "12.34 %".
      // Zero must keep scale 0, or AppendGrouped would write two zeros before the point.
      if (!n.IsZero()) n.scale += 2;
      RoundNumber(n, n.scale + decimals);
      if (n.negative) out += '-';
      AppendGrouped(out, n, decimals, true);
      out += " %";
      return;
    }
    case 'E': {
      const int decimals = precision < 0 ? 6 : precision;
      RoundNumber(n, decimals + 1);
      if (n.negative) out += '-';
      AppendScientific(out, n, decimals, letter == 'e' ? 'e' : 'E', 3);
      return;
    }
    case 'G':
    case 'R': {
      // A precision of 0 counts as none given. For integers `digits` then stays 0, which skips the
      // rounding.
      int digits = precision <= 0 ? defaultDigits : precision;
      if (upper == 'R') digits = defaultDigits;
      if (digits > 0) RoundNumber(n, digits);
      if (n.negative) out += '-';
      // For an exact integer the limit is its own length, so it never turns scientific; the floor
      // of 1 covers zero, whose scale is 0. With a precision it can: 1234 as G2 is cut to "12"
      // with scale 4 and gives "1.2E+03".
      AppendGeneral(out, n, digits > 0 ? digits : std::max(n.scale, 1), letter == 'g' ? 'e' : 'E');
      return;
    }
    default:
      throw FormatError(kBadSpecifier);
  }
}

// ---------------------------------------------------------------------------------------------
// Custom numeric formats

// Start of section `index` (0, 1 or 2) of a custom format, or 0 when that section is absent or empty.
std::size_t FindSection(std::string_view format, int index) {
  if (index == 0) return 0;
  std::size_t src = 0;
  for (;;) {
    if (src >= format.size()) return 0;
    const char ch = format[src++];
    // Quoted and escaped characters are stepped over, so a ';' among them does not end a section.
    if (ch == '\'' || ch == '"') {
      while (src < format.size() && format[src++] != ch) {
      }
    } else if (ch == '\\') {
      if (src < format.size()) ++src;
    } else if (ch == ';') {
      if (--index != 0) continue;
      // An empty section falls back to the first one. In "0.0;;zero" index 1 gives 0 and index 2
      // gives 5, where "zero" starts.
      if (src < format.size() && format[src] != ';') return src;
      return 0;
    }
  }
}

void AppendCustomNumber(std::string& out, Number n, std::string_view format) {
  // Works in two passes over the chosen section: the first counts places and finds commas, percent
  // signs and an exponent, so that the value can be scaled and rounded; the second writes. Zero
  // takes the third section and a negative value the second, where there is one.
  std::size_t section = FindSection(format, n.IsZero() ? 2 : (n.negative ? 1 : 0));
  int digitCount = 0, decimalPos = -1, firstDigit = 0x7FFFFFFF, lastDigit = 0;
  bool scientific = false, thousandSeps = false;
  // Runs a second time only when rounding turned the value into zero and zero has a section of its
  // own: 0.001 with "0.0;-0.0;none" ends as "none". The value is zero by then, so the second round
  // always leaves the loop.
  for (;;) {
    digitCount = 0;
    decimalPos = -1;
    firstDigit = 0x7FFFFFFF;
    lastDigit = 0;
    scientific = false;
    int thousandPos = -1, thousandCount = 0, scaleAdjust = 0;
    thousandSeps = false;
    std::size_t src = section;
    while (src < format.size()) {
      const char ch = format[src++];
      if (ch == ';') break;
      switch (ch) {
        case '#':
          ++digitCount;
          break;
        case '0':
          // Both marks count digit places from the left, whether '#' or '0': the first '0' and the
          // place just after the last '0'. They are turned into distances from the decimal point
          // after the loop.
          if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
          ++digitCount;
          lastDigit = digitCount;
          break;
        case '.':
          if (decimalPos < 0) decimalPos = digitCount;
          break;
        case ',':
          // A comma between digit places asks for grouping, while commas directly before the
          // decimal point each divide by 1000. Which one it is shows only once the point is known,
          // so its place and the run's length are kept. A comma before the first place or after
          // the point has no effect.
          if (digitCount > 0 && decimalPos < 0) {
            if (thousandPos >= 0) {
              if (thousandPos == digitCount) {
                ++thousandCount;
                break;
              }
              thousandSeps = true;
            }
            thousandPos = digitCount;
            thousandCount = 1;
          }
          break;
        case '%':
          scaleAdjust += 2;
          break;
        case '\'':
        case '"':
          while (src < format.size() && format[src++] != ch) {
          }
          break;
        case '\\':
          if (src < format.size()) ++src;
          break;
        case 'E':
        case 'e':
          // An 'E' is an exponent only with a zero behind it, or a sign and a zero; otherwise it
          // is plain text. The loop steps over those zeros, so they do not count as digit places.
          if ((src < format.size() && format[src] == '0') ||
              (src + 1 < format.size() && (format[src] == '+' || format[src] == '-') && format[src + 1] == '0')) {
            while (++src < format.size() && format[src] == '0') {
            }
            scientific = true;
          }
          break;
        default:
          break;
      }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
      // In "0,," the run stands at place 1, where the point is too, so the scale drops by 6 and
      // 12000000 prints as 12. In "#,##0" the comma is at place 1 and the point at 4, so it means
      // grouping.
      if (thousandPos == decimalPos)
        scaleAdjust -= thousandCount * 3;
      else
        thousandSeps = true;
    }
    if (!n.IsZero()) {
      n.scale += scaleAdjust;
      // Keeps the digits down to the last place of the picture: 1234.567 with "0.00" has scale 4,
      // three places and the point after one, so 4 + 3 - 1 = 6. In scientific form every place
      // takes a digit of the value, whatever its size.
      const int pos = scientific ? digitCount : n.scale + digitCount - decimalPos;
      RoundNumber(n, pos);
      if (n.IsZero()) {
        const std::size_t zeroSection = FindSection(format, 2);
        if (zeroSection != section) {
          section = zeroSection;
          continue;
        }
      }
    } else {
      n.negative = false;
      n.scale = 0;
    }
    break;
  }

  // Now relative to the point. "#,##0.0#" has six places with the point after four, so the marks 3
  // and 5 become 1 and -1: at least one digit before the point and one after it.
  firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
  lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
  int digPos, adjust;
  if (scientific) {
    digPos = decimalPos;
    adjust = 0;
  } else {
    // `digPos` is the place being written, counted down to 0 at the point and below it for
    // decimals. `adjust` is how many more integer digits the value has than the picture has
    // places: 1234 in "0" gives 4 and 3, 5 in "000" gives 3 and -2.
    digPos = n.scale > decimalPos ? n.scale : decimalPos;
    adjust = n.scale - decimalPos;
  }

  // Positions (counted from the decimal point) after which a group separator goes.
  std::vector<int> separatorPositions;
  if (thousandSeps) {
    const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
    // Leading zeros forced by the picture are grouped too, so the longer of the forced digits and
    // the value's own digits decides.
    const int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
    for (int total = 3; numDigits > total; total += 3) separatorPositions.push_back(total);
  }
  // Writing goes from left to right, so the positions are used from the largest down.
  int separatorIndex = static_cast<int>(separatorPositions.size()) - 1;
  auto maybeSeparator = [&] {
    // Runs after a digit is written and before `digPos` drops: with 1234567 the first digit is at
    // place 7, and position 6 puts the comma right behind it.
    if (thousandSeps && digPos > 1 && separatorIndex >= 0 &&
        digPos == separatorPositions[static_cast<std::size_t>(separatorIndex)] + 1) {
      out += ',';
      --separatorIndex;
    }
  };

  // A section for negative values brings its own sign or brackets, so -5 with "0;(0)" is "(5)".
  // The minus is added only when the first section serves.
  if (n.negative && section == 0 && !n.IsZero()) out += '-';
  bool decimalWritten = false;
  std::size_t d = 0;
  auto nextDigit = [&]() -> char { return d < n.digits.size() ? n.digits[d] : '\0'; };
  std::size_t src = section;
  while (src < format.size()) {
    char ch = format[src++];
    if (ch == ';') break;
    // The digits the picture has no place for all go out before its first place, so later literals
    // keep their distance from the right: 12345 with "0-00" is "123-45". The point is included for
    // pictures such as ".00", where no integer place comes before it.
    if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
      while (adjust > 0) {
        const char digit = nextDigit();
        out += digit ? digit : '0';
        if (digit) ++d;
        maybeSeparator();
        --digPos;
        --adjust;
      }
    }
    switch (ch) {
      case '#':
      case '0': {
        char c;
        // The value is shorter than the picture, so this place has no digit of its own. It becomes
        // '0' from the first '0' of the picture on and nothing before that: 5 gives "005" with
        // "000" but "5" with "##0". Zero with "#" alone writes nothing.
        if (adjust < 0) {
          ++adjust;
          c = digPos <= firstDigit ? '0' : '\0';
        } else {
          const char digit = nextDigit();
          if (digit) {
            c = digit;
            ++d;
          } else {
            // The digits have run out; zeros go on only as far as the last '0' of the picture.
            // With "0.0#" the value 2 gives "2.0", not "2.00".
            c = digPos > lastDigit ? '0' : '\0';
          }
        }
        if (c) {
          out += c;
          maybeSeparator();
        }
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;
        // The point needs a forced decimal or a digit left to show: "0.##" writes 3 as "3" and 3.5
        // as "3.5".
        if (lastDigit < 0 || (decimalPos < digitCount && nextDigit())) {
          out += '.';
          decimalWritten = true;
        }
        break;
      case '%':
        out += '%';
        break;
      case ',':
        break;
      case '\'':
      case '"':
        while (src < format.size() && format[src] != ch) out += format[src++];
        if (src < format.size()) ++src;
        break;
      case '\\':
        if (src < format.size()) out += format[src++];
        break;
      case 'E':
      case 'e': {
        bool positiveSign = false;
        int minDigits = 0;
        if (scientific) {
          // The forms E0, E+0 and E-0 differ in the sign: a plus is shown only for E+0. In the
          // first form the zero is counted here because the loop below starts by stepping over one
          // character, which in the other forms is the sign.
          if (src < format.size() && format[src] == '0') {
            ++minDigits;
          } else if (src + 1 < format.size() && format[src] == '+' && format[src + 1] == '0') {
            positiveSign = true;
          } else if (src + 1 < format.size() && format[src] == '-' && format[src + 1] == '0') {
          } else {
            out += ch;
            break;
          }
          while (++src < format.size() && format[src] == '0') ++minDigits;
          if (minDigits > 10) minDigits = 10;
          // The places before the point take the leading digits, and the exponent makes up the
          // rest. 1234.5 with "0.0E+0" is cut to "12" with scale 4 and one integer place, so the
          // exponent is 3 and the text "1.2E+3".
          const int exponent = n.IsZero() ? 0 : n.scale - decimalPos;
          AppendExponent(out, exponent, ch, minDigits, positiveSign);
          // One exponent is enough; a later 'E' with its sign and zeros is copied as text. The
          // first pass did not count those zeros as places either.
          scientific = false;
        } else {
          out += ch;
          if (src < format.size()) {
            if (format[src] == '+' || format[src] == '-') out += format[src++];
            while (src < format.size() && format[src] == '0') out += format[src++];
          }
        }
        break;
      }
      default:
        out += ch;
        break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Date and time

struct Calendar {
  // The month runs from 1 to 12 and the weekday from 0 for Sunday, which is how the name tables
  // are indexed.
  int year, month, day, hour, minute, second, weekday;
  std::int64_t fraction;  // 100 ns ticks within the second
};

// Takes ticks of 100 ns counted from the start of 1970, the day sys_days counts from.
Calendar ToCalendar(std::int64_t ticks) {
  using namespace std::chrono;
  constexpr std::int64_t kTicksPerDay = 864000000000LL;
  std::int64_t days = ticks / kTicksPerDay;
  std::int64_t rest = ticks % kTicksPerDay;
  // Division rounds toward zero, so times before 1970 need the day moved back to keep the rest
  // positive. Tick -1 becomes day -1 with 863999999999 ticks, the last instant of 31 December
  // 1969.
  if (rest < 0) {
    rest += kTicksPerDay;
    --days;
  }
  const sys_days date{std::chrono::days(days)};
  const year_month_day ymd(date);
  const weekday wd(date);
  Calendar c{};
  c.year = static_cast<int>(ymd.year());
  c.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  c.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  c.weekday = static_cast<int>(wd.c_encoding());
  const std::int64_t seconds = rest / 10000000;
  c.fraction = rest % 10000000;
  c.hour = static_cast<int>(seconds / 3600);
  c.minute = static_cast<int>(seconds / 60 % 60);
  c.second = static_cast<int>(seconds % 60);
  return c;
}

constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

// The minus is not counted in `minDigits`, so -5 with two digits is "-05". A longer value is
// written whole.
void AppendPadded(std::string& out, std::int64_t value, int minDigits) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value < 0 ? -value : value);
  if (value < 0) out += '-';
  for (int i = static_cast<int>(result.ptr - buffer); i < minDigits; ++i) out += '0';
  out.append(buffer, result.ptr);
}

int RepeatCount(std::string_view format, std::size_t pos) {
  const char ch = format[pos];
  std::size_t end = pos + 1;
  while (end < format.size() && format[end] == ch) ++end;
  return static_cast<int>(end - pos);
}

void AppendCustomDate(std::string& out, const Calendar& c, bool utc, std::string_view format) {
  std::size_t i = 0;
  while (i < format.size()) {
    const char ch = format[i];
    // How many characters of the format this step uses up; the end of the loop moves on by it, so
    // each case that reads more than one must set it.
    int length = 1;
    switch (ch) {
      case 'g':
        length = RepeatCount(format, i);
        out += "A.D.";
        break;
      case 'h': {
        length = RepeatCount(format, i);
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
        AppendPadded(out, hour12, length <= 1 ? 1 : 2);
        break;
      }
      case 'H':
        length = RepeatCount(format, i);
        AppendPadded(out, c.hour, length <= 1 ? 1 : 2);
        break;
      case 'm':
        length = RepeatCount(format, i);
        AppendPadded(out, c.minute, length <= 1 ? 1 : 2);
        break;
      case 's':
        length = RepeatCount(format, i);
        AppendPadded(out, c.second, length <= 1 ? 1 : 2);
        break;
      case 'f':
      case 'F': {
        length = RepeatCount(format, i);
        // A tick is a seventh decimal of a second, so there are no more digits to give.
        if (length > 7) throw FormatError(kBadFormat);
        std::int64_t fraction = c.fraction;
        // Cuts without rounding: 1234567 with "fff" is divided four times and leaves 123.
        for (int k = length; k < 7; ++k) fraction /= 10;
        if (ch == 'f') {
          AppendPadded(out, fraction, length);
        } else {
          int digits = length;
          // 'F' drops zeros at the end: 1200000 with "FFF" becomes 120 and then 12 in two digits.
          // Zeros in front are kept by the padding, so 0050000 gives "005".
          while (digits > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --digits;
          }
          if (digits > 0) {
            AppendPadded(out, fraction, digits);
          } else if (!out.empty() && out.back() == '.') {
            out.pop_back();
          }
        }
        break;
      }
      case 't':
        length = RepeatCount(format, i);
        if (length == 1)
          out += c.hour < 12 ? 'A' : 'P';
        else
          out += c.hour < 12 ? "AM" : "PM";
        break;
      case 'd':
        length = RepeatCount(format, i);
        if (length <= 2)
          AppendPadded(out, c.day, length);
        else if (length == 3)
          out.append(kDayNames[static_cast<std::size_t>(c.weekday)], 3);
        else
          out += kDayNames[static_cast<std::size_t>(c.weekday)];
        break;
      case 'M':
        length = RepeatCount(format, i);
        if (length <= 2)
          AppendPadded(out, c.month, length);
        else if (length == 3)
          out.append(kMonthNames[static_cast<std::size_t>(c.month - 1)], 3);
        else
          out += kMonthNames[static_cast<std::size_t>(c.month - 1)];
        break;
      case 'y':
        length = RepeatCount(format, i);
        // The year 2005 is "5" with "y", "05" with "yy" and "2005" with "yyyy".
        if (length <= 2)
          AppendPadded(out, c.year % 100, length);
        else
          AppendPadded(out, c.year, length);
        break;
      case 'K':
        if (utc) out += 'Z';
        break;
      case 'z':
        // Offsets are not carried by the values this formatter takes.
        throw FormatError(kBadFormat);
      case ':':
        out += ':';
        break;
      case '/':
        out += '/';
        break;
      case '\'':
      case '"': {
        std::size_t end = i + 1;
        while (end < format.size() && format[end] != ch) {
          // A backslash inside quotes takes the next character as it is, so the quote itself can
          // be part of the text. Unlike in a number picture, a quote left open is an error.
          if (format[end] == '\\' && end + 1 < format.size()) ++end;
          out += format[end++];
        }
        if (end >= format.size()) throw FormatError(kBadFormat);
        length = static_cast<int>(end - i + 1);
        break;
      }
      case '%':
        // "%d": a one-letter custom format.
        if (i + 1 < format.size() && format[i + 1] != '%') {
          AppendCustomDate(out, c, utc, format.substr(i + 1, 1));
          length = 2;
        } else {
          throw FormatError(kBadFormat);
        }
        break;
      case '\\':
        if (i + 1 >= format.size()) throw FormatError(kBadFormat);
        out += format[i + 1];
        length = 2;
        break;
      default:
        out += ch;
        break;
    }
    i += static_cast<std::size_t>(length);
  }
}

// An empty answer means the letter is unknown. Case matters for some letters: 'd' is the short
// date and 'D' the long one. GMT and the final Z of 'u' are quoted text, while the K of 'o' writes
// Z for UTC values only.
std::string_view StandardDatePattern(char letter) {
  switch (letter) {
    case 'd':
      return "MM/dd/yyyy";
    case 'D':
      return "dddd, dd MMMM yyyy";
    case 'f':
      return "dddd, dd MMMM yyyy HH:mm";
    case 'F':
    case 'U':
      return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g':
      return "MM/dd/yyyy HH:mm";
    case 'G':
      return "MM/dd/yyyy HH:mm:ss";
    case 'm':
    case 'M':
      return "MMMM dd";
    case 'o':
    case 'O':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r':
    case 'R':
      return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't':
      return "HH:mm";
    case 'T':
      return "HH:mm:ss";
    case 'u':
      return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'y':
    case 'Y':
      return "yyyy MMMM";
    default:
      return {};
  }
}

void AppendDate(std::string& out, const FormatArg& value, std::string_view specifier) {
  const Calendar calendar = ToCalendar(value.AsTicks());
  if (specifier.empty()) specifier = "G";
  // A single character is always taken as a standard pattern and never as a custom one; anything
  // longer is custom.
  if (specifier.size() == 1) {
    const std::string_view pattern = StandardDatePattern(specifier[0]);
    if (pattern.empty()) throw FormatError(kBadFormat);
    AppendCustomDate(out, calendar, value.IsUtc(), pattern);
    return;
  }
  AppendCustomDate(out, calendar, value.IsUtc(), specifier);
}

// ---------------------------------------------------------------------------------------------
// Numbers by kind

void AppendInteger(std::string& out, const FormatArg& value, std::string_view specifier) {
  const bool isSigned = value.GetKind() == FormatArg::Kind::Signed;
  // Needs no digit buffer, so the commonest item, "{0}", is written straight from the integer.
  if (specifier.empty()) {
    char buffer[24];
    auto result = isSigned ? std::to_chars(buffer, buffer + sizeof(buffer), value.AsSigned())
                           : std::to_chars(buffer, buffer + sizeof(buffer), value.AsUnsigned());
    out.append(buffer, result.ptr);
    return;
  }
  char letter = 0;
  int precision = -1;
  if (ParseStandard(specifier, letter, precision)) {
    const char upper = static_cast<char>(std::toupper(letter));
    // The precision is a least number of digits and the sign comes on top: -42 with D5 is
    // "-00042".
    if (upper == 'D') {
      const bool negative = isSigned && value.AsSigned() < 0;
      const std::uint64_t magnitude = isSigned ? (negative ? ~static_cast<std::uint64_t>(value.AsSigned()) + 1
                                                           : static_cast<std::uint64_t>(value.AsSigned()))
                                               : value.AsUnsigned();
      char buffer[24];
      auto result = std::to_chars(buffer, buffer + sizeof(buffer), magnitude);
      if (negative) out += '-';
      for (int i = static_cast<int>(result.ptr - buffer); i < precision; ++i) out += '0';
      out.append(buffer, result.ptr);
      return;
    }
    if (upper == 'X') {
      const std::uint64_t bits = isSigned ? static_cast<std::uint64_t>(value.AsSigned()) : value.AsUnsigned();
      AppendHex(out, bits, value.Bits(), letter == 'X', precision);
      return;
    }
    Number n = isSigned ? FromSigned(value.AsSigned()) : FromUnsigned(value.AsUnsigned(), false);
    // Integers are exact already, so R is written as a plain G and its precision is ignored.
    if (upper == 'R') {
      AppendStandardNumber(out, n, 'G', -1, 0);
      return;
    }
    AppendStandardNumber(out, n, letter, precision, 0);
    return;
  }
  // Not a letter format, so the specifier is read as a custom picture.
  Number n = isSigned ? FromSigned(value.AsSigned()) : FromUnsigned(value.AsUnsigned(), false);
  AppendCustomNumber(out, n, specifier);
}

void AppendFloating(std::string& out, const FormatArg& value, std::string_view specifier) {
  const bool single = value.GetKind() == FormatArg::Kind::Single;
  const double d = value.AsDouble();
  const int defaultDigits = single ? 7 : 15;
  // NaN and the infinities ignore the specifier and must be dealt with before any digits are asked
  // for.
  const std::string_view special = SpecialFloatText(d);
  if (!special.empty()) {
    out += special;
    return;
  }
  auto digits = [&](int precision) {
    return single ? FromFloating(static_cast<float>(d), precision) : FromFloating(d, precision);
  };
  // An empty specifier skips the parse, so these starting values make it a plain G.
  char letter = 'G';
  int precision = -1;
  if (specifier.empty() || ParseStandard(specifier, letter, precision)) {
    const char upper = static_cast<char>(std::toupper(letter));
    // D and X are for integers only.
    if (upper == 'D' || upper == 'X') throw FormatError(kBadSpecifier);
    if (upper == 'R') {
      // The general form with the type's digits when that reads back the same, else with 2 more.
      Number n = digits(defaultDigits);
      const int roundTripDigits = single ? 9 : 17;
      std::string candidate;
      // AppendGeneral writes no sign, so the text is compared with the magnitude and the minus is
      // added afterwards. 0.1 + 0.2 shows as 0.3 at 15 digits, which reads back as a different
      // double, so the result is 0.30000000000000004.
      AppendGeneral(candidate, n, defaultDigits, 'E');
      double back = 0;
      std::from_chars(candidate.data(), candidate.data() + candidate.size(), back);
      const double magnitude = std::fabs(d);
      // A single is compared after narrowing, because its short text read as a double need not
      // equal the widened value.
      const bool same = single ? static_cast<float>(back) == static_cast<float>(magnitude) : back == magnitude;
      if (n.negative) out += '-';
      if (same) {
        out += candidate;
      } else {
        Number precise = digits(roundTripDigits);
        AppendGeneral(out, precise, roundTripDigits, 'E');
      }
      return;
    }
    // Digits beyond the default are fetched only when G or E asks for more than it holds; E needs
    // one more than its decimals, hence the - 1. With the other letters, decimals past these
    // digits are zeros. G17 therefore shows 0.1 as 0.10000000000000001.
    int bufferDigits = defaultDigits;
    if (upper == 'G' && precision > defaultDigits) bufferDigits = single ? 9 : 17;
    if (upper == 'E' && precision > defaultDigits - 1) bufferDigits = single ? 9 : 17;
    AppendStandardNumber(out, digits(bufferDigits), letter, precision, defaultDigits);
    return;
  }
  AppendCustomNumber(out, digits(defaultDigits), specifier);
}

// `start` is where the value's text begins in `out`. The width is a minimum in chars of the
// string, not visible characters, and a longer text is not cut. 42 with width 5 gets three spaces
// in front, with -5 three behind.
void AppendAligned(std::string& out, std::size_t start, int alignment) {
  const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
  const std::size_t written = out.size() - start;
  if (written >= width) return;
  const std::size_t pad = width - written;
  if (alignment > 0)
    out.insert(start, pad, ' ');
  else
    out.append(pad, ' ');
}

}  // namespace

void TextFormat::AppendValue(std::string& out, const FormatArg& value, std::string_view specifier) {
  switch (value.GetKind()) {
    // Null adds nothing, yet AppendFormat still pads an item that has an alignment.
    case FormatArg::Kind::Null:
      return;
    case FormatArg::Kind::Bool:
      out += value.AsBool() ? "True" : "False";
      return;
    // Texts and booleans ignore the specifier, so a wrong one there goes unnoticed.
    case FormatArg::Kind::Text:
      out += value.AsText();
      return;
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Unsigned:
      AppendInteger(out, value, specifier);
      return;
    case FormatArg::Kind::Single:
    case FormatArg::Kind::Double:
      AppendFloating(out, value, specifier);
      return;
    case FormatArg::Kind::DateTime:
      AppendDate(out, value, specifier);
      return;
  }
}

std::string TextFormat::FormatValue(const FormatArg& value, std::string_view specifier) {
  std::string out;
  AppendValue(out, value, specifier);
  return out;
}

void TextFormat::AppendFormat(std::string& out, std::string_view format, std::span<const FormatArg> args) {
  std::size_t pos = 0;
  const std::size_t length = format.size();
  while (pos < length) {
    const char ch = format[pos];
    // Outside an item a closing brace must be doubled; a single one is an error, not text.
    if (ch == '}') {
      if (pos + 1 < length && format[pos + 1] == '}') {
        out += '}';
        pos += 2;
        continue;
      }
      throw FormatError(kBadFormat);
    }
    if (ch != '{') {
      // Plain text is copied in one piece up to the next brace of either kind.
      const std::size_t next = format.find_first_of("{}", pos);
      const std::size_t end = next == std::string_view::npos ? length : next;
      out.append(format.data() + pos, end - pos);
      pos = end;
      continue;
    }
    if (pos + 1 < length && format[pos + 1] == '{') {
      out += '{';
      pos += 2;
      continue;
    }
    // A format item.
    ++pos;
    // The index must follow the brace directly: "{ 0}" and "{}" are refused, while spaces after
    // the index are allowed.
    if (pos >= length || format[pos] < '0' || format[pos] > '9') throw FormatError(kBadFormat);
    std::size_t index = 0;
    while (pos < length && format[pos] >= '0' && format[pos] <= '9') {
      index = index * 10 + static_cast<std::size_t>(format[pos] - '0');
      // The limit stops the number long before it could overflow.
      if (index >= 1000000) throw FormatError(kBadFormat);
      ++pos;
    }
    if (index >= args.size()) throw FormatError(kBadIndex);
    while (pos < length && format[pos] == ' ') ++pos;
    int alignment = 0;
    if (pos < length && format[pos] == ',') {
      ++pos;
      while (pos < length && format[pos] == ' ') ++pos;
      bool leftAligned = false;
      if (pos < length && format[pos] == '-') {
        leftAligned = true;
        ++pos;
      }
      // The width's digits must follow the comma, or its minus, apart from spaces before the
      // minus.
      if (pos >= length || format[pos] < '0' || format[pos] > '9') throw FormatError(kBadFormat);
      while (pos < length && format[pos] >= '0' && format[pos] <= '9') {
        alignment = alignment * 10 + (format[pos] - '0');
        if (alignment >= 1000000) throw FormatError(kBadFormat);
        ++pos;
      }
      if (leftAligned) alignment = -alignment;
    }
    while (pos < length && format[pos] == ' ') ++pos;
    std::string_view specifier;
    if (pos < length && format[pos] == ':') {
      ++pos;
      const std::size_t start = pos;
      // The specifier ends at the first closing brace, quoted or not, and an opening brace in it
      // is an error, so neither can be part of a picture.
      while (pos < length && format[pos] != '}') {
        if (format[pos] == '{') throw FormatError(kBadFormat);
        ++pos;
      }
      specifier = format.substr(start, pos - start);
    }
    if (pos >= length || format[pos] != '}') throw FormatError(kBadFormat);
    ++pos;
    // Noted before the value is written, so the padding measures this item alone. "{0,8:N1}" with
    // 1234.5 writes the seven characters "1,234.5" and then puts one space in front.
    const std::size_t start = out.size();
    AppendValue(out, args[index], specifier);
    if (alignment != 0) AppendAligned(out, start, alignment);
  }
}

std::string TextFormat::Format(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  // Only an estimate to save reallocations; the string grows further if the values need it.
  out.reserve(format.size() + 16 * args.size());
  AppendFormat(out, format, args);
  return out;
}

}  // namespace ashvale
