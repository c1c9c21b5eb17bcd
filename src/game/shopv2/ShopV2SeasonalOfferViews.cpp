// The seasonal-offer variants of the egg, treasure and building views: the discount badge and the
// offer's countdown over the extended view.

#include "core/TextFormat.h"
#include "core/Timer.h"
#include "economy/shop/ShopV2ItemData.h"
#include "economy/shop/ShopV2Manager.h"
#include "game/shopv2/ShopV2ItemViews.h"
#include "platform/engine/Engine.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

bool InViewport(QVScrollViewElement::ViewportVisibility state) {
  return state == QVScrollViewElement::ViewportVisibility::InViewport ||
         state == QVScrollViewElement::ViewportVisibility::FullyInViewport;
}

}  // namespace

int ShopV2SeasonalOfferWidgets::CountdownSections(std::int64_t secondsLeft) {
  if (secondsLeft >= kDay) return 1;
  return secondsLeft >= kHour ? 2 : 1;
}

void ShopV2SeasonalOfferWidgets::Render(const std::optional<SeasonalOffer>& offer, std::int64_t secondsLeft) {
  const std::int32_t percent = ShopV2Manager::GetSeasonalOfferDiscountPercent(offer);
  UIUtils::SafeSetActive(SeasonalOfferBadgeContainer, percent > 0);
  if (percent > 0)
    UIUtils::SafeSetText(SeasonalOfferPercentageOffLabel.Get(),
                         TextFormat::Format(ScriptLocalization::Get("Dialogs/Seasonal_Offers_Discount_Badge_Label"), {percent}));
  RenderTimer(offer, secondsLeft);
}

void ShopV2SeasonalOfferWidgets::RenderTimer(const std::optional<SeasonalOffer>& offer, std::int64_t secondsLeft) {
  if (!offer) return;
  platform::TextLabel* label = SeasonalOfferTimerLabel.Get();
  if (!label) return;
  const std::string countdown = Timer::GetDisplayString(static_cast<double>(secondsLeft), LeadingZeros::No,
                                                        CountdownSections(secondsLeft), ZeroValues::Keep);
  label->SetText(TextFormat::Format(ScriptLocalization::Get("Dialogs/Seasonal_Offers_Time_Left_Label"), {countdown}));
  if (secondsLeft < kHour) label->SetColor(k_lastHourColor);
}

// --- Egg and treasure

void ShopV2_EggTreasureItemView_SeasonalOffer::Render() {
  ShopV2_EggTreasureItemView::Render();
  RenderSeasonalOffer();
}

void ShopV2_EggTreasureItemView_SeasonalOffer::RenderSeasonalOffer() {
  const ShopV2_ShopItemData* data = ItemData();
  const bool seasonal = data && data->IsSeasonalOffer;
  UIUtils::SafeSetActive(SeasonalOfferContainer, seasonal);
  const ShopV2Manager* manager = Manager();
  if (!seasonal || !manager) return;
  const auto offer = manager->GetActiveSeasonalOffer(data->ItemDefinition.get());
  Seasonal.Render(offer, manager->GetSecondsLeftForSeasonalOffer(offer));
}

void ShopV2_EggTreasureItemView_SeasonalOffer::UpdateTimer() {
  const ShopV2_ShopItemData* data = ItemData();
  const ShopV2Manager* manager = Manager();
  if (!data || !data->IsSeasonalOffer || !manager || !InViewport(VisibilityState())) return;
  const auto offer = manager->GetActiveSeasonalOffer(data->ItemDefinition.get());
  Seasonal.RenderTimer(offer, manager->GetSecondsLeftForSeasonalOffer(offer));
}

void ShopV2_EggTreasureItemView_SeasonalOffer::OnEnable() {
  ShopV2_EggTreasureItemView::OnEnable();
  m_nextTimerUpdate = 0.0;
}

void ShopV2_EggTreasureItemView_SeasonalOffer::Update() {
  const double now = engine().clock().realtimeSinceStartup();
  if (now < m_nextTimerUpdate) return;
  m_nextTimerUpdate = now + 1.0;
  UpdateTimer();
}

void ShopV2_EggTreasureItemView_SeasonalOffer::ExecutePurchase() {
  ShopV2_ShopItemData* data = ItemData();
  const std::string saveId = data && data->ItemDefinition ? data->SaveId() : std::string();
  const bool seasonal = data && data->IsSeasonalOffer;
  ShopV2_EggTreasureItemView::ExecutePurchase();
  // Only a purchase that went through is reported: a refused one leaves the wallet as it was.
  if (seasonal && m_lastPurchaseCompleted && !saveId.empty())
    if (const auto& report = Services().seasonalOfferItemPurchased) report(saveId);
}

// --- Building

void ShopV2_BuildItemView_SeasonalOffer::Render() {
  ShopV2_BuildItemView::Render();
  RenderSeasonalOffer();
}

void ShopV2_BuildItemView_SeasonalOffer::RenderSeasonalOffer() {
  const ShopV2_BuildingItemData* data = ItemData();
  const bool seasonal = data && data->IsSeasonalOffer;
  UIUtils::SafeSetActive(SeasonalOfferContainer, seasonal);
  const ShopV2Manager* manager = Manager();
  if (!seasonal || !manager) return;
  const auto offer = manager->GetActiveSeasonalOffer(data->ItemDefinition.get());
  Seasonal.Render(offer, manager->GetSecondsLeftForSeasonalOffer(offer));
}

void ShopV2_BuildItemView_SeasonalOffer::UpdateTimer() {
  const ShopV2_BuildingItemData* data = ItemData();
  const ShopV2Manager* manager = Manager();
  if (!data || !data->IsSeasonalOffer || !manager || !InViewport(VisibilityState())) return;
  const auto offer = manager->GetActiveSeasonalOffer(data->ItemDefinition.get());
  Seasonal.RenderTimer(offer, manager->GetSecondsLeftForSeasonalOffer(offer));
}

void ShopV2_BuildItemView_SeasonalOffer::OnEnable() {
  ShopV2_BuildItemView::OnEnable();
  m_nextTimerUpdate = 0.0;
}

void ShopV2_BuildItemView_SeasonalOffer::Update() {
  const double now = engine().clock().realtimeSinceStartup();
  if (now < m_nextTimerUpdate) return;
  m_nextTimerUpdate = now + 1.0;
  UpdateTimer();
}

void ShopV2_BuildItemView_SeasonalOffer::ExecutePurchase() {
  ShopV2_BuildingItemData* data = ItemData();
  const std::string saveId = data ? data->SaveId() : std::string();
  const bool seasonal = data && data->IsSeasonalOffer;
  ShopV2_BuildItemView::ExecutePurchase();
  if (seasonal && m_lastPurchaseCompleted && !saveId.empty())
    if (const auto& report = Services().seasonalOfferItemPurchased) report(saveId);
}

}  // namespace ashvale
