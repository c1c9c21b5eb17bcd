/*
 * Looks up the current hooks through ContextSlot on each call.
 */
#include "board/FXServices.h"

#include "core/ContextSlot.h"

namespace ashvale {

FXServices& FXServices::Installed() { return ContextSlot<FXServices>::Current(); }

}  // namespace ashvale
