#pragma once

#include "core/IService.h"

namespace ashvale {

// Start-up logging; not registered in this edition.
class IStartupLogging : public IService {};

}  // namespace ashvale
