#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ContextSlot.h"
#include "core/DateTimeUtils.h"
#include "features/liveevents/QVEventGachaState.h"
#include "features/liveevents/QVLiveEventResponse.h"

namespace ashvale {

class IPurchaseLimitService;
class MatchObjectDefinition;
class ModalDialogDefinition;
class SaveData_Event;
class RangeI;

// The live event's gacha: the current event's tiers, the free small spin once per unlock period
// (its time kept in the event's save record), the gem spins with their confirmation and the
// partner's daily purchase limits, the roll of the container's loot, and the point and item
// previews of the gacha screen. A member of the game context (its calls reach the context in use);
// main thread only.
class QVGachaManager {
 public:
  // The manager the calls reach: the game context's in use, else the process one.
  static QVGachaManager& Current() { return ContextSlot<QVGachaManager>::Current(); }
  // The process instance: every service at its default.
  QVGachaManager() = default;
  QVGachaManager(const QVGachaManager&) = delete;
  QVGachaManager& operator=(const QVGachaManager&) = delete;

  enum class GachaLevel : std::int32_t { Small = 0, Medium = 1, Large = 2, ExtraLarge = 3 };

  static constexpr const char* kSmallKey = "small";
  static constexpr const char* kMediumKey = "medium";
  static constexpr const char* kLargeKey = "large";
  static constexpr const char* kExtraLargeKey = "extra_large";
  static constexpr const char* kImpactParticles = "ParticleRoot_ShopBuyImpact";
  static constexpr float kImpactDepthPush = -0.5f;
  // The confirmation's daily-limit line: a format with "{0}" (bought today) and "{1}" (the limit).
  static constexpr const char* kDailyLimitTerm = "Script/Event_Gacha_Daily_Limit";
  static constexpr const char* kDailyLimitDefault = "\n每日上限 {0}/{1}";
  // The paid flow's test kill points: after the charge (or the free spin's time), after the save set.
  static constexpr const char* kChargedKillPoint = "event_gacha.charged";
  static constexpr const char* kSavedKillPoint = "event_gacha.saved";
  // A purchase-limit answer that has not come after this many real seconds is given up: the next
  // tap starts a new spin, and the late answer is ignored.
  static constexpr double kLimitAnswerTimeoutSeconds = 15.0;

  // The container a spin put on the board.
  struct PlacedContainer {
    std::string objectName;
    std::string definition;
    std::int64_t instanceId = -1;
  };

  // What the gacha asks of the game, filled by the gacha's install (and by tests). A member left
  // empty answers as follows: syncedNow the event clock (QVEventDefinition::SyncedNow); realNow
  // the engine's real time;
  // randomValue and randomInt the shared generator; purchaseLimits none (every counter request
  // answers 0, 0, "unknown"); playerId empty; restrictedCategory none; showNotEnoughGems the
  // wallet's flow; showConfirmation the popup queue (stacked); placeContainer none (nothing is
  // placed, the spin is not rewarded); saveSpin nothing.
  struct Services {
    std::function<UtcDateTime()> syncedNow;
    // The engine's real seconds since start-up (none: the current engine's, else 0).
    std::function<double()> realNow;
    // A value in [0, 1] and an integer of the inclusive range.
    std::function<float()> randomValue;
    std::function<std::int32_t(std::int32_t min, std::int32_t max)> randomInt;
    std::function<IPurchaseLimitService*()> purchaseLimits;
    std::function<std::string()> playerId;
    std::function<std::optional<std::string>(const MatchObjectDefinition&)> restrictedCategory;
    std::function<void()> showNotEnoughGems;
    std::function<void(std::shared_ptr<ModalDialogDefinition>)> showConfirmation;
    // The tier's container on a free cell, filled with the loot (may be empty), with its impact,
    // info text, sound and camera.
    std::function<std::optional<PlacedContainer>(const std::string& prefabName, const std::vector<std::string>& loot)>
        placeContainer;
    // The container placed last taken off the board again, unsaved: its spin's charge was refused.
    std::function<void()> takeBackContainer;
    // One save set with the wallet, the event's record (the free spin's time) and the level's board
    // with the container placed last.
    std::function<void()> saveSpin;
  };
  // A context's manager (or a test's), built with the game's side.
  explicit QVGachaManager(Services services) : m_services(std::move(services)) {}
  // This manager's services replaced.
  void SetServices(Services services) { m_services = std::move(services); }
  // The services of the manager in use replaced (the gacha's install).
  static void InstallServices(Services services) { Current().SetServices(std::move(services)); }
  static const Services& GetServices() { return Current().m_services; }

  // --- The current event's gacha, written by the event definition's construction (its state is
  // QVEventGachaState's).
  static void SetGachaDefinition(std::optional<LiveEventGachaRO> gacha) {
    QVEventGachaState::SetGachaDefinition(std::move(gacha));
  }
  static const std::optional<LiveEventGachaRO>& GetGachaDefinition() { return QVEventGachaState::GetGachaDefinition(); }
  static void SetGachaUnlockPeriod(TimeSpan period) { QVEventGachaState::SetGachaUnlockPeriod(period); }
  static TimeSpan GetGachaUnlockPeriod() { return QVEventGachaState::GetGachaUnlockPeriod(); }

  // --- The free spin.
  // The record's time of the last free spin (a UTC file time, 0: never); now without a record.
  static UtcDateTime GetTimeOfLastFreeGacha(const SaveData_Event* record);
  // Stores now as the time of the last free spin in the current event's record.
  static void ResetGachaTimer();
  // A current event with a record, a last free spin not after the event's end, and more than the
  // unlock period since it.
  static bool IsGachaFree();
  // "--" without an event or record; the free label once the period is over; else the time left.
  static std::string GetGachaCountdownText();

  // The tier of the level (none for a key missing from the gacha, which is reported); isFree for a
  // due free spin of the small tier.
  static const LiveEventGachaTierRO* GetGachaTier(GachaLevel level, bool& isFree);
  static const char* TierKey(GachaLevel level);

  // --- The spin.
  static void TryPurchaseGacha(GachaLevel level, std::function<void()> onTryCompletePurchase,
                               std::function<void(bool)> onComplete);
  static void ConfirmPurchase(const LiveEventGachaTierRO& tier, std::int32_t count, std::int32_t limit);
  static void ResetPurchaseInProgressFlag() { Current().m_purchaseInProgress = false; }
  static void CompletePurchase();
  static void TryRewardPurchase();
  static bool PurchaseInProgress() { return Current().m_purchaseInProgress; }

  // One entry drawn by weight: a draw in [0, total) and the first entry whose running sum exceeds
  // it, so an entry of weight 0 never comes up. Empty text and 0 when nothing can be drawn.
  static void GetRewardsFromGachaEntries(const std::vector<LiveEventGachaEntryRO>& entries, std::string& rewardId,
                                         std::int32_t& quantity);

  // --- Previews.
  static std::int32_t EvaluateRange(const RangeI& range, bool max);
  static std::int32_t GetRewardForLootTable(const std::optional<std::string>& table, bool max);
  static std::int32_t GetRewardForLootList(const std::optional<std::vector<std::pair<std::string, std::int32_t>>>& list,
                                           bool max);
  static std::int32_t GetRewardPoints(const LiveEventGachaTierRO& tier, bool max);
  static std::vector<std::string> GetRewardPrefabNames(const LiveEventGachaTierRO& tier, std::int32_t limit);
  static std::int32_t GetCategoryValue(const MatchObjectDefinition& definition);

 private:
  static UtcDateTime Now();
  static std::shared_ptr<const MatchObjectDefinition> FindDefinition(const std::string& name);
  static std::optional<std::string> RestrictedCategoryOf(const LiveEventGachaTierRO& tier);
  static IPurchaseLimitService* PurchaseLimits();
  static void Finish(bool rewarded);
  static double RealNow();
  // Starts waiting for a limit answer; the serial the answer must carry.
  static std::uint64_t AwaitLimitAnswer();
  static bool IsAwaited(std::uint64_t serial) {
    return Current().m_purchaseInProgress && serial == Current().m_limitRequest;
  }
  static void ExpireStaleLimitRequest();

  Services m_services;
  GachaLevel m_currentGachaLevel = GachaLevel::Small;
  std::function<void(bool)> m_onPurchaseComplete;
  std::function<void()> m_onTryCompletePurchase;
  bool m_purchaseInProgress = false;
  // The limit request the spin waits for (0: none) and since when.
  std::uint64_t m_limitRequest = 0;
  double m_limitRequestedAt = 0.0;
  // The serials count for the process: a late answer to another manager's request never matches.
  static inline std::uint64_t s_limitSerial = 0;
};

}  // namespace ashvale
