#include "ui/Component_NGUI_VideoFailed.h"

#include <utility>

#include "ui/dialogs/Component_NGUI_UITransition.h"

namespace ashvale {

void Component_NGUI_VideoFailed::Show(std::function<void()> callback) {
  m_callback = std::move(callback);
}

void Component_NGUI_VideoFailed::OnOkay() {
  // Forgotten before it runs: a callback that taps okay again calls nothing.
  std::function<void()> callback = std::move(m_callback);
  m_callback = nullptr;
  if (callback) callback();
  if (Component_NGUI_UITransition* transition = Transition.Get()) transition->Hide();
}

}  // namespace ashvale
