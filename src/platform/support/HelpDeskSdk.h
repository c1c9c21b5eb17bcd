#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/support/RecordedState.h"

namespace platform {

// A configuration or metadata map handed to the help-desk SDK: a JSON object of texts, numbers and
// flags, in insertion order.
using HelpDeskConfig = nlohmann::ordered_json;

// One installation of the help-desk SDK, as it was asked for.
struct HelpDeskInstallation {
  std::string apiKey;
  std::string domainName;
  std::string appId;
  HelpDeskConfig config;
};

// What the HelpDeskSdk stand-in has been told and holds.
struct HelpDeskSdkRecord {
  std::vector<HelpDeskInstallation> installations;
  std::vector<bool> unreadCountRequests;
  std::vector<HelpDeskConfig> faqScreens;
};

// Stand-in of the help-desk SDK (FAQ screens, a conversation inbox, unread-message counts). It
// records what it is asked; the SDK's callbacks (unread count, session ended) are delivered by the
// caller of the stand-in, as the SDK would through the engine's messages on the main thread.
class HelpDeskSdk : public RecordedState<HelpDeskSdkRecord> {
 public:
  using Installation = HelpDeskInstallation;

  static void Install(std::string apiKey, std::string domainName, std::string appId, HelpDeskConfig config) {
    std::lock_guard lock(Mutex());
    State().installations.push_back({std::move(apiKey), std::move(domainName), std::move(appId), std::move(config)});
  }
  // Asks for the unread-message count; the answer comes later through the listener's callback.
  static void RequestUnreadMessagesCount(bool isAsync) {
    std::lock_guard lock(Mutex());
    State().unreadCountRequests.push_back(isAsync);
  }
  static void ShowFAQs(HelpDeskConfig config) {
    std::lock_guard lock(Mutex());
    State().faqScreens.push_back(std::move(config));
  }

  // What was asked, in order.
  static std::vector<Installation> Installations() {
    std::lock_guard lock(Mutex());
    return State().installations;
  }
  static std::vector<bool> UnreadCountRequests() {
    std::lock_guard lock(Mutex());
    return State().unreadCountRequests;
  }
  static std::vector<HelpDeskConfig> FaqScreens() {
    std::lock_guard lock(Mutex());
    return State().faqScreens;
  }
};

}  // namespace platform
