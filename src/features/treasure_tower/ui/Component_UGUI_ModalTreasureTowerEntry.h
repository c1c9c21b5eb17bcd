#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/treasure_tower/ui/TreasureTowerUIServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class StateSwitch;

// The door to the tower: the current theme with its art and prizes, the time left of the theme, the
// free-play countdown and the price of a run, and the offer to resume a run at its floor. It starts
// or resumes a run through the manager and stays open while the run starts; a failed start shows the
// download dialog and closes it.
class Component_UGUI_ModalTreasureTowerEntry final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalTreasureTower_Entry";
  static constexpr const char* kDownloadRequiredTemplate = "Modal_DownloadRequired_UGUI";

  Component_UGUI_ModalTreasureTowerEntry() : UGUI_ModalDialog(platform::Ticks::Update) {}

  // True while an entry dialog is enabled.
  static bool IsVisible() { return s_visible > 0; }

  TreasureTowerUI UI;
  platform::Handle<StateSwitch> ButtonStateSwitch;
  platform::Handle<StateSwitch> LoadingStateSwitch;
  platform::Handle<platform::GameObject> NextFreePlayObject;
  platform::Handle<platform::TextLabel> NextPlayLabel;
  platform::Handle<platform::TextLabel> GemCostEnterLabel;
  platform::Handle<platform::TextLabel> LimitedTimeRewardsLabel;
  platform::Handle<platform::TextLabel> TowerNameLabel;
  platform::Handle<platform::GameObject> ReturnToFloorObject;
  platform::Handle<platform::TextLabel> ReturnFloorNumberLabel;
  platform::Handle<platform::TextLabel> ReturnNoZomblinsLabel;
  platform::Handle<platform::TextLabel> ReturnCostLabel;
  platform::Handle<platform::GameObject> ThemeHolder;
  platform::Handle<platform::TextLabel> TokenCostLabel;
  platform::Handle<platform::TextLabel> GrandPrizeLevelLabel;
  std::vector<platform::Handle<Component_UGUI_DrawnObjectIcon>> RewardPreviews;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Render();
  // Starts a run (0) or resumes one at its 1-based floor; done(false) after the failure was shown.
  void TryStartTreasureTowerRun(std::int32_t resumeFloor, std::function<void(bool)> done = {});
  void BT_FreePlay();
  void BT_PaidPlay();
  void BT_ResumePlay();
  void BT_RewardInfo(std::int32_t index);

  static void RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui);

 protected:
  void OnEnable() override { ++s_visible; }
  void OnDisable() override { --s_visible; }
  void Update() override;

 private:
  void RenderTheme();
  static inline int s_visible = 0;
};

}  // namespace ashvale
