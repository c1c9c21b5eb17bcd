#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class DrawnObject;

// The row of small icons over a tappable object that shows how many taps are left: one slot per
// child locator of this component's scene object, an in-world icon of the tap loot's default drop in
// each shown slot. Shown icons follow the taps left after every tap, refund, replenish and
// initialisation, picked at random among the slots.
class TapsLeft_Visualizer : public platform::Component {
 public:
  TapsLeft_Visualizer() : Component(platform::Ticks::None) {}

  int SlotCount = 0;
  std::vector<platform::Handle<platform::GameObject>> Locators;
  std::vector<platform::Handle<DrawnObject>> CurrentIcons;
  std::vector<bool> DrawnIcons;

  // Takes the object of the parent scene object, the locators and the icon template; without any of
  // them the component removes itself.
  void Init();
  // Shows or hides icons until as many are shown as taps are left (at most one per slot).
  void TapAmountChanged();
  void KillSelf();
  // The visualizer under the object's root, if any, hears of a change of its taps.
  static void NotifyTapAmountChanged(DrawnObject& object);
  int ShownCount() const;
  const std::string& IconPrefab() const { return m_drawnIconPrefab; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool AddOrShowIcon();
  bool CreateIconIn(int slot);
  void ShowIcon(int slot);
  void HideIcon();
  void HideSlot(int slot);

  platform::Handle<DrawnObject> m_drawnObject;
  std::string m_drawnIconPrefab;
  bool m_initialized = false;
};

}  // namespace ashvale
