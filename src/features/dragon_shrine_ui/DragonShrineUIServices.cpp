#include "features/dragon_shrine_ui/DragonShrineUIServices.h"

namespace ashvale {

DragonShrineUI& DragonShrineUI::Installed() {
  static DragonShrineUI services;
  return services;
}

}  // namespace ashvale
