#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/QVException.h"
#include "core/TextFormat.h"
#include "core/TypeKey.h"

namespace ashvale {

// Builds the framework's messages and exceptions. Every message starts with "[" + code + "] ".
// Arguments are optional: none and an empty list differ in the message form.
class QVExceptionHelper {
 public:
  using Args = std::optional<FormatArgs>;

  // Source form: "[code] " + template + " [source:" + full name (or "undefined_source") + "]",
  // formatted with the arguments when there are any; "[code] [message_not_defined]" for a code
  // without template.
  static QVException CreateException(int code, TypeKey source, const Args& args = std::nullopt);
  // Message form: "[code] " + the message (formatted when an argument list is given, even an empty
  // one), or "[message_not_defined]" + the argument text for an empty message.
  static QVException CreateException(int code, std::string_view message, const Args& args = std::nullopt);
  // Inner-exception form: "[code] " + the argument text + ", " + the inner exception's text; the inner
  // exception becomes the root exception.
  static QVException CreateException(int code, std::exception_ptr inner, const Args& args = std::nullopt);

  static std::string CreateErrorMessage(int code, TypeKey source, const Args& args = std::nullopt);
  static std::string CreateErrorMessage(int code, std::string_view message, const Args& args = std::nullopt);
  static std::string CreateErrorMessage(int code, const std::exception_ptr& inner, const Args& args = std::nullopt);

  // "" for none, else " [args:" + the texts joined with ", " + "]".
  static std::string ArrayToString(const Args& args);
};

}  // namespace ashvale
