#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace ashvale {

// The failure of a game-backend module operation, handed to its error action (thrown only by the
// availability and sign-in questions for an adapter name that has no answer to them): a message
// and, when the backend answered with errors, their raw JSON.
class GameBackendServiceException : public std::runtime_error {
 public:
  explicit GameBackendServiceException(const std::string& message, std::optional<std::string> raw = std::nullopt)
      : std::runtime_error(message), rawAsJson(std::move(raw)) {}

  std::optional<std::string> rawAsJson;
};

}  // namespace ashvale
