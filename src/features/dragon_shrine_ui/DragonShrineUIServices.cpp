/*
 * Looks the shrine's services up through ContextSlot on each call, keeping no reference.
 */
#include "features/dragon_shrine_ui/DragonShrineUIServices.h"

#include "core/ContextSlot.h"

namespace ashvale {

DragonShrineUI& DragonShrineUI::Installed() { return ContextSlot<DragonShrineUI>::Current(); }

}  // namespace ashvale
