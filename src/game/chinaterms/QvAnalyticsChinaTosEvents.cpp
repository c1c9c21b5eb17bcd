/*
 * Turns the steps of the terms dialog and the deletion request into analytics events and hands
 * them to QVAnalyticsHelper. The enum values travel as text, so the strings here are what reports
 * see. No state is kept between calls.
 */
#include "game/chinaterms/QvAnalyticsChinaTosEvents.h"

#include "app/AnalyticsEventData.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

// Each value other than pp_tos is reported as "account_deletion", so a third screen would need its
// own branch here.
std::string QvAnalyticsChinaTosEvents::Name(FunnelEventScreenType screen) {
  return screen == FunnelEventScreenType::pp_tos ? "pp_tos" : "account_deletion";
}

std::string QvAnalyticsChinaTosEvents::Name(FunnelEventActionType action) {
  switch (action) {
    case FunnelEventActionType::visible:
      return "visible";
    case FunnelEventActionType::click_pp_link:
      return "click_pp_link";
    case FunnelEventActionType::click_tos_link:
      return "click_tos_link";
    case FunnelEventActionType::decline_pp_tos:
      return "decline_pp_tos";
    case FunnelEventActionType::accept_pp_tos:
      return "accept_pp_tos";
    case FunnelEventActionType::click_account_deletion:
      return "click_account_deletion";
    case FunnelEventActionType::confirm_delete:
      return "confirm_delete";
    case FunnelEventActionType::cancel_delete:
      return "cancel_delete";
    case FunnelEventActionType::confirm_restart:
      return "confirm_restart";
  }
  // Reached only by a value without a case above: one cast from 12 is sent as "12" rather than
  // dropped.
  return std::to_string(static_cast<int>(action));
}

void QvAnalyticsChinaTosEvents::SendFunnelEvent(FunnelEventScreenType screen, FunnelEventActionType action) {
  QVAnalyticsHelper::SendEvent("china_dmd_funnel", AnalyticsEventData{{"screen", Name(screen)}, {"type", Name(action)}});
}

void QvAnalyticsChinaTosEvents::SendRequestEvent(const std::string& userId) {
  QVAnalyticsHelper::SendEvent("china_dmd_request", AnalyticsEventData{{"uid", userId}});
}

}  // namespace ashvale
