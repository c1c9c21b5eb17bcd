#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// The label shown above the object a dragged creature would act on ("Destroy", "Build", ...). One
// lives in the level scene; the static calls act on it and do nothing while there is none.
class DropTargetInfo : public platform::Component {
 public:
  DropTargetInfo() : Component(platform::Ticks::None) {}

  // The live label: set when the component is created, cleared when that same one is destroyed.
  static DropTargetInfo* Instance() { return _instance.Get(); }

  // Set on the template: the part shown and hidden, and the text it shows.
  platform::Handle<platform::GameObject> DropTargetRoot;
  platform::Handle<platform::TextLabel> DropTargetText;

  // Moves the label to the world point, sets its text and shows it.
  static void Show(const platform::Vector3& worldPosition, std::string_view text);
  // Hides the label when it shows.
  static void Hide();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline platform::Handle<DropTargetInfo> _instance;
};

}  // namespace ashvale
