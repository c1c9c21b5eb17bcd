#pragma once

#include <map>
#include <string>

#include "net/Environment.h"

namespace ashvale {

// The settings of one REST service adapter, fixed at construction. The shared secret is
// configuration (never a literal in code) and is never written to a log.
struct RestAdapterData {
  std::string ServiceModuleName;  // the service's name in logs
  std::string SdkVersion;
  std::string SharedSecretKey;  // appended by the response check
  bool DisableResponseValidation = false;
  // An answer without a status fails the check instead of counting as "ok".
  bool RefuseEmptyStatus = false;
  // A failed exchange whose body is no error record keeps the exchange's failure kind (Timeout,
  // Network, ...) instead of Unknown, so that a caller can tell the failures worth retrying.
  bool KeepFailureKind = false;
  std::map<Environment, std::string> urlMapping;  // base URL per environment
  // The current build environment; without a source the default application info's Production.
  EnvironmentSource environment;

  Environment CurrentEnvironment() const { return environment ? environment() : Environment::Production; }
  // The base URL of the current environment. A missing entry throws QVException 60400018
  // (RestApiUrlUndefinedError) naming this type.
  std::string ApiUrl() const;
};

}  // namespace ashvale
