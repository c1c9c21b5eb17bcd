#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/FXConfig.h"
#include "platform/engine/Component.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// The base of every pooled effect: its life from activation to its return to the pool, and the
// completion protocol. An ended effect reports completion exactly once, however it ends (arrival,
// timeout, removal, the end of its scene); a new activation starts a new life with cleared flags.
//
// Life: Init starts it and the per-frame update runs while it is initialised; Expire reports
// completion and removes it after DestroyDelay seconds (at once when that is 0 or less);
// DestroyImmediately removes it now: a pooled instance is deactivated, which runs Cleanup and hands
// it back to its pool (the pool's ReturnToPool); an unpooled one is destroyed.
class FXPoolObject : public platform::Component {
 public:
  // Completion handler: the caller's uid and the effect.
  using OnFxComplete = std::function<void(std::int64_t uid, FXPoolObject& effect)>;
  using Callback = std::function<void()>;
  static constexpr std::int64_t k_noUid = -1;

  FXPoolObject() : Component(platform::Ticks::Update) {}

  // The pool the instance belongs to; empty: not pooled.
  const std::string& PrefabName() const { return m_prefabName; }
  // How an instance goes back to its pool (FXPool::Return).
  using ReturnToPool = void (*)(FXPoolObject* instance);
  void AssignToPool(std::string_view templateName, ReturnToPool returnToPool) {
    m_prefabName = std::string(templateName);
    m_returnToPool = returnToPool;
  }
  bool IsAssignedToPool() const { return !m_prefabName.empty(); }
  std::int64_t Uid() const { return m_uid; }

  // The full form; the config form (no target, not on the interface, lifetime -1); the target form
  // (no config, lifetime -1).
  void Init(const FXConfig* config, platform::GameObject* target, bool targetIsGUI, float lifetime,
            OnFxComplete onComplete);
  void Init(const FXConfig& config, OnFxComplete onComplete = {});
  void Init(platform::GameObject& target, bool targetIsGUI, OnFxComplete onComplete = {});

  // Sets the uid handed to the handlers and adds the handler.
  void AddCompleteCallback(std::int64_t uid, OnFxComplete onComplete);
  // The completion event: handlers added and removed by the id AddOnComplete answers.
  int AddOnComplete(OnFxComplete onComplete);
  void RemoveOnComplete(int id);

  void Expire();
  void DestroyImmediately();
  void NotifyOnComplete();
  void Cleanup();

  bool IsExpired() const { return m_isExpired; }
  bool IsInitialized() const { return m_isInitialized; }
  bool DidNotifyOnComplete() const { return m_didNotifyOnComplete; }
  bool IsDestroyed() const { return m_isDestroyed; }

  // Seconds an expired effect stays before it is removed.
  virtual float DestroyDelay() const { return 2.0f; }

  // Set up by the effect's template: run after initialisation, at completion and at cleanup.
  std::vector<Callback> OnInitCallback;
  std::vector<Callback> OnCompleteCallback;
  std::vector<Callback> onReturnToPoolCallback;

 protected:
  virtual void OnInit(const FXConfig* /*config*/, platform::GameObject* /*target*/, bool /*targetIsGUI*/,
                      float /*lifetime*/) {}
  virtual void OnUpdate() {}
  virtual void OnCleanup() {}

  // The scaled clock of the current frame, and the scaled duration of the last frame.
  double GameTime() const;
  float FrameTime() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::string m_prefabName;
  ReturnToPool m_returnToPool = nullptr;
  bool m_isExpired = false;
  bool m_isInitialized = false;
  bool m_didNotifyOnComplete = false;
  bool m_isDestroyed = false;
  double m_destroyTime = 0.0;
  std::vector<std::pair<int, OnFxComplete>> m_onComplete;
  int m_nextHandlerId = 1;
  std::int64_t m_uid = k_noUid;
};

}  // namespace ashvale
