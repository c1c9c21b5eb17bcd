#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/CurrencyID.h"
#include "ui/dialogs/PopupAdditionMode.h"

namespace ashvale {

class MatchObjectDefinition;
class PopupQueue;
class SaveData_DragonMissionInstance;

// The dragon-mission screens as the factory opens them: the component on each template's object
// that the factory calls once it has made the object (the screens come with the dragon missions).
class IDragonMissionsHubScreen {
 public:
  virtual ~IDragonMissionsHubScreen() = default;
  virtual void Show(const std::string& worldId, std::function<void()> closeCallback) = 0;
};
class IDragonMissionPrepScreen {
 public:
  virtual ~IDragonMissionPrepScreen() = default;
  virtual void Show(const std::string& missionId, std::function<void()> closeCallback) = 0;
};
class IDragonMissionCompleteScreen {
 public:
  virtual ~IDragonMissionCompleteScreen() = default;
  virtual void Show(const SaveData_DragonMissionInstance& mission, std::function<void()> closeCallback) = 0;
};

// One-call openers of the dialogs several features need: the purchase notices, the engine-UI
// purchase confirmation, the level and challenge exits, the extra time of a challenge level, the
// victory banner, the network error and the dragon-mission screens (which open at once under their
// own panel root, past the popup queue). Main thread only.
class PopupFactory {
 public:
  // The challenge level being played as the factory sees it: its controller's answers to the
  // extra-time offer and the seconds it has left.
  struct ChallengeLevel {
    std::function<void()> onExtraTimePurchased;
    std::function<void()> onExtraTimeCancelled;
    float secondsLeft = 0.0f;
  };
  // Installed by the game root: the challenge level while the game is in a challenge area and its
  // controller exists; none otherwise (and without a finder).
  using ChallengeLevelFinder = std::function<std::optional<ChallengeLevel>()>;
  static void SetChallengeLevelFinder(ChallengeLevelFinder finder);
  // Installed by the game root: the popup queue whose game hooks tell the current level and whether
  // purchases are allowed (none bound: the hooks' defaults).
  static void UsePopups(std::function<const PopupQueue*()> popups);

  static void LogAdhoc(const std::string& message);
  static void LogInfo(const std::string& message);
  static void LogError(const std::string& message);

  static void ShowGenericPurchaseDisabled(bool closeWithExternalTap, PopupAdditionMode mode);
  static void ShowGenericPurchaseFailed(bool closeWithExternalTap, PopupAdditionMode mode);
  // Stacked; a gem price while purchases are barred shows the no-purchase notice instead.
  static void ShowConfirmPurchasePopup(std::string headerText, std::string bodyText, CurrencyID currencyType,
                                       std::int32_t cost, std::function<void()> eventPlayerConfirmed,
                                       std::function<void()> eventCancelled, std::function<void()> eventCantAfford,
                                       bool obscureScreen, bool externalTapClose,
                                       std::shared_ptr<const MatchObjectDefinition> focalObject,
                                       bool showSpinningRaysForFocalObject);
  // Only in a challenge level: the extra-time offer, confirmed and cancelled through the level's
  // challenge controller.
  static void ShowBuyTimePopup();
  static void ShowLevelExitOptions();
  static void ShowChallengeExitOptions();
  static void ShowVictoryAnimation(std::string localisedVictoryText, std::function<void()> onPopupHidden);
  static void ShowDragonMissions(const std::string& worldId, std::function<void()> closeCallback);
  static void ShowDragonMissionsPrep(const std::string& missionId, std::function<void()> closeCallback);
  static void ShowDragonMissionsComplete(const SaveData_DragonMissionInstance& mission,
                                         std::function<void()> closeCallback);
  // Waits behind every queued dialog.
  static void ShowGenericNetworkError();

  static constexpr const char* kBuyTimeDialogId = "ModalBuyTime";
  static constexpr const char* kLevelOptionsDialogId = "ModalDialog_LevelOptions";
  static constexpr const char* kChallengeCountdownDialogId = "ModalChallengeCountdown";
  static constexpr const char* kDragonMissionsPrefab = "DragonMissions/ModalDragonMissions";
  static constexpr const char* kDragonMissionPrepPrefab = "DragonMissions/ModalDragonMissionPrep";
  static constexpr const char* kDragonMissionCompletePrefab = "DragonMissions/ModalDragonMissionComplete";
};

}  // namespace ashvale
