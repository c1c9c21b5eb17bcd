#pragma once

#include "platform/engine/Object.h"
#include "ui/dialogs/UITransitionBase.h"

namespace platform {
class CanvasGroup;
class RectTransform;
}  // namespace platform

namespace ashvale {

// The fade of an engine-UI panel: fades the alpha of the canvas group on its own object. A panel
// without a rect transform or canvas group loses this component on first use.
class Component_UGUI_UITransition final : public UITransitionBase {
 protected:
  bool FindFaded() override;
  void SetAlpha(float alpha) override;

 private:
  platform::Handle<platform::RectTransform> m_rootWidgetRectTransform;
  platform::Handle<platform::CanvasGroup> m_rootWidgetCanvasGroup;
};

}  // namespace ashvale
