#pragma once

#include "core/IService.h"

namespace ashvale {

// Payment through the publishing partner.
class IChinaBillingService : public IService {};

}  // namespace ashvale
