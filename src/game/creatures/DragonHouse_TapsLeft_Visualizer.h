#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/DrawnObject.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class Logger;

// The taps-left marker on a house object in which dust bunnies hide: one dust icon per visible
// bunny still inside, at fixed spots (the marker's direct children), so every tap that lets one
// out takes an icon away. Icons are made lazily, at most one per spot, and reused once hidden.
class DragonHouse_TapsLeft_Visualizer : public platform::Component {
 public:
  static constexpr std::string_view k_markerTemplate = "DragonHouseBunnySpawner";
  static constexpr std::string_view k_iconTemplate = "House_Dust_Object_VFX";
  // A spot without a box collider takes icons of this size.
  static constexpr float k_defaultLocatorSize = 0.5f;

  DragonHouse_TapsLeft_Visualizer() : platform::Component(platform::Ticks::None) {}

  std::int32_t SlotCount = 0;
  std::vector<platform::Handle<platform::GameObject>> Locators;
  std::vector<float> LocatorSize;
  std::vector<platform::Handle<DrawnObject>> CurrentIcons;
  std::vector<bool> DrawnIcons;
  platform::Handle<DrawnObject> m_drawnObject;

  // Takes the spots; nothing without the object it marks; without spots the marker removes itself.
  void Init();
  // Icons are shown or hidden until as many show as the object holds visible bunnies (at most one
  // per spot).
  void TapAmountChanged();
  void KillSelf();
  std::int32_t GetNumActiveIcons() const;
  void AddOrShowIcons(std::int32_t target);
  void HideIcons(std::int32_t target);
  // False when no icon could be made (the adding then ends).
  bool AddOrShowIcon();
  void HideIcon();
  bool CreateIconInSlot(std::int32_t slot);
  void EnableIconInSlot(std::int32_t slot);
  void HideIconInSlot(std::int32_t slot);
  bool IsInitialized() const { return m_initialized; }
  const std::string& IconTemplate() const { return m_iconTemplate; }

  // The marker template: three spots with box colliders in a row over the object.
  static void RegisterTemplate(platform::Engine& engine);

 protected:
  void OnDestroy() override;

 private:
  static Logger& Log();
  bool Free(std::int32_t slot) const;

  std::string m_iconTemplate;
  bool m_initialized = false;
};

}  // namespace ashvale
