#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/QVUserModel.h"
#include "game/PlayedBoard.h"
#include "ui/dialogs/PopupAdditionMode.h"

namespace ashvale {

class DrawnObject;

// The friend rules and popups the friend screens, the HUD and the friend camp share.
class QVFriendUtils {
 public:
  static constexpr const char* kEditCampPrefab = "ModalEditCamp";
  static constexpr const char* kGiftOrbLabel = "Dialogs/Friend_Gift_Orb_Label";

  // The board's dragon power is above 7.
  static bool IsFriendModeRequirementMet(const PlayedBoard& board);
  // True unless the device reports no network.
  static bool IsConnectionActive();
  // The generic friend error, stacked.
  static void ShowGenericError();
  // The generic friend error (a connection error when no network is reachable) in that mode.
  static void ShowGenericErrorWithMode(PopupAdditionMode mode);
  // The camp-profile editor when the friend service can set a profile; otherwise the generic error,
  // an analytics error, and (andAuthenticate) a sign-in attempt.
  static void ShowEditProfilePopup(bool canClose, bool andAuthenticate);
  // The block-or-report dialog for a friend that can be reported; false, showing nothing, for the
  // non-player friend, with reporting off, for no user or one that is no friend or already blocked.
  static bool ShowBlockOrReportUserPopup(const std::shared_ptr<QVUserModel>& user, std::function<void()> blockAction);
  // Marks the friend blocked and asks the friend service to block the player: on success the
  // "friends" event "block_friend", on failure the generic error.
  static std::function<void()> GetDefaultBlockAction(const std::shared_ptr<QVUserModel>& user);
  // One loot orb of the known gift objects (source "friend_gift", made on that board), no level
  // reward, dropped on the level's board; none when no id names an object.
  static DrawnObject* DropGiftsInCamp(const PlayedBoard& board, const std::vector<std::string>& giftIds);
};

}  // namespace ashvale
