#pragma once

#include "platform/engine/Component.h"

namespace ashvale {

// The fade transition of an old-toolkit HUD element. Headless, it only keeps whether the element was
// last shown or hidden and how often each happened, so a caller (or a test) can follow its state.
class Component_NGUI_UITransition final : public platform::Component {
 public:
  Component_NGUI_UITransition() : platform::Component(platform::Ticks::None) {}

  // Fades the element in; the page-open sound is played when asked.
  void Show(bool playOpenPageSound = false) {
    m_shown = true;
    m_lastPlayedSound = playOpenPageSound;
    ++m_showCount;
  }
  void Hide() { HideWithParams(false); }
  // Fades the element out; the close sound is played when asked.
  void HideWithParams(bool playCloseSound) {
    m_shown = false;
    m_lastPlayedSound = playCloseSound;
    ++m_hideCount;
  }

  bool IsShown() const { return m_shown; }
  int ShowCount() const { return m_showCount; }
  int HideCount() const { return m_hideCount; }
  bool LastPlayedSound() const { return m_lastPlayedSound; }

 private:
  bool m_shown = false;
  bool m_lastPlayedSound = false;
  int m_showCount = 0;
  int m_hideCount = 0;
};

}  // namespace ashvale
