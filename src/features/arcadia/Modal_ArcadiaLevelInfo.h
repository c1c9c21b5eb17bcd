#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Object.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class StateAnimation;
class UiProgressBarController;

// The arcane level dialog of the HUD's bar: the level and the power within it, "InProgress" below
// the last level and "MaxedOut" (a full bar and the maximum text) at it. Rebuilt at each showing
// from the saved power and the power system's table.
class Modal_ArcadiaLevelInfo final : public UGUI_ModalDialog {
 public:
  class ArcadiaArcaneLevelModalDefinition final : public ModalDialogDefinition {
   public:
    static constexpr const char* k_template = "Modal_Arcadia_Level_Info";
    ArcadiaArcaneLevelModalDefinition() : ModalDialogDefinition(k_template) {}
  };
  static constexpr const char* k_stateInProgress = "InProgress";
  static constexpr const char* k_stateMaxedOut = "MaxedOut";
  static constexpr const char* k_maxTextTerm = "Script/Arcadia_Level_Max_3";

  // A new definition, kept as the last one made.
  static std::shared_ptr<ArcadiaArcaneLevelModalDefinition> GetArcadiaArcaneLevelModalDefinition();

  platform::Handle<UiProgressBarController> _progressBarController;
  platform::Handle<StateAnimation> _panelStateAnim;

  void Show() override;
  std::int32_t MaxLevel() const { return _maxLevel; }

 private:
  void SetUp();
  static inline std::shared_ptr<ArcadiaArcaneLevelModalDefinition> _arcadiaArcaneLevelModalDefinition;
  std::int32_t _maxLevel = 0;
};

// "Modal_Arcadia_Level_Info": the two panel states, the level badge, the bar and a close button.
void RegisterArcadiaLevelInfoTemplate(platform::Engine& engine);

}  // namespace ashvale
