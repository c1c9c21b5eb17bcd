#pragma once

#include "core/IService.h"

namespace ashvale {

// The key-value experiment store client.
class IKVStoreService : public IService {};

}  // namespace ashvale
