#pragma once

#include <cstdint>
#include <functional>

#include "core/GameSystem.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"

namespace ashvale {

// Saves the realm's level and record right after the moments of progress in the realm that must
// not be lost: a relic fog opened, a top relic (chain position 5) discovered, shop rewards put into
// their orb. Outside the realm it saves nothing. The saves are started and not awaited.
class ArcadiaAutoSaveSystem final : public GameSystem {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  enum class SaveType : std::int32_t { LevelAndArcadia = 0, AllEssentialObjects = 1 };
  struct Services {
    std::function<Bus*()> eventBus;
    // The timed save of the current level (the player file, the board and its statistics, the
    // realm's record in the realm).
    std::function<void()> autoSaveLevel;
    // The essential files with the current level's board and statistics (and the realm's record in
    // the realm), with cloud upload.
    std::function<void()> saveLevel;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the game's: the
  // root's queue and the save of the current level.
  static const Services& GetServices();

  static constexpr std::int32_t k_topRelicChainPosition = 5;

  void TriggerSaving(SaveType type);
  void OnShopRewardsOrbCreated(Bus::SystemEvent event);
  void OnRelicFogUnlocked(Bus::SystemEvent event);
  void OnRelicDiscovered(Bus::SystemEvent event);

 protected:
  void OnInit() override;
  void OnDispose() override;

 private:
  void Subscribe(Bus& bus, bool on);

  Bus* m_subscribedBus = nullptr;
};

}  // namespace ashvale
