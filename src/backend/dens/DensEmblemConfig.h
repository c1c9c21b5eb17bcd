#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "backend/dens/QVNakamaGroupApi.h"

namespace ashvale {

// A den's emblem: four stacked layers, back to front base, pattern, frame and symbol. Each field is an
// index into the emblem definition's palettes and sprite sets; a negative base, pattern, frame or
// symbol hides that layer. The default emblem shows every layer with its first sprite and colour.
struct DensEmblemConfig {
  std::int32_t baseColor = 0;
  std::int32_t pattern = 0;
  std::int32_t patternColor = 0;
  std::int32_t frame = 0;
  std::int32_t frameColor = 0;
  std::int32_t symbol = 0;
  std::int32_t symbolColor = 0;

  bool operator==(const DensEmblemConfig&) const = default;
};

// The emblem's text code as the den metadata stores it: "b0,{base};p{pattern},{colour};f{frame},
// {colour};s{symbol},{colour}", four items of a letter and two numbers.
struct DensEmblemCode {
  static std::string Write(const DensEmblemConfig& config);
  // Fills the given record from a code. False, with an error log naming the code and the reason, when
  // the code has not four items or an item is malformed; the fields of the items read before the bad
  // one keep their new values. Items may come in any order and repeat (the last wins); a number
  // that does not read sets its field to 0.
  static bool TryParse(std::string_view emblemCode, DensEmblemConfig& config);
  // The emblem of a den's metadata: its code read over an all-zero record (a fault is logged and
  // leaves the fields it did not reach at 0).
  static DensEmblemConfig OfMetadata(const QVNakamaGroupApi::Metadata& metadata);
};

}  // namespace ashvale
