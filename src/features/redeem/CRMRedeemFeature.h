#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CRMRedeemData.h"
#include "game/PlayedBoard.h"

namespace platform {
class Engine;
}

namespace ashvale {

class CRMRedeemLedger;
class CRMServiceRedeemGiftImpl;
struct CRMRedeemServices;

// The CRM redeems in the game: the code handlers and the gift handler the CRM service calls, the
// ledger of granted codes and gifts in the player record (with the codes sent and not yet granted,
// written before their request), the gift check when the camp has loaded
// (with the confirmations still owed to the server), and the code entry, gift item, gold-pass and
// premium land dialogs.
class CRMRedeemFeature {
 public:
  // The game's hooks, the player record's part and the dialogs' templates; before the game starts.
  // The gifts, the currencies dropped in the camp and the dialogs' icons are made on the board given.
  static void Install(platform::Engine& engine, PlayedBoard board);

  // The season's side of the gold-pass gifts: a waiting pass is granted only for a gift the ledger
  // holds, and its grant shows the gold-pass dialog.
  static void JoinTheSeason();
  // Sends again, once a run, the codes the ledger holds as sent without a saved grant; the service
  // answers each with its first redemption's grant, which the code handler saves with the ledger.
  static void ResumePendingCodes();
  // Confirms the granted gifts the server has not confirmed yet; each answered one leaves the
  // ledger (saved).
  static void ConfirmOwedGifts();
  // Grants the items of a gift from its dialog: onto the board of the level being played when it is
  // their target, else as one orb per unit into the target level's bring-home rewards; the ledger
  // and the grant are saved in one set, and the gift is confirmed once that is written.
  static void GrantGiftItems(const RedeemGiftData& gift);

  static CRMRedeemLedger& Ledger();
  static std::shared_ptr<const CRMRedeemServices> Services();
  static std::shared_ptr<CRMServiceRedeemGiftImpl> GiftImpl();
};

}  // namespace ashvale
