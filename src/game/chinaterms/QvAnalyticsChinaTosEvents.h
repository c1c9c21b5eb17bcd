#pragma once

#include <string>

namespace ashvale {

// The analytics events of the terms dialog opened in game: its funnel and the deletion request.
class QvAnalyticsChinaTosEvents {
 public:
  enum class FunnelEventScreenType { pp_tos = 0, account_deletion = 1 };
  enum class FunnelEventActionType {
    visible = 0,
    click_pp_link = 1,
    click_tos_link = 2,
    decline_pp_tos = 3,
    accept_pp_tos = 4,
    click_account_deletion = 5,
    confirm_delete = 6,
    cancel_delete = 7,
    confirm_restart = 8,
  };

  // "china_dmd_funnel" with "screen" and "type", the members' names; no common fields.
  static void SendFunnelEvent(FunnelEventScreenType screen, FunnelEventActionType action);
  // "china_dmd_request" with "uid".
  static void SendRequestEvent(const std::string& userId);

  static std::string Name(FunnelEventScreenType screen);
  static std::string Name(FunnelEventActionType action);
};

}  // namespace ashvale
