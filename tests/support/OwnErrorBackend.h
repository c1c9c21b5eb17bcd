#pragma once

// An error-reporting backend of the test's own: installed while it lives, and no backend (nor
// exception notifier) after it, also when the test stops at a failed assertion.

#include <utility>

#include "core/ErrorReporting.h"

namespace testing_support {

class OwnErrorBackend {
 public:
  explicit OwnErrorBackend(ashvale::ErrorReportingBackend backend) {
    ashvale::ErrorReporting::InstallBackend(std::move(backend));
  }
  ~OwnErrorBackend() { ashvale::ErrorReporting::ResetBackend(); }
  OwnErrorBackend(const OwnErrorBackend&) = delete;
  OwnErrorBackend& operator=(const OwnErrorBackend&) = delete;
};

}  // namespace testing_support
