#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace ashvale {

// The process-wide scene host: code without a scene object of its own runs routines on it and
// receives frame and pause notifications through it. The host object "_SceneAttachment" is
// created on first use and survives scene loads.
class SceneAttachment final : public platform::Component {
 public:
  using PauseListener = platform::Delegate<void(bool)>;
  using UpdateListener = platform::Delegate<void()>;

  static constexpr const char* kHostObjectName = "_SceneAttachment";

  SceneAttachment() : Component(platform::Ticks::Update) {}

  // The host component, created (replacing a left-over host object) when there is none. None only
  // when no engine is running.
  static SceneAttachment* GetInstance();

  // A listener is registered once; removing one that is not registered does nothing. Changes made
  // during a notification apply from the next one.
  static void AddPauseListener(const PauseListener& listener);
  static void RemovePauseListener(const PauseListener& listener);
  static void AddUpdateListener(const UpdateListener& listener);
  static void RemoveUpdateListener(const UpdateListener& listener);

  static platform::RoutineHandle AttachRoutine(platform::Routine routine);
  static void KillRoutine(const platform::RoutineHandle& handle);
  static void KillAllRoutines();
  // Calls `then` once the seconds of real time have passed, on the host, in a frame's routine pass
  // (at the earliest the next frame's); the number it answers cancels the call until it has run
  // (cancelling one that ran, or an unknown one, does nothing). The calls are kept in a list the
  // host's one routine goes through, so a call asked again and again (a periodic check) needs no
  // new memory. None (0) without an engine.
  static int CallAfterRealtime(double seconds, std::function<void()> then);
  static void CancelCall(int call);

  std::size_t PauseListenerCount() const { return _pauseListeners.size(); }
  std::size_t UpdateListenerCount() const { return _updateListeners.size(); }

 protected:
  // Listeners are called on a copy of the list, in registration order. An exception thrown by a
  // listener ends the notification and goes to the engine's handling of frame callbacks.
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  static inline platform::Handle<SceneAttachment> _instance;
  static inline platform::Handle<platform::GameObject> _container;
  static inline int _lastCall = 0;

  struct TimedCall {
    int id = 0;
    double due = 0.0;  // real seconds since start-up
    std::function<void()> then;
  };
  // Runs the timed calls that are due, frame by frame, while any is left.
  platform::Routine RunTimedCalls();
  std::vector<TimedCall> _timedCalls;  // in the order they were asked
  std::vector<TimedCall> _dueCalls;    // those of the frame being run, kept for their room
  bool _timedCallsRunning = false;

  std::vector<PauseListener> _pauseListeners;
  std::vector<UpdateListener> _updateListeners;
  // The copies the listeners are called on (see CallOnCopy), kept for their room.
  std::vector<PauseListener> _pauseCopy;
  std::vector<UpdateListener> _updateCopy;
  bool _callingPause = false;
  bool _callingUpdate = false;
};

}  // namespace ashvale
