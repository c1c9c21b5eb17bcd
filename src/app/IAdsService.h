#pragma once

#include "core/IService.h"

namespace ashvale {

// Rewarded video through the publishing partner.
class IAdsService : public IService {};

}  // namespace ashvale
