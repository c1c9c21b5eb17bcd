#pragma once

#include <functional>
#include <string>
#include <utility>

namespace ashvale {

// The text of an error dialog of the publishing partner's services, and what the dialog allows.
class ErrorDescription {
 public:
  ErrorDescription(std::string title, std::string body, std::string button)
      : Title(std::move(title)), Body(std::move(body)), Button(std::move(button)) {}

  ErrorDescription& SetTerminate(bool value) {
    Terminate = value;
    return *this;
  }
  ErrorDescription& SetCanLogout(bool) { return *this; }
  ErrorDescription& SetCanLogin(bool) { return *this; }

  std::string Title;
  std::string Body;
  std::string Button;
  bool Terminate = false;
  bool CanLogout = false;
  bool CanLogin = false;
};

// Receives partner errors to show to the player.
using ErrorDescriptionCallback = std::function<void(const ErrorDescription& error)>;

}  // namespace ashvale
