/*
 * The two steps are independent: the page opens without an event, and the event is sent without a
 * page.
 */
#include "net/OpenUrlHandler.h"

#include "net/UiAnalytics.h"
#include "platform/engine/Application.h"

namespace ashvale {

void OpenUrlHandler::OpenUrl() {
  if (!Parent.empty() && !Target.empty()) UiAnalytics::SendUIEvent(Parent, Target);
  if (!Url.empty()) platform::Application::OpenURL(Url);
}

}  // namespace ashvale
