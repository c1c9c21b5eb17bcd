#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/creatures/MonsterServices.h"
#include "game/GameRoot.h"

namespace ashvale {

// The dragons' view of the game: camp autonomy and the area from the game root, the current level's
// id, the levels won, the application switches, the localised terms, and the player record's earned
// harvester slots. Put in the board context by the game's board hooks.
class GameMonsterServices : public MonsterServices {
 public:
  // root: the root the services answer for; none (or a root that is gone) answers as without a game.
  explicit GameMonsterServices(std::shared_ptr<const GameRootLink> root = nullptr) : m_root(std::move(root)) {}

  // The in-level headline shown when every camp dragon sleeps, and how long it shows.
  static constexpr float k_allAsleepMusicFadeSeconds = 5.0f;

  bool CampAutonomyOn() const override;
  bool InAnEventArea_Type1_ResourceCollection() const override;
  bool InLevelOrHome() const override;
  // A tutorial tip by id; true when it shows.
  bool TryShowGameTip(std::string_view tip) override;
  std::string CurrentLevelID() const override;
  void SpendGems_SpeedUpSleep(std::int32_t gems) override;
  std::int32_t NumLevelsWon() const override;
  bool DragonPauseEnabled() const override;
  bool ManualWakeSleepEnabled() const override;
  std::string LocalisedTerm(std::string_view term) const override;
  void ShowRedInfoText(DrawnObject& over, std::string_view text) override;
  void ShowInfoText(DrawnObject& over, std::string_view text, std::string_view colour) override;
  bool RewardedVideoEnabled() const override;
  // The wake video through the game's ads service: offered when it has a video ready, and its
  // reward callback given the placement once the video was watched to the end.
  bool CanShowRewardedVideo() const override;
  void ShowRewardedVideo(std::string_view placement,
                         std::function<void(const std::string& placement)> onReward) override;
  // The alarm clocks' sleep reduction.
  std::int32_t AlarmClockSleepReductionPercent() const override;
  // The wake video: the player's watches left in the cool-down period, its count and its funnel.
  std::int32_t RvDragonSleepWatchesLeft() const override;
  void IncrementRvDragonSleepCount() override;
  // The wake offer of a dragon, stacked.
  void ShowWakeDragonDialog(Monster& monster, std::function<void()> onConfirm, std::function<void()> onClose) override;
  void SendRewardedFunnelEvent(std::string_view type, std::string_view step) override;
  void SendManualWakeEvent(std::int32_t woken, std::int32_t elapsedSeconds) override;
  void SendManualSleepEvent(std::int32_t sent) override;
  void ShowGreenInfoText(DrawnObject& over, std::string_view text) override;
  // The game root's owned-dragon register once it has loaded; before that the defaults (a dragon
  // stays with the level it is in).
  bool ShouldSaveMonsterToNormalLevelFile(const Monster& monster) const override;
  void UpdateMonsterData(Monster& monster) override;
  void TryRemoveMonster(Monster& monster) override;
  // A killed zomblin counts for the level's star goals.
  void ZomblinKilled() override;
  // The dragons' sounds through the audio manager; the music goes on (or fades back in) when a
  // dragon wakes or comes out.
  void PlaySoundAt(std::string_view clip, const platform::Vector3& position) override;
  void TryStartOrContinueMusic() override;
  // The last camp dragon fell asleep: the headline, the music fading out and pausing over 5 s, and
  // the level's wind loot step.
  void AllDragonsAsleep() override;
  // The level statistics: a harvest by who ordered it, and a player order.
  void OnHarvest(std::string_view itemId, AutonomyLevelID autonomy) override;
  void CountOrder() override;
  // The camp's home statistics in the level data.
  std::optional<std::int32_t> CampStarsEarned() const override;

 private:
  GameRoot* Root() const { return m_root ? m_root->Get() : nullptr; }
  std::shared_ptr<const GameRootLink> m_root;
};

}  // namespace ashvale
