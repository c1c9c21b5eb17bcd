/*
 * Watches the realm's events and decides which of the three tips to start. An entry shows the
 * introduction or looks through the board's fog areas, and the orb and relic events go straight to
 * their own tip. Each fog tip runs as a routine that waits, looks up the area's position again and
 * hands over to the camera move, whose end shows the tip. Whether a tip was ever shown is asked at
 * the start, after the wait and once more at the end, since several triggers can overlap.
 */
#include "features/arcadia/ArcadiaTutorialManager.h"

#include <utility>

#include "board/BaseFogArea.h"
#include "board/Board.h"
#include "board/Component_ArcaneFogArea.h"
#include "board/Component_RelicFogArea.h"
#include "board/DrawnObject.h"
#include "board/FogGoal.h"
#include "board/FogMap.h"
#include "core/ContextSlot.h"
#include "core/SystemEventsDataModels.h"
#include "features/arcadia/ArcadiaLevelLoadVerifySystem.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/QVCinematicController.h"
#include "game/tips/table/TomeTipManager.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
ArcadiaTutorialManager::Services& InstalledServices() {
  return ContextSlot<ArcadiaTutorialManager::Services>::Current();
}

// Reduces a fog map to plain entries in its stored order. Empty handles are skipped, so an entry's
// area is never null; a missing map gives an empty list.
std::vector<ArcadiaTutorialManager::Area> AreasOf(const FogMap* fog, bool relic) {
  std::vector<ArcadiaTutorialManager::Area> areas;
  if (!fog) return areas;
  for (const auto& [group, handle] : fog->FogAreas()) {
    BaseFogArea* area = handle.Get();
    if (!area) continue;
    if (relic) {
      const auto* relicArea = dynamic_cast<const Component_RelicFogArea*>(area);
      // For relic fog, ready means still locked. An area of another kind fails the cast and is
      // listed as not ready.
      areas.push_back({area, relicArea && relicArea->GetState() == Component_RelicFogArea::RelicFogState::LOCKED, false});
    } else {
      const FogGoal* goal = area->Goal();
      // For ordinary fog, ready means that the goal is complete; an area without a goal is never
      // ready. The cast records whether it is an arcane area, which the caller needs later.
      areas.push_back({area, goal && goal->FogGoalComplete(), dynamic_cast<const Component_ArcaneFogArea*>(area) != nullptr});
    }
  }
  return areas;
}

// Fills only the empty members, so functions given by a test or by the install stay in place. The
// defaults look up the game, board and camera when called, so they can be made before those exist.
ArcadiaTutorialManager::Services Completed(ArcadiaTutorialManager::Services services) {
  if (!services.eventBus)
    services.eventBus = []() -> ArcadiaTutorialManager::Bus* {
      Game* game = Game::Instance();
      return game ? &game->SystemEventManager() : nullptr;
    };
  if (!services.everShown) services.everShown = [](GameTipTypeID tip) { return TomeTipManager::EverShown(tip); };
  if (!services.showTip) services.showTip = [](GameTipTypeID tip) { (void)TomeTipManager::ShowGameTip(tip); };
  if (!services.fogAreas)
    services.fogAreas = [] {
      const Board* board = InstalledServices().board.Played();
      return AreasOf(board ? board->GetFogMap() : nullptr, false);
    };
  if (!services.relicFogAreas)
    services.relicFogAreas = [] {
      const Board* board = InstalledServices().board.Played();
      return AreasOf(board ? board->GetRelicFogMap() : nullptr, true);
    };
  if (!services.areaPosition)
    services.areaPosition = [](const platform::Component& area) -> std::optional<platform::Vector3> {
      const auto* fogArea = dynamic_cast<const BaseFogArea*>(&area);
      const DrawnObject* drawn = fogArea ? fogArea->AreaObject() : nullptr;
      if (!drawn) return std::nullopt;
      return drawn->DrawnObjectPosition();
    };
  if (!services.swoopTo)
    services.swoopTo = [](float x, float y) {
      if (CameraManager* camera = CameraManager::Instance()) camera->SwoopTo(x, y);
    };
  if (!services.startCinematicZoom)
    services.startCinematicZoom = [](float transitionTime, float zoom) {
      (void)QVCinematicController::TryStartCinematicZoom({}, transitionTime, zoom);
    };
  if (!services.endCinematic)
    services.endCinematic = [](float delay, std::function<void()> onEnded) {
      // Without a cinematic there is nothing to wait for: the tip follows at once.
      if (!QVCinematicController::Instance()) {
        // The callback may be empty, and calling an empty std::function would throw.
        if (onEnded) onEnded();
        return;
      }
      QVCinematicController::EndCinematic(delay, false, std::move(onEnded));
    };
  return services;
}

using Listener = ArcadiaTutorialManager::Bus::SystemEventListener;

}  // namespace

void ArcadiaTutorialManager::UseBoard(PlayedBoard board) {
  InstalledServices().board = std::move(board);
}

const ArcadiaTutorialManager::Services& ArcadiaTutorialManager::GetServices() {
  Services& services = InstalledServices();
  // Testing all the members on each call lets a newly used context's set be completed on its first
  // use; later calls only pay for the tests.
  if (!services.eventBus || !services.everShown || !services.showTip || !services.fogAreas || !services.relicFogAreas ||
      !services.areaPosition || !services.swoopTo || !services.startCinematicZoom || !services.endCinematic)
    services = Completed(std::move(services));
  return services;
}

Logger& ArcadiaTutorialManager::Log() {
  static Logger& logger = Logger::Factory::Create<ArcadiaTutorialManager>();
  return logger;
}

void ArcadiaTutorialManager::OnInit() {
  m_subscribedBus = GetServices().eventBus();
  if (!m_subscribedBus) return;
  m_subscribedBus->Subscribe(SystemEventType::OnEnterArcadia, Listener::Bind<&ArcadiaTutorialManager::OnEnterArcadia>(this));
  m_subscribedBus->Subscribe(SystemEventType::OnArcaneOrbVFXCompleted,
                             Listener::Bind<&ArcadiaTutorialManager::OnArcaneOrbVFXCompleted>(this));
  m_subscribedBus->Subscribe(SystemEventType::OnRelicFogRevealed,
                             Listener::Bind<&ArcadiaTutorialManager::OnRelicFogRevealed>(this));
}

void ArcadiaTutorialManager::OnDispose() {
  Unsubscribe();
}

void ArcadiaTutorialManager::Unsubscribe() {
  // Unsubscribes only from the bus the game still hands out; the stored pointer is compared first
  // and not followed when the bus was replaced. The three bindings repeat those of OnInit, with
  // the same methods and object.
  if (m_subscribedBus && GetServices().eventBus() == m_subscribedBus) {
    m_subscribedBus->Unsubscribe(SystemEventType::OnEnterArcadia,
                                 Listener::Bind<&ArcadiaTutorialManager::OnEnterArcadia>(this));
    m_subscribedBus->Unsubscribe(SystemEventType::OnArcaneOrbVFXCompleted,
                                 Listener::Bind<&ArcadiaTutorialManager::OnArcaneOrbVFXCompleted>(this));
    m_subscribedBus->Unsubscribe(SystemEventType::OnRelicFogRevealed,
                                 Listener::Bind<&ArcadiaTutorialManager::OnRelicFogRevealed>(this));
  }
  m_subscribedBus = nullptr;
}

void ArcadiaTutorialManager::OnArcaneFogIsUnlockable(platform::Component* area) {
  // An area that has no drawn position could not be a camera target, so it is not remembered.
  if (!area || !GetServices().areaPosition(*area)) return;
  // Until the tip was shown the latest area replaces the earlier one. Afterwards a remembered area
  // that still exists is kept, and only an empty memory is filled.
  if (_unlockableArcaneForArea.Get() && GetServices().everShown(GameTipTypeID::Arcadia_ArcaneFog)) return;
  _unlockableArcaneForArea = area;
}

void ArcadiaTutorialManager::OnCampButtonClicked() {
  // Stops routines still in their wait; a move already passed to the camera is not undone here.
  // The handles are emptied as well, because ArcaneRoutineRunning and RelicRoutineRunning answer
  // from them.
  if (_arcaneFogRoutine) StopRoutine(_arcaneFogRoutine);
  if (_relicFogRoutine) StopRoutine(_relicFogRoutine);
  _arcaneFogRoutine = {};
  _relicFogRoutine = {};
}

void ArcadiaTutorialManager::OnEnterArcadia(Bus::SystemEvent) {
  // A player the level's guard sends home is not greeted.
  if (!ArcadiaLevelLoadVerifySystem::LetsPlayerIn()) return;
  if (!GetServices().everShown(GameTipTypeID::Arcadia_Intro)) {
    GetServices().showTip(GameTipTypeID::Arcadia_Intro);
    return;
  }
  CheckOtherTutorials();
}

// Relies on the area remembered earlier by OnArcaneFogIsUnlockable or by an entry; with none
// remembered the event starts nothing.
void ArcadiaTutorialManager::OnArcaneOrbVFXCompleted(Bus::SystemEvent) {
  TryToShowArcaneFogTutorial(k_eventDelay);
}

void ArcadiaTutorialManager::OnRelicFogRevealed(Bus::SystemEvent event) {
  const auto* revealed = event.Data.As<SystemEventsDataModels::OnRelicFogRevealedData>();
  // An event whose data is of another type is ignored.
  if (!revealed) return;
  TryToShowFirstRelicTutorial(revealed->RelicFogArea.Get(), k_eventDelay);
}

void ArcadiaTutorialManager::CheckOtherTutorials() {
  const Services& services = GetServices();
  if (!services.everShown(GameTipTypeID::Arcadia_ArcaneFog)) {
    for (const Area& area : services.fogAreas()) {
      // The first ready area decides alone. With ready flags {no, yes, yes} the second entry is
      // taken and the loop ends; if that one is not arcane, the memory becomes none and the call
      // below starts nothing.
      if (!area.ready) continue;
      // An area of another kind is remembered as none.
      _unlockableArcaneForArea = area.arcane ? area.area : nullptr;
      TryToShowArcaneFogTutorial(k_entryDelay);
      break;
    }
    // The relic fog tip waits until the arcane fog tip was shown.
    return;
  }
  if (services.everShown(GameTipTypeID::Arcadia_RelicFog)) return;
  // Here too the first match ends the search, so one entry starts at most one relic routine.
  for (const Area& area : services.relicFogAreas()) {
    if (!area.ready) continue;
    TryToShowFirstRelicTutorial(area.area, k_entryDelay);
    return;
  }
}

void ArcadiaTutorialManager::TryToShowArcaneFogTutorial(float delay) {
  if (GetServices().everShown(GameTipTypeID::Arcadia_ArcaneFog) || !_unlockableArcaneForArea.Get()) return;
  _arcaneFogRoutine = StartRoutine(ArcaneFogRoutine(delay));
}

void ArcadiaTutorialManager::TryToShowFirstRelicTutorial(platform::Component* area, float delay) {
  if (GetServices().everShown(GameTipTypeID::Arcadia_RelicFog)) return;
  // The raw pointer is wrapped in a handle before the wait, so that the routine can notice an area
  // that has gone by then.
  _relicFogRoutine = StartRoutine(RelicFogRoutine(platform::Handle<platform::Component>(area), delay));
}

// Order matters: the glide and the zoom start first, then the cinematic's end is scheduled with
// the tip as its callback. For an area at (4, 7) the camera glides to (4, 6).
void ArcadiaTutorialManager::MoveCameraThenShow(const platform::Vector3& at, GameTipTypeID tip) {
  const Services& services = GetServices();
  services.swoopTo(at.x, at.y - 1.0f);
  services.startCinematicZoom(k_zoomSeconds, ARCANE_FOG_CAMERA_ZOOM);
  services.endCinematic(k_cinematicEndDelay, [tip] {
    // The callback holds only the tip's id, not this system, so it may run after the system is
    // disposed. The second look keeps two overlapping moves from showing the same tip twice.
    if (!GetServices().everShown(tip)) GetServices().showTip(tip);
  });
}

platform::Routine ArcadiaTutorialManager::ArcaneFogRoutine(float delay) {
  // The area is read after the wait, not before, so one remembered during the delay is the one the
  // camera goes to.
  co_await platform::WaitForSeconds{delay};
  // An area gone in the meantime leaves the tip for a later trigger.
  const platform::Component* area = _unlockableArcaneForArea.Get();
  const std::optional<platform::Vector3> at = area ? GetServices().areaPosition(*area) : std::nullopt;
  // An earlier routine (a start replaces the handle, not the routine) may have shown the tip.
  if (!at || GetServices().everShown(GameTipTypeID::Arcadia_ArcaneFog)) co_return;
  platform::EngineLog::Log("Arcadia: the camera moves onto the arcane fog area that can be opened");
  MoveCameraThenShow(*at, GameTipTypeID::Arcadia_ArcaneFog);
}

// The handle is taken by value so that the routine owns its copy across the wait; a reference
// could outlive the caller's temporary.
platform::Routine ArcadiaTutorialManager::RelicFogRoutine(platform::Handle<platform::Component> area, float delay) {
  co_await platform::WaitForSeconds{delay};
  const platform::Component* relic = area.Get();
  const std::optional<platform::Vector3> at = relic ? GetServices().areaPosition(*relic) : std::nullopt;
  // Ends quietly when the area has gone, has no drawn object, or the tip was shown during the
  // wait.
  if (!at || GetServices().everShown(GameTipTypeID::Arcadia_RelicFog)) co_return;
  platform::EngineLog::Log("Arcadia: the camera moves onto the locked relic fog area");
  MoveCameraThenShow(*at, GameTipTypeID::Arcadia_RelicFog);
}

}  // namespace ashvale
