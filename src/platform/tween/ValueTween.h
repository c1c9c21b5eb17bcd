#pragma once

#include <functional>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"

namespace platform {

// A tween of a bare number from one value to another: each step hands the eased value to its
// update action (the end value exactly on the last step). It lives as long as its owner object.
class ValueTween final : public Tween {
 public:
  using Update = std::function<void(float)>;

  ValueTween(GameObject& owner, float from, float to, float seconds, Ease ease, Update onUpdate);

  // A tween made and handed to the library, which plays it from the next frame while the owner
  // lives; the caller keeps it to delay it, to hear its start and its end, or to kill it.
  static std::shared_ptr<ValueTween> Start(GameObject& owner, float from, float to, float seconds, Ease ease,
                                           Update onUpdate);

  // Runs once when the first pass begins, after the delay (before the first update).
  ValueTween& SetOnPlay(Callback action) {
    m_onPlay = std::move(action);
    return *this;
  }

  float Duration() const override { return m_duration; }
  float From() const { return m_from; }
  float To() const { return m_to; }

 protected:
  void GotoPass(float local) override;
  void OnStart() override;
  bool LostTarget() const override { return !m_target; }

 private:
  float m_from;
  float m_to;
  float m_duration;
  Ease m_ease;
  Update m_onUpdate;
  Callback m_onPlay;
};

}  // namespace platform
