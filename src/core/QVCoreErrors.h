#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ashvale {

// A map of error codes to message templates, in registration order.
using QVErrorMap = std::vector<std::pair<int, std::string>>;

// The framework's own error codes and their message templates.
class QVCoreErrors {
 public:
  static constexpr int GenericException = 60400001;
  static constexpr int ServiceParametersAreNotSetInContext = 60400002;
  static constexpr int ServiceNotInitializedOrNotFound = 60400003;
  static constexpr int ServiceDependencyNotInitializedOrNotFound = 60400004;
  static constexpr int SdkNotConfiguredProperlyToRun = 60400005;
  static constexpr int SdkSubContextCannotBeValidated = 60400006;
  static constexpr int ParametersNullOrCannotBeValidated = 60400007;
  static constexpr int ResponseNullOrCannotBeValidated = 60400008;
  static constexpr int ServiceSdkCommAdapterIsNotReady = 60400009;
  static constexpr int ServiceSdkCommAdapterError = 60400010;
  static constexpr int ServiceSdkCommAdapterRemoteError = 60400011;
  static constexpr int HttpAdapterException = 60400012;
  static constexpr int ServiceInternalError = 60400013;
  // The next three have no template: they are always raised with a message of their own.
  static constexpr int ErrorRepositoryCannotRegister = 60400014;
  static constexpr int ServiceCircularDependencyError = 60400015;
  static constexpr int ServiceDeclarationError = 60400016;
  static constexpr int JsonParseError = 60400017;
  static constexpr int RestApiUrlUndefinedError = 60400018;
  static constexpr int RestApiInvalidPathError = 60400019;

  static const QVErrorMap& ErrorMessageMap();
};

}  // namespace ashvale
