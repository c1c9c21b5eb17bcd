/*
 * Logs one retirement error from three leftover widgets as they wake, writes the life count into a
 * label on each update, and runs a small booster shop. Show stores the chosen kind, and the
 * prices, the purchase and the credited booster are all worked out from that stored kind, so it
 * has to run before the purchase handlers. Both handlers end in Buy, which hides the shop whatever
 * the outcome.
 */
#include "features/liveevents/ui/RetiredCompetitionWidgets.h"

#include <string>

#include "assets/audio/AudioManager.h"
#include "assets/audio/SoundIds.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "economy/EconTypes.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/UILabel.h"

namespace ashvale {
namespace {

void LogRetired() {
  platform::EngineLog::LogError(CompetitionEventButton::kRetiredLine);
}

// A handle that yields no object is skipped, so a layout may leave parts unbound.
void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* present = object.Get()) present->SetActive(shown);
}

void SetParts(const Component_NGUI_Modal_BoosterShop::KindParts& parts, bool shown) {
  SetShown(parts.singleOffer, shown);
  SetShown(parts.bundleOffer, shown);
  SetShown(parts.description, shown);
  SetShown(parts.header, shown);
}

// None shares the shovel's result, in step with the shop's fallback price for a purchase without a
// chosen kind. The return after the switch also covers a value outside the enum.
CurrencyID BoosterOf(QVBoosterType type) {
  switch (type) {
    case QVBoosterType::BombSelected:
      return CurrencyID::Booster_Bomb;
    case QVBoosterType::SwapperSelected:
      return CurrencyID::Booster_Swapper;
    case QVBoosterType::ShovelSelected:
    case QVBoosterType::None:
      break;
  }
  return CurrencyID::Booster_Shovel;
}

}  // namespace

void CompetitionEventButton::Awake() {
  LogRetired();
}
void QVBoosterButton_View::Awake() {
  LogRetired();
}
void QVScorePuzzleBannerView::Awake() {
  LogRetired();
}

void Currency_Lives::Update() {
  if (platform::UILabel* text = label.Get()) text->SetText(std::to_string(Currencies::Life()));
}

std::int32_t Component_NGUI_Modal_BoosterShop::SingleCost() const {
  switch (_type) {
    case QVBoosterType::ShovelSelected:
      return Currencies::k_PremiumCostShovel;
    case QVBoosterType::BombSelected:
      return Currencies::k_PremiumCostBomb;
    case QVBoosterType::SwapperSelected:
      return Currencies::k_PremiumCostSwapper;
    case QVBoosterType::None:
      break;
  }
  return kNoTypeCost;
}

std::int32_t Component_NGUI_Modal_BoosterShop::BundleCost() const {
  switch (_type) {
    case QVBoosterType::ShovelSelected:
      return Currencies::k_PremiumCostBundleShovel;
    case QVBoosterType::BombSelected:
      return Currencies::k_PremiumCostBundleBomb;
    case QVBoosterType::SwapperSelected:
      return Currencies::k_PremiumCostBundleSwapper;
    case QVBoosterType::None:
      break;
  }
  return kNoTypeCost;
}

// The kind is stored first because SingleCost and BundleCost read it. Each kind's parts are set
// either way, so reopening with another kind hides the previous one's: BombSelected shows the
// bomb's parts and hides the shovel's and swapper's. None hides all three sets and leaves the cost
// labels with their earlier text.
void Component_NGUI_Modal_BoosterShop::Show(QVBoosterType type) {
  _type = type;
  SetParts(shovel, type == QVBoosterType::ShovelSelected);
  SetParts(bomb, type == QVBoosterType::BombSelected);
  SetParts(swapper, type == QVBoosterType::SwapperSelected);
  if (type != QVBoosterType::None) {
    if (platform::UILabel* single = singleCostLabel.Get()) single->SetText(std::to_string(SingleCost()));
    if (platform::UILabel* bundle = bundleCostLabel.Get()) bundle->SetText(std::to_string(BundleCost()));
  }
  gameObject().SetActive(true);
}

void Component_NGUI_Modal_BoosterShop::OnPurchaseSingleClicked() {
  Buy(1, SingleCost());
}

void Component_NGUI_Modal_BoosterShop::OnPurchaseBundleClicked() {
  Buy(kBundleQuantity, BundleCost());
}

void Component_NGUI_Modal_BoosterShop::Buy(std::int32_t quantity, std::int32_t cost) {
  if (Currencies::CanAfford(CurrencyID::Premium, cost)) {
    // The charge and the boosters change the one wallet, saved together.
    const Currencies::ChargeResult charged =
        Currencies::Charge(CurrencyID::Premium, cost, EnumEconSpendType::BOOSTER_PURCHASE, nullptr);
    // Being able to afford the cost is not taken as proof of payment: a charge that does not go
    // through gives no sound and no boosters.
    if (charged.charged) {
      AudioManager::Play(SoundClipId::SFX_BuyBoost);
      (void)Currencies::Credit(BoosterOf(_type), quantity);
    }
  } else {
    Currencies::ShowNotEnoughPremiumCurrency(false);
  }
  ClosePopup();
}

void Component_NGUI_Modal_BoosterShop::ClosePopup() {
  gameObject().SetActive(false);
}

}  // namespace ashvale
