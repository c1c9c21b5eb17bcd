#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace loopback {

// Every module reads request bodies (and the payloads they carry) through this one reader, under
// one nesting cap: the brackets outside strings are counted before the parser runs, so a body that
// nests deeper is refused without the parser ever building it.
inline constexpr std::size_t kMaxJsonNesting = 64;

struct JsonBody {
  nlohmann::json value = nlohmann::json(nlohmann::json::value_t::discarded);  // discarded: not JSON, or too deep
  bool tooDeep = false;
};

// The text as JSON; an empty text reads as `whenEmpty` (a discarded value by default).
JsonBody ParseJsonBody(std::string_view text,
                       const nlohmann::json& whenEmpty = nlohmann::json(nlohmann::json::value_t::discarded));

// True when the brackets outside strings nest deeper than `cap` somewhere in the text.
bool NestsDeeperThan(std::string_view text, std::size_t cap);

}  // namespace loopback
