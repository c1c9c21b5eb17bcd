#include "core/JsonRecord.h"

namespace ashvale {

std::string JsonFailureText(const std::exception& error) {
  std::string text = error.what();
  const auto quoted = text.find("; last read: ");
  if (quoted != std::string::npos) text.erase(quoted);
  return text;
}

}  // namespace ashvale
