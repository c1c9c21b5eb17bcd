#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/EventHandlerList.h"
#include "app/QVNakamaCompetitionApi.h"
#include "app/RpcResponse.h"
#include "backend/dens/QVNakamaGroupApi.h"
#include "core/ContextSlot.h"
#include "core/ErrorReporting.h"
#include "core/JsonRecord.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "ui/widgets/InlineIcon.h"

namespace platform::nakama {
class ApiError;
}

namespace ashvale {

// The den chest set-up data (every member optional). The chest contents and random chains are kept
// as their JSON; the den chest's reward code reads them.
struct DenChestData {
  std::optional<std::vector<std::int32_t>> randomChainItemThresholds;
  std::optional<OrderedJson> randomChainItems;
  std::optional<OrderedJson> denChestContents;
  std::optional<OrderedJson> premiumDenChestContents;
  std::optional<OrderedJson> premiumEggWeightMap;
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"RandomChainItemThresholds", &DenChestData::randomChainItemThresholds},
                      JsonField{"RandomChainItems", &DenChestData::randomChainItems},
                      JsonField{"DenChestContents", &DenChestData::denChestContents},
                      JsonField{"PremiumDenChestContents", &DenChestData::premiumDenChestContents},
                      JsonField{"PremiumEggWeightMap", &DenChestData::premiumEggWeightMap}};
  }
};

// What the dens ask of the dens feature as a whole: its switch and its unlock by the camp's dragon
// power, the small utilities of the den screens (own den, leaving, minimum dragon power, member sort
// order, inline icons, the text validators), the den chest utilities (template names, levels,
// progress text, the claimable chest, the leave blocker) and the den code's logging: request
// failures recorded with the den context, and warnings as crash-reporter log lines
// "({0}) [Nakama] [Dens] {1}" (seconds since start, message). Its services, switch and listeners are
// per instance, a member of the game context (its calls reach the context in use); main thread
// only, except the warning log, which any thread may write.
class QVDenUtils {
 public:
  using LogSink = std::function<void(const std::string& line)>;

  // The utilities the calls reach: the game context's in use, else the process one.
  static QVDenUtils& Current() { return ContextSlot<QVDenUtils>::Current(); }
  QVDenUtils() = default;
  QVDenUtils(const QVDenUtils&) = delete;
  QVDenUtils& operator=(const QVDenUtils&) = delete;

  static constexpr std::int32_t MEMBER_LIMIT = 30;
  // The selectable minimum dragon powers of a den (index 0 is the custom value, 1 no minimum).
  static constexpr std::array<std::int32_t, 7> DenDragonPowerTier{-1, 0, 100, 500, 1000, 5000, 10000};
  // The characters no den text may contain, and what a validator answers to refuse one.
  static constexpr std::array<char, 1> BlacklistedCharacters{'%'};
  static constexpr char32_t CHAR_REJECTED = 0;
  // The member sort order in the engine's preferences.
  static constexpr const char* kSortTypePreference = "AV_GROUP_SORT_TYPE";

  enum class PlayType : std::int32_t { Casual = 0, Intermediate = 1, Hardcore = 2 };
  enum class MemberSortType : std::int32_t { DragonPowerDescending = 0, DragonPowerAscending = 1 };

  // Unlock progress listeners: (progress 0..1, whether this call unlocked the dens).
  using UnlockProgressEvent = EventHandlerList<float, bool>;
  static UnlockProgressEvent& OnDensUnlockProgress() { return Current().m_onDensUnlockProgress; }
  // The den chest set-up fetch: fetched, or no answer.
  static EventHandlerList<>& OnFetchRemoteConfigComplete() { return Current().m_onFetchRemoteConfigComplete; }
  static EventHandlerList<>& OnFetchRemoteConfigFailed() { return Current().m_onFetchRemoteConfigFailed; }

  // What the game and the den chest give the utilities. A member left empty answers as its comment
  // says.
  struct Services {
    // The game is in a level (the camp or any other); empty: no.
    std::function<bool()> inLevel;
    // The camp's dragon power (DrawnObject::GetCampDragonPower); empty: 0.
    std::function<std::int32_t()> campDragonPower;
    // The game's deferred system events; empty or none: nothing is raised.
    std::function<SystemEventManager<SystemEventType>*()> deferredEvents;
    // The den chest: the thresholds of the loaded event, else the cached ones (none: no thresholds);
    // the loaded event's own thresholds only (none without a loaded event); the den's total with
    // the player's unsent points, the player's own score, and the current event's id.
    std::function<std::vector<std::int32_t>()> chestThresholds;
    std::function<std::optional<std::vector<std::int32_t>>()> loadedEventThresholds;
    std::function<std::int64_t()> chestScoreTotal;
    std::function<std::int64_t()> myChestScore;
    std::function<std::string()> currentChestEventId;
    // The experiment service's answer for "av_dens" (true: it answered; its value only signals
    // success) and then the experiment's "den_chest_setup_data" variable; empty: no answer.
    std::function<void(std::function<void(bool answered)>)> requestDensExperiment;
    std::function<std::optional<DenChestData>()> experimentSetupData;
    // Whether a text holds an emoji (the chat's emoji table); empty: none does.
    std::function<bool(const std::u32string&)> containsEmoji;
  };
  static void SetServices(Services services);
  static const Services& GetServices();

  // --- Access and unlock
  // The feature is switched on, the player's camp profile is set and the dens are unlocked.
  static bool CanAccessDensUI();
  static std::int32_t DensUnlockDragonPower();
  static bool IsDensFeatureUnlocked();
  static void IsDensFeatureUnlocked(bool unlocked);
  // The camp's dragon power over the threshold; 1 for a threshold of 0 or less (nothing to reach).
  static float GetDensUnlockProgress();
  // The unlock check after a change of the camp's dragon power: only with the feature on, still
  // locked and in a level; a total equal to the threshold unlocks.
  static void OnDragonPowerChanged(std::int32_t totalDragonPower);

  // --- Den utilities
  static bool IsMyGroup(const std::string& groupId);
  static bool CanLeaveMyGroup();
  static bool HasMinDpRequirementForGroup(const QVNakamaGroupApi::Group* group);
  static std::optional<std::string> GetMyUserId();
  static std::int32_t CREATE_GROUP_COST();
  static std::int32_t GetDragonPowerIndexFromValue(std::int32_t dpValue);
  static MemberSortType SortType();
  static void SortType(MemberSortType sortType);
  static std::string GetInlineIconString(InlineIcon icon) { return ashvale::GetInlineIconString(icon); }
  static std::string GetGemCostText(std::int32_t cost) { return std::to_string(cost); }
  // Starts with "Level_Random_" (case-sensitive).
  static bool IsGroupEventLevel(const std::string& levelId);

  // --- Text validators: the character to insert, or CHAR_REJECTED.
  static char32_t ValidateDenNameInput(const std::u32string& text, std::size_t index, char32_t addedChar);
  static char32_t ValidateDenDescriptionInput(const std::u32string& text, std::size_t index, char32_t addedChar);
  static char32_t ValidateMotdInput(const std::u32string& text, std::size_t index, char32_t addedChar);
  // False for a blacklisted or control character, or (without emojis) an emoji added or in the text.
  static bool ValidateUniversal(const std::u32string& text, char32_t addedChar, bool allowEmojis);

  // --- Den chest utilities
  static std::string GetDenChestPrefabName(std::int32_t chestLevel, bool isPremium);
  static bool IsDenChestPrefabName(const std::string& templateName);
  // The chest level a number of points reaches: the thresholds are per-level increments.
  static std::int32_t CalculateDenChestLevel(std::int64_t totalContribution);
  static std::int32_t CalculateDenChestLevel(const std::vector<QVNakamaCompetitionApi::DenChestResults>& results);
  static std::int32_t GetCurrentDenChestLevel();
  static std::optional<std::int32_t> GetHighestDenChestLevel();
  // "mine/next" of the chest bar; empty without thresholds.
  static std::string GetDenChestProgressText();
  static std::string GetChestLevelText(std::int32_t level);
  static std::string GetDenChestClaimOverlayText(std::int32_t level);
  static bool DidUserPassEligibilityThreshold();
  // The stored claimable level; a stored -1 or none gives none, a stored 0 is present.
  static std::optional<std::int32_t> GetClaimableDenChestLevel();
  static bool DoesUserHaveClaimableDenChest();
  // Stores the level, persists when asked, then raises ClaimableDenChestChanged with the level.
  static void StoreClaimableDenChestLevel(std::int32_t denChestLevel, bool persist);
  static std::string GetClaimableDenChestLeaderboardID();
  static std::string GetFirstChestProgressDenID();
  static bool GetChestHasMadeProgress();
  static bool IsPlayerInLeaveBlockerState();
  static bool ShouldShowLeaveBlockPopup();
  static void ResetDenLeaveState();
  static void ResetChestAnalyticsEligibilityState();
  static bool IsDenChestRewardDataNull();
  // Fetches the set-up data: on an answer the experiment's data is stored and Complete is raised;
  // without one Failed is raised and the stored data stays.
  static void FetchDenChestConfig();


  // Records a den request failure (never for NetworkNotReachable): the keys "group_id",
  // "group_member", "group_response_code", and "group_request_id" / "group_request" when given.
  static void LogError(const std::string& exceptionName, const std::string& message, RpcResponseCode code);
  template <class Request>
  static void LogError(const std::string& exceptionName, const std::string& message, RpcResponseCode code,
                       const Request& request, const std::string& requestId = {}) {
    std::optional<std::string> text;
    try {
      OrderedJson json;
      json = request;
      text = json.dump();
    } catch (const std::exception&) {
      text = "invalid";
    }
    Record(exceptionName, message, code, text, requestId);
  }
  static void LogErrorWithId(const std::string& exceptionName, const std::string& message, RpcResponseCode code,
                             const std::string& requestId);
  // A game-server refusal of a den call: its HTTP and gRPC status with the den context.
  static void LogApiResponseException(const platform::nakama::ApiError& error, const std::string& errorName,
                                      const std::string& errorMessage);
  static void LogWarning(const std::string& message);
  // The same text to the debug log.
  static void LogAdhoc(const std::string& message);

  // The den context of a record: "group_id" and "group_member" ("none" without a den or member).
  static ErrorKeys DenContextKeys();

  // Where the warning lines go (the crash reporter's log by default); none restores the default.
  // One for the process, not per instance: warnings come from any thread, and the instance in use
  // is the main thread's to read.
  static void SetLogSink(LogSink sink);

 private:
  static void Record(const std::string& exceptionName, const std::string& message, RpcResponseCode code,
                     const std::optional<std::string>& requestJson, const std::string& requestId);
  static std::string Formatted(const std::string& message);

  Services m_services;
  bool m_unlocked = false;
  UnlockProgressEvent m_onDensUnlockProgress;
  EventHandlerList<> m_onFetchRemoteConfigComplete;
  EventHandlerList<> m_onFetchRemoteConfigFailed;
};

}  // namespace ashvale
