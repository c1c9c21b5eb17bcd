#pragma once

#include <string>

#include "core/JsonRecord.h"

namespace ashvale::av_social_json {

// A social record as compact JSON text: every declared key in order, null for an empty value (a
// text that is no valid UTF-8 has the bad bytes replaced).
template <class Record>
std::string Write(const Record& record) {
  OrderedJson out;
  json_detail::WriteRecord(out, record);
  return out.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// A social record read from a JSON object: unknown keys are ignored, missing ones keep their
// defaults; a value of the wrong kind throws (JsonValueError or the JSON library's error).
template <class Record, class Json>
Record Read(const Json& in) {
  Record record;
  json_detail::ReadRecord(in, record);
  return record;
}

}  // namespace ashvale::av_social_json
