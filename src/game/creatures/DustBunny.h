#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "board/DrawnObject.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ashvale {

// A released dust bunny on the board. Collected (its board object destroyed), it sends a dust trail:
// in the camp to the dragon-house beacon, crediting nothing; elsewhere to the HUD's dust bar,
// crediting its dust value when the trail arrives. The enabled bunnies are counted.
class DustBunny : public platform::Component {
 public:
  static constexpr std::string_view k_trailEffect = "House_Dust_Trail_VFX";
  static constexpr double k_settleSeconds = 0.35;

  DustBunny() : platform::Component(platform::Ticks::None) {}

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  static std::size_t Count();
  // The dust value of the bunny's kind (its strength, truncated).
  std::int32_t Dust() const;
  // A bunny's dust value: its definition's strength (looked up on the board being played),
  // truncated; none for an unknown name.
  static std::optional<std::int32_t> DustValueOf(std::string_view bunny);
  // The idle animation plays again once the release swoop has settled.
  bool Settled() const { return m_settled; }

  // The pooled trail at the position flies to the target (on the interface when isGui) and calls
  // back when it arrives; without the effect the callback runs at once, so nothing is lost.
  static void SpawnDustVFX(platform::GameObject* target, bool isGui, const platform::Vector3& position,
                           std::function<void()> completeCallBack);
  // The camp's trail start and end: the dragon-house beacon's scene object, none when it is absent.
  static inline platform::Handle<platform::GameObject> s_beaconInstance;

 private:
  void OnObjectDestroyed(DrawnObject& object);
  DrawnObject* Drawn() const;

  bool m_listening = false;
  bool m_settled = false;
};

}  // namespace ashvale
