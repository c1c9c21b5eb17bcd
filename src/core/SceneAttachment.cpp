#include "core/SceneAttachment.h"

#include <algorithm>

#include "platform/engine/Engine.h"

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
  if (SceneAttachment* host = GetInstance()) host->StopAllRoutines();
  _calls.clear();
}

int SceneAttachment::CallAfterRealtime(double seconds, std::function<void()> then) {
  const int call = ++_lastCall;
  _calls[call] = AttachRoutine([](int call, double seconds, std::function<void()> then) -> platform::Routine {
    co_await platform::WaitForSecondsRealtime{seconds};
    _calls.erase(call);
    then();
  }(call, seconds, std::move(then)));
  return call;
}

void SceneAttachment::CancelCall(int call) {
  const auto it = _calls.find(call);
  if (it == _calls.end()) return;
  KillRoutine(it->second);
  _calls.erase(it);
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
