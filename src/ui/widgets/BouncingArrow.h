#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/widgets/HelpArrowTypeID.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// A help arrow of a kind: its arrow object is shown and hidden by kind through the registry of every
// arrow registered since the last scene exit (destroyed arrows stay listed). Main thread only.
class BouncingArrow final : public platform::Component {
 public:
  // One registered arrow: its kind (kept at registration) and its arrow object.
  struct Entry {
    HelpArrowTypeID type = HelpArrowTypeID::NONE;
    platform::Handle<platform::GameObject> arrowObj;
    platform::Handle<BouncingArrow> arrow;
  };

  BouncingArrow(HelpArrowTypeID arrowType, platform::GameObject* arrowObj)
      : platform::Component(platform::Ticks::None), ArrowType(arrowType), ArrowObj(arrowObj) {}

  const HelpArrowTypeID ArrowType;
  const platform::Handle<platform::GameObject> ArrowObj;

  // Shows the arrow object of the first registered arrow of the kind (none when that object is
  // gone); later arrows of the kind stay as they are. Nothing for NONE.
  static void Enable(HelpArrowTypeID type);
  // Hides the arrow object of every registered arrow of the kind. Nothing for NONE.
  static void Disable(HelpArrowTypeID type);
  // The kind named by a member name; NONE for any other text.
  static HelpArrowTypeID TypeFromName(std::string_view name);
  // Forgets every arrow (the game root calls it when a scene is left).
  static void SceneExitCleanup();

  static const std::vector<Entry>& Arrows() { return s_arrows; }
  // Whether the first registered arrow of the kind has its arrow object shown.
  static bool IsShown(HelpArrowTypeID type);

 protected:
  void Awake() override;

 private:
  static inline std::vector<Entry> s_arrows;
};

}  // namespace ashvale
