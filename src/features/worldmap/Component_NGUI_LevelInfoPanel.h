#pragma once

#include <string>

#include "core/Singleton.h"
#include "platform/engine/Object.h"

namespace ashvale {

class WorldMapLocation;

// The world map's level information panel, as far as the map uses it: which level it shows, its
// play button (which enters the level through level entry) and the screen width it covers.
class Component_NGUI_LevelInfoPanel final : public Singleton<Component_NGUI_LevelInfoPanel> {
 public:
  Component_NGUI_LevelInfoPanel() : Singleton(platform::Ticks::None) {}

  // The width, in UI pixels, of the screen strip the panel covers (its offset marker widget).
  float CameraScreenOffsetWidthMarker = 0.0f;

  bool IsShowingFor(const std::string& levelId) const { return m_showing && m_levelId == levelId; }
  bool IsShowing() const { return m_showing; }
  const std::string& LevelId() const { return m_levelId; }
  bool PlayButtonEnabled() const { return m_playButtonEnabled; }
  // Shows the panel for the level, with its location on the map; the play button is enabled.
  void ShowForLevel(const std::string& levelId);
  // Hides the panel with its transition.
  void Hide();
  // With the play button enabled and a level shown: enters the level; a successful entry disables
  // the play button, so a second press charges nothing.
  void PlayLevelButtonClicked();

 private:
  std::string m_levelId;
  platform::Handle<WorldMapLocation> m_location;
  bool m_showing = false;
  bool m_playButtonEnabled = false;
};

}  // namespace ashvale
