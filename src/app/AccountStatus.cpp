/*
 * Turns a login status into its enumerator's name; the switch has no default, so a compiler that
 * warns about unhandled enumerators can point out a missing case.
 */
#include "app/AccountStatus.h"

namespace ashvale {

std::string_view AccountStatusName(AccountStatus status) {
  switch (status) {
    case AccountStatus::SUCCESS:
      return "SUCCESS";
    case AccountStatus::BAD_ENTRY:
      return "BAD_ENTRY";
    case AccountStatus::WRONG_CREDENTIALS:
      return "WRONG_CREDENTIALS";
    case AccountStatus::CONNECTION_ERROR:
      return "CONNECTION_ERROR";
    case AccountStatus::TECHNICAL_ERROR:
      return "TECHNICAL_ERROR";
    case AccountStatus::ACCOUNT_RESTRICTED:
      return "ACCOUNT_RESTRICTED";
  }
  return "UNKNOWN";
}

}  // namespace ashvale
