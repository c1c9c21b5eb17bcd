/*
 * Runs the life of a pooled effect from activation to its return. OnEnable clears the flags, Init
 * allows updates, and Expire or a plain deactivation ends the life. Each ending passes through
 * NotifyOnComplete, whose flag lets the handlers run once per life. Deactivation leads through
 * OnDisable to Cleanup and then to the pool.
 */
#include "board/FXPoolObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

void RunAll(const std::vector<FXPoolObject::Callback>& callbacks) {
  for (const auto& callback : callbacks)
    if (callback) callback();
}

}  // namespace

double FXPoolObject::GameTime() const {
  return engine().clock().time();
}

float FXPoolObject::FrameTime() const {
  return engine().clock().deltaTime();
}

void FXPoolObject::Init(const FXConfig* config, platform::GameObject* target, bool targetIsGUI, float lifetime,
                        OnFxComplete onComplete) {
  // Set before OnInit, so that an effect which ends itself there stays uninitialised after
  // Cleanup.
  m_isInitialized = true;
  if (onComplete) AddOnComplete(std::move(onComplete));
  OnInit(config, target, targetIsGUI, lifetime);
  RunAll(OnInitCallback);
}

void FXPoolObject::Init(const FXConfig& config, OnFxComplete onComplete) {
  Init(&config, nullptr, false, -1.0f, std::move(onComplete));
}

void FXPoolObject::Init(platform::GameObject& target, bool targetIsGUI, OnFxComplete onComplete) {
  Init(nullptr, &target, targetIsGUI, -1.0f, std::move(onComplete));
}

void FXPoolObject::AddCompleteCallback(std::int64_t uid, OnFxComplete onComplete) {
  m_uid = uid;
  AddOnComplete(std::move(onComplete));
}

// Ids start at 1, so 0 tells the caller that an empty handler was not added.
int FXPoolObject::AddOnComplete(OnFxComplete onComplete) {
  if (!onComplete) return 0;
  const int id = m_nextHandlerId++;
  m_onComplete.emplace_back(id, std::move(onComplete));
  return id;
}

void FXPoolObject::RemoveOnComplete(int id) {
  std::erase_if(m_onComplete, [id](const auto& entry) { return entry.first == id; });
}

void FXPoolObject::OnEnable() {
  // A new life: from the pool, or a new instance.
  m_isExpired = false;
  m_isInitialized = false;
  m_didNotifyOnComplete = false;
  m_isDestroyed = false;
}

void FXPoolObject::Update() {
  if (!m_isInitialized) return;
  OnUpdate();
  // With the default delay of 2, an effect expired at time 10 goes in the first update later than
  // 12.
  if (m_isExpired && !m_isDestroyed && GameTime() > m_destroyTime) DestroyImmediately();
}

void FXPoolObject::Expire() {
  if (m_isExpired) return;
  m_isExpired = true;
  NotifyOnComplete();
  const float delay = DestroyDelay();
  if (delay <= 0.0f) {
    DestroyImmediately();
  } else {
    m_destroyTime = GameTime() + delay;
  }
}

void FXPoolObject::NotifyOnComplete() {
  if (m_didNotifyOnComplete) return;
  m_didNotifyOnComplete = true;
  // The handlers of this life: a handler may add handlers for the next one or end this effect.
  const auto handlers = std::move(m_onComplete);
  m_onComplete.clear();
  const std::int64_t uid = m_uid;
  for (const auto& [id, handler] : handlers) handler(uid, *this);
  RunAll(OnCompleteCallback);
  m_uid = k_noUid;
}

void FXPoolObject::DestroyImmediately() {
  if (m_isDestroyed) return;
  // Set before deactivation, because the handlers run by Cleanup may call this again.
  m_isDestroyed = true;
  if (!IsAssignedToPool()) {
    engine().Destroy(&gameObject());
    return;
  }
  gameObject().SetActive(false);
}

void FXPoolObject::OnDisable() {
  // Cleanup comes first: a handler that requests the same template cannot be given this instance,
  // which is not yet queued.
  Cleanup();
  // An instance whose object is being destroyed (its scene unloads) does not go back to its pool.
  if (IsAssignedToPool() && m_returnToPool && !gameObject().IsDestroyPending() && !IsDestroyPending())
    m_returnToPool(this);
}

void FXPoolObject::Cleanup() {
  m_isInitialized = false;
  // Reports completion for an effect switched off without Expire; after Expire it does nothing.
  NotifyOnComplete();
  OnCleanup();
  RunAll(onReturnToPoolCallback);
}

}  // namespace ashvale
