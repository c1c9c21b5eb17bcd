/*
 * Runs one quest at a time: draws it by weight from the sheet, counts the objects the camp hands
 * over, pays it out and replaces it once the refresh time has passed. State lives in one
 * DailyQuest value, which is built fresh or from a save record and written back to one. Camp entry
 * drives the switch-on and the refresh, while dragon power separately unlocks the dialog and its
 * buttons. Game effects go through the service callbacks, each tested before its call, so an unset
 * one falls back to a default or is skipped.
 */
#include "features/daily/DailyQuestManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

#include "core/ExcelTextDataObject.h"
#include "core/ErrorReporting.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"
#include "save/records/SaveData_DailyQuest.h"

namespace ashvale {
namespace {

// A chance in percent against a roll in [0, 100): the chance's float form carries a little noise
// (0.07 × 100 is 7.0000005), which must not win one roll more.
constexpr float kChanceTolerance = 1e-3f;

// Stream formatting keeps six significant digits and drops trailing zeros, so 7.0000005 prints as
// "7", where std::to_string would print "7.000000".
std::string FloatText(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

std::string DailyQuestActiveInfo::ToString() const {
  return "QuestId: " + questId + ", QuestTextKey: " + questTextKey + ", RequestedItemId: " + requestedItemId +
         ", RequestedItemCount: " + std::to_string(requestedItemCount) +
         ", CollectedItemCount: " + std::to_string(collectedItemCount) + ", RewardedItemId: " + rewardedItemId +
         ", RewardItemCount: " + std::to_string(rewardItemCount) + ", BonusChance: " + FloatText(bonusChance) +
         ", BonusItemId: " + bonusItemId + ", BonusItemCount: " + std::to_string(bonusItemCount);
}

std::string DailyQuest::ToString() const {
  return "NumOfTimesPlayerEnteredCamp: " + std::to_string(numOfTimesPlayerEnteredCamp) +
         ", NumOfQuestsCompleted: " + std::to_string(numOfQuestsCompleted) + ", IsEnabled: " + BoolText(isEnabled) +
         ", PlayerHasLookedAtQuest: " + BoolText(playerHasLookedAtQuest) +
         ", LastRefreshTime: " + std::to_string(lastRefreshTime) +
         ", ActiveQuestInfo: " + (activeQuestInfo ? activeQuestInfo->ToString() : std::string()) +
         ", PreviousQuestId: " + previousQuestId;
}

// The function-local static is created on the first call and shared by later ones.
Logger& DailyQuestManager::_log() {
  static Logger& logger = Logger::Factory::Create<DailyQuestManager>();
  return logger;
}

// The services must be moved in before the body runs, because LoadSheet fetches the sheet through
// them.
DailyQuestManager::DailyQuestManager(DailyQuestServices services, bool hasFeature) : m_services(std::move(services)) {
  m_quest.hasFeature = hasFeature;
  LoadSheet();
}

// Restores the state field by field; a missing string becomes empty. The open quest comes wholly
// from the record and is not looked up in the sheet, so its counts and rewards stay as drawn even
// if the sheet's rows have changed since.
DailyQuestManager::DailyQuestManager(DailyQuestServices services, const SaveData_DailyQuest& record)
    : m_services(std::move(services)) {
  m_quest.numOfTimesPlayerEnteredCamp = record.numOfTimesPlayerEnteredCamp;
  m_quest.numOfQuestsCompleted = record.numOfQuestsCompleted;
  m_quest.isEnabled = record.isEnabled;
  m_quest.hasFeature = true;
  m_quest.hasDPUnlocked = record.hasDPUnlocked;
  m_quest.playerHasLookedAtQuest = record.playerHasLookedAtQuest;
  m_quest.lastRefreshTime = FromFileTime(record.lastRefreshTime);
  m_quest.previousQuestId = record.previousQuestId.value_or("");
  if (record.hasActiveQuest) {
    DailyQuestActiveInfo info;
    info.questId = record.questId.value_or("");
    info.questTextKey = record.questTextKey.value_or("");
    info.requestedItemId = record.requestedItemId.value_or("");
    info.requestedItemCount = record.requestedItemCount;
    info.collectedItemCount = record.collectedItemCount;
    info.rewardedItemId = record.rewardedItemId.value_or("");
    info.rewardItemCount = record.rewardItemCount;
    info.bonusChance = record.bonusChance;
    info.bonusItemId = record.bonusItemId.value_or("");
    info.bonusItemCount = record.bonusItemCount;
    m_quest.activeQuestInfo = std::move(info);
  }
  LoadSheet();
}

// Without a sheet service, Load receives a null pointer. The local shared_ptr holds the sheet
// while Load reads it and lets go on return. Each error Load collected is reported separately, and
// whatever rows it kept stay in use.
void DailyQuestManager::LoadSheet() {
  const std::shared_ptr<const ExcelTextDataObject> sheet =
      m_services.sheet ? m_services.sheet(DailyQuestSheet::DATA_FILE_NAME) : nullptr;
  m_sheet = DailyQuestSheet::Load(sheet.get());
  for (const std::string& error : m_sheet.errors) Report(error);
}

void DailyQuestManager::Report(const std::string& problem) const {
  // Written to the error log and reported.
  ErrorReporting::RecordException("DailyQuestDataException", "DailyQuest: " + problem);
}

std::int64_t DailyQuestManager::ToFileTime(std::int64_t unixSeconds) {
  constexpr std::int64_t kTicksPerSecond = 10'000'000;
  // The largest second count whose tick value still fits in 64 bits. Clamping to it before the
  // multiplication prevents overflow, and clamping at 0 turns negative times into the epoch
  // itself, which FromFileTime reads back as never.
  constexpr std::int64_t kMaxSeconds = (std::numeric_limits<std::int64_t>::max() - k_FileTimeOfUnixEpoch) / kTicksPerSecond;
  return k_FileTimeOfUnixEpoch + std::clamp<std::int64_t>(unixSeconds, 0, kMaxSeconds) * kTicksPerSecond;
}

std::int64_t DailyQuestManager::FromFileTime(std::int64_t fileTime) {
  // A file time at or before 1970 (a record that never refreshed) reads as never.
  if (fileTime <= k_FileTimeOfUnixEpoch) return 0;
  // Integer division drops fractions of a second: 25,000,000 ticks past the epoch give 2. Whole
  // seconds written by ToFileTime come back unchanged.
  return (fileTime - k_FileTimeOfUnixEpoch) / 10'000'000;
}

// Mirrors the constructor that takes a record: a field added to the state has to be added in both
// places to survive a save.
SaveData_DailyQuest DailyQuestManager::GetSaveDataObject() const {
  SaveData_DailyQuest record;
  record.numOfTimesPlayerEnteredCamp = m_quest.numOfTimesPlayerEnteredCamp;
  record.numOfQuestsCompleted = m_quest.numOfQuestsCompleted;
  record.isEnabled = m_quest.isEnabled;
  record.hasFeature = m_quest.hasFeature;
  record.hasDPUnlocked = m_quest.hasDPUnlocked;
  record.playerHasLookedAtQuest = m_quest.playerHasLookedAtQuest;
  record.lastRefreshTime = ToFileTime(m_quest.lastRefreshTime);
  record.previousQuestId = m_quest.previousQuestId;
  // Tells the constructor whether the quest fields below mean anything; without an open quest they
  // keep the record's defaults.
  record.hasActiveQuest = m_quest.activeQuestInfo.has_value();
  if (const auto& info = m_quest.activeQuestInfo) {
    record.questId = info->questId;
    record.questTextKey = info->questTextKey;
    record.requestedItemId = info->requestedItemId;
    record.requestedItemCount = info->requestedItemCount;
    record.collectedItemCount = info->collectedItemCount;
    record.rewardedItemId = info->rewardedItemId;
    record.rewardItemCount = info->rewardItemCount;
    record.bonusChance = info->bonusChance;
    record.bonusItemId = info->bonusItemId;
    record.bonusItemCount = info->bonusItemCount;
  }
  return record;
}

// A missing clock yields 0, the same value that lastRefreshTime uses for never.
std::int64_t DailyQuestManager::Now() const { return m_services.utcNow ? m_services.utcNow() : 0; }

std::int32_t DailyQuestManager::RandomInt(std::int32_t min, std::int32_t maxExclusive) const {
  // An empty range yields min. The early return also keeps the clamp below valid, since its upper
  // bound would otherwise lie under its lower one.
  if (maxExclusive <= min) return min;
  // The clamp holds the service to its contract, so callers can use the result as an index. With
  // no service the answer is min, which makes draws predictable: the first entry, the lowest
  // count.
  return m_services.randomInt ? std::clamp(m_services.randomInt(min, maxExclusive), min, maxExclusive - 1) : min;
}

// --- Queries

bool DailyQuestManager::CanEnable() const {
  // OnEnterCamp raises the counter before asking, so the second entry itself already passes.
  return m_quest.numOfTimesPlayerEnteredCamp >= DAILY_QUEST_CAMP_ENTRY_REQUIREMENT && m_quest.hasFeature;
}

bool DailyQuestManager::IsCompleted() const {
  const auto& info = m_quest.activeQuestInfo;
  // False without a quest, so a caller that gets true may dereference activeQuestInfo.
  return info && info->collectedItemCount >= info->requestedItemCount;
}

bool DailyQuestManager::ShouldShowCollectItemsButton() const {
  // Needs an unfinished quest and the complete button a finished one, so the two never show
  // together.
  return HasQuest() && !IsCompleted() && GetCountOfRequestedItemAvailableInCamp() > 0 && m_quest.hasDPUnlocked;
}

bool DailyQuestManager::ShouldShowCompleteQuestButton() const {
  return HasQuest() && IsCompleted() && m_quest.hasDPUnlocked;
}

std::int32_t DailyQuestManager::GetCountOfRequestedItemAvailableInCamp() const {
  const auto& info = m_quest.activeQuestInfo;
  if (!info || !m_services.liveCountInCamp) return 0;
  // Capped at what the quest still lacks: with 5 requested, 3 collected and 4 in the camp, the
  // answer is 2. The upper bound is never negative, which std::clamp needs with 0 as the lower
  // one.
  return std::clamp(m_services.liveCountInCamp(info->requestedItemId), 0, GetRemainingItemCount());
}

std::int32_t DailyQuestManager::GetRemainingItemCount() const {
  const auto& info = m_quest.activeQuestInfo;
  return info ? std::max(0, info->requestedItemCount - info->collectedItemCount) : 0;
}

std::int32_t DailyQuestManager::GetRequestItemCount() const {
  return m_quest.activeQuestInfo ? m_quest.activeQuestInfo->requestedItemCount : 0;
}

std::int32_t DailyQuestManager::GetCollectedItemCount() const {
  return m_quest.activeQuestInfo ? m_quest.activeQuestInfo->collectedItemCount : 0;
}

std::int32_t DailyQuestManager::GetRewardItemCount() const {
  return m_quest.activeQuestInfo ? m_quest.activeQuestInfo->rewardItemCount : 0;
}

std::int32_t DailyQuestManager::GetBonusChance() const {
  // Halves go to the even neighbour (the default rounding mode).
  return m_quest.activeQuestInfo ? static_cast<std::int32_t>(std::nearbyint(m_quest.activeQuestInfo->bonusChance)) : 0;
}

std::string DailyQuestManager::GetQuestText() const {
  // Without a quest only the bare prefix "Script/" is returned, not an empty string.
  return "Script/" + (m_quest.activeQuestInfo ? m_quest.activeQuestInfo->questTextKey : std::string());
}

std::string DailyQuestManager::GetRequestedItemId() const {
  return m_quest.activeQuestInfo ? m_quest.activeQuestInfo->requestedItemId : std::string();
}

std::string DailyQuestManager::GetRewardItemId() const {
  return m_quest.activeQuestInfo ? m_quest.activeQuestInfo->rewardedItemId : std::string();
}

// Depends on the ship standing in the camp, not on the enabled or unlocked flags.
bool DailyQuestManager::IsVisible() const { return m_services.shipRegistered && m_services.shipRegistered(); }

std::int32_t DailyQuestManager::GetDPThreshold() const {
  return m_services.dpThreshold ? m_services.dpThreshold() : 10;
}

// --- Refresh timing

std::int64_t DailyQuestManager::GetNextRefreshTime() const {
  const std::int32_t hours = m_services.refreshHours ? m_services.refreshHours() : k_DefaultRefreshHours;
  // Widened before multiplying, as 32 bits would overflow from 596,524 hours on.
  return m_quest.lastRefreshTime + static_cast<std::int64_t>(hours) * 3600;
}

bool DailyQuestManager::IsRefreshDue() const {
  // The comparison is strict: refreshed at 1000 with 24 hours, the next time is 87400 and the
  // quest falls due at 87401. A quest never refreshed is due at once.
  return m_quest.lastRefreshTime == 0 || Now() > GetNextRefreshTime();
}

std::int64_t DailyQuestManager::GetTimeRemaining() const {
  const std::int64_t now = Now();
  // Refreshed at 1000 with 24 hours, a clock at 4600 leaves 87400 - 4600 = 82800 seconds.
  if (now > m_quest.lastRefreshTime) return GetNextRefreshTime() - now;
  return std::numeric_limits<std::int64_t>::min();
}

// --- Camp hooks

void DailyQuestManager::OnEnterCamp(bool forceSpawn) {
  // Counts every entry, forced or not, and before any early return, because CanEnable reads it
  // below.
  ++m_quest.numOfTimesPlayerEnteredCamp;
  // A forced spawn skips this branch even when the quest is already on: it takes the switch-on
  // path below, which ignores the refresh time but still has to pass CanEnable.
  if (m_quest.isEnabled && !forceSpawn) {
    // The draw is attempted only when due. If it fails, lastRefreshTime is untouched, so the shop
    // reloads its stock and the next entry tries again.
    if (IsRefreshDue() && ChooseNewQuest()) {
      if (m_services.shopGenerate) m_services.shopGenerate();
    } else if (m_services.shopReload) {
      m_services.shopReload();
    }
    return;
  }
  // Until the quest switches on, the timed shop keeps the stock it saved (drawing it when it has
  // none), as a camp without the quest would.
  if (!CanEnable()) {
    if (m_services.shopReload) m_services.shopReload();
    return;
  }
  // The quest is drawn before anything switches on: a sheet that gives none leaves the feature as
  // it was, and the next camp entry tries again.
  const std::string excluded = m_quest.activeQuestInfo ? m_quest.activeQuestInfo->questId : m_quest.previousQuestId;
  // Draw is const and only returns a value, so leaving after a failure has nothing to undo.
  std::optional<DailyQuestActiveInfo> drawn = Draw(excluded);
  if (!drawn) {
    if (m_services.shopReload) m_services.shopReload();
    return;
  }
  Enable();
  if (m_services.spawnShip) m_services.spawnShip();
  const DailyQuestActiveInfo* chosen = OpenQuest(std::move(*drawn));
  // Comes after OpenQuest because generating stock also saves the player data, which should then
  // hold the new quest.
  if (m_services.shopGenerate) m_services.shopGenerate();
  if (chosen && m_services.questEvent) m_services.questEvent(chosen->questId, "visible");
}

void DailyQuestManager::OnCampLoaded(std::int32_t totalDragonPower, std::function<void()> postUnlockAction) {
  OnDragonPowerChanged(totalDragonPower, std::move(postUnlockAction));
}

// The action is run here or handed to the banner, whichever path is taken, so the caller's next
// step does not depend on an unlock happening. The unlocked flag is only ever raised: a later drop
// in dragon power does not lock the quest again.
void DailyQuestManager::OnDragonPowerChanged(std::int32_t totalDragonPower, std::function<void()> postUnlockAction) {
  const std::int32_t threshold = GetDPThreshold();
  // A zero threshold unlocks silently, with neither banner nor funnel step.
  if (threshold == 0) {
    m_quest.hasDPUnlocked = true;
    if (postUnlockAction) postUnlockAction();
    return;
  }
  // Reaching the threshold is enough: 10 against 10 unlocks. The flag test keeps the banner and
  // the funnel step to the first crossing.
  if (totalDragonPower >= threshold && !m_quest.hasDPUnlocked) {
    m_quest.hasDPUnlocked = true;
    platform::EngineLog::Log("DailyQuest: unlocked at dragon power " + std::to_string(totalDragonPower));
    if (m_services.beaconFunnel) m_services.beaconFunnel("unlocked");
    if (m_services.showUnlockBanner) {
      // The action is moved into the banner, so this path must return before the direct call
      // below.
      m_services.showUnlockBanner(std::move(postUnlockAction));
      return;
    }
  }
  if (postUnlockAction) postUnlockAction();
}

void DailyQuestManager::OnTap() {
  if (m_quest.hasDPUnlocked) {
    if (m_services.showQuestDialog) m_services.showQuestDialog();
    if (m_services.beaconFunnel) m_services.beaconFunnel("click");
    return;
  }
  if (m_services.beaconFunnel) m_services.beaconFunnel("locked");
  if (m_services.showLockedDialog) m_services.showLockedDialog();
}

// --- Actions

void DailyQuestManager::OnQuestPopupOpen() {
  // Swaps the not-looked indicator for the progress one, provided dragon power has unlocked the
  // quest; OpenQuest clears the flag for each new quest.
  m_quest.playerHasLookedAtQuest = true;
  if (m_services.questEvent && m_quest.activeQuestInfo) m_services.questEvent(m_quest.activeQuestInfo->questId, "click");
}

// Starts the hand-over but counts nothing yet: progress rises one by one as objects arrive,
// possibly after this call has returned.
void DailyQuestManager::CollectAvailableItemsFromCamp() {
  if (!m_quest.activeQuestInfo) return;
  const std::int32_t count = GetCountOfRequestedItemAvailableInCamp();
  if (m_services.removeQuestDialogFromQueue) m_services.removeQuestDialogFromQueue();
  if (count <= 0 || !m_services.handOver) return;
  // Copied so that the arrival callback can compare it with whatever quest is open by then.
  const std::string questId = m_quest.activeQuestInfo->questId;
  m_services.handOver(
      m_quest.activeQuestInfo->requestedItemId, count,
      [this, alive = std::weak_ptr<bool>(m_alive), questId] {
        // Must come before any member is touched: once m_alive has expired, the captured this
        // points to a destroyed manager.
        if (alive.expired()) return;
        // An object of a quest that has since closed or changed counts for nothing.
        auto& info = m_quest.activeQuestInfo;
        // The last test keeps the collected count from passing the requested one when more objects
        // arrive than are missing.
        if (!info || info->questId != questId || info->collectedItemCount >= info->requestedItemCount) return;
        ++info->collectedItemCount;
        if (m_services.playSound) m_services.playSound("SFX_Vavu_ItemHitsShip");
        // Heard once per quest: the arrival that fills the count gets here, and later ones return
        // at the test above.
        if (IsCompleted() && m_services.playSound) m_services.playSound("SFX_Vavu_QuestConditionComplete");
      },
      [this, alive = std::weak_ptr<bool>(m_alive)] {
        // One save after the last arrival, rather than one per object.
        if (!alive.expired() && m_services.saveCampAndPlayer) m_services.saveCampAndPlayer();
      });
}

void DailyQuestManager::CompleteQuest() {
  // Also guarantees that a quest is open, which the dereference below relies on.
  if (!IsCompleted()) return;
  // A copy, because the reset below destroys the original while its id is still needed for the log
  // and the event.
  const DailyQuestActiveInfo info = *m_quest.activeQuestInfo;
  DailyQuestPayout payout;
  payout.questId = info.questId;
  payout.rewardedItemId = info.rewardedItemId;
  payout.rewardItemCount = info.rewardItemCount;
  const std::int32_t roll = RandomInt(0, 100);
  // Rolls run from 0 to 99, so 25 percent wins on 0 to 24. A chance stored as 7.0000005 loses on a
  // roll of 7, since 7.001 is larger. The bonus item is filled in below even when the roll is
  // lost; bonusWon decides.
  payout.bonusWon = !info.bonusItemId.empty() && info.bonusChance > static_cast<float>(roll) + kChanceTolerance;
  payout.bonusItemId = info.bonusItemId;
  payout.bonusItemCount = info.bonusItemCount;
  // The quest closes before the rucksacks land, so the save that holds them holds the closed quest.
  ++m_quest.numOfQuestsCompleted;
  // Remembered so the next draw can avoid it. lastRefreshTime is not moved, so completing a quest
  // does not bring the next one sooner.
  m_quest.previousQuestId = info.questId;
  m_quest.activeQuestInfo.reset();
  platform::EngineLog::Log("DailyQuest: quest " + info.questId + " collected" +
                           (payout.bonusWon ? std::string(" with the bonus") : std::string()));
  if (m_services.payOut) m_services.payOut(payout);
  if (m_services.questEvent) m_services.questEvent(info.questId, "collect");
  if (m_services.playSound) m_services.playSound("SFX_Vavu_TapCollectReward");
}

// Picks a row for the player's level, then fixes its count, text, reward and bonus item. Any part
// that cannot be resolved fails the whole draw, so a returned quest names known objects. Nothing
// in the manager changes.
std::optional<DailyQuestActiveInfo> DailyQuestManager::Draw(const std::string& excludedId) const {
  if (m_sheet.allData.empty()) {
    Report("no quest can be drawn: the sheet has no rows");
    return std::nullopt;
  }
  const std::int32_t levelsWon = m_services.levelsWon ? m_services.levelsWon() : 0;
  // Points into m_sheet.allData, which stays unmodified during the draw.
  std::vector<const DailyQuestData*> pool;
  for (const DailyQuestData& row : m_sheet.allData)
    if (row.levelRange && row.levelRange->Contains(levelsWon)) pool.push_back(&row);
  // A repeat is avoided only when the pool has at least two rows, so a lone matching quest can
  // come again.
  if (!excludedId.empty() && pool.size() >= 2 && m_sheet.Find(excludedId))
    std::erase_if(pool, [&](const DailyQuestData* row) { return row->questId == excludedId; });
  // With no row for this level, the sheet's first row stands in, whatever its range.
  if (pool.empty()) pool.push_back(&m_sheet.allData.front());

  // Summed in 64 bits so large weights cannot wrap before the range check; negative weights count
  // as 0.
  std::int64_t total = 0;
  for (const DailyQuestData* row : pool) total += std::max(0, row->weight);
  // RandomInt takes 32-bit bounds, so a larger total is refused, as is a pool where no row has
  // weight.
  if (total <= 0 || total > std::numeric_limits<std::int32_t>::max()) {
    Report("no quest can be drawn for " + std::to_string(levelsWon) + " levels won: the weights sum to " +
           std::to_string(total));
    return std::nullopt;
  }
  // With weights 10, 0 and 30 and r = 12, the first row leaves r = 2, the second cannot win, and
  // the third is drawn because 30 > 2. A row of weight 0 never wins, as r is never negative.
  std::int32_t r = RandomInt(0, static_cast<std::int32_t>(total));
  const DailyQuestData* drawn = nullptr;
  for (const DailyQuestData* row : pool) {
    const std::int32_t weight = std::max(0, row->weight);
    if (weight > r) {
      drawn = row;
      break;
    }
    r -= weight;
  }
  if (!drawn) return std::nullopt;

  const auto dropOf = [this](const std::string& table) -> std::optional<std::string> {
    const std::vector<std::string> drops =
        table.empty() || !m_services.lootDrops ? std::vector<std::string>{} : m_services.lootDrops(table);
    if (drops.empty()) return std::nullopt;
    // Each listed entry is equally likely. Without a random service index 0 is taken, the table's
    // default drop.
    return drops[static_cast<std::size_t>(RandomInt(0, static_cast<std::int32_t>(drops.size())))];
  };
  // Without the lookup service no object counts as known, so every draw fails.
  const auto known = [this](const std::string& id) { return m_services.definitionExists && m_services.definitionExists(id); };
  const std::string where = "quest " + drawn->questId;
  if (!drawn->requestItemCount) {
    Report(where + " asks for no count");
    return std::nullopt;
  }
  if (!known(drawn->requestedItemId)) {
    Report(where + " asks for " + drawn->requestedItemId + ", which names no object");
    return std::nullopt;
  }
  DailyQuestActiveInfo info;
  info.questId = drawn->questId;
  // Drawn independently of the row, so the same quest can appear with different texts.
  info.questTextKey = QUEST_TEXT_KEYS[static_cast<std::size_t>(RandomInt(0, QUEST_TEXT_KEYS.size()))];
  info.requestedItemId = drawn->requestedItemId;
  // Accepts the bounds in either order: 3 to 5 and 5 to 3 both give RandomInt(3, 6), that is 3, 4
  // or 5.
  const std::int32_t low = std::min(drawn->requestItemCount->Min, drawn->requestItemCount->Max);
  const std::int32_t high = std::max(drawn->requestItemCount->Min, drawn->requestItemCount->Max);
  info.requestedItemCount = RandomInt(low, high + 1);
  // A request for 0 would count as completed the moment it opened, since 0 collected already meets
  // it.
  if (info.requestedItemCount <= 0) {
    Report(where + " asks for " + std::to_string(info.requestedItemCount) + " objects");
    return std::nullopt;
  }
  const std::optional<std::string> reward = dropOf(drawn->rewardLootID);
  if (!reward || !known(*reward)) {
    Report(where + ": the reward table " + drawn->rewardLootID + " drops no known object");
    return std::nullopt;
  }
  info.rewardedItemId = *reward;
  info.rewardItemCount = drawn->rewardItemCount;
  // The sheet holds a fraction and the quest a percentage: 0.25 becomes 25.
  info.bonusChance = drawn->bonusChance * 100.0f;
  info.bonusItemCount = drawn->bonusItemCount;
  // The bonus table is consulted only for a positive chance. Otherwise bonusItemId stays empty,
  // which CompleteQuest treats as no bonus.
  if (info.bonusChance > 0.0f) {
    const std::optional<std::string> bonus = dropOf(drawn->bonusLootID);
    if (!bonus || !known(*bonus)) {
      Report(where + ": the bonus table " + drawn->bonusLootID + " drops no known object");
      return std::nullopt;
    }
    info.bonusItemId = *bonus;
  }
  return info;
}

// The returned pointer refers to the stored quest and is good only until that quest is replaced or
// completed.
const DailyQuestActiveInfo* DailyQuestManager::ChooseNewQuest() {
  const std::string excluded = m_quest.activeQuestInfo ? m_quest.activeQuestInfo->questId : m_quest.previousQuestId;
  std::optional<DailyQuestActiveInfo> drawn = Draw(excluded);
  return drawn ? OpenQuest(std::move(*drawn)) : nullptr;
}

const DailyQuestActiveInfo* DailyQuestManager::OpenQuest(DailyQuestActiveInfo drawn) {
  // The old quest must be reported and remembered before the assignment below overwrites it. A
  // finished quest that was never collected also ends here as timed out, without a payout.
  if (const auto& open = m_quest.activeQuestInfo) {
    if (m_services.questEvent) m_services.questEvent(open->questId, "time_out");
    m_quest.previousQuestId = open->questId;
  }
  m_quest.activeQuestInfo = std::move(drawn);
  // Counted from now rather than from the missed refresh time, so a long absence yields one new
  // quest, not several in a row.
  m_quest.lastRefreshTime = Now();
  m_quest.playerHasLookedAtQuest = false;
  platform::EngineLog::Log("DailyQuest: a new quest " + m_quest.activeQuestInfo->questId + " asks for " +
                           std::to_string(m_quest.activeQuestInfo->requestedItemCount) + " " +
                           m_quest.activeQuestInfo->requestedItemId);
  return &*m_quest.activeQuestInfo;
}

}  // namespace ashvale
