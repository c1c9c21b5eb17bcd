#pragma once

#include "core/IService.h"

namespace ashvale {

// The social-network adapter; not registered in this edition.
class IFacebookService : public IService {};

}  // namespace ashvale
