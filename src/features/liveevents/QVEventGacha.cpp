/*
 * Runs a spin of the live event's gacha from tap to reward and works out the screen's previews.
 * TryPurchaseGacha checks the tier and the wallet, then a free spin goes straight to
 * TryRewardPurchase, while a gem spin passes through ConfirmPurchase and CompletePurchase, each
 * step looking the tier up again by the stored level. Containers with a restricted category also
 * wait for the limit service, once to read the count and once to raise it. The in-progress flag,
 * the awaited serial and the two callbacks live in the current manager, and Finish is the usual
 * way out of a spin.
 */
#include "features/liveevents/QVEventGacha.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/IPurchaseLimitService.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "board/data/TapLootLists.h"
#include "core/Globals.h"
#include "core/RangeI.h"
#include "core/TermTable.h"
#include "core/TestKillPoint.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "economy/LootTable.h"
#include "economy/WalletServices.h"
#include "features/liveevents/QVEventManager.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "save/records/SaveData_Event.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// 100-ns ticks from 1601-01-01 to 1970-01-01 (the file-time epoch to the Unix epoch).
constexpr std::int64_t kFileTimeOfUnixEpoch = 116444736000000000LL;

Logger& Log() {
  static Logger& logger = Logger::Factory::Create<QVGachaManager>();
  return logger;
}

// A file time cannot be negative, so times before 1601 become 0. The Unix epoch itself (0 ticks)
// gives 116444736000000000, and one second later gives 116444736010000000.
std::int64_t ToFileTimeUtc(UtcDateTime time) {
  const std::int64_t ticks = time.time_since_epoch().count();
  return std::max<std::int64_t>(ticks + kFileTimeOfUnixEpoch, 0);
}

// The inverse of ToFileTimeUtc. A stored 0 comes back as 1601-01-01, so a record that never had a
// free spin looks long overdue to IsGachaFree without a special case.
UtcDateTime FromFileTimeUtc(std::int64_t fileTime) {
  return UtcDateTime{DateTicks{std::max<std::int64_t>(fileTime, 0) - kFileTimeOfUnixEpoch}};
}

std::string Term(const char* key) { return TermTable::Translate(key); }

// The score for activating the object once. The point previews multiply it by the taps, and
// GetRewardPrefabNames uses a score of 0 to tell items from scoring objects.
std::int32_t ActivateScore(const MatchObjectDefinition& definition) {
  return QVEventManager::GetActionRewardValue(GameActionTypeID::Activate, &definition, 1).score;
}

}  // namespace

UtcDateTime QVGachaManager::Now() {
  return Current().m_services.syncedNow ? Current().m_services.syncedNow() : QVEventDefinition::SyncedNow();
}

const char* QVGachaManager::TierKey(GachaLevel level) {
  switch (level) {
    case GachaLevel::Small: return kSmallKey;
    case GachaLevel::Medium: return kMediumKey;
    case GachaLevel::Large: return kLargeKey;
    case GachaLevel::ExtraLarge: return kExtraLargeKey;
  }
  // Reached only by a value outside the enum, such as a cast integer; it is treated as the small
  // tier.
  return kSmallKey;
}

// Without a record the answer is now, so the time elapsed since it is practically nothing and no
// free spin falls due.
UtcDateTime QVGachaManager::GetTimeOfLastFreeGacha(const SaveData_Event* record) {
  return record ? FromFileTimeUtc(record->m_timeOfLastFreeGacha) : Now();
}

// Changes only the record in memory; TryRewardPurchase calls it after the container is placed and
// before saveSpin.
void QVGachaManager::ResetGachaTimer() {
  // Written with the spin's save set, together with the container it gave.
  if (SaveData_Event* record = QVEventManager::GetEventSaveDataForCurrentEvent())
    record->m_timeOfLastFreeGacha = ToFileTimeUtc(Now());
}

bool QVGachaManager::IsGachaFree() {
  const auto& event = QVEventManager::GetCurrentEvent();
  const SaveData_Event* record = event ? QVEventManager::GetEventSaveDataForCurrentEvent() : nullptr;
  if (!record) return false;
  const UtcDateTime last = GetTimeOfLastFreeGacha(record);
  // A last spin dated after the event's end gives no further free spin, however much time has
  // passed.
  if (last > event->GetEventEndTime()) return false;
  // The comparison is strict: with a period of 4 hours, a spin exactly 4 hours old is not free
  // yet, and one tick later it is.
  return Now() - last > GetGachaUnlockPeriod();
}

std::string QVGachaManager::GetGachaCountdownText() {
  const auto& event = QVEventManager::GetCurrentEvent();
  const SaveData_Event* record = event ? QVEventManager::GetEventSaveDataForCurrentEvent() : nullptr;
  if (!record) return "--";
  const TimeSpan left = GetGachaUnlockPeriod() - (Now() - GetTimeOfLastFreeGacha(record));
  // Strict like IsGachaFree: when exactly nothing is left, the countdown still shows, and the free
  // label comes one tick later.
  if (left < TimeSpan::zero()) return Term("Script/Event_Gacha_Free_Label");
  return TextFormat::Format(Term("Script/Event_Gacha_Free_In"), {QVEventDefinition::FormatTimeSpan(left)});
}

const LiveEventGachaTierRO* QVGachaManager::GetGachaTier(GachaLevel level, bool& isFree) {
  // Set before the lookups, so the caller's flag is written even when null is returned. Other
  // levels never reach IsGachaFree.
  isFree = level == GachaLevel::Small && IsGachaFree();
  const std::optional<LiveEventGachaRO>& gacha = GetGachaDefinition();
  if (!gacha) return nullptr;
  const auto found = gacha->GachaTierMap.find(TierKey(level));
  if (found == gacha->GachaTierMap.end()) {
    Log().Error("The event's gacha has no tier \"{0}\"", TierKey(level));
    return nullptr;
  }
  // Points into the current gacha definition, so it must not be kept across a wait in which the
  // definition may be replaced. The limit answers therefore capture the level or read the stored
  // one, and look the tier up again.
  return &found->second;
}

// Null for an unknown name. Callers pass an empty string for a tier without a prefab name and
// handle the null themselves.
std::shared_ptr<const MatchObjectDefinition> QVGachaManager::FindDefinition(const std::string& name) {
  std::shared_ptr<MatchObjectDefinition> definition;
  if (!MatchObjectDefinition::Definitions.TryGetValue(name, definition)) return nullptr;
  return definition;
}

// No category means the spin skips both limit requests. That is also the answer when the
// container's definition is not found or no category service is installed.
std::optional<std::string> QVGachaManager::RestrictedCategoryOf(const LiveEventGachaTierRO& tier) {
  const auto definition = FindDefinition(tier.PrefabName.value_or(std::string()));
  if (!definition || !Current().m_services.restrictedCategory) return std::nullopt;
  return Current().m_services.restrictedCategory(*definition);
}

IPurchaseLimitService* QVGachaManager::PurchaseLimits() {
  return Current().m_services.purchaseLimits ? Current().m_services.purchaseLimits() : nullptr;
}

double QVGachaManager::RealNow() {
  if (Current().m_services.realNow) return Current().m_services.realNow();
  const platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->clock().realtimeSinceStartup() : 0.0;
}

// The increment comes first, so serials start at 1 and 0 stays free to mean that no answer is
// awaited. Each call replaces the awaited serial, which makes an answer to an earlier request
// stale.
std::uint64_t QVGachaManager::AwaitLimitAnswer() {
  Current().m_limitRequest = ++s_limitSerial;
  Current().m_limitRequestedAt = RealNow();
  return Current().m_limitRequest;
}

void QVGachaManager::ExpireStaleLimitRequest() {
  // A serial of 0 during a spin means it is not waiting for the service, for example while the
  // confirmation is open. Such a spin never times out, however long the player takes.
  if (!Current().m_purchaseInProgress || Current().m_limitRequest == 0) return;
  if (RealNow() - Current().m_limitRequestedAt < kLimitAnswerTimeoutSeconds) return;
  Log().Info("The purchase limit did not answer within {0} s; the spin is given up",
             static_cast<int>(kLimitAnswerTimeoutSeconds));
  Current().m_limitRequest = 0;
  Current().m_purchaseInProgress = false;
}

// The state is cleared before the callback runs, so the callback may start another spin. The
// callback is copied first, because that new spin would overwrite the stored one while it is still
// running.
void QVGachaManager::Finish(bool rewarded) {
  Current().m_limitRequest = 0;
  Current().m_purchaseInProgress = false;
  if (const auto done = Current().m_onPurchaseComplete) done(rewarded);
}

void QVGachaManager::TryPurchaseGacha(GachaLevel level, std::function<void()> onTryCompletePurchase,
                                      std::function<void(bool)> onComplete) {
  // Must come before the in-progress test below, or a spin whose limit answer never came would
  // block every later tap.
  ExpireStaleLimitRequest();
  // A tap without a gacha or during a running spin is dropped: neither callback is called, and the
  // running spin keeps its own.
  if (!GetGachaDefinition() || Current().m_purchaseInProgress) return;
  Current().m_currentGachaLevel = level;
  Current().m_onTryCompletePurchase = std::move(onTryCompletePurchase);
  Current().m_onPurchaseComplete = std::move(onComplete);
  bool isFree = false;
  const LiveEventGachaTierRO* tier = GetGachaTier(level, isFree);
  if (!tier) {
    Finish(false);
    return;
  }
  // Checked before the confirmation and any limit request; TryRewardPurchase checks again, since
  // the balance may change in between.
  if (!isFree && !Currencies::CanAfford(CurrencyID::Premium, tier->Cost)) {
    if (Current().m_services.showNotEnoughGems)
      Current().m_services.showNotEnoughGems();
    else
      Currencies::ShowNotEnoughPremiumCurrency(false);
    Finish(false);
    return;
  }
  // Must be set before a limit request goes out: IsAwaited refuses answers while the flag is off,
  // and an answer may arrive within the call itself, as it does below when there is no service.
  Current().m_purchaseInProgress = true;
  if (isFree) {
    TryRewardPurchase();
    return;
  }
  const std::optional<std::string> category = RestrictedCategoryOf(*tier);
  if (!category) {
    // A limit of 0 leaves the daily-limit line out of the confirmation.
    ConfirmPurchase(*tier, 0, 0);
    return;
  }
  IPurchaseLimitService* limits = PurchaseLimits();
  if (limits && limits->IsBusy()) {
    // Another counter request is out: this spin stops, and a later tap may start again.
    Log().Info("The purchase-limit service is busy; the spin is not started");
    Finish(false);
    return;
  }
  const std::string name = *category;
  // Taken before the request is sent, so that an answer given at once already carries the awaited
  // serial.
  const std::uint64_t serial = AwaitLimitAnswer();
  // Captures only values, since it may run long after this call has returned.
  const auto answer = [name, level, serial](int count, int limit, const std::string& status) {
    if (!IsAwaited(serial) || Current().m_currentGachaLevel != level) return;
    // Ends the wait, so the timeout cannot give up the spin while its confirmation is open.
    Current().m_limitRequest = 0;
    bool free = false;
    const LiveEventGachaTierRO* asked = GetGachaTier(level, free);
    if (!asked) {
      Finish(false);
      return;
    }
    // The game's own table stands in when the service gives no usable limit. A limit of 0 with a
    // table entry of 5 shows 5; without an entry it stays 0 and no limit is shown.
    const std::int32_t* fallback = Globals::PURCHASE_LIMITS.Find(name);
    Log().Debug("Purchase count of {0}: {1}/{2} ({3})", name, count, limit, status);
    ConfirmPurchase(*asked, count, limit < 1 ? (fallback ? *fallback : 0) : limit);
  };
  const std::string player = Current().m_services.playerId ? Current().m_services.playerId() : std::string();
  if (limits)
    limits->GetPurchaseCount(player, name, answer);
  else
    answer(0, 0, std::string(IPurchaseLimitService::k_statusUnknown));
}

void QVGachaManager::ConfirmPurchase(const LiveEventGachaTierRO& tier, std::int32_t count, std::int32_t limit) {
  const auto definition = FindDefinition(tier.PrefabName.value_or(std::string()));
  std::string body = Term("Script/Dialog_ConfirmPurchase_Body");
  const std::string objectName = definition ? definition->Name() : tier.PrefabName.value_or(std::string());
  // The search resumes behind the inserted name, so a name that itself contains the placeholder
  // cannot loop forever. In "Buy {NAME}?" with "Egg", the match is at 4 and the search goes on
  // from 7.
  for (std::size_t at = body.find("{NAME}"); at != std::string::npos; at = body.find("{NAME}", at + objectName.size()))
    body.replace(at, 6, objectName);
  if (limit > 0) {
    // Added after the name is filled in, with a built-in text when the term table lacks the line.
    const std::string line = TermTable::Has(kDailyLimitTerm) ? Term(kDailyLimitTerm) : std::string(kDailyLimitDefault);
    body += TextFormat::Format(line, {count, limit});
  }
  auto dialog = ModalDialogDefinition::Presets::PurchaseConfirmation(
      Term("Script/Dialog_ConfirmPurchase_Header"), std::move(body), CurrencyID::Premium, tier.Cost, true, definition,
      true, &QVGachaManager::CompletePurchase, &QVGachaManager::ResetPurchaseInProgressFlag,
      // The dialog shows the not-enough-gems flow itself; the spin ends.
      [] { Finish(false); });
  // The notice shown while purchases are barred has no callbacks: its closing ends the spin.
  if (!dialog->ConfirmCallback && !dialog->CloseCallback) dialog->CloseCallback = &QVGachaManager::ResetPurchaseInProgressFlag;
  if (Current().m_services.showConfirmation)
    Current().m_services.showConfirmation(std::move(dialog));
  else
    PopupManager::Show(std::move(dialog), PopupAdditionMode::STACK);
}

void QVGachaManager::CompletePurchase() {
  // Called as soon as the player confirms, before the outcome is known, so it runs for spins that
  // fail later too.
  if (const auto leave = Current().m_onTryCompletePurchase) leave();
  bool isFree = false;
  // Looked up again because the event's gacha may have changed while the dialog was open.
  const LiveEventGachaTierRO* tier = GetGachaTier(Current().m_currentGachaLevel, isFree);
  if (!tier) {
    Finish(false);
    return;
  }
  const std::optional<std::string> category = RestrictedCategoryOf(*tier);
  if (!category) {
    Current().m_purchaseInProgress = false;
    TryRewardPurchase();
    return;
  }
  IPurchaseLimitService* limits = PurchaseLimits();
  if (limits && limits->IsBusy()) {
    Log().Info("The purchase-limit service is busy; the spin is not completed");
    Finish(false);
    return;
  }
  const std::string name = *category;
  const std::uint64_t serial = AwaitLimitAnswer();
  // The count is raised before anything is charged, so a refusal costs no gems. A second or late
  // answer fails the serial test and cannot reward the spin twice.
  const auto answer = [name, serial](int count, int limit, const std::string& status) {
    if (!IsAwaited(serial)) return;
    Current().m_limitRequest = 0;
    Current().m_purchaseInProgress = false;
    // Reports what is left of the limit, for refusals too: a count of 3 with a limit of 5 sends 2.
    QVAnalyticsHelper::SendPurchaseLimitEvent(name, limit - count, status);
    // Only the ok status goes on to the reward. The "unknown" answered without a service is a
    // refusal here, although it still let the confirmation open.
    if (status == IPurchaseLimitService::k_statusOk) {
      TryRewardPurchase();
      return;
    }
    Log().Info("The purchase limit of {0} refused the spin ({1})", name, status);
    // The flag and the serial are already cleared above, so only Finish's callback is left to
    // call.
    if (const auto done = Current().m_onPurchaseComplete) done(false);
  };
  const std::string player = Current().m_services.playerId ? Current().m_services.playerId() : std::string();
  if (limits)
    limits->IncPurchaseCount(player, name, answer);
  else
    answer(0, 0, std::string(IPurchaseLimitService::k_statusUnknown));
}

// The last step of free and paid spins alike. It decides again whether the spin is free, and the
// order is fixed: roll the loot, place the container, take the payment, save, report.
void QVGachaManager::TryRewardPurchase() {
  bool isFree = false;
  const LiveEventGachaTierRO* tier = GetGachaTier(Current().m_currentGachaLevel, isFree);
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!tier || !event) {
    Finish(false);
    return;
  }
  if (!isFree && !Currencies::CanAfford(CurrencyID::Premium, tier->Cost)) {
    if (Current().m_services.showNotEnoughGems)
      Current().m_services.showNotEnoughGems();
    else
      Currencies::ShowNotEnoughPremiumCurrency(false);
    Finish(false);
    return;
  }
  const auto randomInt = [](std::int32_t low, std::int32_t high) {
    // Accepts a range given backwards, so 5 to 2 draws from 2 to 5. An installed generator's
    // result is clamped, because it may stray outside the range.
    if (high < low) std::swap(low, high);
    const auto& drawn = Current().m_services.randomInt;
    return drawn ? std::clamp(drawn(low, high), low, high) : Globals::RandomInt(low, high);
  };

  // The currency objects, largest values first, then the rolled items.
  std::vector<std::string> loot;
  // Ordered by value for the split below; if a value occurs twice, emplace keeps the first prefab.
  std::map<Currencies::Amount, std::string> values;
  for (const auto& [value, prefab] : event->GetCurrencyToPrefabNameDict()) values.emplace(value, prefab);
  const std::int32_t amount = randomInt(tier->MinResource, tier->MaxResource);
  Currencies::CurrencyRewards currency = Currencies::GetCurrencyRewards(values, amount);
  // A remainder is only reported; the spin goes on with the objects that could be made up.
  if (currency.remainder > 0)
    Log().Error("The event's currency objects cannot make up {0} of the gacha's {1} points", currency.remainder, amount);
  loot = std::move(currency.names);
  const std::int32_t rolls = randomInt(tier->MinRewards, tier->MaxRewards);
  // Each roll is drawn independently, so an entry can come up more than once. A tier without items
  // gives currency objects only.
  for (std::int32_t roll = 0; roll < rolls && tier->Items; ++roll) {
    std::string rewardId;
    std::int32_t quantity = 0;
    GetRewardsFromGachaEntries(*tier->Items, rewardId, quantity);
    // A quantity of 3 adds the same name three times, one for each object in the container. An
    // empty id, from a draw without a result, adds nothing.
    for (std::int32_t i = 0; i < quantity && !rewardId.empty(); ++i) loot.push_back(rewardId);
  }

  // The container first: a spin that cannot place one charges nothing.
  const auto& place = Current().m_services.placeContainer;
  // A result can exist only if the tier has a prefab name, which the dereferences of PrefabName
  // further down rely on.
  const std::optional<PlacedContainer> placed =
      place && tier->PrefabName ? place(*tier->PrefabName, loot) : std::nullopt;
  if (!placed) {
    Log().Error("The gacha could not place {0}; nothing is charged", tier->PrefabName.value_or("(none)"));
    Finish(false);
    return;
  }
  // The free spin's time is written only now, so a failed placement does not use up the free spin.
  if (isFree) {
    ResetGachaTimer();
  } else if (!Currencies::Charge(CurrencyID::Premium, tier->Cost).charged) {
    // A refused charge keeps nothing of the spin: the container goes and nothing is saved.
    Log().Error("The gacha could not charge {0} gems for {1}; its container is taken back", tier->Cost,
                *tier->PrefabName);
    if (Current().m_services.takeBackContainer) Current().m_services.takeBackContainer();
    Finish(false);
    return;
  }
  TestKillPoint::Reach(kChargedKillPoint);
  // The charge (or the free spin's time) and the container with its loot are written together.
  if (Current().m_services.saveSpin) Current().m_services.saveSpin();
  TestKillPoint::Reach(kSavedKillPoint);

  // Reported only after the save, with the placed container as the object bought. A free spin is
  // sent too, with an amount of 0.
  if (const auto& send = Currencies::Services().sendEconSpendEvent) {
    EconSpendEvent spend;
    spend.currency = CurrencyID::Premium;
    spend.spendType = EnumEconSpendType::BUY_GACHA;
    spend.levelId = Currencies::Services().CurrentLevelId();
    spend.objectDefinition = placed->definition;
    spend.itemId = placed->instanceId;
    spend.amount = isFree ? 0 : tier->Cost;
    spend.objectName = placed->objectName;
    send(spend);
  }
  Log().Info("Gacha spin {0}: {1} with {2} objects", TierKey(Current().m_currentGachaLevel), *tier->PrefabName, loot.size());
  Finish(true);
}

void QVGachaManager::GetRewardsFromGachaEntries(const std::vector<LiveEventGachaEntryRO>& entries,
                                                std::string& rewardId, std::int32_t& quantity) {
  rewardId.clear();
  quantity = 0;
  std::int64_t total = 0;
  // Negative weights count as 0. The loop below must clamp them in the same way, or the running
  // sum would no longer reach the total.
  for (const LiveEventGachaEntryRO& entry : entries) total += std::max(entry.Weight, 0);
  if (total <= 0) return;
  const float value = Current().m_services.randomValue ? Current().m_services.randomValue() : Globals::RandomFloat();
  // A value of exactly 1 would draw the total itself, which no entry covers.
  const auto draw = std::min<std::int64_t>(static_cast<std::int64_t>(std::floor(value * static_cast<double>(total))),
                                           total - 1);
  std::int64_t running = 0;
  for (const LiveEventGachaEntryRO& entry : entries) {
    running += std::max(entry.Weight, 0);
    if (running > draw) {
      rewardId = entry.RewardId.value_or(std::string());
      quantity = entry.Quantity;
      return;
    }
  }
}

std::int32_t QVGachaManager::EvaluateRange(const RangeI& range, bool max) { return max ? range.Max : range.Min; }

// The points from tapping one object of the table until it is used up, judged by the table's
// default prefab alone. With 2 to 4 taps and a score of 10, that is 20 at least and 40 at most.
std::int32_t QVGachaManager::GetRewardForLootTable(const std::optional<std::string>& table, bool max) {
  if (!table || table->empty()) return 0;
  const std::shared_ptr<LootTable> loot = LootTable::GetLoot_CreateIfNecessary(*table);
  const std::optional<std::string> prefab = loot ? loot->GetDefaultLootPrefab() : std::nullopt;
  const auto definition = prefab ? FindDefinition(*prefab) : nullptr;
  if (!definition) return 0;
  return EvaluateRange(definition->NumTaps, max) * ActivateScore(*definition);
}

// As for a table, but each prefab also counts as often as it is listed: 1 to 3 taps, a score of 5
// and a count of 2 add 10 or 30. Unknown prefabs add nothing.
std::int32_t QVGachaManager::GetRewardForLootList(
    const std::optional<std::vector<std::pair<std::string, std::int32_t>>>& list, bool max) {
  if (!list) return 0;
  std::int32_t sum = 0;
  for (const auto& [prefab, count] : *list) {
    const auto definition = FindDefinition(prefab);
    if (!definition) continue;
    sum += EvaluateRange(definition->NumTaps, max) * ActivateScore(*definition) * count;
  }
  return sum;
}

std::int32_t QVGachaManager::GetRewardPoints(const LiveEventGachaTierRO& tier, bool max) {
  const std::int32_t given = max ? tier.MaxResource : tier.MinResource;
  // An amount set in the tier wins over the estimate from the container's taps. Each bound is
  // decided by itself, so a minimum of 0 is estimated even when the maximum is set.
  if (given > 0) return given;
  const auto definition = FindDefinition(tier.PrefabName.value_or(std::string()));
  const OnTapBehaviorDefinition* tap = definition ? definition->TapBehavior.get() : nullptr;
  if (!tap) return 0;
  // Points of one object times the number created: 20 points and a count of 3 give 60. Without a
  // count range, the table contributes nothing.
  const std::int32_t created =
      GetRewardForLootTable(tap->CreateOnTap(), max) * (tap->CreationCount_Range ? EvaluateRange(*tap->CreationCount_Range, max) : 0);
  const std::int32_t bonus =
      GetRewardForLootTable(tap->BonusLoot(), max) * (tap->BonusLootCount_Range ? EvaluateRange(*tap->BonusLootCount_Range, max) : 0);
  return created + bonus + GetRewardForLootList(tap->BonusLootList, max);
}

// The sort rank for GetRewardPrefabNames. The highest category is tested first, so an object in
// several of them gets the best rank.
std::int32_t QVGachaManager::GetCategoryValue(const MatchObjectDefinition& definition) {
  if (definition.HasCategory(CategoryID::Dragons)) return 3;
  if (definition.HasCategory(CategoryID::Nests)) return 2;
  if (definition.HasCategory(CategoryID::Eggs)) return 1;
  return 0;
}

std::vector<std::string> QVGachaManager::GetRewardPrefabNames(const LiveEventGachaTierRO& tier, std::int32_t limit) {
  std::vector<std::string> names;
  // A tier with its own item list shows it in the given order, repeats included, and an empty list
  // stays empty. Only a tier without a list falls back to the container's tap loot.
  if (tier.Items) {
    for (const LiveEventGachaEntryRO& entry : *tier.Items)
      if (entry.RewardId) names.push_back(*entry.RewardId);
  } else {
    const auto definition = FindDefinition(tier.PrefabName.value_or(std::string()));
    const OnTapBehaviorDefinition* tap = definition ? definition->TapBehavior.get() : nullptr;
    if (!tap) return names;
    std::vector<std::shared_ptr<const MatchObjectDefinition>> candidates;
    for (const std::string& name : tap->ScrapePrefabNames()) {
      const auto candidate = FindDefinition(name);
      // Objects that score when activated are left out, as their worth is already part of the
      // point preview.
      if (!candidate || ActivateScore(*candidate) != 0) continue;
      candidates.push_back(candidate);
    }
    // Higher category first, then higher take-home cost; full ties keep the order in which the
    // names were collected.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
      const std::int32_t left = GetCategoryValue(*a), right = GetCategoryValue(*b);
      if (left != right) return left > right;
      return a->TakeHomeCost > b->TakeHomeCost;
    });
    for (const auto& candidate : candidates) names.push_back(candidate->PrefabName);
  }
  // The cut comes after sorting, so the best candidates remain. A limit below 1 means no limit.
  if (limit >= 1 && names.size() > static_cast<std::size_t>(limit)) names.resize(static_cast<std::size_t>(limit));
  return names;
}

}  // namespace ashvale
