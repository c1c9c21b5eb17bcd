#pragma once

#include "core/IService.h"

namespace ashvale {

// Purchase-limit counters on the publishing partner's server.
class IPurchaseLimitService : public IService {};

}  // namespace ashvale
