#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "features/worldmap/Component_MapStarSet.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Collider2D;
class TextLabel;
}  // namespace platform

namespace ashvale {

class Component_FilledWithDeath;
class LevelData;

// One level on the world map: a regular level and, optionally, a challenge level. It decides which
// of the two is active, whether it is unlocked (and so visible), and shows the level's name, the
// in-progress mark, the camp's stars, the challenge trophy, the star set and the land's death. Set
// up once by the world map manager while it builds its registry; taps go to the manager.
class WorldMapLocation final : public platform::Component, public IMapStarSetLocation {
 public:
  static constexpr const char* kInProgressTerm = "Script/Level_InProgressLabel";
  static constexpr const char* kUnlockedParticles = "ParticleRoot_MapLoc_Unlocked";
  static constexpr const char* kDeadLevelParticles = "Particles_DeadLevel";
  static constexpr float kTapPunchSeconds = 1.5f;
  static constexpr float kTapPunchGrowth = 0.3f;

  WorldMapLocation() : Component(platform::Ticks::None) {}

  // Set in the scene.
  std::string m_levelID;
  std::string m_challengeLevelID;
  platform::Handle<platform::GameObject> m_challengeIconLocator;
  platform::Handle<platform::GameObject> MainIcon;
  platform::Handle<platform::TextLabel> TextToggler_LevelName;
  platform::Handle<platform::TextLabel> TextToggler_InProgressIndicator;
  // The tap target; taps reach the location only while it is interactable.
  platform::Handle<platform::Collider2D> _button;
  bool m_buttonInteractable = true;
  platform::Handle<platform::GameObject> BigHomeStar;
  platform::Handle<platform::TextLabel> BigHomeStar_StarCount;

  // Filled by the manager: the locations of this location's child levels, in the level data's order.
  std::vector<platform::Handle<WorldMapLocation>> m_unlockList;
  LevelData* m_regularLevelData = nullptr;
  LevelData* m_challengeLevelData = nullptr;
  platform::Handle<Component_MapStarSet> m_starSet;
  platform::Vector3 m_originalPosition;
  bool ImmuneToDeath = false;
  platform::Handle<Component_FilledWithDeath> m_death;
  // The trophy template made at set-up; empty when none.
  std::string m_trophyTemplate;

  bool HasRegularLevel() const { return !m_levelID.empty(); }
  bool HasChallengeLevel() const { return !m_challengeLevelID.empty(); }
  const std::string& ActiveLevelID() const;
  LevelData* ActiveLevelData() const override;
  bool IsUnlocked() const;
  bool Unlocked() const { return IsUnlocked(); }
  bool Locked() const { return !IsUnlocked(); }
  bool IsSecret() const;
  bool IsCamp() const;
  // The set-up; false when the location removed itself (its level is not in the level table).
  bool Init();
  void UpdateElementVisibility();
  bool ShouldBeVisible() const;
  void HideInProgressText();
  void AddNewlyCompletedParticles();
  bool ShouldActivateChildrenOnMap() const;
  // A tap: the manager's LevelClicked with the active level, and a punch of the location.
  void OnClick();
  void ForceCloseByPopup() { m_buttonInteractable = false; }
  void ReopenIfWaiting() { m_buttonInteractable = true; }

  // The challenge is finished: three wins with the second challenge version, else one.
  static bool ChallengeDone(const LevelData& challenge);

 private:
  bool Init_LevelIDs();
  void Init_ImmuneToDeath();
  void Init_InProgressText();
  void Init_NameText();
  void UpdateBigHomeStar();
  void SetupChallengeLevel();
  void UpdateDeadState();
  void TryMakeDead(std::int32_t target);
};

}  // namespace ashvale
