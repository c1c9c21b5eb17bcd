#pragma once

#include <functional>
#include <memory>

namespace ashvale {

class PremiumCurrencyPackDefinition;
class SaveData_DailyPass;

// What the shops, the shop record and the HUD ask of the daily gem pass, which lives with the daily
// features above the game. The pass installs them at start-up; unset ones answer as a game without
// the pass (none runs, nothing to collect, no confirmation, the shop record's pass kept as loaded).
struct DailyPassHooks {
  // A pass runs.
  std::function<bool()> running;
  // The running pass has gems to collect today.
  std::function<bool()> hasGemsToCollectToday;
  // The HUD button: pays today's gems when due, shows the collect dialog and lets the HUD's shared
  // spot choose its button again.
  std::function<void()> collect;
  // A subscription pack was tapped in a shop or an offer: the pass's confirmation, stacked.
  std::function<void(const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack)> confirmPurchase;
  // The running pass for the shop record (none once no day is left), and a loaded record for it.
  std::function<std::shared_ptr<SaveData_DailyPass>()> saveRecord;
  std::function<void(const std::shared_ptr<const SaveData_DailyPass>& record)> loadRecord;

  static DailyPassHooks& Installed();

  static bool Running() { return Installed().running && Installed().running(); }
  static bool HasGemsToCollectToday() {
    return Installed().hasGemsToCollectToday && Installed().hasGemsToCollectToday();
  }
};

}  // namespace ashvale
