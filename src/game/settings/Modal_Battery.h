#pragma once

#include <memory>

#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"
#include "ui/widgets/ToggleButton.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The battery setting: 60 frames per second in high-performance mode, 30 in battery saving. The
// mode is a process-wide switch that the settings record stores and the settings step of the load
// applies; the dialog edits a copy in its toggle until Okay is pressed.
class Modal_Battery final : public UGUI_UpgradedModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalBattery";
  static constexpr const char* kScreenName = "ModalBattery";
  static constexpr const char* FillHigh = "||||||||||||";
  static constexpr const char* FillLow = "||||||";
  static constexpr int kHighPerformanceFps = 60;
  static constexpr int kBatterySavingFps = 30;

  static inline bool IsHighPerformance = true;

  // Target frame rate by the mode, written to the engine log first.
  static void SetApplicationFrameRate();
  static float GetPerformanceAsFloat() { return IsHighPerformance ? 1.0f : 0.0f; }
  static void InitPerformanceWithFloat(float value) { IsHighPerformance = value >= 0.5f; }

  // The dialog: its two gauges, the toggle and the Okay and X buttons.
  static void RegisterTemplates(platform::Engine& engine);

  platform::Handle<platform::TextLabel> Battery_Label;
  platform::Handle<platform::TextLabel> FPS_Label;
  platform::Handle<ToggleButton> m_performanceToggle;

  // The base set-up, then the toggle shows the mode and the gauges are filled.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

  void Event_PerformanceToggled();
  void Event_OkayPressed();
  void Event_XPressed();

 private:
  void RefreshGauges(bool highPerformance);
};

}  // namespace ashvale
