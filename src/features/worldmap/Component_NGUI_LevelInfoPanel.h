#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/UILabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_NGUI_ChallengeUIHolder_v1;
class Component_NGUI_ChallengeUIHolder_v2;
class Component_NGUI_DrawnObjectIcon;
class Component_NGUI_UITransition;
class LevelData;
class MatchObjectDefinition;
class WorldMapLocation;

// The world map's level card: for the tapped level its name, its reward eggs (a camp's best
// dragons), its best time (the camp's dragon power), healed land or the progress toward a multi-win
// reward, the high score, the victory chest, the chalice cost of playing, the challenge set-up, the
// gold pass's energy boost and a rewarded video for chalices. Its buttons explain each number and
// start the level. It fades in and out with its transition.
class Component_NGUI_LevelInfoPanel final : public Singleton<Component_NGUI_LevelInfoPanel> {
 public:
  static constexpr platform::Color Color_ProgressBarLightBlue{0.714f, 0.612f, 1.0f, 1.0f};
  static constexpr platform::Color Color_ProgressBarDuskBlue{0.945f, 0.612f, 1.0f, 1.0f};
  // The slot row's heading anchors and icon scale, with and without the victory chest under it.
  static constexpr float k_slotsUpperBottom = 312.0f;
  static constexpr float k_slotsUpperTop = 374.0f;
  static constexpr float k_slotsLowerBottom = 171.0f;
  static constexpr float k_slotsLowerTop = 233.0f;

  Component_NGUI_LevelInfoPanel() : Singleton(platform::Ticks::Update) {}

  // Builds the card's widgets under the parent (a toolkit root) and answers the card.
  static Component_NGUI_LevelInfoPanel* Build(platform::Engine& engine, platform::GameObject& parent);

  // The width, in UI pixels, of the screen strip the panel covers (its offset marker widget).
  float CameraScreenOffsetWidthMarker = 0.0f;

  platform::Handle<platform::UILabel> Label_LevelName;
  platform::Handle<platform::UILabel> Label_CampName;
  std::array<platform::Handle<platform::GameObject>, 3> EggIconObjects;
  std::array<platform::Handle<Component_NGUI_DrawnObjectIcon>, 3> EggDrawnObjectIcons;
  std::array<platform::Handle<platform::UILabel>, 3> EggRarityLabels;
  platform::Handle<platform::UILabel> Label_NoIndigenousEggs;
  platform::Handle<platform::UILabel> Label_BestTime;
  platform::Handle<platform::UILabel> Label_HighScore;
  platform::Handle<platform::UILabel> Label_ItemsCollected;
  platform::Handle<platform::UILabel> Label_PlayButtonText;
  platform::Handle<platform::UILabel> Label_PlayButtonText_NoEnergyRing;
  platform::Handle<platform::UILabel> Label_Guaranteed;
  platform::Handle<platform::UIWidget> Obj_LabelRewards;
  platform::Handle<platform::GameObject> Obj_LabelBestDragons;
  platform::Handle<platform::GameObject> DragonPowerIconObj;
  platform::Handle<platform::GameObject> ClockIconObj;
  platform::Handle<platform::GameObject> Slot3Container;
  platform::Handle<Component_NGUI_DrawnObjectIcon> DrawnIcon3;
  platform::Handle<platform::ProgressBar> Slot3ProgressSlider;
  platform::Handle<platform::UISprite> Slot3ProgressSliderWidget;
  platform::Handle<platform::GameObject> EnergySpriteObj;
  platform::Handle<platform::UILabel> Label_EnergyCost;
  platform::Handle<Component_NGUI_UITransition> Transitioner;
  platform::Handle<platform::GameObject> RewardsLockIconObj;
  platform::Handle<Component_NGUI_DrawnObjectIcon> VictoryChestIcon;
  platform::Handle<platform::UILabel> VictoryChestDescription;
  std::vector<platform::Handle<platform::GameObject>> StandardUI;
  platform::Handle<Component_NGUI_ChallengeUIHolder_v1> ChallengeLevelUI_v1;
  platform::Handle<Component_NGUI_ChallengeUIHolder_v2> ChallengeLevelUI_v2;
  platform::Handle<platform::GameObject> rewardedVideoButton;
  platform::Handle<platform::GameObject> Container_EnergyBoost;
  platform::Handle<platform::UILabel> Label_EnergyBoost;

  // The ads service can show a rewarded video now; the rewarded videos for chalices watched today
  // (after the player record has reset a count whose cooldown passed). Unset: no video; none watched.
  std::function<bool()> canShowRewardedVideo;
  std::function<std::int32_t()> rewardedVideosWatched;
  // What the video offer's button does: the world map's chalice video (unset: nothing).
  std::function<void()> watchRewardedVideo;

  // The chalices the card asks for a level: its cost (a resumed level's cost grows by each exit
  // without an end), never above the boosted chalice cap.
  static std::int64_t ShownEnergyCost(const LevelData& data, bool resumesSave, std::int64_t boostedCap);
  // The video offer shows when videos are on and can be shown, the player lacks chalices for the
  // cost, and the videos still allowed today can cover the gap.
  static bool ShouldOfferRewardedVideo(bool enabled, bool canShow, std::int64_t chalices, std::int64_t cost,
                                       std::int32_t rewardPerVideo, std::int32_t dailyLimit, std::int32_t watched);
  // The play text: continue a saved level, play again a won one, else play (challenges their own).
  static const char* PlayTextTerm(const LevelData& data, bool resumesSave);
  // The time limit of the challenge to play next; once all three are won, the last one's (there is
  // no challenge past the third).
  static float NextChallengeTimeLimit(const LevelData& data);
  // The boost text "{0}%" of (factor - 1) x 100 to the nearest whole number, halves to even.
  static std::string EnergyBoostText(float factor);

  // The card's level is that id and its transition is showing.
  bool IsShowingFor(const std::string& levelId) const;
  bool IsShowing() const;
  // The card's level id while the card is active in the hierarchy, else empty.
  std::string GetCurrentLevelID() const;
  const std::string& LevelId() const { return m_currentLevelID; }
  bool PlayButtonEnabled() const { return _isPlayButtonEnabled; }
  // Fills the card for the level and fades it in; the play button is enabled.
  void ShowForLevel(const std::string& levelId);
  // Fades the card out.
  void Hide();
  // With the play button enabled and a level shown: enters the level; a successful entry disables
  // the play button, so a second press charges nothing.
  void PlayLevelButtonClicked();
  void RewardedVideoButtonClicked();
  // The explanation dialogs of the card's numbers and of the three reward slots.
  void TimeDragonPowerClicked();
  void PointsClicked();
  void RewardHealProgressClicked();
  void Reward1Clicked() { RewardClicked(0); }
  void Reward2Clicked() { RewardClicked(1); }
  void Reward3Clicked() { RewardClicked(2); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void UpdateLevelInfo(const LevelData& data);
  void FillSlots(const LevelData& data, bool freeRewardEggAvailable);
  void FillSlot(std::size_t slot, const MatchObjectDefinition& definition, bool freeRewardEggAvailable);
  void FillTimeOrPower(const LevelData& data);
  void FillThirdColumn(const LevelData& data);
  void FillHighScore(const LevelData& data);
  void FillVictoryChest(const LevelData& data, bool freeRewardEggAvailable);
  void PlaceSlotRow(bool lower);
  void FillCost();
  void SetUpForChallengeLevel(const LevelData& data);
  void SetUpRewardedVideo(std::int64_t cost);
  void SetUpEnergyBoost();
  void RewardClicked(std::size_t slot);
  bool FreeRewardEggAvailable(const LevelData& data) const;
  const LevelData* CurrentData() const;

  std::string m_currentLevelID;
  platform::Handle<WorldMapLocation> m_currentLocation;
  std::int64_t m_shownCost = 0;
  bool _isPlayButtonEnabled = true;
  bool m_showing = false;
};

}  // namespace ashvale
