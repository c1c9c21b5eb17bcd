#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/CRMRedeemData.h"
#include "features/redeem/CRMRedeemServices.h"

namespace ashvale {

// Checks and grants the gifts of one answer: the 30-day gem pack, board items (through the
// redeem-item dialog, which grants them), the gold pass and premium lands. Only "WAITING" gifts
// are taken; a gift the player's ledger holds as granted is not granted again (its confirmation
// is sent again instead). Every gift is attempted; the result is true only when all succeeded.
class CRMServiceRedeemGiftImpl final : public ICRMServiceRedeemGift {
 public:
  static constexpr const char* kWaiting = "WAITING";
  static constexpr const char* kGemPack30Day = "ashvale_gempack30day";
  static constexpr const char* kItem = "ashvale_item";
  static constexpr const char* kGoldPassItem = "ashvale_goldpass_item";
  static constexpr const char* kPremiumLandItem = "ashvale_premiumland_item";
  static constexpr const char* kArcadiaLevel = "Level_Arcadia";

  explicit CRMServiceRedeemGiftImpl(std::shared_ptr<const CRMRedeemServices> services)
      : m_services(std::move(services)) {}

  bool CompleteRedeem(const std::vector<RedeemGiftData>& gifts) override;

  bool RedeemGemPack30Day(const RedeemGiftData& gift);
  bool RedeemItem(const RedeemGiftData& gift);
  bool RedeemGoldPass(const RedeemGiftData& gift);
  bool RedeemPremiumLand(const RedeemGiftData& gift);
  // A handled error "RedeemGiftError" with the reason under "redeem_error".
  void RecordException(const std::string& reason) const;

  // The item dialog of that gift was closed (granted or not): a later answer may queue it again.
  void ItemDialogClosed(const std::string& giftId) { m_itemDialogsQueued.erase(giftId); }

 private:
  void RoyalPassReport(const std::string& text) const;
  // Records the gift granted in the ledger (and so to confirm).
  void MarkGranted(const RedeemGiftData& gift) const;

  std::shared_ptr<const CRMRedeemServices> m_services;
  std::set<std::string> m_itemDialogsQueued;
};

}  // namespace ashvale
