#include "core/SceneAttachment.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

template <class L>
void AddOnce(std::vector<L>& list, const L& listener) {
  if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

template <class L>
void RemoveIfPresent(std::vector<L>& list, const L& listener) {
  const auto it = std::find(list.begin(), list.end(), listener);
  if (it != list.end()) list.erase(it);
}

// Calls every listener of `list` as the list stands now: a listener may add or remove listeners
// while they are called. The copy is made in `kept`, whose room lasts from one call to the next, so
// a frame's notification allocates nothing; a notification from within one takes a copy of its own.
template <class L, class Call>
void CallOnCopy(const std::vector<L>& list, std::vector<L>& kept, bool& calling, Call&& call) {
  if (calling) {
    const std::vector<L> copy = list;
    for (const auto& listener : copy) call(listener);
    return;
  }
  struct Done {
    std::vector<L>& kept;
    bool& calling;
    ~Done() {
      kept.clear();
      calling = false;
    }
  } done{kept, calling};
  calling = true;
  kept.assign(list.begin(), list.end());
  for (const auto& listener : kept) call(listener);
}

}  // namespace

SceneAttachment* SceneAttachment::GetInstance() {
  if (SceneAttachment* instance = _instance.Get()) return instance;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return nullptr;
  if (platform::GameObject* leftOver = _container.Get()) engine->Destroy(leftOver);
  platform::GameObject* host = engine->CreateGameObject(kHostObjectName);
  engine->DontDestroyOnLoad(host);
  SceneAttachment* instance = host->AddComponent<SceneAttachment>();
  _container = host;
  _instance = instance;
  return instance;
}

void SceneAttachment::AddPauseListener(const PauseListener& listener) {
  if (SceneAttachment* host = GetInstance()) AddOnce(host->_pauseListeners, listener);
}

void SceneAttachment::RemovePauseListener(const PauseListener& listener) {
  if (SceneAttachment* host = GetInstance()) RemoveIfPresent(host->_pauseListeners, listener);
}

void SceneAttachment::AddUpdateListener(const UpdateListener& listener) {
  if (SceneAttachment* host = GetInstance()) AddOnce(host->_updateListeners, listener);
}

void SceneAttachment::RemoveUpdateListener(const UpdateListener& listener) {
  if (SceneAttachment* host = GetInstance()) RemoveIfPresent(host->_updateListeners, listener);
}

platform::RoutineHandle SceneAttachment::AttachRoutine(platform::Routine routine) {
  SceneAttachment* host = GetInstance();
  return host ? host->StartRoutine(std::move(routine)) : platform::RoutineHandle{};
}

void SceneAttachment::KillRoutine(const platform::RoutineHandle& handle) {
  if (SceneAttachment* host = GetInstance()) host->StopRoutine(handle);
}

void SceneAttachment::KillAllRoutines() {
  if (SceneAttachment* host = GetInstance()) {
    host->StopAllRoutines();
    host->_timedCalls.clear();
    host->_dueCalls.clear();
    host->_timedCallsRunning = false;
  }
}

int SceneAttachment::CallAfterRealtime(double seconds, std::function<void()> then) {
  SceneAttachment* host = GetInstance();
  if (!host) return 0;
  const int call = ++_lastCall;
  host->_timedCalls.push_back({call, host->engine().clock().realtimeSinceStartup() + seconds, std::move(then)});
  if (!host->_timedCallsRunning) {
    host->_timedCallsRunning = true;
    host->StartRoutine(host->RunTimedCalls());
  }
  return call;
}

void SceneAttachment::CancelCall(int call) {
  SceneAttachment* host = _instance.Get();
  if (!host || call == 0) return;
  const auto pending = std::find_if(host->_timedCalls.begin(), host->_timedCalls.end(),
                                    [call](const TimedCall& timed) { return timed.id == call; });
  if (pending != host->_timedCalls.end()) {
    host->_timedCalls.erase(pending);
    return;
  }
  // Due in the frame being run, after the call that cancels it.
  for (TimedCall& due : host->_dueCalls)
    if (due.id == call) due.then = nullptr;
}

platform::Routine SceneAttachment::RunTimedCalls() {
  // Stopped with every routine of the host, KillAllRoutines ends the list with it.
  while (!_timedCalls.empty()) {
    co_await platform::NextFrame{};
    const double now = engine().clock().realtimeSinceStartup();
    // The due calls move out first: a call may ask for or cancel others.
    std::size_t kept = 0;
    for (TimedCall& timed : _timedCalls) {
      if (timed.due <= now + 1e-9) {
        _dueCalls.push_back(std::move(timed));
      } else {
        if (&_timedCalls[kept] != &timed) _timedCalls[kept] = std::move(timed);
        ++kept;
      }
    }
    _timedCalls.resize(kept);
    for (std::size_t i = 0; i < _dueCalls.size(); ++i) {
      std::function<void()> then = std::move(_dueCalls[i].then);
      _dueCalls[i].then = nullptr;
      if (!then) continue;
      // One call's failure is reported and the others still run, as each had a routine of its own.
      try {
        then();
      } catch (const std::exception& error) {
        platform::EngineLog::LogException(error);
      } catch (...) {
        platform::EngineLog::LogException("unknown", "non-standard exception in a timed call");
      }
    }
    _dueCalls.clear();
  }
  _timedCallsRunning = false;
}

void SceneAttachment::Update() {
  if (_updateListeners.empty()) return;
  CallOnCopy(_updateListeners, _updateCopy, _callingUpdate, [](const UpdateListener& listener) { listener(); });
}

void SceneAttachment::OnApplicationPause(bool paused) {
  if (_pauseListeners.empty()) return;
  CallOnCopy(_pauseListeners, _pauseCopy, _callingPause,
             [paused](const PauseListener& listener) { listener(paused); });
}

}  // namespace ashvale
