#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace ashvale {

struct BoardContext;
class DrawnObject;
class Monster;
enum class AutonomyLevelID : std::int32_t;

// Why a dragon goes into a home.
enum class HomeEnterReasonID : std::int32_t { Sleep = 0, Relax = 1 };
// The answer of a sleep or relax request.
enum class eSleepRelaxRequestResponse : std::int32_t { ValueNotSet = 0, Success = 1, HomeNotFound = 2 };
// How a dragon leaves a home it is forced out of.
enum class HomeExitMovementID : std::int32_t { OverlapHome = 0, SwoopNearby = 1, SwoopToAnywhere = 2 };

// A dragon's sleep strategy: whether it goes to a home to sleep or relax. On success the strategy has
// set the dragon's state to Sleep or Relax, its action target to the home, its use-object sub-state
// to EnRoute and its autonomy to Autonomous; the dragon then walks there by itself. This base (a
// strategy without homes) answers HomeNotFound to every request.
class AMonsterSleepBehaviourHandler {
 public:
  virtual ~AMonsterSleepBehaviourHandler() = default;
  // The idle choice's home step; may pick the filler action itself.
  virtual eSleepRelaxRequestResponse TrySleepBehaviour(Monster& /*monster*/) {
    return eSleepRelaxRequestResponse::HomeNotFound;
  }
  virtual eSleepRelaxRequestResponse TrySendToSleep(Monster& /*monster*/) {
    return eSleepRelaxRequestResponse::HomeNotFound;
  }
  virtual eSleepRelaxRequestResponse TrySendToRelax(Monster& /*monster*/) {
    return eSleepRelaxRequestResponse::HomeNotFound;
  }
  // Over the active-dragon cap: the dragon enters the home it was sent to at once.
  virtual void TeleportDragon(Monster& /*monster*/) {}
};

// What dragons ask of the dragon homes: the sleep strategy, entering a home, and taking dragons out of
// one. The home manager answers them (MonsterHomeManager::Services); these base answers (nothing
// inside a home, nothing comes out) serve a test that stands in for the homes.
class MonsterHomeServices {
 public:
  virtual ~MonsterHomeServices() = default;
  // The strategy a dragon keeps for its life.
  virtual std::shared_ptr<AMonsterSleepBehaviourHandler> GetSleepBehaviour(Monster& monster);
  // The dragon is inside a home (asleep or relaxing there).
  virtual bool IsInsideAHome(const Monster& /*monster*/) const { return false; }
  // The home on the object takes the dragon in (it leaves the board's active dragons there).
  virtual void EnterHome(DrawnObject& /*home*/, Monster& /*monster*/, HomeEnterReasonID /*reason*/,
                         bool /*loadedFromSave*/) {}
  // The home the dragon is inside lets one of its relaxers out (no shout, not forced); the dragon
  // that came out, or none.
  virtual Monster* EjectARelaxer(Monster& /*inside*/) { return nullptr; }
  // The home the dragon is inside wakes one sleeper without bonus (it becomes a relaxer there); the
  // dragon woken, or none.
  virtual Monster* WakeOneSleeper(Monster& /*inside*/) { return nullptr; }
  // The dragon relaxing inside a home becomes one of its sleepers there; nothing for a dragon that
  // is not one of its home's relaxers.
  virtual void MakeRelaxerASleeper(Monster& /*monster*/) {}
  // The dragon's home forces it out; false when it is not inside one or cannot leave.
  virtual bool ForceDragonOutOfHome(Monster& /*monster*/, HomeExitMovementID /*movement*/, bool /*wander*/,
                                    bool /*ignoreBoardLimit*/) {
    return false;
  }
};

// What dragons ask of the game around them: where the player is, the player's progress and
// settings, the interface, the statistics and the owned-dragon register. The game puts its
// implementation in the board context (BoardContext::creatures); without one these defaults answer:
// camp autonomy on, no level won, terms shown as their keys, nothing shown or counted, no homes.
class MonsterServices {
 public:
  virtual ~MonsterServices() = default;

  // The services of the object's board (its context's creature services), else the defaults; a
  // creature asks through Being::Creatures().
  static MonsterServices& For(const DrawnObject* object);
  // The same services as kept by their board context (none: the defaults answer), for what holds on
  // to them past the object (the delayed bundle release).
  static const std::shared_ptr<MonsterServices>& SharedFor(const DrawnObject* object);
  // The services a board context holds, else the defaults.
  static MonsterServices& Of(const BoardContext& context);

  // Game and level.
  virtual bool CampAutonomyOn() const { return true; }
  virtual bool InAnEventArea_Type1_ResourceCollection() const { return false; }
  virtual bool InLevelOrHome() const { return false; }
  virtual std::string CurrentLevelID() const { return {}; }
  virtual std::int32_t NumLevelsWon() const { return 0; }
  // The application switches of the dragon pause and of waking sleepers by hand.
  virtual bool DragonPauseEnabled() const { return false; }
  virtual bool ManualWakeSleepEnabled() const { return false; }

  // The clock of the homes' sleep appointments: Unix seconds of the synchronised clock while it is
  // synced, else of the device's UTC clock.
  virtual std::int64_t NowUnixSeconds() const;
  // The percentage by which the alarm clocks shorten every home's sleep (0 without alarm clocks).
  virtual std::int32_t AlarmClockSleepReductionPercent() const { return 0; }
  // The application switch of the rewarded video that wakes one sleeping dragon.
  virtual bool RewardedVideoEnabled() const { return false; }

  // The wake video: the videos the player may still watch in this cool-down period, whether the ads
  // can show one now, the dialog offering it for a dragon (confirm, close), the video itself (the
  // reward callback gets the placement), the player's watch count and the analytics of its funnel.
  virtual std::int32_t RvDragonSleepWatchesLeft() const { return 0; }
  virtual bool CanShowRewardedVideo() const { return false; }
  virtual void ShowWakeDragonDialog(Monster& /*monster*/, std::function<void()> /*onConfirm*/,
                                    std::function<void()> /*onClose*/) {}
  virtual void ShowRewardedVideo(std::string_view /*placement*/,
                                 std::function<void(const std::string& placement)> /*onReward*/) {}
  virtual void IncrementRvDragonSleepCount() {}
  virtual void SendRewardedFunnelEvent(std::string_view /*type*/, std::string_view /*step*/) {}
  // The analytics of the manual sleep control: a wake (sleepers woken, seconds slept) and a send
  // to sleep (dragons sent).
  virtual void SendManualWakeEvent(std::int32_t /*woken*/, std::int32_t /*elapsedSeconds*/) {}
  virtual void SendManualSleepEvent(std::int32_t /*sent*/) {}
  // The stars earned in the camp, from its home statistics; none without them.
  virtual std::optional<std::int32_t> CampStarsEarned() const { return std::nullopt; }
  // The engine analytics of the gems spent on waking a home's sleepers.
  virtual void SpendGems_SpeedUpSleep(std::int32_t /*gems*/) {}

  // Interface.
  virtual std::string LocalisedTerm(std::string_view term) const { return std::string(term); }
  // An info text over an object (already localised) in the given colour ("blue", "green").
  virtual void ShowInfoText(DrawnObject& /*over*/, std::string_view /*text*/, std::string_view /*colour*/) {}
  // A game tip by its id; whether it showed.
  virtual bool TryShowGameTip(std::string_view /*tip*/) { return false; }
  // Every dragon of the camp is asleep: the headline, the exit arrow, the music fade and the level's
  // wind loot step.
  virtual void AllDragonsAsleep() {}
  // The red info text over an object (already localised).
  virtual void ShowRedInfoText(DrawnObject& /*over*/, std::string_view /*text*/) {}
  // A shout of the category (a ShoutCategoryID name) over the dragon, in the dragons' style.
  virtual void Shout(Monster& monster, std::string_view category);
  virtual void PlaySoundAt(std::string_view /*clip*/, const platform::Vector3& /*position*/) {}
  virtual void TryStartOrContinueMusic() {}
  // Lets go of an asset bundle a dragon's visual held (the bundle service counts its users).
  virtual void ReleaseAssetBundle(std::string_view /*bundleName*/) {}

  // The level statistics: a harvest started (by the target's template name) and a player order.
  virtual void OnHarvest(std::string_view /*itemId*/, AutonomyLevelID /*autonomy*/) {}
  virtual void CountOrder() {}

  // The owned-dragon register (OwnedMonsterManager). Without one (these defaults) a dragon is saved
  // with the level it is in.
  virtual bool ShouldSaveMonsterToNormalLevelFile(const Monster& monster) const;
  virtual void UpdateMonsterData(Monster& /*monster*/) {}
  virtual void TryRemoveMonster(Monster& /*monster*/) {}
  // The green info text over an object (already localised).
  virtual void ShowGreenInfoText(DrawnObject& /*over*/, std::string_view /*text*/) {}

  // The dragon homes: by default the home manager's.
  virtual MonsterHomeServices& Homes();

  // The dragons of the level, as enemies ask about them: whether any is on the board, and one (a tap)
  // or every free one (a double tap) sent to attack the target. By default the dragons' register.
  virtual bool AnyDragonActive() const;
  virtual void SendAttackerTo(DrawnObject& target);
  virtual void SendAllAttackersTo(DrawnObject& target);

  // A zomblin killed by damage (the goals count it).
  virtual void ZomblinKilled() {}
};

}  // namespace ashvale
