/*
 * Runs a season from the arrival of its config to its end. Setup stores the game's services and a
 * set of hooks in RoyalPassEvents, through which the progress manager asks about the season
 * without calling this class; Init then loads the saved progress and brings up the config.
 * OnConfigLoaded starts the season, polls for its start and end, or ends the saved one, and
 * DoStartSeason and DoEndSeason pass the change on to listeners. A separate chain of timed waits
 * keeps asking for the config. Boosts are summed on demand from claimed rewards and cached until
 * something that feeds them changes.
 */
#include "features/royal_pass/RoyalPassManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "core/JsonInteger.h"
#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassProgressManager.h"
#include "features/royal_pass/SeasonBeaconManager.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

struct ManagerState {
  bool setUp = false;
  RoyalPassManager::EggContentSource eggSource;
  QVEggBankExperiment::EggContentMap decisionEggContent;
  bool isEnabled = true;
  // Makes one later retry without a config wait long; RetryStep clears it when it uses it.
  bool retrySleep = false;
  // Index into _retryTimes of the latest wait; -1 means the next failure starts at the first
  // entry.
  std::int32_t retryCount = -1;
  // The timer handles hold a value only while a wait is pending, which is what the running queries
  // report.
  std::optional<int> retryWait;
  std::optional<int> startWatch;
  std::optional<int> endWatch;
  // Bumped by every stop, so a wait that was already due does nothing.
  int retryGeneration = 0;
  int startGeneration = 0;
  int endGeneration = 0;
  // The last reason sent to the funnel, kept so that the same one is not sent twice in a row.
  std::optional<std::string> lastFailDetails;
  // Starts false with each new state; once raised, nothing lowers it again.
  bool isFeatureUnlocked = false;
  // Indexed by BoostSlot. An empty entry means not summed yet, while 0 is a valid cached sum.
  std::array<std::optional<std::int32_t>, 3> boostCache;
};

// The season's state of this part, per season (RoyalPassEvents).
ManagerState& S() { return RoyalPassEvents::Get().Locals().Get<ManagerState>(); }

RoyalPassServices& Services() { return RoyalPassEvents::Get().services; }

// Without a clock the time is 0, so a season with positive dates counts as neither started nor
// ended.
std::int64_t Now() { return Services().utcNow ? Services().utcNow() : 0; }

// The generation moves on even when no handle is held or no cancel service exists: a callback that
// captured 3 finds 4 and returns, so stopping does not depend on the timer service.
void Cancel(std::optional<int>& handle, int& generation) {
  ++generation;
  if (handle && Services().cancel) Services().cancel(*handle);
  handle.reset();
}

// Reward types without a slot are not boosts, and GetBoostMultiplier answers 0 for them.
std::optional<std::size_t> BoostSlot(SeasonQuestRewardType type) {
  switch (type) {
    case SeasonQuestRewardType::SpeedBoost: return 0;
    case SeasonQuestRewardType::EnergyBoost: return 1;
    case SeasonQuestRewardType::StorageBoost: return 2;
    default: return std::nullopt;
  }
}

std::int32_t CampDragonPower() { return Services().campDragonPower ? Services().campDragonPower() : 0; }

}  // namespace

Logger& RoyalPassManager::_log() {
  static Logger& logger = Logger::Factory::Create<RoyalPassManager>();
  return logger;
}

bool RoyalPassManager::IsSetUp() { return S().setUp; }

void RoyalPassManager::Setup(RoyalPassServices services, SeasonBeaconServices beacon, EggContentSource eggContent) {
  // A second call would add the listeners again, so it returns early and its arguments are
  // dropped.
  if (S().setUp) return;
  S().setUp = true;
  S().eggSource = std::move(eggContent);
  RoyalPassEvents& events = RoyalPassEvents::Get();
  events.services = std::move(services);
  events.beacon = std::move(beacon);
  events.isFeatureAvailable = [] { return IsFeatureAvailable(); };
  events.isFeatureUnlocked = [] { return IsFeatureUnlocked(); };
  events.isSeasonStarted = [] { return IsSeasonStarted(); };
  events.isSeasonEnded = [] { return IsSeasonEnded(); };
  events.isQuestUnlocked = [](std::int32_t questId) { return IsQuestUnlocked(questId); };
  events.doMoveToSeason = [](const std::string& previous, const std::string& next) { DoMoveToSeason(previous, next); };
  events.managerOnConfigLoaded = [] { OnConfigLoaded(); };
  // Anything that changes what the boosts add up to drops their cached sums.
  events.OnConfigStatusChanged.Add([](RoyalPassConfigStatus) { DropBoostCache(); });
  events.OnRewardClaimed.Add([](const std::string&, SeasonQuestRewardType, std::int32_t, bool) { DropBoostCache(); });
  events.OnRewardLevelsChanged.Add([] { DropBoostCache(); });
  // The services and hooks are in place by now, since the season's other parts reach the game
  // through them.
  RoyalPassProgressManager::Setup();
  SeasonBeaconManager::Setup();
}

const QVEggBankExperiment::EggContentMap& RoyalPassManager::DecisionEggContent() { return S().decisionEggContent; }

void RoyalPassManager::Init() {
  DropBoostCache();
  // Progress is read before the config comes up, so a config handled during Init meets the saved
  // record; with none, migration would begin a first-time season.
  RoyalPassProgressManager::LoadProgress();
  RoyalPassConfigManager::Init();
  S().decisionEggContent = S().eggSource ? S().eggSource() : QVEggBankExperiment::EggContentMap{};
}

void RoyalPassManager::ReloadFromSave() {
  StopSeasonChecks();
  // ClearProgress looks up the loaded config's season id, so it has to run before ClearConfig.
  RoyalPassProgressManager::ClearProgress();
  RoyalPassConfigManager::ClearConfig();
  Init();
}

void RoyalPassManager::Sleep() {
  S().retrySleep = true;
  RoyalPassConfigManager::Enable();
}

void RoyalPassManager::SendFunnel(const std::string& step, const std::optional<std::string>& reason) {
  if (!Services().analytics) return;
  std::map<std::string, std::string> fields = {{"step", step}};
  if (reason) fields["fail_reason"] = *reason;
  Services().analytics("season_funnel", fields);
}

void RoyalPassManager::OnConfigLoaded() {
  if (IsConfigLoaded()) {
    TryUnlockFeature();
    // An ended season needs no end watch: it also counts as started, and DoStartSeason below turns
    // it over to DoEndSeason.
    if (!IsSeasonEnded()) ScheduleSeasonEndCheck();
    if (IsSeasonStarted()) {
      DoStartSeason(GetSeasonId().value_or(std::string()));
      return;
    }
    ScheduleSeasonStartCheck();
    return;
  }
  std::string reason = "unknown";
  if (RoyalPassConfigManager::IsConfigDisabled()) reason = "disabled";
  else if (IsSeasonEnded()) reason = "season_ended";
  else if (!IsSeasonStarted()) reason = "season_not_started";
  else if (!IsConfigLoaded()) reason = "config_not_loaded";
  else if (!IsFeatureAvailable()) reason = "feature_not_available";
  // Repeated calls with an unchanged reason send one event; a different reason is sent again.
  if (S().lastFailDetails != reason) {
    SendFunnel("fail", reason);
    S().lastFailDetails = reason;
  }
  // With no config, the end date stored in the save is what still lets an old season be closed.
  if (RoyalPassProgressManager::HasAnyProgress() && Now() > RoyalPassProgressManager::GetSavedSeasonEndDate()) {
    const std::string saved = RoyalPassProgressManager::GetSavedSeasonId().value_or(std::string());
    if (!saved.empty()) DoEndSeason(saved);
  }
}

void RoyalPassManager::ScheduleSeasonStartCheck() {
  Cancel(S().startWatch, S().startGeneration);
  if (!Services().after) return;
  const int generation = S().startGeneration;
  // Each wait fires once and arms the next, so polling goes on until the season starts or the
  // generation changes.
  S().startWatch = Services().after(kSeasonStartCheckSeconds, [generation] {
    if (generation != S().startGeneration) return;
    S().startWatch.reset();
    if (IsSeasonStarted()) {
      DoStartSeason(GetSeasonId().value_or(std::string()));
      return;
    }
    ScheduleSeasonStartCheck();
  });
}

void RoyalPassManager::ScheduleSeasonEndCheck() {
  Cancel(S().endWatch, S().endGeneration);
  if (!Services().after) return;
  const int generation = S().endGeneration;
  S().endWatch = Services().after(kSeasonEndCheckSeconds, [generation] {
    if (generation != S().endGeneration) return;
    S().endWatch.reset();
    if (IsSeasonEnded()) {
      DoEndSeason(GetSeasonId().value_or(std::string()));
      return;
    }
    ScheduleSeasonEndCheck();
  });
}

void RoyalPassManager::StopSeasonChecks() {
  Cancel(S().startWatch, S().startGeneration);
  Cancel(S().endWatch, S().endGeneration);
}

bool RoyalPassManager::IsSeasonStartCheckRunning() { return S().startWatch.has_value(); }
bool RoyalPassManager::IsSeasonEndCheckRunning() { return S().endWatch.has_value(); }

void RoyalPassManager::DoStartSeason(const std::string& seasonId) {
  // The season may have ended before its start was noticed, for example when the config arrives
  // late.
  if (IsSeasonEnded()) {
    DoEndSeason(seasonId);
    return;
  }
  platform::EngineLog::Log("Royal pass: season " + seasonId + " started");
  SeasonBeaconManager::SyncSeason();
  // The progress manager's listener creates a missing record and starts the next quest here, so
  // the intro check below can find progress.
  OnSeasonStarted().Notify(seasonId);
  TryShowSeasonIntro();
}

void RoyalPassManager::CapCurrencies() {
  if (!Services().capWithoutBoost) return;
  Services().capWithoutBoost(CurrencyID::Stone);
  Services().capWithoutBoost(CurrencyID::Emblems);
}

void RoyalPassManager::DoEndSeason(const std::string& seasonId) {
  // Both watches stop first, so neither can end or start this season again while the steps below
  // run.
  StopSeasonChecks();
  platform::EngineLog::Log("Royal pass: season " + seasonId + " ended");
  // Listeners are told while the config is still loaded; after ClearConfig the season's data can
  // no longer be looked up.
  OnSeasonEnded().Notify(seasonId);
  RoyalPassConfigManager::ClearConfig();
  DropBoostCache();
  CapCurrencies();
  // The next retry without a config then takes the long wait instead of the short first steps.
  Sleep();
}

// MigrateProgress calls this after it has put the new season's record in place, so HasGoldPass
// asks about the new season, not the one left behind.
void RoyalPassManager::DoMoveToSeason(const std::string&, const std::string&) {
  DropBoostCache();
  if (!RoyalPassProgressManager::HasGoldPass()) CapCurrencies();
}

bool RoyalPassManager::IsFeatureAvailable() {
  // A missing servicesReady counts as not ready.
  const bool ready = Services().servicesReady && Services().servicesReady();
  return ready && S().isEnabled && !RoyalPassConfigManager::IsConfigDisabled();
}

bool RoyalPassManager::IsFeatureUnlocked() { return S().isFeatureUnlocked; }
void RoyalPassManager::SetFeatureUnlocked() { S().isFeatureUnlocked = true; }
bool RoyalPassManager::IsConfigLoaded() { return RoyalPassConfigManager::IsConfigLoaded(); }
std::optional<std::string> RoyalPassManager::GetSeasonId() { return RoyalPassConfigManager::GetSeasonId(); }

// The comparison is strict: with a start of 1000, time 1000 is not started and 1001 is. The end
// works the same way, so the end second still belongs to the season.
bool RoyalPassManager::IsSeasonStarted() { return IsConfigLoaded() && Now() > RoyalPassConfigManager::GetSeasonStart(); }

// The config's end date wins over the saved one; with neither, the season counts as not ended.
bool RoyalPassManager::IsSeasonEnded() {
  if (IsConfigLoaded()) return Now() > RoyalPassConfigManager::GetSeasonEnd();
  if (RoyalPassProgressManager::HasAnyProgress()) return Now() > RoyalPassProgressManager::GetSavedSeasonEndDate();
  _log().Info("[Season] Tried to check if season was ended when we have no config or save data");
  return false;
}

bool RoyalPassManager::IsQuestUnlocked(std::int32_t questId) {
  if (!IsConfigLoaded()) return false;
  const SeasonQuestData* quest = RoyalPassConfigManager::FindQuest(questId);
  // The unlock date depends on the gold pass, so buying it can change the answer for the same
  // quest.
  return quest && Now() > quest->GetUnlockDate(HasGoldPass());
}

bool RoyalPassManager::CanSeeSeasonIcon() {
  return IsConfigLoaded() && CampDragonPower() >= RoyalPassConfigManager::GetDragonPowerIconThreshold();
}

bool RoyalPassManager::HasGoldPass() { return RoyalPassProgressManager::HasGoldPass(); }

bool RoyalPassManager::IsGoldPassActive() {
  return IsFeatureAvailable() && IsConfigLoaded() && RoyalPassProgressManager::HasAnyProgress() && HasGoldPass() && !IsSeasonEnded();
}

bool RoyalPassManager::CanApplyBoosts() {
  return S().isFeatureUnlocked && IsConfigLoaded() && RoyalPassProgressManager::HasAnyProgress() && !IsSeasonEnded();
}

void RoyalPassManager::DropBoostCache() { S().boostCache = {}; }

std::int32_t RoyalPassManager::GetBoostMultiplier(SeasonQuestRewardType boostType) {
  const std::optional<std::size_t> slot = BoostSlot(boostType);
  if (!slot) return 0;
  // A cached 0 is returned too, because the test is on the optional and not on the number.
  if (const std::optional<std::int32_t>& cached = S().boostCache[*slot]) return *cached;
  std::int32_t sum = 0;
  // Sums the claimed rewards of both tracks, then the base boost of the gold pass: 10 from free
  // rewards, 5 from gold ones and a base of 20 give 35.
  for (const bool gold : {false, true}) {
    for (const std::int32_t questId : RoyalPassProgressManager::GetClaimedRewardQuestIds(gold)) {
      const SeasonQuestData* quest = RoyalPassConfigManager::FindQuest(questId);
      // A claimed quest that the current config does not list adds nothing.
      if (!quest) continue;
      const SeasonQuestRewardData reward =
          gold ? RoyalPassConfigManager::GetRoyalReward(*quest) : RoyalPassConfigManager::GetFreeReward(*quest);
      if (reward.Type == boostType) sum = SaturatingAdd(sum, reward.Amount);
    }
  }
  if (HasGoldPass()) sum = SaturatingAdd(sum, RoyalPassConfigManager::GetBaseBoost(boostType));
  S().boostCache[*slot] = sum;
  return sum;
}

float RoyalPassManager::GetBoost(SeasonQuestRewardType boostType) {
  return 1.0f + static_cast<float>(GetBoostMultiplier(boostType)) / 100.0f;
}

// The share taken off is the smaller of progress and maxDiscount. Progress 0.5 with a maximum of
// 0.25 on a cost of 100 takes 0.25 and leaves 75; fractions round down.
std::int32_t RoyalPassManager::CalculateDiscount(float progress, float maxDiscount, std::int32_t fullCost) {
  // Both are shares of the cost: a discount outside 0 to 1 would charge more than the cost (or pay
  // the player), so such a season record gets no discount.
  if (!(maxDiscount >= 0.0f && maxDiscount <= 1.0f)) {
    _log().Error("[RoyalPass] The fast finish MaxDiscount is outside 0 to 1; no discount is given");
    maxDiscount = 0.0f;
  }
  const float taken = std::isnan(progress) ? 0.0f : std::clamp(std::min(maxDiscount, progress), 0.0f, 1.0f);
  const float cost = std::floor((1.0f - taken) * static_cast<float>(fullCost));
  // A result that does not convert to an integer falls back to the full cost.
  return IntegerOfDouble<std::int32_t>(cost).value_or(fullCost);
}

std::int32_t RoyalPassManager::GetActiveQuestFastFinishCost() {
  const std::int32_t active = RoyalPassProgressManager::GetActiveQuestId();
  // The active id is 0 without a record and -1 while the next quest is waiting, so only positive
  // ids are looked up; -1 is returned when there is no quest to price.
  const SeasonQuestData* quest = active > 0 ? RoyalPassConfigManager::FindQuest(active) : nullptr;
  if (!quest) return -1;
  return CalculateDiscount(RoyalPassProgressManager::GetActiveQuestProgressPercentage(), quest->FastFinish.MaxDiscount,
                           quest->FastFinish.Cost);
}

bool RoyalPassManager::HasSeenIntro() {
  // The key holds the season id, so the intro counts as unseen again in a new season. SeeIntro
  // must build the same key.
  const std::string key = "has_seen_" + GetSeasonId().value_or(std::string()) + "_intro";
  return Services().getInt && Services().getInt(key, 0) != 0;
}

void RoyalPassManager::SeeIntro() {
  if (Services().setInt) Services().setInt("has_seen_" + GetSeasonId().value_or(std::string()) + "_intro", 1);
}

// Returns true only for the call that does the unlocking.
bool RoyalPassManager::TryUnlockFeature() {
  if (!IsFeatureAvailable() || S().isFeatureUnlocked || !IsConfigLoaded()) return false;
  if (Services().isLoadingLevel && Services().isLoadingLevel()) return false;
  if (CampDragonPower() < RoyalPassConfigManager::GetDragonPowerThreshold()) return false;
  // Set before the season starts, because starting a quest asks whether the feature is unlocked.
  SetFeatureUnlocked();
  if (IsSeasonStarted() && !IsSeasonEnded()) DoStartSeason(GetSeasonId().value_or(std::string()));
  return true;
}

void RoyalPassManager::TryShowSeasonIntro() {
  if (CampDragonPower() < RoyalPassConfigManager::GetDragonPowerTeaserThreshold()) return;
  if (IsSeasonEnded() || HasSeenIntro() || !RoyalPassProgressManager::HasAnyProgress()) return;
  if (!Services().canQueueIntro || !Services().canQueueIntro()) return;
  // Queuing does not mark the intro as seen; until SeeIntro runs, a later call can queue it again.
  if (Services().queueDialog) Services().queueDialog("ModalSeasonIntro");
}

void RoyalPassManager::TryShowFirstTimeArrow() {
  if (S().isFeatureUnlocked && Services().showFirstTimeArrow) Services().showFirstTimeArrow();
}

bool RoyalPassManager::FastFinishActiveQuest() {
  const std::int32_t active = RoyalPassProgressManager::GetActiveQuestId();
  if (active <= 0) return false;
  const SeasonQuestData* quest = RoyalPassConfigManager::FindQuest(active);
  if (!quest) {
    _log().Error("[Season] Tried to fast finish an unknown quest: {0}", active);
    return false;
  }
  // Priced before the finish, which clears the active quest and its progress.
  const std::int32_t cost = GetActiveQuestFastFinishCost();
  if (!Services().canAffordGems || !Services().canAffordGems(cost)) return false;
  // The charge is the last step that can refuse, so the quest is finished only once the gems are
  // taken.
  if (!Services().chargeGems || !Services().chargeGems(cost, active, quest->Type)) return false;
  RoyalPassProgressManager::FastFinishQuest(active);
  return true;
}

void RoyalPassManager::GoldPassPurchaseSuccess() {
  // The upgrade and the cache drop come first, so the purchase callbacks and listeners see the
  // pass and the new boosts.
  RoyalPassProgressManager::UpgradeToGold();
  DropBoostCache();
  if (Services().onPurchaseSeasonPass) Services().onPurchaseSeasonPass();
  if (Services().analytics) Services().analytics("season_pass", {{"season", GetSeasonId().value_or(std::string())}});
  OnPurchaseGoldPassSuccess().Notify();
}

void RoyalPassManager::GoldPassPurchaseFailed(const std::string& message) { OnPurchaseGoldPassFail().Notify(message); }

void RoyalPassManager::WaitAndFetchSeasonConfig() {
  // A pending wait is kept, so repeated calls neither restart it nor run two chains.
  if (S().retryWait) return;
  RetryStep(1.0);
}

// Arms one wait whose callback asks for the config and arms the next, without changing the
// generation; only a stop breaks the chain.
void RoyalPassManager::RetryStep(double seconds) {
  if (!Services().after) return;
  const int generation = S().retryGeneration;
  S().retryWait = Services().after(seconds, [generation] {
    if (generation != S().retryGeneration) return;
    S().retryWait.reset();
    RoyalPassConfigManager::TryFetchConfig();
    double next = 0.0;
    // Nothing to fetch at present: the short steps are reset and the check returns after
    // _retryTryAgainLater.
    if (!IsFeatureAvailable() || IsConfigLoaded()) {
      S().retryCount = -1;
      next = _retryTryAgainLater;
    } else if (S().retrySleep) {
      S().retrySleep = false;
      S().retryCount = -1;
      next = Services().randomRange ? Services().randomRange(359, 2042) : 359;
    } else {
      // Failures in a row wait 7, 31, 59 seconds and so on; the index stops at the last entry, so
      // later waits stay at 4093.
      S().retryCount = std::clamp(S().retryCount + 1, 0, static_cast<std::int32_t>(_retryTimes.size()) - 1);
      next = _retryTimes[static_cast<std::size_t>(S().retryCount)];
    }
    RetryStep(next);
  });
}

void RoyalPassManager::StopWaitAndFetchSeasonConfig() { Cancel(S().retryWait, S().retryGeneration); }
bool RoyalPassManager::IsWaitAndFetchRunning() { return S().retryWait.has_value(); }
std::int32_t RoyalPassManager::RetryCount() { return S().retryCount; }

}  // namespace ashvale
