#include "core/JsonRecord.h"

namespace ashvale {

std::string JsonFailureText(const std::exception& error) {
  std::string text = error.what();
  const auto quoted = text.find("; last read: ");
  if (quoted != std::string::npos) text.erase(quoted);
  // A number too large for a double is quoted too ("number overflow parsing '1e400'").
  const auto number = text.find(" parsing '");
  if (number != std::string::npos) text.erase(number);
  return text;
}

}  // namespace ashvale
