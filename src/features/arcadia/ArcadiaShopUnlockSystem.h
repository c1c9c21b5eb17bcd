#pragma once

#include <functional>
#include <optional>

#include "board/data/FogGroupID.h"
#include "core/GameSystem.h"
#include "core/SystemEventType.h"
#include "game/PlayedBoard.h"
#include "net/SystemEventManager.h"

namespace ashvale {

// Whether the realm's shop is open: it opens when the realm's arcane fog C finishes its unlock in
// the realm, or on a realm load that finds that area cleared or completing. The answer lives in
// memory only (it is worked out from the board again after each load) and never closes again
// during a run; OnArcadiaShopUnlocked is raised at the opening.
class ArcadiaShopUnlockSystem final : public GameSystem {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  static constexpr FogGroupID k_shopFog = FogGroupID::Arcane_Fog_C;
  // What the current board says of the shop's fog area.
  enum class FogAreaState { NoFogMap, Gone, Completing, Closed };
  struct Services {
    std::function<Bus*()> eventBus;
    std::function<bool()> inArcadiaLevel;
    // The shop fog's area on the current board; none without a board.
    std::function<std::optional<FogAreaState>()> shopFogArea;
    PlayedBoard board;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the game's: the
  // root's queue, ArcadiaUtils, the fog map of the board below.
  static const Services& GetServices();
  // The board the game plays, whose fog map the empty members read (the game's board context until
  // the realm's install gives its context's).
  static void UseBoard(PlayedBoard board);

  bool IsShopUnlocked() const { return _isShopUnlocked; }
  void OnFogUnlocked(FogGroupID group);
  void OnLevelLoaded(Bus::SystemEvent event);
  void UpdateIsShopUnlocked();

 protected:
  void OnInit() override;
  void OnDispose() override;

 private:
  void Unlock();
  Bus::SystemEventListener Listener();

  bool _isShopUnlocked = false;
  Bus* m_subscribedBus = nullptr;
  // This system's place in the arcane fog areas' unlock listeners; none while not listening.
  std::optional<std::size_t> m_fogListener;
};

}  // namespace ashvale
