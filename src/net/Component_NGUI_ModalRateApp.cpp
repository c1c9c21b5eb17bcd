#include "net/Component_NGUI_ModalRateApp.h"

#include "net/UiAnalytics.h"
#include "platform/engine/GameObject.h"
#include "platform/support/RatingPackage.h"

namespace ashvale {

void Component_NGUI_ModalRateApp::Start() {
  m_rewardAmountLabel = "+" + std::to_string(k_RATE_REWARD);
  const bool hasIcon = s_hooks.iconHolderHasObject && s_hooks.iconHolderHasObject();
  if (!hasIcon && s_hooks.createRewardIcon) s_hooks.createRewardIcon(kRewardIconObject);
}

void Component_NGUI_ModalRateApp::Event_Button_Yes() {
  UiAnalytics::SendUIEvent(kScreenName, "Yes");
  HideRateButton();
  platform::RatingPackage::RateNow();
  if (s_hooks.trackRatingPopUp) s_hooks.trackRatingPopUp(RatingPopUpAnswer::Okay);
  HideDialog();
  if (s_hooks.showSuccessDialog) s_hooks.showSuccessDialog(kSuccessTitleTerm, kSuccessBodyTerm);
}

void Component_NGUI_ModalRateApp::Event_Button_No() {
  UiAnalytics::SendUIEvent(kScreenName, "No");
  HideRateButton();
  platform::RatingPackage::Decline();
  if (s_hooks.trackRatingPopUp) s_hooks.trackRatingPopUp(RatingPopUpAnswer::Never);
  HideDialog();
}

void Component_NGUI_ModalRateApp::Event_Button_RemindMe() {
  UiAnalytics::SendUIEvent(kScreenName, "RemindMe");
  platform::RatingPackage::RemindLater();
  if (s_hooks.trackRatingPopUp) s_hooks.trackRatingPopUp(RatingPopUpAnswer::RemindMe);
  HideDialog();
}

void Component_NGUI_ModalRateApp::Event_CloseBoxPressed() {
  Event_Button_RemindMe();
}

void Component_NGUI_ModalRateApp::HideRateButton() {
  if (s_hooks.isWorldMap && s_hooks.isWorldMap() && s_hooks.hideWorldMapRateButton) s_hooks.hideWorldMapRateButton();
}

void Component_NGUI_ModalRateApp::HideDialog() {
  gameObject().SetActive(false);
}

}  // namespace ashvale
