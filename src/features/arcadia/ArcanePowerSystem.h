#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "core/GameSystem.h"
#include "core/SystemEventType.h"
#include "game/PlayedBoard.h"
#include "net/SystemEventManager.h"

namespace ashvale {

class DrawnObject;

// One entry of the arcane level table: the total arcane power that reaches the level.
struct ArcaneLevelsDefinition {
  std::int32_t Level = 0;
  std::int32_t RequiredArcane = 0;
};

// The realm's arcane power and levels. The table of levels is read from the realm map's arcane fog
// goals on every entry into the realm; the power and the level themselves live in the realm's save
// record. Earning walks level by level and drops what lies beyond the last level. The events it
// raises (a level-up per level, then the power earned) are deferred: listeners see the final power
// and level.
class ArcanePowerSystem final : public GameSystem {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  struct Services {
    // (level count, total power) of the current board's arcane-power fog goals, in goal order.
    std::function<std::vector<std::pair<std::int32_t, std::int32_t>>()> arcaneLevels;
    std::function<Bus*()> eventBus;
    // The goals take the saved arcane level on entering the realm.
    std::function<void(std::int32_t level)> enterArcadiaGoals;
    PlayedBoard board;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the game's: the
  // fog map of the board below, the game root's queue, the goals.
  static const Services& GetServices();
  // The board the game plays, whose fog map the empty members read (the game's board context until
  // the realm's install gives its context's).
  static void UseBoard(PlayedBoard board);

  static constexpr const char* k_duplicateLevelError = "Duplicate arcane level in arcane fogs data";

  void OnEnterArcadiaLevel(Bus::SystemEvent event);
  // Rebuilds the table from (level, total) pairs; a repeated level keeps its first total.
  void BuildLevelTable(const std::vector<std::pair<std::int32_t, std::int32_t>>& levels);

  std::int32_t MaxArcaneLevel() const { return m_maxArcaneLevel; }
  bool IsArcaneLevelsDataLoaded() const { return m_isArcaneLevelsDataLoaded; }
  // The saved level (1 without the realm's save manager) and power (0 without it).
  std::int32_t GetCurrentLevel() const;
  std::int32_t CurrentArcanePower() const;
  bool IsMaxLevel() const { return IsMaxLevel(GetCurrentLevel()); }
  bool IsMaxLevel(std::int32_t level) const { return level >= m_maxArcaneLevel; }
  // The total of min(level, maximum); 0 when the table has no such level.
  std::int32_t GetTotalRequiredArcanePowerForLevel(std::int32_t level) const;
  std::int32_t GetTotalRequiredArcanePowerForNextLevel() const;
  std::int32_t ArcanePointRequiredForCurrentLevel() const;
  std::int32_t ArcanePointRequiredToLevelUp() const;
  const std::map<std::int32_t, std::int32_t>& GetLevelExperienceMap() const { return _perLevelExperienceMap; }
  // Adds the amount level by level; the orb (or none) goes with the earned event.
  void EarnArcanePower(std::int32_t amount, DrawnObject* drawnObject);

 protected:
  void OnInit() override;
  void OnDispose() override;

 private:
  Bus::SystemEventListener Listener();
  void Raise(SystemEventType type, BoxedValue data);

  std::map<std::int32_t, std::int32_t> _perLevelExperienceMap;
  std::int32_t m_maxArcaneLevel = 0;
  bool m_isArcaneLevelsDataLoaded = false;
  Bus* m_subscribedBus = nullptr;
};

}  // namespace ashvale
