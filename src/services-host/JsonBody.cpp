#include "JsonBody.h"

namespace loopback {

bool NestsDeeperThan(std::string_view text, std::size_t cap) {
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > cap) return true;
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  return false;
}

JsonBody ParseJsonBody(std::string_view text, const nlohmann::json& whenEmpty) {
  JsonBody body;
  if (text.empty()) {
    body.value = whenEmpty;
  } else if (NestsDeeperThan(text, kMaxJsonNesting)) {
    body.tooDeep = true;
  } else {
    body.value = nlohmann::json::parse(text, nullptr, false);
  }
  return body;
}

}  // namespace loopback
