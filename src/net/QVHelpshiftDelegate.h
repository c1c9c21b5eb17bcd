#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "net/HelpDeskSettings.h"
#include "platform/engine/Delegate.h"

namespace ashvale {

// Installs the help-desk SDK once, when its scene object is created, and relays the SDK's
// unread-message count to its listeners. The SDK calls back on the main thread.
class QVHelpshiftDelegate final : public Singleton<QVHelpshiftDelegate> {
 public:
  using CountListener = platform::Delegate<void(int)>;

  // The name of the scene object that receives the SDK's callbacks.
  static constexpr const char* kListenerObjectName = "QVHelpshiftListener";

  QVHelpshiftDelegate() : Singleton(platform::Ticks::None) {}

  // The installation settings used by delegates created afterwards.
  static void SetInstallSettings(HelpDeskSettings settings);
  static const HelpDeskSettings& InstallSettings();

  // The SDK's callbacks. A count that is not a number counts as 0.
  void didReceiveUnreadMessagesCount(const std::string& countString);
  void helpshiftSessionEnded();

  void SubscribeToNotificationCountChange(const CountListener& callback);
  void UnsubscribeToNotificationCountChange(const CountListener& callback);
  std::size_t ListenerCount() const { return onNotificationCountChanged.size(); }

 protected:
  void Awake() override;

 private:
  std::vector<CountListener> onNotificationCountChanged;
  static inline HelpDeskSettings s_settings;
};

}  // namespace ashvale
