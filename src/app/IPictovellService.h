#pragma once

#include "core/IService.h"

namespace ashvale {

// The report (moderation) service.
class IPictovellService : public IService {};

}  // namespace ashvale
