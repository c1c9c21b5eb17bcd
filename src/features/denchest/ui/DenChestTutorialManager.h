#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"

namespace ashvale {

// The three den chest tips, shown in order while the den chest panel is open and the event runs:
// eligibility first, the den's progress once the player is eligible, and the finished chest once
// the den completed it. Each tip closes the dialogs and the dens UI's popup first; a finished den
// chest tip brings the next one due at once. One per panel.
class DenChestTutorialManager {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  static constexpr std::array<const char*, 3> DenChestTutorialIds{"Den_Chest_Eligibility", "Den_Chest_InProgress",
                                                                  "Den_Chest_NoPoints"};

  // What the tips read and do; the game's unless a test sets them.
  struct Services {
    std::function<bool(const std::string& tipId)> everShown;
    std::function<void(const std::string& tipId)> showTip;
    std::function<bool()> eventOnGoing;
    std::function<bool()> eligible;
    std::function<bool()> denCompleted;
    std::function<void()> closeDialogs;
    std::function<void()> closeDensPopup;
    std::function<void(bool on)> highlight;
    std::function<Bus*()> eventBus;
  };
  // The game's, with the panel's highlight switch.
  static Services GameServices(std::function<void(bool on)> highlight);

  explicit DenChestTutorialManager(Services services);
  ~DenChestTutorialManager();
  DenChestTutorialManager(const DenChestTutorialManager&) = delete;
  DenChestTutorialManager& operator=(const DenChestTutorialManager&) = delete;

  static bool IsDenChestTutorial(const std::string& tipId);
  bool AllTutorialShown() const;

  void OnDenChestPanelOpen();
  void OnDenChestPanelClosed();
  void CheckForTutorialTriggers();
  void OnTomeTipFinishedShowing(const std::string& tipId);
  bool Subscribed() const { return m_subscribed; }

 private:
  void ShowTip(const std::string& tipId);
  void Subscribe();
  void Unsubscribe();
  void OnTipFinished(Bus::SystemEvent event);

  Services m_services;
  bool m_subscribed = false;
};

}  // namespace ashvale
