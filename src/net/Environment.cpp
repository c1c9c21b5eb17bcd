#include "net/Environment.h"

#include <array>

namespace ashvale {

namespace {
constexpr std::array<Environment, 5> kAll = {Environment::Unknown, Environment::Development, Environment::Test,
                                             Environment::Staging, Environment::Production};
}  // namespace

const char* EnvironmentName(Environment environment) {
  switch (environment) {
    case Environment::Unknown:
      return "Unknown";
    case Environment::Development:
      return "Development";
    case Environment::Test:
      return "Test";
    case Environment::Staging:
      return "Staging";
    case Environment::Production:
      return "Production";
  }
  return "Unknown";
}

std::string FormatText(Environment environment) {
  return EnvironmentName(environment);
}

std::optional<Environment> ParseEnvironment(std::string_view name) {
  for (Environment e : kAll) {
    if (name == EnvironmentName(e)) return e;
  }
  return std::nullopt;
}

}  // namespace ashvale
