/*
 * Turns a den's emblem into its short text code and back. Writing joins the numbers into four
 * lettered items; reading cuts the code at semicolons and each item at its comma, and the item's
 * letter picks the fields to fill. Parsing writes straight into the caller's record, so reading
 * from metadata starts with a default one.
 */
#include "backend/dens/DensEmblemConfig.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// Empty pieces are kept, so "a;;b" gives three pieces and a text without separators gives one. The
// pieces are views and hold only while the text lives.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// A decimal whole number with an optional sign and white space around it; 0 when it is none.
std::int32_t NumberOr0(std::string_view text) {
  // The cast is needed because std::isspace is undefined for negative char values.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  // std::from_chars accepts a minus sign but no plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses partly read text: "12x" gives 0, not 12, and so does a number too large
  // for 32 bits.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

bool Fail(std::string_view code, const std::string& reason) {
  platform::EngineLog::LogError("[Nakama] [Dens] Failed to convert emblem code=" + std::string(code) + reason);
  return false;
}

}  // namespace

std::string DensEmblemCode::Write(const DensEmblemConfig& c) {
  return "b0," + std::to_string(c.baseColor) + ";p" + std::to_string(c.pattern) + "," + std::to_string(c.patternColor) +
         ";f" + std::to_string(c.frame) + "," + std::to_string(c.frameColor) + ";s" + std::to_string(c.symbol) + "," +
         std::to_string(c.symbolColor);
}

bool DensEmblemCode::TryParse(std::string_view emblemCode, DensEmblemConfig& config) {
  const std::vector<std::string_view> items = Split(emblemCode, ';');
  // A trailing semicolon makes a fifth, empty item and fails here.
  if (items.size() != 4) return Fail(emblemCode, ": missing components, code=" + std::string(emblemCode));
  for (const std::string_view item : items) {
    // The shortest valid item is a letter, a digit, a comma and a digit, as in "b0,1".
    if (item.size() < 4) return Fail(emblemCode, ": invalid item=" + std::string(item));
    const std::vector<std::string_view> parts = Split(item.substr(1), ',');
    if (parts.size() != 2) return Fail(emblemCode, ": missing parts, item=" + std::string(item));
    switch (item.front()) {
      case 'b':
        // The base has only a colour, so its first number, written as 0, is ignored.
        config.baseColor = NumberOr0(parts[1]);
        break;
      case 'p':
        config.pattern = NumberOr0(parts[0]);
        config.patternColor = NumberOr0(parts[1]);
        break;
      case 'f':
        config.frame = NumberOr0(parts[0]);
        config.frameColor = NumberOr0(parts[1]);
        break;
      case 's':
        config.symbol = NumberOr0(parts[0]);
        config.symbolColor = NumberOr0(parts[1]);
        break;
      default:
        return Fail(emblemCode, ": unknown item=" + std::string(item));
    }
  }
  return true;
}

DensEmblemConfig DensEmblemCode::OfMetadata(const QVNakamaGroupApi::Metadata& metadata) {
  DensEmblemConfig config;
  // A den whose record carries no emblem code draws the plain emblem; only a code that is there and
  // cannot be read is reported.
  if (!metadata.Emblem.empty()) (void)TryParse(metadata.Emblem, config);
  return config;
}

}  // namespace ashvale
