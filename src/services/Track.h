#pragma once

#include <cstdint>
#include <string>

#include "core/CurrencyID.h"

namespace ashvale {

// Where the player's data switch is kept: the metrics record, which the game binds once it is
// loaded, so the switch is saved with the metrics.
class IMetricsSwitch {
 public:
  virtual ~IMetricsSwitch() = default;
  virtual bool MetricsOn() const = 0;
  virtual void SetMetricsOn(bool on) = 0;
};

// The game's front door to the engine's custom events, and the player's data switch (the settings
// dialog's data toggle). Without a bound record the switch is held in memory, on until turned off.
// Main thread only.
class Track {
 public:
  // The record that keeps the switch; none: the switch is held in memory.
  static void BindSwitch(IMetricsSwitch* store) { s_store = store; }

  static bool Enabled() { return s_store ? s_store->MetricsOn() : s_enabled; }
  static bool Disabled() { return !Enabled(); }
  static void Enable() { SetOn(true); }
  static void Disable() { SetOn(false); }
  static void OptInOutChanged(bool optedOut) { SetOn(!optedOut); }

  static void LevelWin_FirstTime(const std::string& levelID);
  static void PurchaseGems(std::int32_t purchaseNumberOfAllTime, std::int32_t numGemsPurchasedThisTime);
  // The spend reports are gated by the send itself: with the switch off nothing reaches the engine.
  static void SpendGems_UnlockChest(std::int32_t amountSpent);
  static void SpendGems_RefillChalices(std::int32_t amountSpent);
  static void SpendGems_SpeedUpSleep(std::int32_t amountSpent);
  static void SpendGems_SpeedUpBuild(std::int32_t amountSpent);
  // Any shop purchase; only gem-priced ones are reported.
  static void PurchasedStoreOrBuildItem(const std::string& thingPurchased, std::int32_t amountSpent,
                                        CurrencyID currencyType);
  static void LevelLoadSuccessful(const std::string& levelID);
  static void ErrorLoadingLevel(const std::string& levelID);
  static void RatingPopUp_Okay();
  static void RatingPopUp_RemindMe();
  static void RatingPopUp_Never();
  static void PreRatingPopup_Meh();
  static void PreRatingPopup_LoveIt();
  static void UnirateError(const std::string& errorType);

 private:
  static void SetOn(bool on) {
    if (s_store)
      s_store->SetMetricsOn(on);
    else
      s_enabled = on;
  }

  static inline IMetricsSwitch* s_store = nullptr;
  static inline bool s_enabled = true;
};

}  // namespace ashvale
