// The den chest's utilities: template names, levels, the progress text, the claimable chest, the
// leave blocker and the set-up data.
#include <exception>
#include <memory>
#include <utility>

#include "app/AVConsts.h"
#include "app/AshvaleAppConfig.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using Keys = AVConsts::DenChestEventKeys;
// Shared by the name builder and the name test below, so both change together when the prefix
// does.
constexpr const char* kChestPrefix = "DenChest_";

// Gives null until a persistency service is registered, so callers test the pointer before reading
// or writing.
IPersistencyService* Prefs() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

// Without a threshold source the list is empty, which makes the level 0 and the progress text
// empty.
std::vector<std::int32_t> Thresholds() {
  const auto& source = QVDenUtils::GetServices().chestThresholds;
  return source ? source() : std::vector<std::int32_t>{};
}

std::int64_t ScoreTotal() {
  const auto& source = QVDenUtils::GetServices().chestScoreTotal;
  return source ? source() : 0;
}

std::int64_t MyScore() {
  const auto& source = QVDenUtils::GetServices().myChestScore;
  return source ? source() : 0;
}

// An empty list is turned into nullopt, so a caller that gets a value may call front() without a
// further check.
std::optional<std::vector<std::int32_t>> LoadedThresholds() {
  const auto& source = QVDenUtils::GetServices().loadedEventThresholds;
  auto thresholds = source ? source() : std::nullopt;
  if (thresholds && thresholds->empty()) return std::nullopt;
  return thresholds;
}

std::string CurrentDenId() {
  const auto den = QVNakamaGroupService::MyGroup();
  return den ? den->Id : std::string();
}

std::string LocalisedWithNumber(const char* term, std::int32_t value) {
  std::string text = ScriptLocalization::Get(term);
  const std::string number = std::to_string(value);
  // The search resumes behind the inserted number, so replaced text is not scanned again. A text
  // may hold the placeholder several times: "{0} of {0}" with 12 becomes "12 of 12".
  for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
    text.replace(at, 3, number);
  return text;
}

}  // namespace

// Level 3 gives "DenChest_3", and "DenChest_Premium_3" when premium.
std::string QVDenUtils::GetDenChestPrefabName(std::int32_t chestLevel, bool isPremium) {
  return std::string(kChestPrefix) + (isPremium ? "Premium_" : "") + std::to_string(chestLevel);
}

bool QVDenUtils::IsDenChestPrefabName(const std::string& templateName) {
  return !templateName.empty() && templateName.starts_with(kChestPrefix);
}

// Thresholds are the cost of each single level, not running totals, so every passed one is
// subtracted. With thresholds 100, 200, 300 and a contribution of 350, 250 and then 50 remain; 50
// is below 300, so the level is 2.
std::int32_t QVDenUtils::CalculateDenChestLevel(std::int64_t totalContribution) {
  std::int32_t level = 0;
  std::int64_t remaining = totalContribution;
  for (std::int32_t threshold : Thresholds()) {
    if (remaining < threshold) break;
    remaining -= threshold;
    ++level;
  }
  return level;
}

// The scores are summed in 64 bits and the sum goes through the same threshold walk as the den's
// total.
std::int32_t QVDenUtils::CalculateDenChestLevel(const std::vector<QVNakamaCompetitionApi::DenChestResults>& results) {
  std::int64_t sum = 0;
  for (const auto& entry : results) sum += entry.Score;
  return CalculateDenChestLevel(sum);
}

std::int32_t QVDenUtils::GetCurrentDenChestLevel() { return CalculateDenChestLevel(ScoreTotal()); }

// One threshold stands for one level, so the count of loaded thresholds is the top level. Nullopt
// means no event thresholds are loaded.
std::optional<std::int32_t> QVDenUtils::GetHighestDenChestLevel() {
  const auto thresholds = LoadedThresholds();
  if (!thresholds) return std::nullopt;
  return static_cast<std::int32_t>(thresholds->size());
}

// Shows the player's own score against the first threshold until that is reached, and the den's
// progress within its current level afterwards. With thresholds 100, 200, 300 and a den total of
// 350, a player at 40 sees "40/100" and a player at 120 sees "50/300".
std::string QVDenUtils::GetDenChestProgressText() {
  const std::vector<std::int32_t> thresholds = Thresholds();
  if (thresholds.empty()) return {};
  const std::int64_t total = ScoreTotal();
  const std::int32_t level = CalculateDenChestLevel(total);
  const std::int64_t mine = MyScore();
  const auto joined = [](std::int64_t a, std::int64_t b) { return std::to_string(a) + "/" + std::to_string(b); };
  if (mine < thresholds.front()) return joined(mine, thresholds.front());
  const std::optional<std::int32_t> highest = GetHighestDenChestLevel();
  // The test for a level above 0 keeps the index level - 1 from going below the start of the list.
  if (highest && level == *highest && level > 0) {
    const std::int32_t last = thresholds[static_cast<std::size_t>(level - 1)];
    return joined(last, last);
  }
  // Takes off the cost of the passed levels: 350 - 100 - 200 leaves 50 towards the third level.
  std::int64_t inLevel = total;
  for (std::int32_t i = 0; i < level; ++i) inLevel -= thresholds[static_cast<std::size_t>(i)];
  // Every threshold passed with no loaded event to name the last level: the bar shows the last one.
  if (static_cast<std::size_t>(level) >= thresholds.size()) return joined(thresholds.back(), thresholds.back());
  return joined(inLevel, thresholds[static_cast<std::size_t>(level)]);
}

std::string QVDenUtils::GetChestLevelText(std::int32_t level) {
  return LocalisedWithNumber("Script/ObjectLevelLabel_WithNumber", level);
}

std::string QVDenUtils::GetDenChestClaimOverlayText(std::int32_t level) {
  return LocalisedWithNumber("Script/Den_Chest_Ready", level);
}

// The player's own score counts here, not the den's total. Reaching the first threshold exactly is
// enough.
bool QVDenUtils::DidUserPassEligibilityThreshold() {
  const auto thresholds = LoadedThresholds();
  if (!thresholds) return false;
  return MyScore() >= thresholds->front();
}

// The value -1 stands for nothing stored, and a missing persistency service is treated the same
// way. A stored 0 is returned as a level.
std::optional<std::int32_t> QVDenUtils::GetClaimableDenChestLevel() {
  IPersistencyService* prefs = Prefs();
  const std::int32_t level = prefs ? prefs->GetInt(Keys::CLAIMABLE_DEN_CHEST, -1) : -1;
  if (level == -1) return std::nullopt;
  return level;
}

// A stored level of 0 is a known result without a chest to claim, so it gives false just like
// nullopt.
bool QVDenUtils::DoesUserHaveClaimableDenChest() {
  const std::optional<std::int32_t> level = GetClaimableDenChestLevel();
  return level && *level > 0;
}

// The event is raised whether or not a persistency service took the value, and after the write, so
// a listener that reads the level back finds the new one. With persist false the write is left to
// a later flush.
void QVDenUtils::StoreClaimableDenChestLevel(std::int32_t denChestLevel, bool persist) {
  if (IPersistencyService* prefs = Prefs()) {
    prefs->SetInt(Keys::CLAIMABLE_DEN_CHEST, denChestLevel, PreferenceFlush::Later);
    if (persist) prefs->PersistData();
  }
  const auto& events = GetServices().deferredEvents;
  if (SystemEventManager<SystemEventType>* queue = events ? events() : nullptr)
    queue->RaiseEvent(SystemEventType::ClaimableDenChestChanged, denChestLevel);
}

std::string QVDenUtils::GetClaimableDenChestLeaderboardID() {
  IPersistencyService* prefs = Prefs();
  return prefs ? prefs->GetString(Keys::CLAIMABLE_DENCHEST_LEADERBOARD_ID, "") : std::string();
}

// The current den is the default for a missing entry, so a player with no stored den is treated as
// having progressed in the present one.
std::string QVDenUtils::GetFirstChestProgressDenID() {
  IPersistencyService* prefs = Prefs();
  const std::string current = CurrentDenId();
  return prefs ? prefs->GetString(Keys::FIRST_PROGRESS_DEN_ID, current) : current;
}

bool QVDenUtils::GetChestHasMadeProgress() {
  IPersistencyService* prefs = Prefs();
  return prefs && prefs->GetBool(Keys::HAS_MADE_PROGRESS, false);
}

// Counterpart of ShouldShowLeaveBlockPopup: both need recorded progress, but this one holds when
// that progress belongs to another den than the current one. The two are not true together for the
// same stored state.
bool QVDenUtils::IsPlayerInLeaveBlockerState() {
  return GetChestHasMadeProgress() && GetFirstChestProgressDenID() != CurrentDenId();
}

bool QVDenUtils::ShouldShowLeaveBlockPopup() {
  return GetChestHasMadeProgress() && GetFirstChestProgressDenID() == CurrentDenId();
}

// Both entries are set before the one PersistData call, so den id and progress flag are saved
// together.
void QVDenUtils::ResetDenLeaveState() {
  IPersistencyService* prefs = Prefs();
  if (!prefs) return;
  prefs->SetString(Keys::FIRST_PROGRESS_DEN_ID, "", PreferenceFlush::Later);
  prefs->SetBool(Keys::HAS_MADE_PROGRESS, false, PreferenceFlush::Later);
  prefs->PersistData();
}

void QVDenUtils::ResetChestAnalyticsEligibilityState() {
  IPersistencyService* prefs = Prefs();
  if (!prefs) return;
  prefs->SetBool(Keys::DEN_CHEST_PASSED_ELIGIBILITY, false, PreferenceFlush::Later);
  prefs->PersistData();
}

// True when no set-up data is present; mind the negation when calling it.
bool QVDenUtils::IsDenChestRewardDataNull() { return !AshvaleAppConfig::DEN_CHEST_SETUP_DATA<DenChestData>(); }

void QVDenUtils::FetchDenChestConfig() {
  const Services& services = GetServices();
  // Without a request function the failure event is raised at once, before this method returns.
  if (!services.requestDensExperiment) {
    OnFetchRemoteConfigFailed().Invoke();
    return;
  }
  try {
    // The callback has its own try because it may run after the outer one has been left; the outer
    // try covers the request call itself.
    services.requestDensExperiment([](bool answered) {
      try {
        if (!answered) {
          OnFetchRemoteConfigFailed().Invoke();
          return;
        }
        // The services are looked up again when the answer arrives, so the reader in place at that
        // moment is used. An answer without data leaves the earlier set-up as it is and still
        // raises the complete event.
        const auto& read = GetServices().experimentSetupData;
        if (const std::optional<DenChestData> data = read ? read() : std::nullopt)
          AshvaleAppConfig::DEN_CHEST_SETUP_DATA(*data);
        OnFetchRemoteConfigComplete().Invoke();
      } catch (const std::exception& error) {
        LogWarning(std::string("The den chest set-up fetch failed: ") + error.what());
      }
    });
  } catch (const std::exception& error) {
    LogWarning(std::string("The den chest set-up fetch failed: ") + error.what());
  }
}

}  // namespace ashvale
