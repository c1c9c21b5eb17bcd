/*
 * Links the help-desk SDK to the game's listeners. The static settings must be in place before
 * Awake runs, because it reads them once to install the SDK. After that, unread counts arrive as
 * text, are parsed and go to each subscriber, and the end of a session asks for a fresh count.
 */
#include "net/QVHelpshiftDelegate.h"

#include <algorithm>
#include <charconv>

#include "platform/engine/EngineLog.h"
#include "platform/support/HelpDeskSdk.h"

namespace ashvale {
namespace {

// Accepts one whole decimal integer with spaces or tabs around it: " +7 " gives 7, while "7 new",
// an empty text and a number too large for int give 0. A minus sign is accepted, so the result can
// be negative.
int ParseCount(const std::string& text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  const char* first = text.data() + start;
  const char* last = text.data() + end;
  // std::from_chars does not take a leading plus sign, so it is skipped here.
  if (first != last && *first == '+') ++first;
  int value = 0;
  const auto [stop, error] = std::from_chars(first, last, value);
  return error == std::errc() && stop == last && first != last ? value : 0;
}

}  // namespace

void QVHelpshiftDelegate::SetInstallSettings(HelpDeskSettings settings) {
  s_settings = std::move(settings);
}
const HelpDeskSettings& QVHelpshiftDelegate::InstallSettings() {
  return s_settings;
}

void QVHelpshiftDelegate::Awake() {
  if (!s_settings.IsComplete()) {
    platform::EngineLog::LogError("[Helpshift] Not installed: the help-desk settings are incomplete");
    return;
  }
  platform::HelpDeskConfig config = platform::HelpDeskConfig::object();
  config["listenerObjectName"] = kListenerObjectName;
  config["enableInAppNotification"] = "yes";
  config["enableInboxPolling"] = "yes";
  config["enableDefaultFallbackLanguage"] = "yes";
  platform::HelpDeskSdk::Install(s_settings.apiKey, s_settings.domainName, s_settings.appId, std::move(config));
}

void QVHelpshiftDelegate::didReceiveUnreadMessagesCount(const std::string& countString) {
  const int count = ParseCount(countString);
  // A copy: a listener may unsubscribe (or remove its component) while it is told.
  const std::vector<CountListener> listeners = onNotificationCountChanged;
  // Changes to the list made during this loop count from the next call on; a listener removed
  // meanwhile is still told this count.
  for (const CountListener& listener : listeners) listener(count);
}

void QVHelpshiftDelegate::helpshiftSessionEnded() {
  platform::EngineLog::Log("[Helpshift] Session ended, asking for the unread-message count");
  platform::HelpDeskSdk::RequestUnreadMessagesCount(true);
}

// Duplicates are kept: a callback added twice is called twice and needs two removals.
void QVHelpshiftDelegate::SubscribeToNotificationCountChange(const CountListener& callback) {
  onNotificationCountChanged.push_back(callback);
}

// Removes the first equal entry only; an unknown callback changes nothing.
void QVHelpshiftDelegate::UnsubscribeToNotificationCountChange(const CountListener& callback) {
  const auto it = std::find(onNotificationCountChanged.begin(), onNotificationCountChanged.end(), callback);
  if (it != onNotificationCountChanged.end()) onNotificationCountChanged.erase(it);
}

}  // namespace ashvale
