#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

// The dragon house's camp side: the house beacon and its unlock dialog, and the entry dialog.
class DragonHouseFeature {
 public:
  static void RegisterTemplates(platform::Engine& engine);
};

}  // namespace ashvale
