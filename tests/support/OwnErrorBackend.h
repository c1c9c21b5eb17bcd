#pragma once

// An error-reporting backend (and exception notifier, when given) of the test's own: installed while
// it lives, and no backend (nor exception notifier) after it, also when the test stops at a failed
// assertion. Made without a backend, it clears what the code under test installs.

#include <utility>

#include "core/ErrorReporting.h"

namespace testing_support {

class OwnErrorBackend {
 public:
  explicit OwnErrorBackend(ashvale::ErrorReportingBackend backend = {},
                           ashvale::ErrorReporting::ExceptionNotifier notifier = nullptr) {
    ashvale::ErrorReporting::InstallBackend(std::move(backend));
    if (notifier) ashvale::ErrorReporting::InstallExceptionNotifier(std::move(notifier));
  }
  ~OwnErrorBackend() { ashvale::ErrorReporting::ResetBackend(); }
  OwnErrorBackend(const OwnErrorBackend&) = delete;
  OwnErrorBackend& operator=(const OwnErrorBackend&) = delete;
};

}  // namespace testing_support
