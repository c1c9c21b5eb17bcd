#pragma once

#include <cstdint>
#include <vector>

#include "board/data/SaveData_DeathComponent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class DeadLevel;

// Whether dead land pays its level's revival score when healed.
enum class RevivalScore { None, Give };

// The dead land on a cell (or the dead look of an object on dead land): how much healing it still
// needs. Healing lowers the target HP; the HP follows it down each frame and, once it reaches 0, the
// land returns to life: the component destroys itself and tells its revival listeners once.
// The tint, heal meter, flash, revival points and overheal particles come with the dead-land looks.
class Component_FilledWithDeath : public platform::Component {
 public:
  using RevivedCallback = platform::Delegate<void()>;

  static constexpr float k_secondsForHPChange = 0.75f;
  static constexpr std::int32_t k_immuneDeadLevel = 10;

  Component_FilledWithDeath();

  // The table of dead levels, process-wide, filled once while the Land tileset loads (one level per
  // row of the land sheet). AddDeadLevel registers a level with its HP, tint and revival score; a
  // level registered twice is refused with an error line (none answered) and changes nothing.
  static const ashvale::DeadLevel* AddDeadLevel(std::int32_t level, std::int32_t hp, float deadSaturation,
                                                float deadBrightness, std::int32_t revivalScore);
  // The level of that number, or none.
  static const ashvale::DeadLevel* GetDeadLevel(std::int32_t level);
  // The levels in registration order (the sheet's rows, lowest level first).
  static const std::vector<const ashvale::DeadLevel*>& LowToHighDeadLevels();

  // Revival listeners: each callback is kept once and called once, when the land lives again.
  void AddRevivedListener(const RevivedCallback& callback);
  void RemoveRevivedListener(const RevivedCallback& callback);

  // HP and full HP from the level's table entry (1 when the table lacks the level); revival points
  // from its revival score when asked, else 0; multiplier 1.
  void InitDeadLevel(std::int32_t level, platform::GameObject& root, RevivalScore score);
  // The full form; a level missing from the table leaves the component untouched.
  void InitDeadLevel(std::int32_t level, platform::GameObject& root, float startingHP, float fullHP,
                     std::int32_t revivalPoints, float revivalPointsMultiplier);
  // The full form with the saved target HP as the starting HP, and the saved full HP and revival data.
  void InitFromSave(const SaveData_DeathComponent& record, platform::GameObject& root);
  // Shows the level without simulating it: no healing and no revival, ever.
  void FakeDeath(std::int32_t level, platform::GameObject& root);

  SaveData_DeathComponent GetSaveDataObject() const;
  // The truncated target HP is not 0.
  bool DeadEnoughToSave() const;

  // Target 0; the HP runs down over 0.75 s.
  void HitByInfiniteHeal();
  // Target and HP 0 at once; the revival pays with this multiplier.
  void InstantHeal(float pointsMultiplier);
  // Refreshes the dead look after the root's pieces changed (walls, tufts).
  void UpdateRendererSetAndAlignVisuals() {}
  void SetOriginalDeadLevelValue(std::int32_t level) { m_startingDeadLevel = level; }

  // The level shown now, or none.
  const ashvale::DeadLevel* DeadLevel() const;
  // The number of the level shown now (0 without one).
  std::int32_t Level() const { return m_deadLevelNumber; }
  std::int32_t StartingDeadLevel() const { return m_startingDeadLevel; }
  float HP() const { return m_HP; }
  float HPTarget() const { return m_HP_Target; }
  float MaxHP() const { return m_maxHP; }
  bool IsImmune() const { return m_startingDeadLevel == k_immuneDeadLevel; }
  bool NeedsMoreHealing() const { return m_HP_Target > 0.0f; }
  // The land has returned to life.
  bool Destroyed() const { return m_destroyed; }

 protected:
  void Update() override;

 private:
  void ApplyDeadLevel(std::int32_t level, platform::GameObject& root, float startingHP, float fullHP,
                      std::int32_t revivalPoints, float revivalPointsMultiplier);
  void MoveHP(float deltaTime);
  void ReturnToLife();

  std::vector<RevivedCallback> m_revivedListeners;
  std::int32_t m_deadLevelNumber = 0;
  std::int32_t m_startingDeadLevel = 0;
  float m_maxHP = 0.0f;
  float m_HP = 0.0f;
  float m_HP_Target = 0.0f;
  float m_HP_DeltaPerSec = 0.0f;
  std::int32_t m_revivalPoints = 0;
  float m_revivalPointsMultiplier = 1.0f;
  platform::GameObject* m_root = nullptr;
  bool m_initialised = false;
  bool m_destroyed = false;
};

}  // namespace ashvale
