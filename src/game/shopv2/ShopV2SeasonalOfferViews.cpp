// The seasonal-offer variants of the egg, treasure and building views: the discount badge and the
// offer's countdown over the extended view.

#include "core/TextFormat.h"
#include "core/Timer.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shop/ShopV2Manager.h"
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

// The sections shown follow the size of the time left: 90000 seconds (over a day) gives 1, 5400
// gives 2, 3599 gives 1.
int ShopV2SeasonalOfferWidgets::CountdownSections(std::int64_t secondsLeft) {
  if (secondsLeft >= kDay) return 1;
  return secondsLeft >= kHour ? 2 : 1;
}

// The badge follows the discount and the timer follows the offer, so an offer with a percent of 0
// hides the badge but still gets its countdown.
void ShopV2SeasonalOfferWidgets::Render(const std::optional<SeasonalOffer>& offer, std::int64_t secondsLeft) {
  const std::int32_t percent = ShopV2Manager::GetSeasonalOfferDiscountPercent(offer);
  UIUtils::SafeSetActive(SeasonalOfferBadgeContainer, percent > 0);
  if (percent > 0)
    UIUtils::SafeSetText(SeasonalOfferPercentageOffLabel.Get(),
                         TextFormat::Format(ScriptLocalization::Get("Dialogs/Seasonal_Offers_Discount_Badge_Label"), {percent}));
  RenderTimer(offer, secondsLeft);
}

void ShopV2SeasonalOfferWidgets::RenderTimer(const std::optional<SeasonalOffer>& offer, std::int64_t secondsLeft) {
  // Without an offer the label keeps the text it last had; hiding it is left to the container.
  if (!offer) return;
  platform::TextLabel* label = SeasonalOfferTimerLabel.Get();
  if (!label) return;
  const std::string countdown = Timer::GetDisplayString(static_cast<double>(secondsLeft), LeadingZeros::No,
                                                        CountdownSections(secondsLeft), ZeroValues::Keep);
  label->SetText(TextFormat::Format(ScriptLocalization::Get("Dialogs/Seasonal_Offers_Time_Left_Label"), {countdown}));
  // The comparison is strict: with exactly 3600 seconds left the colour is not touched, with 3599
  // it changes.
  if (secondsLeft < kHour) label->SetColor(k_lastHourColor);
}

// --- Egg, treasure and building

namespace {

// The item's running offer drawn in full, or only its countdown.
template <class Data>
void RenderOfferOf(ShopV2SeasonalOfferWidgets& widgets, const ShopV2Manager* manager, const Data* data, bool timerOnly) {
  // Works for both data types because each has IsSeasonalOffer and ItemDefinition; an ordinary
  // item leaves the widgets untouched.
  if (!data || !data->IsSeasonalOffer || !manager) return;
  // The offer is asked for again on each call instead of being kept, so the countdown follows what
  // the manager says now.
  const auto offer = manager->GetActiveSeasonalOffer(data->ItemDefinition.get());
  const std::int64_t secondsLeft = manager->GetSecondsLeftForSeasonalOffer(offer);
  if (timerOnly) {
    widgets.RenderTimer(offer, secondsLeft);
  } else {
    widgets.Render(offer, secondsLeft);
  }
}

// The save id a completed purchase of a seasonal item is reported by (empty: not a seasonal item).
template <class Data>
std::string SeasonalSaveId(const Data* data) {
  return data && data->IsSeasonalOffer && data->ItemDefinition ? data->SaveId() : std::string();
}

// Once a second of real time; `next` at 0 is due at once.
bool SecondDue(const platform::Engine& engine, double& next) {
  const double now = engine.clock().realtimeSinceStartup();
  if (now < next) return false;
  // The next time counts from now, not from the missed due time, so a long frame causes one
  // refresh and no catching up: due at 10.0 but called at 10.4, the next is 11.4.
  next = now + 1.0;
  return true;
}

}  // namespace

void ShopV2_EggTreasureItemView_SeasonalOffer::Render() {
  ShopV2_EggTreasureItemView::Render();
  RenderSeasonalOffer();
}

void ShopV2_EggTreasureItemView_SeasonalOffer::RenderSeasonalOffer() {
  const ShopV2_ShopItemData* data = ItemData();
  // The badge, the header and the timer are children of this container in the templates, so
  // switching it off for an ordinary item hides them all.
  UIUtils::SafeSetActive(SeasonalOfferContainer, data && data->IsSeasonalOffer);
  RenderOfferOf(Seasonal, Manager(), data, false);
}

void ShopV2_EggTreasureItemView_SeasonalOffer::UpdateTimer() {
  // SecondDue has already moved the due time on when this runs, so an element that scrolls into
  // view may wait up to a second for its next countdown.
  if (InViewport(VisibilityState())) RenderOfferOf(Seasonal, Manager(), ItemData(), true);
}

void ShopV2_EggTreasureItemView_SeasonalOffer::OnEnable() {
  ShopV2_EggTreasureItemView::OnEnable();
  // The reset makes the first Update after enabling refresh the timer at once, rather than at a
  // time set before the element was disabled.
  m_nextTimerUpdate = 0.0;
}

void ShopV2_EggTreasureItemView_SeasonalOffer::Update() {
  if (SecondDue(engine(), m_nextTimerUpdate)) UpdateTimer();
}

std::function<void()> ShopV2_EggTreasureItemView_SeasonalOffer::MakePurchaseStep() {
  // The step captures copies and no `this`, so it can still run after the element is destroyed.
  // The save id is therefore read now, while the item data is at hand.
  return [purchase = PurchaseContext(), saveId = SeasonalSaveId(ItemData())] {
    // Only a purchase that went through is reported: a refused one leaves the wallet as it was.
    if (Buy(purchase) && !saveId.empty())
      if (const auto& report = Services().seasonalOfferItemPurchased) report(saveId);
  };
}

void ShopV2_BuildItemView_SeasonalOffer::Render() {
  ShopV2_BuildItemView::Render();
  RenderSeasonalOffer();
}

void ShopV2_BuildItemView_SeasonalOffer::RenderSeasonalOffer() {
  const ShopV2_BuildingItemData* data = ItemData();
  UIUtils::SafeSetActive(SeasonalOfferContainer, data && data->IsSeasonalOffer);
  RenderOfferOf(Seasonal, Manager(), data, false);
}

void ShopV2_BuildItemView_SeasonalOffer::UpdateTimer() {
  if (InViewport(VisibilityState())) RenderOfferOf(Seasonal, Manager(), ItemData(), true);
}

void ShopV2_BuildItemView_SeasonalOffer::OnEnable() {
  ShopV2_BuildItemView::OnEnable();
  m_nextTimerUpdate = 0.0;
}

void ShopV2_BuildItemView_SeasonalOffer::Update() {
  if (SecondDue(engine(), m_nextTimerUpdate)) UpdateTimer();
}

std::function<void()> ShopV2_BuildItemView_SeasonalOffer::MakePurchaseStep() {
  return [purchase = PurchaseContext(), saveId = SeasonalSaveId(ItemData())] {
    // Buy returns true once the wallet has been charged, so the report follows the charge.
    if (Buy(purchase) && !saveId.empty())
      if (const auto& report = Services().seasonalOfferItemPurchased) report(saveId);
  };
}

}  // namespace ashvale
