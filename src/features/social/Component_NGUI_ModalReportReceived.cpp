/*
 * Runs the three notices that follow a report: the sent confirmation, the warning notice and the
 * ban notice. Each notice's InitFromDefinition reads its definition, marks the state as informed
 * through the report service if one is registered, and fills the labels. The ban notice also keeps
 * an expiry time and re-arms a one-second routine until that time passes or the object is
 * disabled. Enabling it again resumes the countdown from the stored expiry.
 */
#include "features/social/Component_NGUI_ModalReportReceived.h"

#include <cmath>
#include <string>
#include <variant>

#include "app/IPictovellService.h"
#include "app/ServiceLocator.h"
#include "core/ITimerService.h"
#include "features/social/PictovellReportManager.h"
#include "net/QVHelpshiftUtils.h"
#include "platform/engine/EngineTime.h"
#include "platform/ui/UILabel.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

IPictovellService* ReportService() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IPictovellService>() ? &locator.GetService<IPictovellService>() : nullptr;
}

// Device UTC plus the timer service's server-minus-device offset, in Unix seconds.
double ServerNowSeconds() {
  double now = platform::EngineUtcNow();
  ServiceLocator& locator = ServiceLocator::Instance();
  // Without a timer service the device clock is used as it stands. With a delta of 30, a device
  // time of 1000 counts as 1030.
  if (locator.HasService<ITimerService>()) now += locator.GetService<ITimerService>().RemoteLocalTimeDelta();
  return now;
}

}  // namespace

// --- The confirmation

void Component_NGUI_ModalReportOkay::OnExitClicked() {
  if (!OwnObject()) return;
  Hide();
  PopupManager::RemoveFromQueue(kPrefabName);
  PlayDialogClosedSound();
}

// --- The warning notice

void Component_NGUI_ModalReportReceived::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  const auto* warning = dynamic_cast<const ModalReportReceivedDefinition*>(definition.get());
  std::string reason;
  // The cast gives null for a definition of another type; the reason then stays empty, nothing is
  // marked as informed, and the label is still overwritten so no earlier text remains.
  if (warning) {
    IPictovellService* service = ReportService();
    if (const auto* user = std::get_if<Pictovell::UserStateData>(&warning->stateData)) {
      if (service) service->SetUserInformed(std::nullopt);
      PictovellReportManager::Instance().RequestStateRefresh();
      reason = PictovellReportManager::GetReportReason(*user);
    } else if (const auto* den = std::get_if<Pictovell::GroupStateData>(&warning->stateData)) {
      // A den is marked by its id, whereas the player's own warning passes no id and also requests
      // a state refresh.
      if (service) service->SetGroupInformed(warning->id);
      reason = PictovellReportManager::GetReportReason(*den);
    }
  }
  if (platform::UILabel* label = reportReasonLabel.Get()) label->SetText(reason);
  QVAnalyticsHelper::SendUIEvent("warn_received_popup", "visible");
}

void Component_NGUI_ModalReportReceived::OnActionButtonClicked() {
  QVHelpshiftUtils::ShowHelpshift();
  OnExitClicked();
}

void Component_NGUI_ModalReportReceived::OnExitClicked() {
  if (!OwnObject()) return;
  Hide();
  PlayDialogClosedSound();
}

// --- The ban notice

std::string Component_NGUI_ModalBanReceived::CountDownText(std::int64_t secondsLeft) {
  // Each unit is the remainder of the next larger one: 93784 seconds gives 1 day, 2 hours, 3
  // minutes and 4 seconds, shown as "1d 2h 3m". Seconds appear only below one hour, so 3600 gives
  // "1h 0m" and 3599 gives "59m 59s".
  const std::int64_t days = secondsLeft / 86400;
  const std::int64_t hours = secondsLeft % 86400 / 3600;
  const std::int64_t minutes = secondsLeft % 3600 / 60;
  const std::int64_t seconds = secondsLeft % 60;
  if (days > 0) return std::to_string(days) + "d " + std::to_string(hours) + "h " + std::to_string(minutes) + "m";
  if (hours > 0) return std::to_string(hours) + "h " + std::to_string(minutes) + "m";
  return std::to_string(minutes) + "m " + std::to_string(seconds) + "s";
}

void Component_NGUI_ModalBanReceived::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  const auto* ban = dynamic_cast<const ModalBanReceivedDefinition*>(definition.get());
  const Pictovell::UserStateData state = ban ? ban->userStateData : Pictovell::UserStateData();
  if (IPictovellService* service = ReportService()) service->SetUserInformed(std::nullopt);
  PictovellReportManager::Instance().RequestStateRefresh();
  if (platform::UILabel* label = reportReasonLabel.Get()) label->SetText(PictovellReportManager::GetReportReason(state));
  // Cleared before the cases below, since OnEnable starts counting whenever an expiry is set; one
  // left from an earlier definition would overwrite the text of a ban without a countdown.
  expireTime.reset();
  // Tested before the timestamp, so a permanent ban shows no countdown even if its state also
  // carries an expiry.
  if (state.IsBannedPermanently()) {
    if (platform::UILabel* label = countDownLabel.Get()) label->SetText("\u221E");
  } else if (state.expireTimestamp) {
    // Must be stored before the call, which returns at once without it. If the dialog is still
    // hidden, the value waits here for OnEnable.
    expireTime = *state.expireTimestamp;
    UpdateCountDown();
  } else if (platform::UILabel* label = countDownLabel.Get()) {
    label->SetText("...");
  }
  QVAnalyticsHelper::SendUIEvent("ban_received_popup", "visible");
}

// Recomputes the time left from the clock on each pass instead of subtracting one, so late ticks
// don't add up to a drift.
void Component_NGUI_ModalBanReceived::UpdateCountDown() {
  if (!gameObject().activeInHierarchy() || !expireTime) return;
  const double remaining = static_cast<double>(*expireTime) - ServerNowSeconds();
  if (remaining <= 0.0) {
    OnExitClicked();
    return;
  }
  // Rounding up keeps the last second visible: 0.4 seconds left reads "0m 1s", and zero never
  // shows because the dialog has closed by then.
  if (platform::UILabel* label = countDownLabel.Get())
    label->SetText(CountDownText(static_cast<std::int64_t>(std::ceil(remaining))));
  _countDown = StartRoutine(UpdateCountDownLater());
}

// Waits once and ends; UpdateCountDown starts the next routine, so the chain stops as soon as that
// method returns early.
platform::Routine Component_NGUI_ModalBanReceived::UpdateCountDownLater() {
  co_await platform::WaitForSeconds{1.0};
  UpdateCountDown();
}

void Component_NGUI_ModalBanReceived::OnEnable() {
  // A dialog set up while hidden starts counting when it shows.
  if (expireTime && !_countDown) UpdateCountDown();
}

// Emptying the handle matters as much as stopping the routine: OnEnable restarts the countdown
// only when no handle is held.
void Component_NGUI_ModalBanReceived::OnDisable() {
  StopAllRoutines();
  _countDown = {};
}

void Component_NGUI_ModalBanReceived::OnActionButtonClicked() {
  QVHelpshiftUtils::ShowHelpshift();
  OnExitClicked();
}

void Component_NGUI_ModalBanReceived::OnExitClicked() {
  if (!OwnObject()) return;
  Hide();
  PlayDialogClosedSound();
}

}  // namespace ashvale
