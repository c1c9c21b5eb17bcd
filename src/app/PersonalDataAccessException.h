#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace ashvale {

// A device identifier could not be given.
class PersonalDataAccessException : public std::runtime_error {
 public:
  explicit PersonalDataAccessException(const std::string& message) : std::runtime_error(message) {}
};

// A compliance rule refuses the read of a device identifier. Readers treat it as having none.
class PersonalDataAccessNotAuthorizedException : public PersonalDataAccessException {
 public:
  PersonalDataAccessNotAuthorizedException(std::string personalDataKey, std::string complianceName)
      : PersonalDataAccessException(MessageFor(personalDataKey, complianceName)),
        PersonalDataKey(std::move(personalDataKey)),
        ComplianceName(std::move(complianceName)) {}

  static std::string MessageFor(const std::string& key, const std::string& complianceName) {
    return "Access to Personal Data '" + key + "' is not authorized by '" + complianceName +
           "' compliance implementation.";
  }

  std::string PersonalDataKey;
  std::string ComplianceName;
};

}  // namespace ashvale
