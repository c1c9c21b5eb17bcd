#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace ashvale {

// An old-toolkit icon that shows a board object. Headless, it keeps the template of the object it
// shows and how it was attached.
class Component_NGUI_DrawnObjectIcon final : public platform::Component {
 public:
  Component_NGUI_DrawnObjectIcon() : platform::Component(platform::Ticks::None) {}

  // Shows an object of the template (anchored to the bottom of the icon's bounds when asked, drawn in
  // front when asked); replaces the object shown before.
  void AttachDrawnObject(std::string_view prefabName, bool anchorToBottom, bool renderInFront) {
    m_prefabName = std::string(prefabName);
    m_anchoredToBottom = anchorToBottom;
    m_renderInFront = renderInFront;
    m_mirrored = false;
    ++m_attachCount;
  }
  // Shows nothing any more.
  void Clear() { m_prefabName.clear(); }
  // The scale the shown object is drawn at.
  void SetIconScale(float scale) { m_iconScale = scale; }
  float IconScale() const { return m_iconScale; }
  // Mirrors the shown object horizontally (a being faces the other way in icons).
  void MirrorHorizontally() { m_mirrored = !m_mirrored; }

  bool HasDrawnObject() const { return !m_prefabName.empty(); }
  const std::string& PrefabNameOfDrawnObject() const { return m_prefabName; }
  bool AnchoredToBottom() const { return m_anchoredToBottom; }
  bool RenderInFront() const { return m_renderInFront; }
  bool Mirrored() const { return m_mirrored; }
  int AttachCount() const { return m_attachCount; }

 private:
  std::string m_prefabName;
  bool m_anchoredToBottom = false;
  bool m_renderInFront = false;
  bool m_mirrored = false;
  int m_attachCount = 0;
  float m_iconScale = 1.0f;
};

}  // namespace ashvale
