#pragma once

#include "core/IService.h"

namespace ashvale {

// The CRM offer service.
class ICRMOfferService : public IService {};

}  // namespace ashvale
