#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/CurrencyID.h"
#include "core/FeatureBeaconType.h"

namespace ashvale {

// What the common fields of an analytics event read of the game, asked in the order the fields are
// built. The game's side lives with whoever composes the game (the host); tests give a fake. Every
// reading only looks: none of them creates or saves a record.
class IAnalyticsGameProbe {
 public:
  struct Memory {
    std::int64_t managedUsed = 0;   // managed heap in use, bytes
    std::int64_t managedSize = 0;   // managed heap size, bytes
    std::int64_t nativeUsed = 0;    // native heap in use, bytes
    std::int64_t totalReserved = 0; // total reserved memory, bytes
    std::int64_t textures = 0;      // memory used by textures, bytes
  };
  struct Den {
    bool initialised = false;       // the den service has finished its start
    std::optional<std::string> id;  // the player's den
  };
  struct DragonHouse {
    std::int32_t moodPoints = 0;
    std::int32_t maxMoodPoints = 0;
    std::int64_t inventoryCount = 0;
  };
  struct Arcadia {
    std::int32_t arcanePower = 0;
    std::int32_t arcaneLevel = 0;
  };
  // 0 not reachable, 1 through the carrier's data network, 2 through a local network.
  using Reachability = int;
  // The kind of the current level, as the screen names tell them apart.
  enum class LevelKind { None, DragonHouse, HomeArea, Event, Arcadia, Ordinary };
  // The game root's scene: the scene numbers (0 app loader, 1 game loader, 2 scene switch, 3 level,
  // 4 world map, 5 friend camp, 6 missions map, 7 treasure tower, 8 error, 9 terminate) and the
  // game state number (5 world map, 10 treasure tower, ...); none without a game root.
  struct Scene {
    std::optional<int> current;
    std::optional<int> previous;
    std::optional<int> gameState;
    LevelKind level = LevelKind::None;  // none without a current level or its data
    std::optional<std::string> levelId; // the current level's id
    bool inArcadiaLevel = false;
  };
  // The player's settings as the settings event reports them.
  struct Settings {
    bool sound = false;
    bool music = false;
    bool noPurchaseMode = false;
    bool localNotifications = false;
    bool tapConfirm = false;
    bool highPerformance = false;
    std::string language;
    bool campMergeRequiresOverlap = false;
    bool campAllowChainReactions = false;
    bool preferDragonMerge5 = false;
    std::optional<bool> dragonHouseMergeRequiresOverlap;  // none while the dragon house is not loaded
  };

  // The save layer's files as the start-up's "init" event reports them.
  struct SaveFiles {
    bool hasDbFile = false;           // the local save database file exists
    bool syncManagerEnabled = false;  // the sync manager exists and is enabled
    std::int32_t binaryFileCount = -1;  // older binary save files; -1 when counting failed
  };

  virtual ~IAnalyticsGameProbe() = default;

  // The game root exists and its game data has finished loading.
  virtual bool IsLoaded() const = 0;
  // How often the application went to the background in this process; 0 without a game root.
  virtual std::int32_t AppToBackgroundCount() const = 0;
  virtual std::int32_t CampDragonPower() const = 0;
  virtual std::int32_t CampStars() const = 0;
  virtual std::int32_t TotalStars() const = 0;
  virtual std::chrono::system_clock::time_point UtcNow() const = 0;
  virtual std::int32_t CurrencyAmount(CurrencyID currency) const = 0;
  virtual float BatteryLevel() const = 0;
  virtual Reachability NetworkReachability() const = 0;
  // The beacon levels of the season and of the live event; 0 for a beacon without progress.
  virtual std::int32_t SeasonBeaconLevel() const = 0;
  virtual std::int32_t LiveEventBeaconLevel() const = 0;
  virtual std::int32_t ActiveDragons() const = 0;
  // The live-event experiment's event and data variant keys.
  virtual std::optional<std::string> EventMainVariant() const = 0;
  virtual std::optional<std::string> EventDataVariant() const = 0;
  virtual Den PlayersDen() const = 0;
  virtual std::optional<std::string> SeasonId() const = 0;
  virtual bool HasGoldPass() const = 0;
  virtual std::int32_t ActiveSeasonQuest() const = 0;
  virtual Memory MemoryInUse() const = 0;
  // None while the dragon house is not loaded.
  virtual std::optional<DragonHouse> LoadedDragonHouse() const = 0;
  virtual bool DragonMissionsEnabled() const = 0;
  // The event points still on the board while the grinding-event tracker tracks; none otherwise.
  virtual std::optional<std::int32_t> EventLevelPointsLeft() const = 0;
  // None unless Arcadia is enabled, unlocked and its save system exists.
  virtual std::optional<Arcadia> UnlockedArcadia() const = 0;

  // Read also before the game data is loaded (screen names, settings, memory statistics); a probe
  // without a game gives no scene and the settings' defaults.
  virtual Scene CurrentScene() const { return {}; }
  virtual Settings PlayerSettings() const { return {}; }
  // Read at start-up, before the game data is loaded; a probe without a save layer gives no file,
  // no sync manager and a failed count.
  virtual SaveFiles SaveFileState() const { return {}; }
  // The camp's score: the home level's points while in a home area, else the saved home running
  // score, else 0. A probe without a game gives 0.
  virtual std::int32_t CampScore() const { return 0; }

  // Read by the live-event events. The level of a beacon's progress; 0 for a beacon without one.
  virtual std::int32_t BeaconLevel(FeatureBeaconType /*type*/) const { return 0; }
  // The score of the player's den in the current event; none when the dens give none.
  virtual std::optional<std::int64_t> DenEventScore() const { return std::nullopt; }
  // None unless the current live event has a wishing well; then its active goal's id (none
  // without an active goal).
  virtual std::optional<std::optional<std::string>> WishingWellGoalId() const { return std::nullopt; }
  // The wishing well's active goal that has not expired: its id, the member name of its action
  // and the seconds until it ends on the synchronised clock; none without one.
  struct WishingWellGoal {
    std::string goalId;
    std::string goalType;
    double secondsLeft = 0.0;
  };
  virtual std::optional<WishingWellGoal> ActiveWishingWellGoal() const { return std::nullopt; }
  // The healed and the unhealed cells of the current board; none without a board.
  struct LandHealth {
    std::int32_t healed = 0;
    std::int32_t dead = 0;
  };
  virtual std::optional<LandHealth> BoardLandHealth() const { return std::nullopt; }
};

}  // namespace ashvale
