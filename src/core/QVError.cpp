/*
 * Turns error records and held exceptions into text, with ExceptionText supplying the root
 * exception's entry in the JSON.
 */
#include "core/QVError.h"

#include <nlohmann/json.hpp>

#include "core/TypeKey.h"

namespace ashvale {

std::string ExceptionText(const std::exception_ptr& error) {
  if (!error) return "null";
  try {
    // An exception_ptr gives no direct access to its object; rethrowing and catching is how its
    // type and message are reached.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return TypeFullNameOf(e) + ": " + e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

std::string QVError::ToString() const {
  nlohmann::ordered_json json;
  json["ErrorCode"] = ErrorCode;
  json["SubErrorCode"] = SubErrorCode;
  json["ErrorMessage"] = ErrorMessage;
  json["DetailMessage"] = DetailMessage ? nlohmann::ordered_json(*DetailMessage) : nlohmann::ordered_json(nullptr);
  json["RootException"] =
      RootException ? nlohmann::ordered_json(ExceptionText(RootException)) : nlohmann::ordered_json(nullptr);
  // Invalid UTF-8 in a message is replaced; the library's default handler would throw here.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace ashvale
