#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/IBundleService.h"
#include "core/AbstractService.h"

namespace ashvale {

class IGameStatsService;
class IPersistencyService;
class ITimerService;

// What the bundle service reads and calls beyond itself. An empty member reads the registered
// service, the application settings or the analytics helper; dropChest has no default (no board:
// nothing falls).
struct BundleServiceHooks {
  std::function<IPersistencyService*()> preferences;
  std::function<ITimerService*()> timers;
  std::function<IGameStatsService*()> stats;
  std::function<bool()> timedBundleChestsEnabled;
  std::function<int()> premiumTimedBundleChestsState;
  std::function<int()> starterPackExpirationTime;
  std::function<int()> starterPackGemAmount;
  // One chest of the bundle's template falls into a free cell near the screen centre.
  std::function<void(const BundleData& bundle)> dropChest;
  // The "offers" analytics event.
  std::function<void(const std::string& offerType, const std::string& step, const std::string& chestId,
                     double cooldown)>
      sendOffersEvent;
};

// The built-in catalogue of offer bundles: the starter pack and its stand-ins, nine timed bundle
// chests that fall when the camp's star count reaches their value, and two manually triggered
// bundles. Offer states (id, lower case: 1 offered, 2 bought, 3 expired), purchase counts and
// statuses live in the preference store; each countdown is a timer of the timer service named by
// the bundle's id. Main thread only.
class BundleService final : public AbstractService, public IBundleService {
 public:
  static constexpr int k_stateOffered = 1;
  static constexpr int k_stateBought = 2;
  static constexpr int k_stateExpired = 3;
  static constexpr int k_repeatPurchases = 5;
  static constexpr const char* k_statKey = "hometotalstar";
  static constexpr const char* k_statusPrefix = "bundlestatus/";
  static constexpr const char* k_purchaseCountSuffix = "_purchasecount";

  explicit BundleService(BundleServiceHooks hooks = {});
  // Only the preferences given (the other hooks read their defaults).
  explicit BundleService(std::function<IPersistencyService*()> preferences);

  void Awake() override;
  void Start() override;
  void Destroy() override {}

  void AddBundle(const BundleData& bundle) override;
  std::optional<BundleData> GetBundle(const std::string& id) const override;
  BundleStatus GetBundleStatus(const std::string& id) const override;
  // Rebuilds both maps, then takes up the countdowns of offered bundles that were running when the
  // game last stopped (see ResumeOfferCountdowns).
  void RefreshBundleData() override;
  void StartBundleTimer(const std::string& id, bool listen) override;
  void StopBundleTimer(const std::string& id) override;
  // The offer state (lower-cased id) is 1, or 2 with fewer than 5 purchases counted.
  bool IsBundlePurchasable(const std::optional<BundleData>& bundle) const override;

  // Stores the status of a known bundle (read back at the next refresh); ignored for others.
  void SetBundleStatus(const std::string& id, BundleStatus status);
  // The offer state of a bundle id (lower-cased); 0 when never offered.
  int OfferState(const std::string& id) const;
  // Counts one purchase of the bundle under id + "_purchasecount".
  void CountPurchase(const std::string& id);
  // Listens again to the countdown of every offered bundle (state 1): one still running gets the
  // service's listener, one that ran out while the game was closed expires now.
  void ResumeOfferCountdowns();

  // The statistic listener: enables the rule bundles whose value the statistic reached.
  void statValueChangeListener(const std::string& key, std::int32_t value);
  // The countdown listener: an expired bundle's offer state goes to 3, "expired" is reported and
  // the countdown is removed.
  void timerListener(const std::string& id, double duration, double remainingTime, std::int32_t status);

  // The bundle ids in catalogue order.
  const std::vector<std::string>& Order() const { return m_order; }

 private:
  void constructBundleMap();
  void constructBundleStatusMap();
  void constructStatListenerData();
  void AddTimedBundle(const std::string& id, double seconds, std::int32_t campStars, std::vector<BundleItem> items,
                      BundlePurchaseType purchaseType, std::int32_t gemCost);
  void AddManuallyTriggeredBundle(const std::string& id, double seconds, std::vector<BundleItem> items,
                                  BundlePurchaseType purchaseType, std::int32_t gemCost);

  IPersistencyService* Preferences() const;
  ITimerService* Timers() const;
  void SendOffersEvent(const std::string& offerType, const std::string& step, const std::string& chestId,
                       double cooldown) const;

  BundleServiceHooks m_hooks;
  std::map<std::string, BundleData> bundleMap;
  std::map<std::string, BundleStatus> bundleStatusMap;
  std::vector<std::string> m_order;
  bool m_tracking = false;
};

}  // namespace ashvale
