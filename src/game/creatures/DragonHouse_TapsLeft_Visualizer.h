#pragma once

#include <cstdint>
#include <string_view>

#include "board/DrawnObject.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

// The taps-left marker on an object in which dust bunnies hide: it shows one dust icon per visible
// bunny still inside, so every tap that lets one out takes an icon away. The icons are the scene's
// art; this keeps their count in step with the level's bunny record.
class DragonHouse_TapsLeft_Visualizer : public platform::Component {
 public:
  static constexpr std::string_view k_markerTemplate = "DragonHouseBunnySpawner";
  static constexpr std::string_view k_iconTemplate = "House_Dust_Object_VFX";

  DragonHouse_TapsLeft_Visualizer() : platform::Component(platform::Ticks::None) {}

  platform::Handle<DrawnObject> m_drawnObject;

  // Nothing without the object it marks.
  void Init();
  // The icons follow the visible bunnies the level's record holds for the object.
  void TapAmountChanged();
  std::int32_t GetNumActiveIcons() const { return m_activeIcons; }
  bool IsInitialized() const { return m_initialized; }

 private:
  bool m_initialized = false;
  std::int32_t m_activeIcons = 0;
};

}  // namespace ashvale
