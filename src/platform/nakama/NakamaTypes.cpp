/*
 * Joins an account's labelled fields into log text in a fixed order, with values unescaped and
 * empty ones still shown, as in "lang_tag=,".
 */
#include "platform/nakama/NakamaTypes.h"

namespace platform::nakama {

std::string ToString(const Account& account) {
  std::string text = "Account(user_id=" + account.user.Id + ", username=" + account.user.Username +
                     ", display_name=" + account.user.DisplayName + ", lang_tag=" + account.user.LangTag +
                     ", create_time=" + account.user.CreateTime + ", update_time=" + account.user.UpdateTime +
                     ", devices=" + std::to_string(account.Devices.size());
  // An empty time adds no field; the closing bracket waits until after this optional last one.
  if (!account.DisableTime.empty()) text += ", disable_time=" + account.DisableTime;
  return text + ")";
}

}  // namespace platform::nakama
