#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

// The dragon house's camp side: the house beacon and its unlock dialog, and the entry dialog; and
// the house menu's model, which Install joins to the house's start-up, opening and closing.
class DragonHouseFeature {
 public:
  static void Install();
  static void RegisterTemplates(platform::Engine& engine);
};

}  // namespace ashvale
