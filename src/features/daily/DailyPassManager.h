#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/DateTimeUtils.h"
#include "features/daily/DailyPass.h"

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

// The daily gem pass of a game context: its services and the running pass, if any. One pass at most
// runs; it travels in the shop's save record while it has days left. The feature's Install adds one
// to the context and hands it to the hooks and dialogs that use it. Main thread only.
class DailyPassManager {
 public:
  static constexpr std::int32_t kCrmGrantDays = 30;
  static constexpr std::int32_t kMostDays = 60;
  static constexpr const char* kGemsFailed = "DailyGemsFailed";

  // What the hooks that may outlive the manager hold (the process-wide shop and store hooks): none
  // once it is gone.
  using Handle = std::weak_ptr<DailyPassManager* const>;

  explicit DailyPassManager(DailyPassServices services = {});
  DailyPassManager(const DailyPassManager&) = delete;
  DailyPassManager& operator=(const DailyPassManager&) = delete;

  // The game's services, once its root is made.
  void SetServices(DailyPassServices services) { m_services = std::move(services); }
  Handle Link() const { return m_self; }
  // The manager a handle names; none once it is gone.
  static DailyPassManager* Of(const Handle& handle) {
    const auto held = handle.lock();
    return held ? *held : nullptr;
  }

  // The running pass; none.
  const DailyPass* Running() const { return m_pass.get(); }
  DailyPass* Running() { return m_pass.get(); }
  // Replaces the running pass; a different one raises the status change.
  void SetRunning(std::unique_ptr<DailyPass> pass);

  // The store granted a bought pack with subscription days: a new pass when none runs (then its
  // first day is paid and the collect dialog shows); nothing while one runs.
  void NewDailyPassPurchased(const PremiumCurrencyPackDefinition& pack);
  // The HUD button and a purchase: pays today's gems if any are due, records the failure when none
  // are, and shows the collect dialog either way. Without a pass nothing.
  void ShowDailyGemsCollectedDialogAndTryGiveGems();
  // A pass runs, today is not collected and days are left (after the missed days are counted).
  bool HasGemsToCollectToday();
  // Pays today's gems when they are due.
  bool TryGiveTodaysGems();

  // The pass for the shop's record; none without a pass or once no day is left.
  std::shared_ptr<SaveData_DailyPass> GetSaveDataObject() const;
  // A saved pass becomes the running one (its missed days counted); none leaves things as they are.
  void InitFromSaveData(const std::shared_ptr<const SaveData_DailyPass>& record);

  // What the CRM grant of a 30-day pack did: the days were added (or a pass started), and today's
  // gems were paid by it.
  struct CrmCredit {
    bool daysAdded = false;
    bool paidToday = false;
  };
  // The CRM gift of a 30-day gem pack: starts a pass from the catalogue's first 30-day subscription
  // pack, or adds its days to the running one (held at 60 days, counted again from none collected),
  // then pays today's gems when they are due. Nothing without such a pack.
  CrmCredit CRM_CreditDailyGemPack();

  // Developer cheats.
  void Debug_ClearDailyPass() { SetRunning(nullptr); }
  void Debug_SetDaysLeft(std::int32_t days);
  void Debug_SetTodayAsNotCollected();

 private:
  UtcDateTime Now() const;
  std::unique_ptr<DailyPass> FromPack(const PremiumCurrencyPackDefinition& pack) const;

  DailyPassServices m_services;
  std::unique_ptr<DailyPass> m_pass;
  std::shared_ptr<DailyPassManager* const> m_self;
};

}  // namespace ashvale
