#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class Level;

// The timed sequence a lost level plays in its Defeat state: when living cells remain, a last enemy
// onslaught first (the music fades, up to 12 enemies are forced through the director and the camera
// rumbles); then the defeat headline with every camp dragon sent home, the camera fade, and finally
// the loss is counted, the end reported, the statistics saved and the world map loaded (the level's
// own save goes on leaving). 16 s from the entry to the world map on either path. Each step waits for
// the level's one countdown, acts once and sets the next pause. Owned by its level; main thread only.
class LevelDefeatSequence {
 public:
  static constexpr float k_defeat_pauseBeforeDefeatBanner = 6.0f;
  static constexpr float k_defeat_pauseBeforeCameraFade = 5.0f;
  static constexpr float k_defeat_cameraFade = 5.0f;
  static constexpr float k_defaultMusicFade = 1.0f;
  static constexpr std::int32_t k_maxOnslaught = 12;
  static constexpr const char* kHeadline = "Headline_Defeat";

  // The number of enemies a last onslaught forces: 12 from 26 free outer-ring places, half of them
  // (rounded down) from 4 to 25, else 2.
  static std::int32_t OnslaughtCount(std::int32_t outerRingCells, std::int32_t enemiesOnBoard);

  // The switch to Defeat: straight to the headline (6 s) without living cells, else the onslaught.
  void Begin(Level& level);
  // One frame of the Defeat state (the countdown has been advanced).
  void Update(Level& level);

  // What the sequence asked for, in order: "music fade", "rumble", "headline", "fade" (the rumble
  // is a record and a sound until the camera shakes).
  const std::vector<std::string>& Presentation() const { return m_presentation; }
  std::int32_t EnemiesForced() const { return m_enemiesForced; }
  platform::GameObject* Headline() const { return m_headline.Get(); }

 private:
  void Update_Defeat_SummonOnslaught(Level& level);
  void Update_Defeat_ShowDefeatHeadline(Level& level);
  void Update_Defeat_CameraFade(Level& level);
  void Update_Defeat_ReturnToWorldMap(Level& level);

  std::vector<std::string> m_presentation;
  std::int32_t m_enemiesForced = 0;
  platform::Handle<platform::GameObject> m_headline;
  bool m_leaving = false;
};

}  // namespace ashvale
