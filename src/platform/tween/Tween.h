#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"

namespace platform {

class Sequence;

// How a tween repeats: from the start again, or back and forth.
enum class TweenLoop { Restart, Yoyo };

// A running tween of the tweening library: a single property tween (Tweener) or a sequence of them.
// It is active until it completes or is killed, and runs its completion action once when it
// completes; a killed tween never runs it. A tween made by the library plays on its own in the
// per-frame pass on scaled time (Tweening); a plain one only ends when told to.
class Tween {
 public:
  using Callback = std::function<void()>;

  Tween() = default;
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Sets the completion action, replacing any earlier one.
  Tween& SetOnComplete(Callback action);
  bool HasOnComplete() const { return static_cast<bool>(m_onComplete); }

  // Ends an active tween and runs its completion action; nothing for an inactive one.
  void Complete();
  // Ends an active tween without running its completion action.
  void Kill();
  bool IsActive() const { return m_active; }
  // It ended by completing (not by a kill).
  bool IsComplete() const { return m_completed; }
  // Active and not paused.
  bool IsPlaying() const { return m_active && !m_paused; }
  void Pause() { m_paused = true; }
  void Play() { m_paused = false; }

  // Waits this long before it starts (inside a sequence: after its place there).
  Tween& SetDelay(float seconds);
  // Plays `loops` times in all (-1: without end), each time again from the start or the other way.
  Tween& SetLoops(int loops, TweenLoop type = TweenLoop::Restart);
  float Delay() const { return m_delay; }
  int Loops() const { return m_loops; }
  bool Endless() const { return m_loops < 0; }
  // Endless, or a sequence holding an endless tween: it never completes by itself.
  bool NeverCompletes() const { return Endless() || OpenEnded(); }
  // One pass, without the delay and loops.
  virtual float Duration() const { return 0.0f; }
  // Delay and every pass; infinite for an endless tween.
  float FullDuration() const;

  // The id the library gave it (0 for a plain tween), and the name it reports under.
  int Id() const { return m_id; }
  const std::string& Name() const { return m_name; }
  Tween& SetName(std::string name);
  // The object the tween changes (none for a sequence or a plain tween).
  GameObject* Target() const { return m_target.Get(); }
  bool InSequence() const { return m_inSequence; }

  // Seconds played since it was started, with the delay.
  float Elapsed() const { return m_elapsed; }
  // Plays `dt` more seconds; true when that completed it (its action has then run).
  bool Advance(float dt);

 protected:
  // Puts the tween where it is `local` seconds after its start (the delay not counted, loops
  // unfolded): 0 to Duration() in each pass.
  virtual void GotoPass(float /*local*/) {}
  // Called when the first pass begins, before the first GotoPass.
  virtual void OnStart() {}
  // A sequence holding an endless tween: its time runs on without passes.
  virtual bool OpenEnded() const { return false; }
  // The target went away: nothing to play any more.
  virtual bool LostTarget() const { return false; }

  Handle<GameObject> m_target;

 private:
  friend class Sequence;
  friend class Tweening;
  friend class TweenRunnerAccess;
  // Positions the tween at `time` seconds after its placement (with its delay); true once it is at
  // its end. The completion action is not run here.
  bool Seek(float time);

  Callback m_onComplete;
  std::string m_name;
  float m_delay = 0.0f;
  float m_elapsed = 0.0f;
  int m_loops = 1;
  int m_id = 0;
  int m_startFrame = 0;
  TweenLoop m_loopType = TweenLoop::Restart;
  bool m_active = true;
  bool m_completed = false;
  bool m_paused = false;
  bool m_started = false;
  bool m_inSequence = false;
  bool m_byId = false;
};

}  // namespace platform
