#pragma once

#include <stdexcept>
#include <string>

namespace ashvale {

// A compliance sub-service was asked for what it cannot do.
class ComplianceServiceException : public std::runtime_error {
 public:
  explicit ComplianceServiceException(const std::string& message, std::string complianceName = {})
      : std::runtime_error(message), ComplianceName(std::move(complianceName)) {}

  std::string ComplianceName;
};

// The sub-service is switched off by the configuration.
class ComplianceServiceNotEnabledException : public ComplianceServiceException {
 public:
  explicit ComplianceServiceNotEnabledException(const std::string& name)
      : ComplianceServiceException("Compliance service " + name + " is not enabled.", name) {}
};

// The platform, its version or the player's location has no such compliance rule.
class ComplianceServiceNotSupportedException : public ComplianceServiceException {
 public:
  explicit ComplianceServiceNotSupportedException(const std::string& name)
      : ComplianceServiceException(name + " not supported (platform, OS version, geo-location, etc.)", name) {}
};

}  // namespace ashvale
