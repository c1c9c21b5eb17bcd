/*
 * Runs the daily cycle of the cloud isle: it picks a series of locks suited to the player, opens
 * them one by one against turned-in items, gives out rewards and starts over after midnight or a
 * paid reset. Update moves the saved record through Inactive, GeneratingLocks, Active and
 * Complete. Generation scores the catalogue, then chooses items and rewards, in slices spread over
 * frames; GenerationRun keeps the progress, and m_lifetime cancels waits that outlive a reload.
 * Everything outside is reached through m_services, where most callbacks may be missing and have a
 * fallback. Init or ReloadFromSave must have loaded a record before the other calls have any
 * effect.
 */
#include "features/cloud_isle/CloudIsleManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <utility>

#include "app/IAssetBundleService.h"
#include "features/cloud_isle/CloudIsleBeaconPlace.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The ids arrive as integers cast from GameActionTypeID, so these two values have to stay equal to
// that enum's.
constexpr std::int32_t kActionCreate = 1;
constexpr std::int32_t kActionMatch = 2;
constexpr std::int64_t kSecondsPerDay = 86400;

bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// One generation in progress: where it stopped when its slice ran out.
struct CloudIsleManager::GenerationRun {
  enum class Phase { Scoring, Locks };
  Phase phase = Phase::Scoring;
  const CloudIsleData_Bucket* bucket = nullptr;
  // Index of the next catalogue item to score; it is advanced before the item is handled, so a
  // resumed slice does not score the same item twice.
  std::size_t itemIndex = 0;
  std::size_t lockIndex = 0;
  std::size_t lockCount = 0;
  bool ftue = false;
  // Set once the time check for the coming lock has been made. After a wait the loop skips the
  // check and makes the lock, so each slice gets on by at least one.
  bool checkedBeforeLock = false;
  // False for a paid reset, whose caller writes the record together with the charge.
  bool saveOnFinish = true;
  // Items chosen so far in this run, so that one set does not ask for the same item twice.
  std::set<std::string> selected;
  std::vector<SaveData_CloudIsleLock> locks;
  std::function<void(bool)> done;
};

Logger& CloudIsleManager::_log() {
  static Logger& logger = Logger::Factory::Create("CloudIsleManager");
  return logger;
}

CloudIsleManager::CloudIsleManager(CloudIsleServices services)
    : m_services(std::move(services)), m_beaconDataProvider(*this) {}

CloudIsleManager::~CloudIsleManager() {
  // Must run here, before the members go: the registered provider is a member and the unregister
  // function holds a reference to it.
  if (m_unregisterProvider) m_unregisterProvider();
}

// --- Life cycle

void CloudIsleManager::Init() {
  // Done even while the feature is disabled, because the provider itself answers none in that
  // case. The stored unregister function doubles as the sign that registration has taken place.
  if (!m_unregisterProvider && m_services.registerProvider)
    m_unregisterProvider = m_services.registerProvider(m_beaconDataProvider);
  // A disabled isle gets no record, and the null m_saveData makes the other methods return early
  // until a later Init or ReloadFromSave.
  if (!IsFeatureEnabled()) return;
  OnLoad();
  ImportConfig();
  Subscribe();
}

void CloudIsleManager::OnLoad() {
  std::shared_ptr<SaveData_CloudIsle> loaded = m_services.load ? m_services.load() : nullptr;
  m_saveData = loaded ? std::move(loaded) : std::make_shared<SaveData_CloudIsle>();
  // A generation cut off by the end of the process starts again.
  if (m_saveData->State == CloudIsleState::GeneratingLocks) m_saveData->State = CloudIsleState::Inactive;
  PreloadAssetBundles();
}

// The dialogs' picture lives in the isle's bundle: asked for once while enabled; a failure lets a
// later load ask again.
void CloudIsleManager::PreloadAssetBundles() {
  // The flag stays set after a successful load too, so the bundle is not requested again; only the
  // failure path below clears it.
  if (!IsFeatureEnabled() || m_isPreloadingAssetBundles) return;
  IAssetBundleService* bundles = m_services.bundles ? m_services.bundles() : nullptr;
  if (!bundles || bundles->IsAssetBundleLoaded(kBundleName)) return;
  m_isPreloadingAssetBundles = true;
  bundles->LoadAssetBundleAsync(
      kBundleName, nullptr,
      [this, alive = std::weak_ptr<int>(m_lifetime)](const auto& loaded, const std::optional<std::string>& error) {
        // The answer may come after the manager is destroyed, so the token is tested before any
        // member is touched.
        if (alive.expired()) return;
        // Success needs at least one bundle and no error text; an error that is present but empty
        // counts as no error.
        if (!loaded.empty() && (!error || error->empty())) return;
        m_isPreloadingAssetBundles = false;
        _log().Error("{0}", std::string("Error loading Cloud Isle Bundle ") + kBundleName + ": " +
                                (error ? *error : std::string("no bundle")));
      },
      BundlePriority::Medium);
}

void CloudIsleManager::ImportConfig() {
  // These lists hold pointers into m_data.Catalogue, so they are emptied before the import can
  // rebuild it and leave them dangling.
  m_byDifficulty.clear();
  m_data.RewardLootTables.clear();
  m_data.Import(m_services.sheets, m_services.chains, m_services.definitions, _log());
}

void CloudIsleManager::ReloadFromSave() {
  if (!IsFeatureEnabled()) return;
  // A generation in progress is dropped together with its done callback, which is not called.
  m_run.reset();
  m_lifetime = std::make_shared<int>(0);  // drops the waits of a generation in progress
  OnLoad();
  ImportConfig();
  Subscribe();
  // Comes after the import because it writes the experiment's limits into the buckets the import
  // has filled.
  UpdateExperiments();
}

void CloudIsleManager::Save() {
  if (m_saveData && m_services.save) m_services.save(*m_saveData);
}

void CloudIsleManager::UpdateExperiments() {
  const CloudIsleExperimentData* experiment =
      m_services.experimentData ? m_services.experimentData() : nullptr;
  if (!experiment) return;
  m_beaconDataProvider.setDirty(true);
  // Matches by bucket name, and the first entry for a bucket wins. A bucket without an entry keeps
  // the override it had.
  for (CloudIsleData_Bucket& bucket : m_data.Buckets) {
    for (const CloudIsleBucketExperimentData& entry : experiment->BucketOverrideData) {
      if (entry.BucketId != bucket.Name) continue;
      bucket.OverrideMaxCampScore = entry.MaxCampScore;
      break;
    }
  }
}

std::optional<std::vector<FeatureBeaconExperiment>> CloudIsleManager::BeaconDataProvider::GetData() {
  const CloudIsleExperimentData* experiment =
      m_owner.m_services.experimentData ? m_owner.m_services.experimentData() : nullptr;
  // None tells the beacon system that there is nothing to show: no experiment, no loaded record,
  // or an experiment without a beacon configuration.
  if (!experiment || !m_owner.IsFeatureEnabledAndInitialized() || !experiment->BeaconConfig) return std::nullopt;
  return std::vector<FeatureBeaconExperiment>{*experiment->BeaconConfig};
}

void CloudIsleManager::Update() {
  // The isle does nothing until a record is loaded, and its transitions below happen only while
  // the player is in camp.
  if (!m_saveData || !IsFeatureEnabled()) return;
  const bool inCamp = m_services.inCamp && m_services.inCamp();
  const std::int64_t now = m_services.nowSynced ? m_services.nowSynced() : 0;
  switch (m_saveData->State) {
    case CloudIsleState::Inactive:
      // The delay is set by a failed generation. The comparison is strict, so with a delay until
      // 1000 the next try comes at 1001.
      if (inCamp && m_generatorDelayedUntil < now) GenerateLocks();
      break;
    // Nothing to do here: the slices resume through the delay callback, and FinishGeneration
    // leaves this state.
    case CloudIsleState::GeneratingLocks: break;
    case CloudIsleState::Active:
      if (inCamp && m_saveData->ResetTimeInSeconds < now) {
        // Must precede GenerateLocks, which clears the locks: a lock opened but not collected
        // would otherwise lose its rewards. The funnel event is also sent before, while the old
        // locks can still be described.
        BubbleUnclaimedRewards();
        SendCloudIsleFunnelEvent("reset");
        GenerateLocks();
      }
      break;
    case CloudIsleState::Complete:
      if (inCamp && m_saveData->ResetTimeInSeconds < now) {
        // The free path: it zeroes the count of paid resets before generating the new day.
        ResetCompleteDay(false);
        SendCloudIsleFunnelEvent("reset");
      }
      break;
  }
}

// --- Queries

bool CloudIsleManager::IsFeatureEnabled() const {
  const CloudIsleExperimentData* experiment = m_services.experimentData ? m_services.experimentData() : nullptr;
  return experiment && experiment->Active;
}

bool CloudIsleManager::IsFeatureEnabledAndInitialized() const {
  return m_saveData && IsFeatureEnabled();
}

bool CloudIsleManager::IsBeaconUnlocked() const {
  return m_saveData && m_saveData->BeaconUnlocked;
}

CloudIsleManager::CloudIsleState CloudIsleManager::State() const {
  return m_saveData ? m_saveData->State : CloudIsleState::Inactive;
}

// The first lock not yet rewarded is the active one: with rewarded flags true, false, false it is
// the second. If all are rewarded the last is returned, and outside the Active state there is
// none.
const SaveData_CloudIsleLock* CloudIsleManager::ActiveLock() const {
  if (!m_saveData || m_saveData->State != CloudIsleState::Active || m_saveData->Locks.empty()) return nullptr;
  for (const SaveData_CloudIsleLock& lock : m_saveData->Locks)
    if (!lock.Rewarded) return &lock;
  return &m_saveData->Locks.back();
}

SaveData_CloudIsleLock* CloudIsleManager::ActiveLock() {
  // Casting const away is valid because the locks belong to a record this manager holds as
  // non-const.
  return const_cast<SaveData_CloudIsleLock*>(std::as_const(*this).ActiveLock());
}

std::int32_t CloudIsleManager::GetActiveLockIndex() const {
  const SaveData_CloudIsleLock* lock = ActiveLock();
  // The lock points into the contiguous Locks vector, so subtracting its start gives the index; -1
  // means no active lock.
  return lock ? static_cast<std::int32_t>(lock - m_saveData->Locks.data()) : -1;
}

bool CloudIsleManager::IsOnLastLock() const {
  const SaveData_CloudIsleLock* lock = ActiveLock();
  return lock && lock == &m_saveData->Locks.back();
}

bool CloudIsleManager::IsResetAvailable() const {
  const CloudIsleExperimentData* experiment = m_services.experimentData ? m_services.experimentData() : nullptr;
  if (!m_saveData || !experiment || !experiment->ResetEnabled) return false;
  // With a limit of 2, counts 0 and 1 pass and 2 is refused. The count goes up with each paid
  // reset and back to zero with a free one.
  if (m_saveData->DayResetCount >= experiment->ResetLimit) return false;
  // A missing callback counts as permission, unlike the missing experiment or record above.
  return !m_services.canMakePurchase || m_services.canMakePurchase();
}

std::int32_t CloudIsleManager::GetUnlockDP() const {
  const CloudIsleExperimentData* experiment = m_services.experimentData ? m_services.experimentData() : nullptr;
  return experiment ? experiment->UnlockDP : 0;
}

std::int64_t CloudIsleManager::GetTimeLeftForNextIsle() const {
  const std::int64_t now = m_services.nowSynced ? m_services.nowSynced() : 0;
  // Negative once the reset time has passed, which can last while the player stays away from camp.
  return (m_saveData ? m_saveData->ResetTimeInSeconds : 0) - now;
}

std::int32_t CloudIsleManager::ResetGemCost() const {
  const CloudIsleExperimentData* experiment = m_services.experimentData ? m_services.experimentData() : nullptr;
  return experiment ? experiment->ResetGemCost : 0;
}

std::optional<platform::Vector3> CloudIsleManager::GetBeaconLockPosition() const {
  return m_beaconPlace ? m_beaconPlace->LockPosition() : std::nullopt;
}

DrawnObject* CloudIsleManager::GetBeaconDrawnObject() const {
  return m_beaconPlace ? m_beaconPlace->BoardObject() : nullptr;
}

// Returns the function that ends the listening; the listener stays registered until it is called.
// It does nothing once the manager is gone, and it uses its own token, not m_lifetime, so a reload
// does not disable it.
std::function<void()> CloudIsleManager::ListenLocksGenerated(std::function<void()> listener) {
  const int id = m_nextListener++;
  m_locksGeneratedListeners[id] = std::move(listener);
  std::weak_ptr<int> alive = m_lifetimeOfListeners;
  return [this, alive, id] {
    if (!alive.expired()) m_locksGeneratedListeners.erase(id);
  };
}

CloudIsleDifficultyTiers CloudIsleManager::Tiers() const {
  const CloudIsleExperimentData* experiment = m_services.experimentData ? m_services.experimentData() : nullptr;
  // Without tiers in the experiment the struct's default values apply, so classification and the
  // fallback choice have limits to work with.
  return experiment && experiment->DifficultyTiers ? *experiment->DifficultyTiers : CloudIsleDifficultyTiers{};
}

std::int64_t CloudIsleManager::NextDayBoundary() const {
  const std::int64_t now = m_services.nowSynced ? m_services.nowSynced() : 0;
  std::int64_t day = now / kSecondsPerDay;
  if (now % kSecondsPerDay < 0) --day;  // floor for times before 1970
  // The midnight after now, even when now is itself a midnight: 100000 gives day 1 and 172800, and
  // 86400 gives 172800 as well.
  return (day + 1) * kSecondsPerDay;
}

// --- Beacon and lock actions

void CloudIsleManager::MarkBeaconSeen() {
  if (!m_saveData) return;
  m_saveData->HasSeenBeacon = true;
  // Adds one reminder per offset, in this order; TryCancelSecondReminder relies on it when it
  // treats the entry at index 1 as the second.
  for (const std::int32_t days : {kSurfacingTriggerTime1, kSurfacingTriggerTime2}) {
    SaveData_CloudIsleSurfacing reminder;
    reminder.TriggerTime = m_services.localMidnightInDays ? m_services.localMidnightInDays(days) : 0;
    m_saveData->SurfacingModalTriggerTimes.push_back(reminder);
  }
  Save();
}

void CloudIsleManager::OnBeaconUnlocked() {
  if (!m_saveData) return;
  m_saveData->BeaconUnlocked = true;
  const std::int64_t now = m_services.nowSynced ? m_services.nowSynced() : 0;
  // Unlocking cuts short the wait after a failed generation. Update tests for a time strictly
  // before now, so the new try comes as soon as the clock moves on.
  if (m_saveData->State == CloudIsleState::Inactive && m_generatorDelayedUntil > now) m_generatorDelayedUntil = now;
  Save();
}

// Checks everything before it changes anything, so a refused item is neither consumed nor
// recorded. Opening a lock does not give its rewards; those wait for CollectRewards or for the end
// of the day.
void CloudIsleManager::UnlockActiveLock(const std::optional<std::string>& turnedInTemplate) {
  SaveData_CloudIsleLock* lock = ActiveLock();
  if (!lock) {
    _log().Error("{0}", "cannot unlock lock, no active lock");
    return;
  }
  if (!turnedInTemplate) {
    _log().Error("{0}", "cannot unlock lock, turned in object is null");
    return;
  }
  const std::string lockItem = lock->LockItem.value_or("");
  if (*turnedInTemplate != lockItem) {
    _log().Error("{0}", "cannot turn in " + *turnedInTemplate + " for lock " + lockItem);
    return;
  }
  // A lock already opened takes no second object (it would be consumed for nothing).
  if (lock->Unlocked) {
    _log().Error("{0}", "cannot unlock lock, active lock is already unlocked");
    return;
  }
  lock->Unlocked = true;
  // Sent while this lock is still the active one, so the event describes the lock that was opened.
  SendCloudIsleFunnelEvent("item_match", *turnedInTemplate);
  if (m_services.consumeTurnedIn) m_services.consumeTurnedIn();
  // Set at the first opened lock and not at generation, so a player who opens none gets the
  // introductory locks again the next day.
  m_saveData->GeneratedFtueLocks = true;
  TryCancelSecondReminder();
  Save();
}

void CloudIsleManager::TryCancelSecondReminder() {
  auto& reminders = m_saveData->SurfacingModalTriggerTimes;
  const std::int64_t now = m_services.nowSynced ? m_services.nowSynced() : 0;
  // Drops the second reminder once the first one's day is over. With the first trigger at 172800
  // that is the case from 259201 on; earlier, both stay. An already shortened list is left alone.
  if (reminders.size() >= 2 && reminders[0].TriggerTime + kSecondsPerDay < now) reminders.erase(reminders.begin() + 1);
}

void CloudIsleManager::CollectRewards() {
  const SaveData_CloudIsleLock* lock = ActiveLock();
  if (!lock) {
    _log().Error("{0}", "cannot collect rewards, no active lock");
    return;
  }
  if (!lock->Unlocked) {
    _log().Error("{0}", "cannot collect rewards, active lock is still locked");
    return;
  }
  if (lock->Rewarded) {
    _log().Error("{0}", "cannot collect rewards, active lock is already rewarded");
    return;
  }
  // Sent before rewarding, since afterwards ActiveLock moves on and the event would describe the
  // next lock.
  SendCloudIsleFunnelEvent("collect_rewards");
  RewardActiveLock();
  Save();
}

void CloudIsleManager::BubbleUnclaimedRewards() {
  const SaveData_CloudIsleLock* lock = ActiveLock();
  // Does not save by itself: the caller starts a generation, and its end writes the record. A lock
  // that is still closed gives nothing.
  if (lock && lock->Unlocked && !lock->Rewarded) RewardActiveLock();
}

void CloudIsleManager::RewardActiveLock() {
  SaveData_CloudIsleLock* lock = ActiveLock();
  if (!lock) return;
  // Read before the flag changes: with two locks left, rewarding the first would make the second
  // active and this would wrongly become true.
  const bool last = IsOnLastLock();
  // The orb is made before the flag is set and before any save, so the save that records the
  // reward can include the orb. The celebration sound is left out for the last lock.
  if (m_services.rewardOrb) m_services.rewardOrb(*lock, kOrbLabelTerm, !last);
  lock->Rewarded = true;
  const bool more = std::any_of(m_saveData->Locks.begin(), m_saveData->Locks.end(),
                                [](const SaveData_CloudIsleLock& l) { return !l.Rewarded; });
  if (more) {
    // ActiveLock now returns the next lock, so this event announces that one.
    SendCloudIsleFunnelEvent("lock_available");
  } else {
    // From here on ActiveLock returns null. The day waits for the reset time or a paid reset.
    m_saveData->State = CloudIsleState::Complete;
    Save();
  }
}

// Starts the next day from a completed one, free when the day has passed or for gems. Generation
// can take several frames, so done may be called after this returns; refusals report false at
// once.
void CloudIsleManager::ResetCompleteDay(bool paid, std::function<void(bool)> done) {
  // Refers to done, which is moved into the lambda further down, so it may be used only before
  // that point.
  auto finish = [&done](bool ok) {
    if (done) done(ok);
  };
  if (State() != CloudIsleState::Complete) {
    _log().Error("{0}", "cannot pay to reset incomplete day");
    return finish(false);
  }
  const CloudIsleExperimentData* experiment = m_services.experimentData ? m_services.experimentData() : nullptr;
  // Fixed here and captured below, so the price checked now is the one charged, even if the
  // experiment changes during generation.
  const std::int32_t cost = experiment ? experiment->ResetGemCost : 0;
  std::optional<SaveData_CloudIsle> before;
  if (!paid) {
    m_saveData->DayResetCount = 0;
  } else {
    if (!IsResetAvailable()) {
      _log().Error("{0}", "pay reset not available");
      return finish(false);
    }
    if (!m_services.canAfford || !m_services.canAfford(cost)) {
      if (m_services.showNotEnoughGems) m_services.showNotEnoughGems();
      return finish(false);
    }
    if (m_services.playSound) m_services.playSound("SFX_ResetCloudIsle");
    SendCloudIsleFunnelEvent("reset_gems");
    // Copied while the state is still Complete and the old locks are in place, because
    // StartGeneration clears them.
    before = *m_saveData;
  }
  std::weak_ptr<int> alive = m_lifetime;
  auto onGenerated = [this, alive, paid, cost, before = std::move(before), done = std::move(done)](bool ok) {
    if (alive.expired()) return;
    // Reached before any charge, so a failed generation costs no gems. FinishGeneration has
    // already set the state to Inactive, and Update will try again after its delay.
    if (!ok) {
      _log().Error("{0}", "Something happened and cloud isle couldn't regenerate locks for the next isle");
      if (done) done(false);
      return;
    }
    if (paid) {
      // The new day and the gems go in one save set; a wallet that can no longer pay undoes the day.
      ++m_saveData->DayResetCount;
      // The count is raised first so that the saved record includes this reset; restoring the copy
      // takes it back along with the new locks.
      if (!m_services.chargeAndSave || !m_services.chargeAndSave(cost, *m_saveData)) {
        *m_saveData = *before;
        _log().Error("{0}", "cloud isle reset not charged: the wallet cannot pay " + std::to_string(cost) + " gems");
        if (m_services.showNotEnoughGems) m_services.showNotEnoughGems();
        if (done) done(false);
        return;
      }
    }
    if (done) done(true);
  };
  // A paid reset is generated without the usual save on success, because chargeAndSave writes the
  // record together with the wallet.
  StartGeneration(!paid, std::move(onGenerated));
}

// --- Generation

void CloudIsleManager::GenerateLocks(std::function<void(bool)> done) {
  StartGeneration(true, std::move(done));
}

void CloudIsleManager::StartGeneration(bool saveOnFinish, std::function<void(bool)> done) {
  // A refused call leaves the running generation, its locks and its state as they are.
  if (!m_saveData || m_run) {  // one generation at a time
    if (done) done(false);
    return;
  }
  m_run = std::make_unique<GenerationRun>();
  m_run->saveOnFinish = saveOnFinish;
  m_run->done = std::move(done);
  m_generatorStartTime = m_services.ticks ? m_services.ticks() : 0;
  m_saveData->State = CloudIsleState::GeneratingLocks;
  m_saveData->Locks.clear();
  m_run->bucket = GetBucketForPlayer();
  if (!m_run->bucket) return FinishGeneration(false);
  // Set before scoring, because UpdateDifficultyScoreForItem compares it with the bucket that
  // requires prerequisites.
  m_saveData->BucketId = m_run->bucket->Name;
  m_run->ftue = !m_saveData->GeneratedFtueLocks;
  // Introductory runs are limited by the configured list as well: two configured items give at
  // most two locks, and an empty list ends in a failed generation.
  m_run->lockCount = m_run->ftue ? std::min(m_data.Misc.FtueLocks.size(), CloudIsleData_Bucket::kNumLocks)
                                 : CloudIsleData_Bucket::kNumLocks;
  if (!(m_services.inCamp && m_services.inCamp())) {
    // Out of camp the lists from the last scoring are used again. If there are none, the choice
    // falls back on the merge counts stored in the catalogue.
    m_run->phase = GenerationRun::Phase::Locks;  // rescoring happens only in camp
  } else {
    for (auto& [difficulty, list] : m_byDifficulty) list.clear();
  }
  ResumeGeneration();
}

// Returns true when this slice's time is used up and a continuation is scheduled; the caller must
// then return at once. Without a delay callback it returns false, and the generation runs through
// in one go.
bool CloudIsleManager::TryCheckDelay() {
  const std::int64_t now = m_services.ticks ? m_services.ticks() : 0;
  if (now - m_generatorStartTime < kMaxTicksAllowedPerFrame || !m_services.delay) return false;
  std::weak_ptr<int> alive = m_lifetime;
  m_services.delay(kSliceWaitSeconds, [this, alive] {
    // The token fails after a reload or the manager's destruction, and m_run is empty when the
    // generation has ended, so an old wait cannot resume anything.
    if (alive.expired() || !m_run) return;
    // Restarts the slice's clock; otherwise the next check would still count the time spent
    // waiting.
    m_generatorStartTime = m_services.ticks ? m_services.ticks() : 0;
    ResumeGeneration();
  });
  return true;
}

void CloudIsleManager::ResumeGeneration() {
  GenerationRun& run = *m_run;
  if (run.phase == GenerationRun::Phase::Scoring) {
    while (run.itemIndex < m_data.Catalogue.size()) {
      CloudIsleLockItem& item = m_data.Catalogue[run.itemIndex++];
      const CloudIsleDifficulty difficulty = UpdateDifficultyScoreForItem(item);
      // Items that do not qualify are left out of the lists and skip the time check as well.
      if (difficulty == CloudIsleDifficulty::Invalid) continue;
      m_byDifficulty[difficulty].push_back(&item);
      if (TryCheckDelay()) return;
    }
    run.phase = GenerationRun::Phase::Locks;
  }
  while (run.lockIndex < run.lockCount) {
    const std::size_t i = run.lockIndex;
    const CloudIsleDifficulty difficulty = run.bucket->LockDifficulties[i];
    // An invalid difficulty marks the end of the bucket's locks, so a bucket may define fewer than
    // the maximum. If the first is invalid, no lock is made and the generation fails.
    if (difficulty == CloudIsleDifficulty::Invalid) break;
    if (!run.checkedBeforeLock) {
      run.checkedBeforeLock = true;
      if (TryCheckDelay()) return;
    }
    run.checkedBeforeLock = false;
    const std::optional<std::string> item =
        run.ftue ? std::optional<std::string>(m_data.Misc.FtueLocks[i]) : SelectItemForLockDifficulty(difficulty, run.selected);
    // One lock without an item fails the whole set; the locks made before it are discarded with
    // the run.
    if (!item) return FinishGeneration(false);
    SaveData_CloudIsleLock lock;
    lock.InstanceId = GenerateCloudIsleLockInstanceId(static_cast<std::int32_t>(i + 1));
    lock.LockItem = *item;
    lock.IsFtue = run.ftue;
    SelectRewardsForLock(lock, run.bucket->LockRewardConfigs[i]);
    run.locks.push_back(std::move(lock));
    ++run.lockIndex;
  }
  FinishGeneration(!run.locks.empty());
}

void CloudIsleManager::FinishGeneration(bool success) {
  // Taken out of m_run first, so that the listeners and done find no generation in progress and
  // may start another.
  std::unique_ptr<GenerationRun> run = std::move(m_run);
  if (success) {
    m_saveData->Locks = std::move(run->locks);
    m_saveData->ResetTimeInSeconds = NextDayBoundary();
    m_saveData->State = CloudIsleState::Active;
    // Replaced only on success, so the next choice avoids the items of the last completed set and
    // no older ones.
    m_saveData->PreviousLocks.clear();
    std::string names;
    for (const SaveData_CloudIsleLock& lock : m_saveData->Locks) {
      m_saveData->PreviousLocks.push_back(lock.LockItem.value_or(""));
      names += (names.empty() ? "" : ", ") + lock.LockItem.value_or("");
    }
    platform::EngineLog::Log("CloudIsle: locks generated from bucket " + m_saveData->BucketId.value_or("") + ": " + names);
    if (m_services.locksGenerated) m_services.locksGenerated();
    const auto listeners = m_locksGeneratedListeners;  // a listener may stop listening
    for (const auto& [id, listener] : listeners) listener();
    SendCloudIsleFunnelEvent("lock_available");
  } else {
    m_saveData->State = CloudIsleState::Inactive;
    m_saveData->Locks.clear();
    // Keeps Update from trying again each frame while the cause of the failure lasts.
    m_generatorDelayedUntil = (m_services.nowSynced ? m_services.nowSynced() : 0) + kDelayBetweenGenerating;
    _log().Error("{0}", "cloud isle lock generation failed; retrying in " + std::to_string(kDelayBetweenGenerating) +
                            " seconds");
  }
  // A failure is saved even when the caller asked for no save, since the record has already lost
  // its old locks.
  if (!success || run->saveOnFinish) Save();
  // Called last, when state, locks and reset time are set, so a paid reset can charge and save the
  // finished record.
  if (run->done) run->done(success);
}

const CloudIsleData_Bucket* CloudIsleManager::GetBucketForPlayer() const {
  if (m_data.Buckets.empty()) {
    _log().Error("{0}", "no cloud isle buckets");
    return nullptr;
  }
  const std::int32_t score = m_services.campScore ? m_services.campScore() : 0;
  // The first bucket whose limit reaches the score wins, so the buckets have to be in ascending
  // order. With limits 100 and 500, a score of 100 takes the first, 101 the second, and 900 falls
  // through to the last.
  for (const CloudIsleData_Bucket& bucket : m_data.Buckets) {
    // An override below 1 counts as not set, and the bucket's own limit applies.
    const std::int32_t limit = bucket.OverrideMaxCampScore >= 1 ? bucket.OverrideMaxCampScore : bucket.MaxCampScore;
    if (limit >= score) return &bucket;
  }
  return &m_data.Buckets.back();
}

CloudIsleDifficulty CloudIsleManager::UpdateDifficultyScoreForItem(CloudIsleLockItem& item) {
  // An item may be judged by another one in its place; the board count and the merges below then
  // refer to that other item.
  const std::string& scored = item.OverrideDifficultyItem ? *item.OverrideDifficultyItem : item.PrefabName;
  // An item already on the board needs no merges and is very easy, whatever its chain. The zero
  // also keeps it out of the fallback choice in SelectItemForLockDifficulty.
  if (m_services.liveCount && m_services.liveCount(scored) > 0) {
    item.NumMergesRequired = 0;
    TryMarkPrerequisiteItemSeen(scored);
    return CloudIsleDifficulty::VeryEasy;
  }
  if (!item.Chain || !item.Chain->ChainLocId) return CloudIsleDifficulty::Invalid;
  if (!m_services.hasDiscoveredChain || !m_services.hasDiscoveredChain(*item.Chain->ChainLocId))
    return CloudIsleDifficulty::Invalid;
  // Applies only in the prerequisite bucket: an item with a prerequisite chain stays out until
  // something of that chain has been seen.
  if (m_saveData && m_saveData->BucketId == kPrerequisiteBucket && item.PrerequisiteChain &&
      !Contains(m_saveData->SeenPrerequisiteItems, *item.PrerequisiteChain))
    return CloudIsleDifficulty::Invalid;
  // A negative count, also used when the callback is missing, means the item cannot be obtained,
  // and it is left out.
  const std::int32_t merges = m_services.mergesToObtain ? m_services.mergesToObtain(scored) : -1;
  if (merges < 0) return CloudIsleDifficulty::Invalid;
  item.NumMergesRequired = merges;
  // The chain's modifier weighs the effort: 6 merges with a modifier of 1.5 score 9. The
  // unweighted merge count is kept separately for the fallback.
  item.DifficultyScore = static_cast<float>(merges) * item.Chain->DifficultyModifier;
  if (item.DifficultyScore < 0.0f) return CloudIsleDifficulty::Invalid;
  return ClassifyDifficultyScore(item.DifficultyScore, Tiers());
}

// Tries a random item of the wanted difficulty first, then the item whose merge count lies closest
// to the target. Both ways skip the previous set and this run's choices, and the result is added
// to selectedItems.
std::optional<std::string> CloudIsleManager::SelectItemForLockDifficulty(CloudIsleDifficulty difficulty,
                                                                         std::set<std::string>& selectedItems) {
  const std::vector<std::string>& previous = m_saveData ? m_saveData->PreviousLocks : std::vector<std::string>{};
  auto usable = [&](const CloudIsleLockItem& item) {
    return !Contains(previous, item.PrefabName) && selectedItems.count(item.PrefabName) == 0;
  };
  if (auto found = m_byDifficulty.find(difficulty); found != m_byDifficulty.end() && !found->second.empty()) {
    std::vector<CloudIsleLockItem*>& list = found->second;
    std::mt19937 engine(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Shuffles from the back: with three items, the first step draws from indexes 0 to 2 for the
    // last place, the second from 0 to 1 for the middle one.
    for (std::size_t n = list.size(); n >= 2; --n) {
      const auto k = m_services.randomUpTo
                         ? static_cast<std::size_t>(m_services.randomUpTo(static_cast<std::int32_t>(n - 1)))
                         : std::uniform_int_distribution<std::size_t>(0, n - 1)(engine);
      // The clamp keeps an index from the random callback within the part not yet shuffled.
      std::swap(list[std::min(k, n - 1)], list[n - 1]);
    }
    for (CloudIsleLockItem* item : list) {
      if (!usable(*item)) continue;
      selectedItems.insert(item->PrefabName);
      return item->PrefabName;
    }
  }
  const std::int32_t target = GetTargetDifficultyNumber(difficulty, Tiers());
  // The distance counts in both directions: for a target of 10, an item with 7 merges (distance 3)
  // comes before one with 14 (distance 4).
  for (CloudIsleLockItem& item : m_data.Catalogue) item.ScratchCompareDifficulty = std::abs(target - item.NumMergesRequired);
  // The lists of the catalogue by difficulty point into the catalogue: sort a view, not the items.
  std::vector<CloudIsleLockItem*> byDistance;
  byDistance.reserve(m_data.Catalogue.size());
  for (CloudIsleLockItem& item : m_data.Catalogue) byDistance.push_back(&item);
  std::sort(byDistance.begin(), byDistance.end(), [](const CloudIsleLockItem* a, const CloudIsleLockItem* b) {
    return a->ScratchCompareDifficulty < b->ScratchCompareDifficulty;
  });
  for (CloudIsleLockItem* item : byDistance) {
    // Zero merges would mean a lock the player can open at once, so such items are passed over
    // even when they are closest.
    if (item->NumMergesRequired == 0 || !usable(*item)) continue;
    selectedItems.insert(item->PrefabName);
    return item->PrefabName;
  }
  return std::nullopt;
}

void CloudIsleManager::SelectRewardsForLock(SaveData_CloudIsleLock& lock,
                                            const std::optional<CloudIsleRewardConfig>& config) {
  // The lock's own item is always its first reward, even when the bucket has no reward
  // configuration for this lock.
  lock.RewardItems.push_back(lock.LockItem.value_or(""));
  if (!config) return;
  for (const auto& [tier, amount] : config->RewardTierAmounts) {
    // Each unit of the amount is a separate roll, so an amount of 2 may add the same item twice. A
    // tier without a table, or a roll without a result, adds nothing.
    for (std::int32_t n = 0; n < amount; ++n) {
      if (tier == CloudIsleRewardTier::ChestShard) {
        lock.RewardItems.emplace_back(kChestShardReward);
        continue;
      }
      const auto table = m_data.RewardLootTables.find(tier);
      if (table == m_data.RewardLootTables.end() || !m_services.rollLoot) continue;
      if (std::optional<std::string> rolled = m_services.rollLoot(table->second)) lock.RewardItems.push_back(*rolled);
    }
  }
}

void CloudIsleManager::TryMarkPrerequisiteItemSeen(const std::string& templateName) {
  if (!m_saveData || !m_services.definitions) return;
  const std::optional<CloudIsleDefinitionInfo> info = m_services.definitions(templateName);
  if (!info || info->ChainKey.empty()) return;
  // Only chains that some item names as a prerequisite are recorded, and each of them once, so the
  // saved list stays short and most calls end without a save.
  if (m_data.Misc.SeenItemPrerequisites.count(info->ChainKey) == 0) return;
  if (Contains(m_saveData->SeenPrerequisiteItems, info->ChainKey)) return;
  m_saveData->SeenPrerequisiteItems.push_back(info->ChainKey);
  Save();
}

std::string CloudIsleManager::GenerateCloudIsleLockInstanceId(std::int32_t index) const {
  const std::string player = m_services.playerId ? m_services.playerId() : std::string();
  const std::int64_t now = m_services.nowSynced ? m_services.nowSynced() : 0;
  // Player "abc" at 100000 gives "abc_100000_1" for the first lock; the index tells apart locks
  // made in the same second.
  return player + "_" + std::to_string(now) + "_" + std::to_string(index);
}

// --- Analytics and game actions

void CloudIsleManager::SendCloudIsleFunnelEvent(const std::string& type, const std::string& selectedItem) {
  if (!m_saveData || !IsFeatureEnabled() || !m_services.funnel) return;
  const CloudIsleExperimentData* experiment = m_services.experimentData ? m_services.experimentData() : nullptr;
  // Taken from the current state, so the moment of the call decides which lock is reported. With
  // none active, the lock's fields stay empty.
  const SaveData_CloudIsleLock* lock = ActiveLock();
  CloudIsleFunnelEvent event;
  event.Type = type;
  event.TargetItem = lock ? lock->LockItem.value_or("") : "";
  event.MatchedItem = selectedItem;
  if (lock)
    for (const std::string& reward : lock->RewardItems) ++event.Rewards[reward];
  event.LockName = lock ? "lock_" + std::to_string(GetActiveLockIndex() + 1) : "";
  event.BucketName = m_saveData->BucketId.value_or("");
  const std::int64_t left = GetTimeLeftForNextIsle();
  // A reset time already passed is reported as -1, however long ago it was.
  event.Timer = left < 0 ? -1 : left;
  event.Amount = experiment ? experiment->ResetGemCost : -1;
  event.LastLock = IsOnLastLock();
  event.InstanceId = lock ? lock->InstanceId.value_or("") : "";
  m_services.funnel(event);
}

void CloudIsleManager::OnGameAction(std::int32_t actionId, const std::optional<std::string>& targetTemplate) {
  // Actions away from camp are ignored, so items created elsewhere neither count as seen nor
  // trigger an event.
  if (!m_subscribed || !(m_services.inCamp && m_services.inCamp())) return;
  if (actionId == kActionMatch) {
    OnMatchGameAction();
  } else if (actionId == kActionCreate && targetTemplate) {
    OnCreateGameAction(*targetTemplate);
  }
}

void CloudIsleManager::OnCreateGameAction(const std::string& templateName) {
  // Runs before the beacon test, so prerequisites are collected even while the beacon is still
  // locked.
  TryMarkPrerequisiteItemSeen(templateName);
  if (!IsFeatureEnabled() || !IsBeaconUnlocked()) return;
  const SaveData_CloudIsleLock* lock = ActiveLock();
  if (lock && !lock->Unlocked && !lock->Rewarded && lock->LockItem == templateName)
    SendCloudIsleFunnelEvent("receive");
}

void CloudIsleManager::OnMatchGameAction() {
  // Decides on a merge whether to show a reminder. The conditions go from general to specific, and
  // the board is counted only when a reminder's day is running.
  if (!IsFeatureEnabled() || !m_saveData || !IsBeaconUnlocked()) return;
  auto& reminders = m_saveData->SurfacingModalTriggerTimes;
  if (reminders.empty()) return;
  // Once every reminder has been seen the list is emptied, so later merges stop at the empty test
  // above.
  if (std::all_of(reminders.begin(), reminders.end(), [](const SaveData_CloudIsleSurfacing& r) { return r.Seen; })) {
    reminders.clear();
    Save();
    return;
  }
  ++m_mergesThisSession;
  // The merge count is held outside the record, so it is not restored by a load. After a paid
  // reset no reminder comes until a free one clears the count.
  if (m_mergesThisSession < kSurfacingMinMergeCount || m_saveData->DayResetCount >= 1) return;
  const SaveData_CloudIsleLock* lock = ActiveLock();
  // Only the day's first lock is worth a reminder; once it is rewarded, the active lock is a later
  // one.
  if (!lock || lock != &m_saveData->Locks.front()) return;
  const std::int64_t now = m_services.nowSynced ? m_services.nowSynced() : 0;
  SaveData_CloudIsleSurfacing* candidate = nullptr;
  for (SaveData_CloudIsleSurfacing& reminder : reminders) {
    if (reminder.Seen) continue;
    // A reminder is valid for one day after its trigger. With a trigger at 172800, 200000 falls
    // inside, and from 259201 on it is marked as seen without being shown.
    const std::int64_t end = reminder.TriggerTime + kSecondsPerDay;
    if (end < now) {
      reminder.Seen = true;
      Save();
    } else if (reminder.TriggerTime < now && now < end) {
      candidate = &reminder;
    }
  }
  if (!candidate) return;
  const std::int32_t owned = m_services.liveCount ? m_services.liveCount(lock->LockItem.value_or("")) : 0;
  // The reminder stays unseen when the item is missing, so a later merge on the same day can still
  // raise it.
  if (owned < 1) return;
  if (m_services.uiEvent) m_services.uiEvent("cloud_isle_surfacing");
  if (m_services.showSurfacing) m_services.showSurfacing();
  // Marked and saved after showing, so this reminder appears once, also across restarts.
  candidate->Seen = true;
  Save();
}

}  // namespace ashvale
