#pragma once

// A HUD file: part of the HUD and level panels, not of the dialogs, tips and widgets of src/ui. It is
// kept here beside the UI layer it builds on; the parts of the HUD that need the game are in
// src/game/hud.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

// The in-level interface's pool of in-world progress bars (the heal meters of dead land): bars are
// made from one template under the pool's parent the first time they are needed and kept when given
// back. A bar taken is switched on; a bar given back is switched off and has its template width again,
// so the next taker sizes it from the same width.
class ProgressBarPool {
 public:
  static constexpr const char* k_healMeterTemplate = "NGUI_InWorld_ProgressMeter_HealLand";
  // The width of the heal meter bar, in interface units.
  static constexpr int k_healMeterWidth = 250;

  ProgressBarPool(platform::Engine& engine, std::string templateName, platform::GameObject* parent);

  // Registers the heal meter template (a bar of width 250 with its slider and label) unless the
  // engine has one already.
  static void RegisterHealMeterTemplate(platform::Engine& engine);

  // A free bar, else a new one; none when the template cannot be made.
  platform::GameObject* Take();
  // Back to the pool (a bar the pool did not give out is left alone).
  void Return(platform::GameObject& bar);
  // Makes hidden free bars until the pool holds at least that many, free and given out together.
  void Prefill(std::size_t count);

  std::size_t FreeCount() const;
  std::size_t TakenCount() const;

 private:
  platform::Engine& m_engine;
  std::string m_templateName;
  platform::Handle<platform::GameObject> m_parent;
  bool m_hasParent = false;
  std::vector<platform::Handle<platform::GameObject>> m_free;
  std::vector<platform::Handle<platform::GameObject>> m_taken;
  int m_templateWidth = 0;
  bool m_knowsTemplateWidth = false;
};

}  // namespace ashvale
