#pragma once

#include "platform/engine/Object.h"
#include "ui/dialogs/UITransitionBase.h"

namespace platform {
class UIPanel;
class UIWidget;
}  // namespace platform

namespace ashvale {

// The fade of an older-toolkit element: fades the alpha of the widget on its own object (a widget,
// or else a panel, which is the toolkit's rectangle too). An element without either loses this
// component on first use.
class Component_NGUI_UITransition final : public UITransitionBase {
 public:
  void HideWithParams(bool playCloseSound) { HideWithParamsEx(playCloseSound, false); }
  // Skips a running fade-out delay; an unset page-sound switch counts as silent here.
  void HideImmediate() { HideWithParamsEx(PlayPageSounds == YesNoUnsetID::Yes, true); }

 protected:
  bool FindFaded() override;
  void SetAlpha(float alpha) override;

 private:
  // UI_Container: one of the two.
  platform::Handle<platform::UIWidget> m_widget;
  platform::Handle<platform::UIPanel> m_panel;
};

}  // namespace ashvale
