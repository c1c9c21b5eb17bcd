/*
 * Translates game moments into the engine's custom events, fixing the label texts so that callers
 * cannot vary them. Calls go straight to EngineCustomEventSender; nothing is queued, so a report
 * made while the switch is off is lost, not sent later. The labels are part of the reported data,
 * and changing one splits its history.
 */
#include "services/Track.h"

#include "services/EngineCustomEventSender.h"

namespace ashvale {

void Track::LevelWin_FirstTime(const std::string& levelID) {
  if (Enabled()) EngineCustomEventSender::Tessaroc_LevelWon_FirstTime(levelID);
}

void Track::PurchaseGems(std::int32_t purchaseNumberOfAllTime, std::int32_t numGemsPurchasedThisTime) {
  if (Enabled()) EngineCustomEventSender::Tessaroc_GemPurchase(purchaseNumberOfAllTime, numGemsPurchasedThisTime);
}

// Makes no switch test of its own, and neither do the other three SpendGems reports.
void Track::SpendGems_UnlockChest(std::int32_t amountSpent) {
  EngineCustomEventSender::Tessaroc_SpendGems("Unlock Chest", amountSpent);
}

void Track::SpendGems_RefillChalices(std::int32_t amountSpent) {
  EngineCustomEventSender::Tessaroc_SpendGems("Refill Chalices", amountSpent);
}

void Track::SpendGems_SpeedUpSleep(std::int32_t amountSpent) {
  EngineCustomEventSender::Tessaroc_SpendGems("Speed Up - Sleep", amountSpent);
}

void Track::SpendGems_SpeedUpBuild(std::int32_t amountSpent) {
  EngineCustomEventSender::Tessaroc_SpendGems("Speed Up - Build", amountSpent);
}

// One gem purchase gives two events: 50 gems for "Lamp" sends "Store Purchase" with 50, then
// "Lamp" without an amount. Any other currency sends neither.
void Track::PurchasedStoreOrBuildItem(const std::string& thingPurchased, std::int32_t amountSpent,
                                      CurrencyID currencyType) {
  if (!Enabled() || currencyType != CurrencyID::Premium) return;
  EngineCustomEventSender::Tessaroc_SpendGems("Store Purchase", amountSpent);
  EngineCustomEventSender::Tessaroc_ItemBoughtForGems(thingPurchased);
}

void Track::LevelLoadSuccessful(const std::string& levelID) {
  if (Enabled()) EngineCustomEventSender::Tessaroc_LoadLevel(levelID, true);
}

// Shares its event with LevelLoadSuccessful; only the flag, here false, tells them apart.
void Track::ErrorLoadingLevel(const std::string& levelID) {
  if (Enabled()) EngineCustomEventSender::Tessaroc_LoadLevel(levelID, false);
}

void Track::RatingPopUp_Okay() {
  if (Enabled()) EngineCustomEventSender::Tessaroc_RatingDialog("Rate");
}

void Track::RatingPopUp_RemindMe() {
  if (Enabled()) EngineCustomEventSender::Tessaroc_RatingDialog("Remind");
}

void Track::RatingPopUp_Never() {
  if (Enabled()) EngineCustomEventSender::Tessaroc_RatingDialog("Never");
}

// The two pre-dialog answers go out as a different event from the three answers of the rating
// dialog itself.
void Track::PreRatingPopup_Meh() {
  if (Enabled()) EngineCustomEventSender::Tessaroc_Rating_PreDialog("Meh");
}

void Track::PreRatingPopup_LoveIt() {
  if (Enabled()) EngineCustomEventSender::Tessaroc_Rating_PreDialog("Love it!");
}

void Track::UnirateError(const std::string& errorType) {
  if (Enabled()) EngineCustomEventSender::Tessaroc_UnirateError(errorType);
}

}  // namespace ashvale
