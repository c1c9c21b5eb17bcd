#include "platform/tween/Tween.h"

#include <utility>

namespace platform {

Tween& Tween::SetOnComplete(Callback action) {
  m_onComplete = std::move(action);
  return *this;
}

void Tween::Complete() {
  if (!m_active) return;
  m_active = false;
  // A copy: the action may set a new completion action or destroy what owns this tween.
  const Callback action = m_onComplete;
  if (action) action();
}

void Tween::Kill() {
  m_active = false;
}

}  // namespace platform
