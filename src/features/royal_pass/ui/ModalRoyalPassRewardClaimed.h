#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "economy/EconTypes.h"
#include "features/royal_pass/ui/RoyalPassIconWidgets.h"
#include "features/royal_pass/ui/RoyalPassUIServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;

// The season's reward-claimed dialogs. Each fills itself from its definition, waits half a second,
// pops its content in, and only then takes taps ("entered"); taps before that or while it closes do
// nothing.
class SeasonClaimedDialog : public UGUI_ModalDialog {
 public:
  RoyalPassUI UI;
  platform::Handle<platform::GameObject> ContainerAll;
  platform::Handle<platform::TextLabel> LabelTitle, LabelRarity;
  platform::Handle<Component_UGUI_DrawnObjectIcon> IconReward;
  float EnterAnimationDuration = 0.5f;

  void EnterAnimation();
  bool Entered() const;
  bool Closing() const { return _closeAnimationStarted; }

 protected:
  SeasonClaimedDialog() : UGUI_ModalDialog(platform::Ticks::Update) {}
  void Update() override;
  double Now() const;
  // Shrinks the content, makes the icon, and pops the content in after the delay.
  void StartEntering(const std::string& iconPrefab);

  bool _closeAnimationStarted = false;

 private:
  double _enterAnimationStartTime = std::numeric_limits<double>::infinity();
  // When the pop-in starts (real time); none once it has.
  std::optional<double> _enterDue;
};

// A resource or a boost claimed: a resource counts up to the wallet's amount by itself once entered,
// "{0:n0} / {1:n0}" of the amount and the cap, and closes a second after the count; a boost waits
// for a tap and counts in percent.
class ModalRoyalPassRewardClaimed final : public SeasonClaimedDialog {
 public:
  static constexpr const char* kTemplateName = "ModalSeasonRewardClaimed";

  platform::Handle<platform::TextLabel> LabelDescription, LabelAmount;
  platform::Handle<RoyalPassRewardIconToggler> RewardToggler;
  platform::Handle<platform::GameObject> ContainerAmount;
  std::vector<platform::Handle<platform::GameObject>> GoldPassBoostContainer;
  platform::Handle<platform::GameObject> ContainerButton;
  float FillProgressBarDuration = 1.0f;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  // A dialog given another dialog's definition hides as soon as it is shown.
  void Show() override;
  void FillProgressBar();
  void OnTapped();

  std::int32_t ShownAmount() const { return _resourceAmount; }
  std::int32_t GainLeft() const { return _resourceGain; }

  static void RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui);

 protected:
  void Update() override;

 private:
  static bool IsResource(SeasonQuestRewardType type);

  bool _refused = false;
  SeasonQuestRewardType _rewardType = SeasonQuestRewardType::Coin;
  std::int32_t _resourceAmount = 0, _resourceGain = 0, _resourceCap = 0;
  // The count-up: its start (real time), the gain and the amount it started from.
  std::optional<double> _fillStart;
  std::int32_t _fillGain = 0, _fillFrom = 0;
};

// A camp object (or a realm object) claimed, or a portrait: a tap once entered flies the icon to the
// garden and closes the dialog.
class Component_UGUI_ModalSeasonCampObjectClaimed : public SeasonClaimedDialog {
 public:
  static constexpr const char* kTemplateName = "ModalSeasonCampObjectClaimed";
  static constexpr const char* MOVE_TO_CAMP_LOC_KEY = "Script/Season_Reward_Claimobject";
  static constexpr const char* MOVE_TO_ARCADIA_LOC_KEY = "Script/Claimobject_Arcadia";

  platform::Handle<platform::TextLabel> LabelDescription, Count;
  platform::Handle<platform::GameObject> IconGarden, ArcadiaBadgeRoot;
  platform::Handle<platform::TextLabel> MoveToCampButtonLabel;
  float MoveToGardenDuration = 0.5f;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void MoveRewardToGarden();
  void OnTapped();

  static void RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui);

 protected:
  // Puts the icon back where a previous showing flew it from.
  void ResetIcon();

 private:
  std::optional<platform::Vector3> _properIconPosition;
};

class Component_UGUI_ModalSeasonPortraitClaimed final : public Component_UGUI_ModalSeasonCampObjectClaimed {
 public:
  static constexpr const char* kTemplateName = "ModalSeasonPortraitClaimed";

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

  static void RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui);
};

}  // namespace ashvale
