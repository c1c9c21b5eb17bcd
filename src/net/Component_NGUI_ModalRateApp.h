#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace ashvale {

// The answers of the rate dialog as the older custom-event sender reports them.
enum class RatingPopUpAnswer { Okay, Never, RemindMe };

// What the rate dialog needs from the dialog shell, the world map, the game state and the
// metrics; the UI layers install these. Unset hooks do nothing (and the game is not on the map).
struct RateAppDialogHooks {
  std::function<bool()> isWorldMap;                         // the game state is WorldMap (5)
  std::function<void()> hideWorldMapRateButton;             // the world map's rate button
  std::function<void(RatingPopUpAnswer)> trackRatingPopUp;  // Track.RatingPopUp_*
  // The one-button dialog stacked on the current one, with the localisation terms of its texts.
  std::function<void(const std::string& titleTerm, const std::string& bodyTerm)> showSuccessDialog;
  // The reward icon holder: whether it shows an object, and creating the icon of a board object
  // anchored to the bottom of its bounds.
  std::function<bool()> iconHolderHasObject;
  std::function<void(const std::string& objectName)> createRewardIcon;
};

// The game's rate dialog: offers a reward and three answers, each reported to analytics and to the
// rating package.
class Component_NGUI_ModalRateApp final : public platform::Component {
 public:
  static constexpr int k_RATE_REWARD = 55;
  static constexpr const char* kScreenName = "RateApp";
  static constexpr const char* kRewardIconObject = "Dragon_Crimson_1_Root";
  static constexpr const char* kSuccessTitleTerm = "Script/Dialog_Rate_Success_Title";
  static constexpr const char* kSuccessBodyTerm = "Script/Dialog_Rate_Success_Body";

  Component_NGUI_ModalRateApp() : Component(platform::Ticks::None) {}

  static void SetHooks(RateAppDialogHooks hooks) { s_hooks = std::move(hooks); }
  // The hooks installed so far (a layer installs its own beside the others').
  static const RateAppDialogHooks& Hooks() { return s_hooks; }

  void Event_Button_Yes();
  void Event_Button_No();
  void Event_Button_RemindMe();
  // Closing with the close box counts as "remind me".
  void Event_CloseBoxPressed();

  const std::string& RewardAmountText() const { return m_rewardAmountLabel; }

 protected:
  void Start() override;

 private:
  // Only on the world map: the map's rate button goes once the player has answered.
  static void HideRateButton();
  void HideDialog();

  std::string m_rewardAmountLabel;
  static inline RateAppDialogHooks s_hooks;
};

}  // namespace ashvale
