#pragma once

#include <memory>
#include <string>

#include "app/CRMRedeemData.h"
#include "core/CurrencyID.h"
#include "features/redeem/CRMRedeemServices.h"

namespace ashvale {

// A code that credits a currency: the record's amount goes to the wallet, the unstored part of
// stones and emblems is dropped in the camp, the player record is saved with the code (so that the
// code is never granted twice), "econ_earn" is sent and the redeemed dialog queued.
class CRMServiceCurrencyRedeemCodeImpl : public ICRMServiceRedeemCode {
 public:
  enum class Remainder { Ignored, DroppedInCamp };
  enum class AnalyticsAmount { Amount, AmountLessRemainder };

  CRMServiceCurrencyRedeemCodeImpl(std::string productType, CurrencyID currency, Remainder remainder,
                                   AnalyticsAmount analyticsAmount, std::shared_ptr<const CRMRedeemServices> services);

  std::string GetProductType() const override { return m_productType; }
  bool CompleteRedeem(const RedeemedCodeData& data) override;

 private:
  std::string m_productType;
  CurrencyID m_currency;
  Remainder m_remainder;
  AnalyticsAmount m_analyticsAmount;
  std::shared_ptr<const CRMRedeemServices> m_services;
};

// A code that takes a currency back: refused unless the wallet can afford it; then charged with
// "econ_spend"; no save and no dialog.
class CRMServiceCurrencyReturnCodeImpl : public ICRMServiceRedeemCode {
 public:
  CRMServiceCurrencyReturnCodeImpl(std::string productType, CurrencyID currency,
                                   std::shared_ptr<const CRMRedeemServices> services);

  std::string GetProductType() const override { return m_productType; }
  bool CompleteRedeem(const RedeemedCodeData& data) override;

 private:
  std::string m_productType;
  CurrencyID m_currency;
  std::shared_ptr<const CRMRedeemServices> m_services;
};

// A code that grants the store pack whose id is the record's product, as bought.
class CRMServiceIAPRedeemCodeImpl : public ICRMServiceRedeemCode {
 public:
  static constexpr const char* ProductType = "IAP";
  explicit CRMServiceIAPRedeemCodeImpl(std::shared_ptr<const CRMRedeemServices> services)
      : m_services(std::move(services)) {}

  std::string GetProductType() const override { return ProductType; }
  bool CompleteRedeem(const RedeemedCodeData& data) override;

 private:
  std::shared_ptr<const CRMRedeemServices> m_services;
};

// The code handlers as the game registers them, in order: "ashvale_gem", "ashvale_stone",
// "ashvale_coin", "ashvale_gem_return", "ashvale_stone_return", "ashvale_coin_return", "IAP". The
// dust credit and return exist (CreateDustHandlers) but are not registered.
class CRMRedeemCodeImpls {
 public:
  static RedeemCodeImplMap CreateRegistered(const std::shared_ptr<const CRMRedeemServices>& services);
  static RedeemCodeImplMap CreateDustHandlers(const std::shared_ptr<const CRMRedeemServices>& services);
};

}  // namespace ashvale
