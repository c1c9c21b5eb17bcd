#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class BaseFogArea;
class FogGoal;
class Component_NGUI_DrawnObjectIcon;
class Monster;

// The offer to wake a sleeping dragon with a video: the dragon's picture and a line with its name
// and work capacity. Its buttons close it and run the opener's confirm or close action.
class ModalWakeDragonDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalWakeDragon";
  explicit ModalWakeDragonDefinition(Monster& monster);
  platform::Handle<Monster> m_monster;
};

class Component_NGUI_ModalWakeDragon final : public NGUI_ModalDialog {
 public:
  platform::Handle<platform::UILabel> DragonDescriptionLabel;
  platform::Handle<Component_NGUI_DrawnObjectIcon> DragonIcon;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnConfirm();
  void OnCancel();

 private:
  std::shared_ptr<ModalWakeDragonDefinition> _definition;
};

// The panel of a tapped fog area: its goal, the goal's count and the help line.
class Component_UGUI_FogGoalInfoPanel final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalDialog_FogGoal_InfoPanel_UGUI";

  class ModalDefinition final : public ModalDialogDefinition {
   public:
    explicit ModalDefinition(BaseFogArea& area);
    platform::Handle<BaseFogArea> FogArea;
  };

  platform::Handle<platform::TextLabel> FogGoals_GoalText;
  platform::Handle<platform::TextLabel> FogGoals_ObjectiveCount;
  platform::Handle<platform::TextLabel> FogGoals_HelpText;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
};

// The dragon house's mood points against the target of a mood-point fog area (0 without a goal);
// its go and close buttons both hide it.
class Component_UGUI_ModalDragonHouse_MoodPoints final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalDialog_DragonHouse_MoodPoints";

  class ModalDefinition final : public ModalDialogDefinition {
   public:
    ModalDefinition(const FogGoal* goal, std::int32_t currentPoints);
    std::int32_t moodPointsTarget = 0;
    std::int32_t moodPointCur = 0;
  };

  platform::Handle<platform::TextLabel> _moodPoints;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnGoClicked() { Hide(); }
  void OnCloseClicked() { Hide(); }
};

// The hint of how many more levels open the camp: shown from the 3rd won level until the level
// that unlocks the camp is won.
class Component_NGUI_ToUnlockCamp final : public platform::Component {
 public:
  static constexpr const char* k_levelIDThatUnlocksCamp = "Level_Grasslands_2";
  static constexpr int k_numLevelsToUnlockCamp = 6;
  static constexpr int k_numLevelsBeforeWhichDoNotShow = 3;

  Component_NGUI_ToUnlockCamp() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> m_container;
  platform::Handle<platform::UILabel> m_label;

 protected:
  void Start() override;
};

// The banner of the boon points won at the end of a level.
class Component_UGUI_EndBoonPointsBanner final : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "EndBoonPointsBanner";
  Component_UGUI_EndBoonPointsBanner() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::TextLabel> pointsText;
  void Init(std::int32_t currentBoonPoints);
};

// The templates of the wake dialog, the fog goal panel and the boon banner.
void RegisterSmallDialogTemplates(platform::Engine& engine);

}  // namespace ashvale
