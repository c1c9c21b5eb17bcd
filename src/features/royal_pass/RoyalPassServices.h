#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/CurrencyID.h"
#include "economy/EconTypes.h"
#include "features/royal_pass/RoyalPassData.h"

namespace ashvale {

class SaveData_RoyalPassProgress;
class SaveData_RoyalPassBeaconProgress;

// What the season asks of the game. Unset services answer none, false or 0 and do nothing; the
// game's adapter fills them at wiring time, a test fills what it plays with.
struct RoyalPassServices {
  // The device's UTC clock, Unix seconds.
  std::function<std::int64_t()> utcNow;
  // The service facade is ready; the server time is not synchronised.
  std::function<bool()> servicesReady;
  std::function<bool()> serverTimeDirty;
  // The "av_royal_pass" member of the typed experiment configuration; none when absent.
  std::function<std::optional<nlohmann::json>()> experimentRecord;

  // Asset bundles: the bundle that holds an asset (none: no bundle), and one load of several bundles
  // whose answer is the error, none on success.
  std::function<std::optional<std::string>(const std::string& asset)> bundleOf;
  std::function<void(const std::vector<std::string>& bundles, std::function<void(std::optional<std::string> error)> done)> loadBundles;
  std::function<void(const nlohmann::json& order)> addShopOrderOverride;

  // Crash-report keys and exceptions.
  std::function<void(const std::string& key, const std::string& value)> recordCrashKey;
  std::function<void(const std::string& type, const std::string& message)> recordException;
  // Analytics: the event's name and its fields.
  std::function<void(const std::string& event, const std::map<std::string, std::string>& fields)> analytics;
  // The attribution milestones: the gold pass bought, the season's last quest completed.
  std::function<void()> onPurchaseSeasonPass;
  std::function<void()> onCompleteSeason;

  // Game state.
  std::function<std::int32_t()> campDragonPower;
  std::function<bool()> isLoadingLevel;
  std::function<bool()> goalProgressAllowed;
  // The intro dialog may be queued now: on the map or in a level or home area, no dialog showing,
  // no cinematic running and the dialog not queued already.
  std::function<bool()> canQueueIntro;
  std::function<void(const std::string& dialog)> queueDialog;
  // Shows the first-time tip and help arrow unless shown before.
  std::function<void()> showFirstTimeArrow;
  std::function<void()> showGiftRedeemPopup;

  // Preferences.
  std::function<std::int32_t(const std::string& key, std::int32_t fallback)> getInt;
  std::function<void(const std::string& key, std::int32_t value)> setInt;
  std::function<bool(const std::string& key, bool fallback)> getBool;
  std::function<void(const std::string& key, bool value, bool flush)> setBool;
  std::function<std::string(const std::string& key)> getString;
  std::function<void(const std::string& key, const std::string& value, bool flush)> setString;
  // Whether the gift redemption of that id is one the player's redeeming stored (the messaging
  // feature answers; unset: none is).
  std::function<bool(const std::string& redemptionId)> isStoredRedemption;

  // The "RoyalPass" file: its record (none when absent), or unreadable; saving it with a cloud
  // upload; saving it together with the essential files (the wallet among them) in one save set with
  // a cloud upload, so a grant or a charge and the record that notes it land together.
  struct ProgressLoad {
    std::shared_ptr<SaveData_RoyalPassProgress> record;
    bool unreadable = false;
  };
  std::function<ProgressLoad()> loadProgress;
  std::function<void(const SaveData_RoyalPassProgress& record)> saveProgress;
  std::function<void(const SaveData_RoyalPassProgress& record)> saveProgressWithEssentials;

  // The wallet: whether it can store the amount under its boosted cap; a credit with its earn type
  // answering the remainder that did not fit; a remainder made into the overflow object; lowering a
  // currency to its cap without boost; the gems the player can pay; a charge of gems.
  std::function<bool(CurrencyID currency, std::int64_t amount)> canStore;
  std::function<std::int64_t(CurrencyID currency, std::int64_t amount)> credit;
  std::function<void(CurrencyID currency, std::int64_t remainder)> dropRemainder;
  std::function<void(CurrencyID currency)> capWithoutBoost;
  std::function<bool(std::int64_t gems)> canAffordGems;
  std::function<bool(std::int64_t gems, std::int32_t questId, std::int32_t actionType)> chargeGems;
  // Camp objects of a reward as loot orbs (into the home area, else its bring-home rewards); false
  // when they could not be made.
  std::function<bool(const std::string& definition, std::int32_t amount, const std::string& seasonId)> grantCampObjects;
  // Sends objects to the realm's map (Arcadia) and counts them for its call to action; false when
  // none could be sent.
  std::function<bool(const std::string& definition, std::int32_t amount, const std::string& seasonId)> sendToArcadiaMap;

  // One-shot waits on the scene-independent routine host: the handle of a wait that calls back once
  // after the seconds; cancelling a finished or unknown handle does nothing.
  std::function<int(double seconds, std::function<void()> then)> after;
  std::function<void(int handle)> cancel;
  // A random whole number from low to high, both included.
  std::function<std::int32_t(std::int32_t low, std::int32_t high)> randomRange;
};

// What the season beacon asks of the game: the beacon missions' level progress and level data for
// the season beacon type, the season beacon experiment's test, and its save file.
struct SeasonBeaconLevelData {
  std::int32_t DpThreshold = 0;
  std::int32_t MissionThreshold = 0;
  std::string RewardPrefab;
  std::int32_t MaxRewardsPerDay = 0;
};

struct SeasonBeaconServices {
  std::function<bool()> isPlayerInTest;
  std::function<std::int32_t()> beaconLevel;
  std::function<std::int32_t()> missionProgressInLevel;
  std::function<std::vector<SeasonBeaconLevelData>()> levels;
  std::function<bool()> isMissionRewardClaimable;
  std::function<std::int32_t()> campDragonPower;
  // The "RoyalPassBeaconSave" file: none when absent; a save of the record.
  std::function<std::shared_ptr<SaveData_RoyalPassBeaconProgress>()> load;
  std::function<void(const SaveData_RoyalPassBeaconProgress& record)> save;
};

}  // namespace ashvale
