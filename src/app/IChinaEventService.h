#pragma once

#include "core/IService.h"

namespace ashvale {

// The live-event service of the edition.
class IChinaEventService : public IService {};

}  // namespace ashvale
