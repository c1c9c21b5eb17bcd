#pragma once

#include <functional>
#include <string>

namespace ashvale {

// The UI analytics event ("ui" with the screen and the button) for components below the analytics
// layer; the analytics layer installs the sender at start-up. Without one the event goes nowhere.
class UiAnalytics {
 public:
  using Sender = std::function<void(const std::string& screen, const std::string& button)>;
  static void SetSender(Sender sender) { s_sender = std::move(sender); }
  static void SendUIEvent(const std::string& screen, const std::string& button) {
    if (s_sender) s_sender(screen, button);
  }

 private:
  static inline Sender s_sender;
};

}  // namespace ashvale
