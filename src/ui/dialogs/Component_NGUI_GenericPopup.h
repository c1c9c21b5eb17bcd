#pragma once

#include <functional>
#include <utility>

#include "platform/engine/Component.h"

namespace ashvale {

// Two callbacks for a template's buttons: each button runs its callback, when set, and nothing else.
class Component_NGUI_GenericPopup final : public platform::Component {
 public:
  Component_NGUI_GenericPopup() : platform::Component(platform::Ticks::None) {}

  void Init(std::function<void()> onConfirm, std::function<void()> onCancel) {
    m_onConfirm = std::move(onConfirm);
    m_onCancel = std::move(onCancel);
  }
  void OnConfirmClicked() {
    if (m_onConfirm) m_onConfirm();
  }
  void OnCancelClicked() {
    if (m_onCancel) m_onCancel();
  }

 private:
  std::function<void()> m_onConfirm;
  std::function<void()> m_onCancel;
};

}  // namespace ashvale
