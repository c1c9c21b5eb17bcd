#pragma once

#include <cstdint>
#include <functional>

namespace ashvale {

class RestErrorResponse;

class RestConsts {
 public:
  static constexpr const char* PayloadKeyResponseStatus = "status";
  static constexpr const char* PayloadKeyResponseStatusSuccess = "ok";
  static constexpr const char* PayloadKeyResponseStatusError = "error";

  // The error codes of the maker's services.
  class RemoteCoreErrorCodes {
   public:
    static constexpr std::int32_t Unknown = 10000;
    static constexpr std::int32_t NotFound = 10001;
    static constexpr std::int32_t UnderMaintenance = 10002;
    static constexpr std::int32_t CouldNotCreateResponse = 10003;
    static constexpr std::int32_t CouldNotCreateJsonResponse = 10004;
    static constexpr std::int32_t CouldNotReadBody = 10005;
    static constexpr std::int32_t InvalidRequest = 10006;
    static constexpr std::int32_t InvalidData = 10007;
    static constexpr std::int32_t DuplicateData = 10008;
  };
};

// The two handlers of a REST call; exactly one of them runs, once, on the main thread.
template <class T>
using InternalSuccessHandler = std::function<void(const T&)>;
using InternalErrorHandler = std::function<void(const RestErrorResponse&)>;

// Whether a call checks the response signature.
enum class ResponseValidation : std::uint8_t { Check, Skip };

}  // namespace ashvale
