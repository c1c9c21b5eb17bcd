#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/treasure_tower/ui/TreasureTowerUIServices.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "save/records/SaveData_TreasureTower.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class StateSwitch;
class TreasureTowerRewardView;

// The HUD's panel of the run's top floor: the caged grand prize and up to four other prizes. In the
// visit's intro it presents the prizes and fades them out; on the top floor the player taps the cage
// open and claims. The taps left belong to the scene; the panel shows them and its buttons enqueue
// the manager's actions.
class TreasureTowerTopFloorPopup final : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "TreasureTowerTopFloorPopup";
  static constexpr const char* kIntroAnimationEnter = "TreasureTowerTopFloor_Intro_Enter";
  static constexpr const char* kIntroAnimationExit = "TreasureTowerTopFloor_Intro_Exit";
  // The lengths of the panel's own intro clips.
  static constexpr float kIntroEnterLength = 0.5f;
  static constexpr float kIntroExitLength = 0.5f;
  static constexpr const char* kHelpMeTerm = "Script/TreasureTower_HelpMe";
  static constexpr const char* kHelpMeTextPrefab = "TreasureTower_HelpMeText";

  TreasureTowerTopFloorPopup() : platform::Component(platform::Ticks::None) {}

  TreasureTowerUI UI;
  platform::Handle<platform::CanvasGroup> CanvasGroup;
  platform::Handle<Component_UGUI_DrawnObjectIcon> GrandPrizeDrawnObject;
  platform::Handle<StateSwitch> StateSwitchRef;
  platform::Handle<platform::GameObject> Content;
  platform::Handle<platform::GameObject> OtherPrizesRoot;
  std::vector<platform::Handle<TreasureTowerRewardView>> OtherPrizes;
  platform::Handle<platform::GameObject> CageContainer;
  platform::Handle<StateSwitch> TapsLeftStateSwitch;
  platform::Handle<platform::TextLabel> GrandPrizeNameLabel;
  platform::Handle<platform::Animation> IntroAnimation;
  float FadeInTime = 0.75f;
  float FadeOutTime = 0.5f;
  float FadeInDelay = 0.25f;
  platform::Handle<platform::Animation> CageShakeAnimation;
  std::string HelpMeTextPrefab;
  std::vector<platform::Handle<platform::RectTransform>> HelpMeTextAnchors;
  float DelayBeforeHelpMe = 0.5f;
  float DelayBetweenHelpMes = 0.5f;

  void Init(const SaveData_TreasureTowerTopFloor* topFloorInstance, bool isIntro);
  // The intro's length in seconds: both clips and the wait before the prizes fade.
  float PlayIntroAnimation(float hideRewardsDelay);
  void OnStateChange(std::int32_t tapsLeft);
  void PlayTopFloorInteractionAnimation(std::int32_t tapsLeft);
  void RevealTopFloorRewards();
  void FadeOutDrawnObjects();
  void FadeInDrawnObjects();
  void RenderGrandPrize(bool isIntro);
  void RenderOtherPrizes(bool isIntro);
  void Cleanup();
  void OnDisable() override { Cleanup(); }

  // --- Buttons
  void BT_OnTap();
  void BT_ClaimTopFloorRewards();

  static void RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui);

 private:
  void Later(double seconds, std::function<void()> step);
  void PlaySound(const char* sound) const;
  void FadeTo(float from, float to, float seconds, bool withPanel);

  std::optional<SaveData_TreasureTowerTopFloor> _topFloor;
};

}  // namespace ashvale
