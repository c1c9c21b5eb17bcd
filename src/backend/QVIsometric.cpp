#include "backend/QVIsometric.h"

#include <charconv>

namespace ashvale {

namespace {

// The shortest text that reads back as the same float.
std::string Text(float value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return error == std::errc{} ? std::string(buffer, end) : std::string("?");
}

}  // namespace

std::string QVIsometric::ToString() const {
  return "(A: " + Text(A) + ", B: " + Text(B) + ", C: " + Text(C) + ", D: " + Text(D) + ")";
}

}  // namespace ashvale
