#pragma once

#include "core/IService.h"

namespace ashvale {

// The personal-data access sub-service that the core compliance service registers on its start.
class INMBRPersonalDataAccessService : public IService {};

}  // namespace ashvale
