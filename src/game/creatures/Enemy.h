#pragma once

#include <cstdint>
#include <vector>

#include "core/RangeF.h"
#include "core/Timer.h"
#include "game/creatures/Being.h"
#include "platform/engine/Object.h"

namespace ashvale {

class EnemyDefinition;

enum class EnemyStateID : std::int32_t {
  Idle = 0,
  Spawning = 1,
  DropItem = 2,
  Wander = 3,
  KillTile = 4,
  StealSomething = 5,
  BreakSomething = 6,
};

// A zomblin: a being that appears through a spawn nexus, idles and wanders, and now and then turns
// evil: it shoots at a board object to break it, or casts a spell on a living cell until the cell
// dies. In home areas it never turns evil. The player's dragons defeat it (a tap sends one dragon,
// a double tap every free one). Its state and timers are not saved: a restored enemy starts idle.
//
// The class keeps the list of the current scene's enemies (from their initialisation to their
// destruction or the next scene change).
class Enemy : public Being {
 public:
  static constexpr float k_wanderChanceIfOverDeadTiles = 0.8f;
  static constexpr RangeF k_spawnIdleTimeRange{4.0f, 10.0f};
  static constexpr RangeF k_scaleVariation{0.8f, 1.2f};
  static constexpr std::int32_t k_LIVING_CELLS_NEEDED_TO_KILL_IN_EVENT_LEVEL = 30;
  static constexpr float k_laughChance = 0.33f;
  static constexpr float k_appearShoutChance = 0.2f;
  static constexpr const char* k_eyesEvilName = "EyesEvil";

  // --- The scene's enemies ---
  static std::vector<platform::Handle<Enemy>>& Enemies();
  static std::int32_t GetNumLivingEnemies();
  static std::int32_t CountNumInState(EnemyStateID state);
  // The living, killable enemy with the least HP (the earlier one on a tie); none without one.
  static Enemy* GetEnemyWithLeastLife();
  static void TryForceAllEnemiesToIdle();
  static void Enemy_SceneChangeCleanup();
  // Binds the nexus calls and the nexus's appearing hook (start-up, after the enemy sheet).
  static void RegisterNexusCalls();

  EnemyStateID EnemyState = EnemyStateID::Idle;

  Enemy();

  Enemy* AsEnemy() const override { return const_cast<Enemy*>(this); }
  bool IsAnEnemy() const override { return true; }
  const EnemyDefinition* EnemyDef() const;

  // A new enemy from a nexus: it stands still for 4 to 10 s first.
  void SpawnInit();
  void SetToIdle() override;
  void SetToWander() override;
  void CarryAndDrop(DrawnObject& carryObject) override;
  bool SetToIdleIfInterruptible(bool allowForceDropOfItem, bool allowDestructionOfDropItem);
  void Tapped() override;
  void DoubleTapped() override;
  void DieFromNoHP() override;
  using Being::DestroyDrawnObject;
  void DestroyDrawnObject(DeathReasonID deathReason) override;
  void MainInitialization() override;

  // The choices (public for the director's and the tests' use).
  void ChooseAnAction();
  void ChooseBenignAction();
  void ChooseEvilAction();
  bool TrySetToBreakSomething();
  bool TrySetToKillTile();
  bool TrySetToStealSomething() { return false; }

  const Timer& SpawnTimer() const { return m_spawnTimer; }
  Cell* TargetCell() const { return m_targetCell.Get(); }
  bool EyesEvilShown() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void EnemyUpdate();
  void InitiateBreak(DrawnObject& target);
  void EnemyUpdate_BreakSomething();
  void BreakObject_StopAndCleanUp();
  void InitiateKillTile(Cell& cell);
  void EnemyUpdate_KillTile();
  void KillTile_StopAndCleanUp();
  void ShowEvilEyes(bool shown);
  platform::GameObject& ChannelTarget() const;
  float FrameSeconds() const;

  Timer m_spawnTimer;
  std::int32_t m_darkMagicAudioLoopID = -1;
  bool m_channelling = false;
  bool m_enemyInitialized = false;
  platform::Handle<platform::GameObject> m_EyesEvil;
};

}  // namespace ashvale
