#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/GameSystem.h"
#include "core/SystemEventType.h"
#include "game/PlayedBoard.h"
#include "game/tips/table/GameTipTypeID.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace ashvale {

class Logger;

// The realm's three tips, each once per player, in order: the introduction on an entry (that entry
// shows nothing else); from the next entry on, the arcane fog tip once an arcane fog area can be
// opened (on entry, or 2 s after an arcane orb lands); the relic fog tip after it, at an entry with
// a locked relic fog area or 2 s after a relic fog area is revealed. A fog tip follows a camera
// move onto the area: a glide to just below it, a 1 s zoom to 3.5 and the cinematic's end 1.5 s
// later. The back-to-camp button cancels the moves still waiting.
class ArcadiaTutorialManager final : public GameSystem {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  static constexpr float ARCANE_FOG_CAMERA_ZOOM = 3.5f;
  static constexpr float k_zoomSeconds = 1.0f;
  static constexpr float k_cinematicEndDelay = 1.5f;
  static constexpr float k_entryDelay = 1.0f;
  static constexpr float k_eventDelay = 2.0f;

  // A fog area of the board as the tutorial sees it: for a fog area, whether its goal is complete and
  // whether it is an arcane one; for a relic fog area, whether it is locked.
  struct Area {
    platform::Component* area = nullptr;
    bool ready = false;
    bool arcane = false;
  };
  struct Services {
    std::function<Bus*()> eventBus;
    std::function<bool(GameTipTypeID)> everShown;
    std::function<void(GameTipTypeID)> showTip;
    // The current board's fog areas and relic fog areas, in their stored order.
    std::function<std::vector<Area>()> fogAreas;
    std::function<std::vector<Area>()> relicFogAreas;
    // Where an area's object is drawn; none for an area without one.
    std::function<std::optional<platform::Vector3>(const platform::Component& area)> areaPosition;
    // The camera: a glide to a world point, a cinematic zoom (transition seconds, zoom), and the
    // cinematic's end after a delay keeping the zoom, then the callback.
    std::function<void(float x, float y)> swoopTo;
    std::function<void(float transitionTime, float zoom)> startCinematicZoom;
    std::function<void(float delay, std::function<void()> onEnded)> endCinematic;
    PlayedBoard board;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the game's: the
  // root's queue, the tip manager, the board below, the camera and the cinematic controller
  // (without one the tip follows at once).
  static const Services& GetServices();
  // The board the game plays, whose fog maps the empty members read (the game's board context until
  // the realm's install gives its context's).
  static void UseBoard(PlayedBoard board);

  // An arcane fog area (of the board's fog) whose goal became complete.
  void OnArcaneFogIsUnlockable(platform::Component* area);
  void OnCampButtonClicked();
  void OnEnterArcadia(Bus::SystemEvent event);
  void OnArcaneOrbVFXCompleted(Bus::SystemEvent event);
  void OnRelicFogRevealed(Bus::SystemEvent event);

  void CheckOtherTutorials();
  void TryToShowArcaneFogTutorial(float delay);
  void TryToShowFirstRelicTutorial(platform::Component* area, float delay);

  platform::Component* RememberedArea() const { return _unlockableArcaneForArea.Get(); }
  bool ArcaneRoutineRunning() const { return static_cast<bool>(_arcaneFogRoutine); }
  bool RelicRoutineRunning() const { return static_cast<bool>(_relicFogRoutine); }

 protected:
  void OnInit() override;
  void OnDispose() override;

 private:
  static Logger& Log();
  platform::Routine ArcaneFogRoutine(float delay);
  platform::Routine RelicFogRoutine(platform::Handle<platform::Component> area, float delay);
  void MoveCameraThenShow(const platform::Vector3& at, GameTipTypeID tip);
  void Unsubscribe();

  platform::Handle<platform::Component> _unlockableArcaneForArea;
  platform::RoutineHandle _arcaneFogRoutine;
  platform::RoutineHandle _relicFogRoutine;
  Bus* m_subscribedBus = nullptr;
};

}  // namespace ashvale
