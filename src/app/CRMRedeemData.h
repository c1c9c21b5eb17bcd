#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/JsonRecord.h"
#include "core/UberDictionary.h"

namespace ashvale {

// How a gift is confirmed: Auto gifts need no confirmation from the client, Manual ones are
// confirmed with "/redeem/gift/status" once granted.
enum class RedeemNotifyType : std::int32_t { Auto = 0, Manual = 1 };

// One redeemed code as the CRM service answers it.
struct RedeemedCodeData {
  std::string code;
  std::int32_t amount = 0;
  std::string product;
  std::string appId;
  std::string platform;

  // code, product, appId and platform are all non-empty.
  bool IsValid() const { return !code.empty() && !product.empty() && !appId.empty() && !platform.empty(); }

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"code", &RedeemedCodeData::code}, JsonField{"amount", &RedeemedCodeData::amount},
                      JsonField{"product", &RedeemedCodeData::product}, JsonField{"appId", &RedeemedCodeData::appId},
                      JsonField{"platform", &RedeemedCodeData::platform}};
  }
};

// One item of a gift: an object definition (or a land id), how many, and the level it goes to.
struct CRMRedeemPayloadData {
  std::string id;
  std::int32_t amount = 0;
  std::string target;

  // "id: <id>, amount: <amount>, target: <target>".
  std::string ToString() const { return "id: " + id + ", amount: " + std::to_string(amount) + ", target: " + target; }

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"id", &CRMRedeemPayloadData::id}, JsonField{"amount", &CRMRedeemPayloadData::amount},
                      JsonField{"target", &CRMRedeemPayloadData::target}};
  }
};

// One gift waiting on the CRM service for this player.
struct RedeemGiftData {
  std::string id;
  std::int32_t amount = 0;
  std::string product;
  std::string status;
  RedeemNotifyType redeemNotifyType = RedeemNotifyType::Auto;
  std::optional<std::vector<CRMRedeemPayloadData>> payloads;

  // id, product and status are non-empty.
  bool IsValid() const { return !id.empty() && !product.empty() && !status.empty(); }

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"id", &RedeemGiftData::id},
                      JsonField{"amount", &RedeemGiftData::amount},
                      JsonField{"product", &RedeemGiftData::product},
                      JsonField{"status", &RedeemGiftData::status},
                      JsonField{"redeemNotifyType", &RedeemGiftData::redeemNotifyType},
                      JsonField{"payloads", &RedeemGiftData::payloads}};
  }
};

// What a redeemed code of one product means in the game.
class ICRMServiceRedeemCode {
 public:
  virtual ~ICRMServiceRedeemCode() = default;
  virtual std::string GetProductType() const = 0;
  // True when the reward was granted.
  virtual bool CompleteRedeem(const RedeemedCodeData& data) = 0;
};

// What the gifts of one answer mean in the game.
class ICRMServiceRedeemGift {
 public:
  virtual ~ICRMServiceRedeemGift() = default;
  // True when every gift was handled.
  virtual bool CompleteRedeem(const std::vector<RedeemGiftData>& gifts) = 0;
};

// The "ctx/crmservice" values: product type -> code handler (in registration order), the gift
// handler, and the payload's attribute providers.
using RedeemCodeImplMap = UberDictionary<std::string, std::shared_ptr<ICRMServiceRedeemCode>>;
using RedeemGiftImpl = std::shared_ptr<ICRMServiceRedeemGift>;

}  // namespace ashvale
