#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

class LevelData;
class WorldMapLocation;

// The world map's level information panel, as far as the map uses it: which level it shows, its
// play button (which enters the level through level entry) and the screen width it covers.
class Component_NGUI_LevelInfoPanel final : public Singleton<Component_NGUI_LevelInfoPanel> {
 public:
  Component_NGUI_LevelInfoPanel() : Singleton(platform::Ticks::None) {}

  // The width, in UI pixels, of the screen strip the panel covers (its offset marker widget).
  float CameraScreenOffsetWidthMarker = 0.0f;

  // The play button's texts with and without the chalice cost ring, the cost and its chalice icon,
  // the challenge's time limit and the watch-a-video offer (each may be absent).
  platform::Handle<platform::TextLabel> Label_PlayButtonText;
  platform::Handle<platform::TextLabel> Label_PlayButtonText_NoEnergyRing;
  platform::Handle<platform::TextLabel> Label_EnergyCost;
  platform::Handle<platform::GameObject> EnergySpriteObj;
  platform::Handle<platform::TextLabel> ChallengeTimeLimit;
  platform::Handle<platform::GameObject> rewardedVideoButton;
  // The ads service can show a rewarded video now; the rewarded videos for chalices watched today.
  // Unset: no video; none watched.
  std::function<bool()> canShowRewardedVideo;
  std::function<std::int32_t()> rewardedVideosWatched;

  // The chalices the card asks for a level: its cost (a resumed level's cost grows by each exit
  // without an end), never above the boosted chalice cap.
  static std::int64_t ShownEnergyCost(const LevelData& data, bool resumesSave, std::int64_t boostedCap);
  // The video offer shows when videos are on and can be shown, the player lacks chalices for the
  // cost, and the videos still allowed today can cover the gap.
  static bool ShouldOfferRewardedVideo(bool enabled, bool canShow, std::int64_t chalices, std::int64_t cost,
                                       std::int32_t rewardPerVideo, std::int32_t dailyLimit, std::int32_t watched);
  // The play text: continue a saved level, play again a won one, else play (challenges their own).
  static const char* PlayTextTerm(const LevelData& data, bool resumesSave);
  // The time limit of the challenge to play next; once all three are won, the last one's (there is
  // no challenge past the third).
  static float NextChallengeTimeLimit(const LevelData& data);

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
