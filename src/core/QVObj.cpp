/*
 * Converts records to and from JSON text, leaving the members to the virtual functions that
 * derived records implement.
 */
#include "core/QVObj.h"

#include <exception>

#include "core/JsonExtensions.h"
#include "core/QVCoreErrors.h"
#include "core/QVException.h"
#include "core/QVExceptionHelper.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {

std::optional<std::string> QVObj::ToJson() const {
  return JsonExtensions::Serialize(*this);
}

QVObj& QVObj::FromJson(std::string_view json) {
  try {
    ReadJsonObject(platform::ParseJson<OrderedJson>(json));
  } catch (const std::exception& error) {
    // typeid of the dereferenced this gives the dynamic class, so the message names the concrete
    // record.
    const std::string message =
        QVExceptionHelper::CreateErrorMessage(QVCoreErrors::JsonParseError, TypeKey(typeid(*this)));
    throw QVException(QVCoreErrors::JsonParseError, message,
                      std::make_exception_ptr(JsonValueError(JsonFailureText(error))));
  }
  return *this;
}

}  // namespace ashvale
