/*
 * Keeps layer names in a fixed table indexed by layer number and searches it from 0 up, so the
 * lowest layer wins when two share a name.
 */
#include "platform/engine/Layers.h"

#include <utility>

namespace platform {

LayerNames::LayerNames() {
  m_names[0] = "Default";
  m_names[1] = "TransparentFX";
  m_names[2] = "Ignore Raycast";
  m_names[4] = "Water";
  m_names[5] = "UI";
}

void LayerNames::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return;
  m_names[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerNames::NameToLayer(std::string_view name) const {
  // Unnamed slots hold empty strings, so an empty name would otherwise match one of them, at first
  // layer 3.
  if (name.empty()) return -1;
  for (int layer = 0; layer < kCount; ++layer)
    if (m_names[static_cast<std::size_t>(layer)] == name) return layer;
  return -1;
}

std::string LayerNames::LayerToName(int layer) const {
  if (layer < 0 || layer >= kCount) return {};
  return m_names[static_cast<std::size_t>(layer)];
}

}  // namespace platform
