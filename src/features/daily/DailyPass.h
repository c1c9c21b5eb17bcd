#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ContextSlot.h"
#include "core/DateTimeUtils.h"

namespace ashvale {

class PremiumCurrencyPackDefinition;
class SaveData_DailyPass;

// What the daily gem pass asks of the game. Unset services answer as a game without them (no clock:
// the epoch; no catalogue; nothing credited or shown).
struct DailyPassServices {
  // The device's UTC clock (the pass's saved times are on it).
  std::function<UtcDateTime()> now;
  // Credits the day's gems to the wallet (premium currency, earned daily).
  std::function<void(std::int32_t gems)> creditGems;
  // The collect dialog, stacked.
  std::function<void()> showCollectDialog;
  // The running pass changed (DailyPassStatusChanged on the game's event queue).
  std::function<void()> statusChanged;
  // The gem catalogue in catalogue order.
  std::function<std::vector<std::shared_ptr<const PremiumCurrencyPackDefinition>>()> catalogue;
};

// The bought daily gem pass: a fixed number of gems that may be collected once per UTC day for a
// number of days; days the player does not come back on are lost. One pass at most runs; it travels
// in the shop's save record while it has days left.
class DailyPass {
 public:
  static constexpr std::int32_t kCrmGrantDays = 30;
  static constexpr std::int32_t kMostDays = 60;
  static constexpr const char* kGemsFailed = "DailyGemsFailed";

  std::int32_t GemsPerDay = 0;
  std::int32_t TotalDaysStartedWith = 0;
  std::int32_t DaysCollected = 0;
  std::int32_t DaysLeftToCollect = 0;
  UtcDateTime CreationTime{};
  // The epoch until the first collection.
  UtcDateTime LastCollectedTime{};
  UtcDateTime LastUpdatedTime{};

  // Total - collected - left, held in the 32-bit range.
  std::int32_t DaysMissed() const;
  // The last collection fell on today's UTC date. It reads the collection time alone, so a grant
  // that starts the counts again never pays the same day twice.
  bool CollectedToday() const;

  // The services of the daily pass in use (DailyPassState).
  static void Install(DailyPassServices services);
  // The running pass; none.
  static DailyPass* Instance();
  // Replaces the running pass; a different one raises the status change.
  static void SetInstance(std::unique_ptr<DailyPass> pass);

  // The store granted a bought pack with subscription days: a new pass when none runs (then its
  // first day is paid and the collect dialog shows); nothing while one runs.
  static void NewDailyPassPurchased(const PremiumCurrencyPackDefinition& pack);
  // The HUD button and a purchase: pays today's gems if any are due, records the failure when none
  // are, and shows the collect dialog either way. Without a pass nothing.
  static void ShowDailyGemsCollectedDialogAndTryGiveGems();
  // A pass runs, today is not collected and days are left (after the missed days are counted).
  static bool HasGemsToCollectToday();
  // Pays today's gems when they are due.
  static bool TryGiveTodaysGems();

  // The pass for the shop's record; none without a pass or once no day is left.
  static std::shared_ptr<SaveData_DailyPass> GetSaveDataObject();
  // A saved pass becomes the running one (its missed days counted); none leaves things as they are.
  static void InitFromSaveData(const std::shared_ptr<const SaveData_DailyPass>& record);

  // What the CRM grant of a 30-day pack did: the days were added (or a pass started), and today's
  // gems were paid by it.
  struct CrmCredit {
    bool daysAdded = false;
    bool paidToday = false;
  };
  // The CRM gift of a 30-day gem pack: starts a pass from the catalogue's first 30-day subscription
  // pack, or adds its days to the running one (held at 60 days, counted again from none collected),
  // then pays today's gems when they are due. Nothing without such a pack.
  static CrmCredit CRM_CreditDailyGemPack();

  // Developer cheats.
  static void Debug_ClearDailyPass() { SetInstance(nullptr); }
  static void Debug_SetDaysLeft(std::int32_t days);
  static void Debug_SetTodayAsNotCollected();

 private:
  static UtcDateTime Now();
  static const DailyPassServices& Services();
  static std::unique_ptr<DailyPass> FromPack(const PremiumCurrencyPackDefinition& pack);
  // Each whole day of absence past the first costs one day of the pass.
  void UpdateMissedDays();
};

// The daily pass of a game context: the services the game installed and the running pass, if any.
// One per game context (ContextSlot); a test owns its own.
struct DailyPassState {
  DailyPassServices services;
  std::unique_ptr<DailyPass> pass;

  static DailyPassState& Current() { return ContextSlot<DailyPassState>::Current(); }
};

}  // namespace ashvale
