#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform {

// The engine's 32 scene-object layers and their names, as the project sets them. Layers 0 to 5
// carry the engine's own names ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI"); the
// game names the others at start-up.
class LayerNames {
 public:
  static constexpr int kCount = 32;

  LayerNames();

  // Names a layer; a layer outside 0..31 is ignored.
  void SetName(int layer, std::string name);
  // The layer of that name, -1 for none.
  int NameToLayer(std::string_view name) const;
  // The layer's name, empty for an unnamed one or one outside 0..31.
  std::string LayerToName(int layer) const;

 private:
  std::array<std::string, kCount> m_names;
};

}  // namespace platform
