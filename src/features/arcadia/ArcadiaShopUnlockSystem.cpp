/*
 * Opens the realm's shop from two triggers: the arcane fog areas' shared unlock listeners, and the
 * LevelLoaded event, after which the board's fog map is read. Both handlers stop when the flag is
 * already set, and otherwise may reach Unlock, which sets it and raises the opening event. OnInit
 * attaches to both sources and keeps the bus and the listener slot, which OnDispose needs to
 * detach again.
 */
#include "features/arcadia/ArcadiaShopUnlockSystem.h"

#include <string>
#include <utility>

#include "board/BaseFogArea.h"
#include "board/Board.h"
#include "board/Component_ArcaneFogArea.h"
#include "board/FogMap.h"
#include "core/BoxedValue.h"
#include "core/ContextSlot.h"
#include "core/QuorHandler.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "game/Game.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
ArcadiaShopUnlockSystem::Services& InstalledServices() {
  return ContextSlot<ArcadiaShopUnlockSystem::Services>::Current();
}

ArcadiaShopUnlockSystem::Services Completed(ArcadiaShopUnlockSystem::Services services) {
  if (!services.eventBus)
    services.eventBus = []() -> ArcadiaShopUnlockSystem::Bus* {
      Game* game = Game::Instance();
      return game ? &game->SystemEventManager() : nullptr;
    };
  if (!services.inArcadiaLevel) services.inArcadiaLevel = [] { return ArcadiaUtils::IsInArcadiaLevel(); };
  if (!services.shopFogArea)
    services.shopFogArea = []() -> std::optional<ArcadiaShopUnlockSystem::FogAreaState> {
      using State = ArcadiaShopUnlockSystem::FogAreaState;
      // The board is looked up at each call, not captured, so a later UseBoard takes effect
      // without rebuilding this default.
      const Board* board = InstalledServices().board.Played();
      if (!board) return std::nullopt;
      const FogMap* fog = board->GetFogMap();
      if (!fog) return State::NoFogMap;
      const auto* area = fog->FogAreas().Find(ArcadiaShopUnlockSystem::k_shopFog);
      // An area missing from the map counts as cleared, and so does one whose handle is empty. A
      // board with no fog map gets its own answer above, so it is not mistaken for a cleared area.
      if (!area || !area->Get()) return State::Gone;
      return area->Get()->InCompletionPhase() ? State::Completing : State::Closed;
    };
  return services;
}

Logger& Log() {
  static Logger& logger = Logger::Factory::Create<ArcadiaShopUnlockSystem>();
  return logger;
}

}  // namespace

const ArcadiaShopUnlockSystem::Services& ArcadiaShopUnlockSystem::GetServices() {
  Services& services = InstalledServices();
  if (!services.eventBus || !services.inArcadiaLevel || !services.shopFogArea)
    services = Completed(std::move(services));
  return services;
}

void ArcadiaShopUnlockSystem::UseBoard(PlayedBoard board) {
  InstalledServices().board = std::move(board);
}

ArcadiaShopUnlockSystem::Bus::SystemEventListener ArcadiaShopUnlockSystem::Listener() {
  return Bus::SystemEventListener::Bind<&ArcadiaShopUnlockSystem::OnLevelLoaded>(this);
}

void ArcadiaShopUnlockSystem::OnInit() {
  m_subscribedBus = GetServices().eventBus();
  if (m_subscribedBus) m_subscribedBus->Subscribe(SystemEventType::LevelLoaded, Listener());
  // A slot another system left empty is taken again.
  auto& listeners = Component_ArcaneFogArea::OnFogUnlocked();
  const auto listener = [this](FogGroupID group) { OnFogUnlocked(group); };
  // Stops at the first empty slot: in {f, empty, g} the listener takes index 1, while in {f, g} it
  // is appended as index 2.
  for (std::size_t i = 0; i < listeners.size() && !m_fogListener; ++i)
    if (!listeners[i]) {
      listeners[i] = listener;
      m_fogListener = i;
    }
  if (!m_fogListener) {
    listeners.push_back(listener);
    m_fogListener = listeners.size() - 1;
  }
}

void ArcadiaShopUnlockSystem::OnDispose() {
  // The stored pointer is only compared until the game is seen to still use that bus; a replaced
  // bus is never called through it.
  if (m_subscribedBus && GetServices().eventBus() == m_subscribedBus)
    m_subscribedBus->Unsubscribe(SystemEventType::LevelLoaded, Listener());
  m_subscribedBus = nullptr;
  auto& listeners = Component_ArcaneFogArea::OnFogUnlocked();
  // The slot is emptied, not erased: erasing would shift the later listeners and make the indexes
  // kept for them wrong. It must be emptied because the listener holds this object's raw pointer.
  if (m_fogListener && *m_fogListener < listeners.size()) listeners[*m_fogListener] = nullptr;
  m_fogListener.reset();
}

void ArcadiaShopUnlockSystem::Unlock() {
  // Set before the event, so that a handler asking IsShopUnlocked already gets true.
  _isShopUnlocked = true;
  platform::EngineLog::Log("Arcadia: the shop is open");
  if (Bus* bus = GetServices().eventBus()) bus->RaiseEvent(SystemEventType::OnArcadiaShopUnlocked, BoxedValue());
}

void ArcadiaShopUnlockSystem::OnFogUnlocked(FogGroupID group) {
  if (_isShopUnlocked) return;
  if (group == k_shopFog && GetServices().inArcadiaLevel()) Unlock();
}

void ArcadiaShopUnlockSystem::OnLevelLoaded(Bus::SystemEvent event) {
  const std::string* level = event.Data.As<std::string>();
  if (!level || level->empty()) {
    Log().Error("No level Id");
    return;
  }
  if (!_isShopUnlocked) UpdateIsShopUnlocked();
}

// Does not test the flag itself, so callers do it first; a second opening would raise the event
// again.
void ArcadiaShopUnlockSystem::UpdateIsShopUnlocked() {
  if (!GetServices().inArcadiaLevel()) return;
  const std::optional<FogAreaState> area = GetServices().shopFogArea();
  // Neither case tells anything of the fog, so the shop stays as it is until a later load or
  // unlock.
  if (!area || *area == FogAreaState::NoFogMap) return;
  if (*area == FogAreaState::Gone || *area == FogAreaState::Completing) Unlock();
}

}  // namespace ashvale
