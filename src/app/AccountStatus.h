#pragma once

#include <cstdint>
#include <string_view>

namespace ashvale {

// How the publishing partner's account system answered a login.
enum class AccountStatus : std::int32_t {
  SUCCESS = 0,
  BAD_ENTRY = 1,
  WRONG_CREDENTIALS = 2,
  CONNECTION_ERROR = 3,
  TECHNICAL_ERROR = 4,
  ACCOUNT_RESTRICTED = 5,
};

// The member name ("CONNECTION_ERROR"); the number as text for a value outside the enumeration.
std::string_view AccountStatusName(AccountStatus status);

}  // namespace ashvale
