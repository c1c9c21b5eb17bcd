/*
 * Fills the world map's level panel for one level or home area and answers its buttons.
 * ShowForLevel stores the level's id, opens the panel and runs the fill steps, whose order matters
 * because later ones use or override what earlier ones set. The shown energy cost is kept in
 * m_shownCost, which the video offer is checked against afterwards. Button handlers look the level
 * up again by its id instead of holding a pointer, and most of them open an explanation dialog
 * built from localised terms with marks replaced by values.
 */
#include "features/worldmap/Component_NGUI_LevelInfoPanel.h"

#include <algorithm>
#include <cmath>

#include "app/AshvaleAppConfig.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/DateTimeUtils.h"
#include "core/GlobalsTextUtils.h"
#include "core/Rarity.h"
#include "core/TextFormat.h"
#include "core/Timer.h"
#include "economy/Currencies.h"
#include "features/worldmap/ChallengeUIHolders.h"
#include "features/worldmap/IWorldMap.h"
#include "features/worldmap/LevelEntry.h"
#include "features/worldmap/WorldMapLocation.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/chests/VictoryChestManager.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SpriteRenderer.h"
#include "ui/Component_NGUI_LevelTimer.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

std::string Term(const char* term) {
  return ScriptLocalization::Get(term);
}

std::string Replaced(std::string text, std::string_view mark, const std::string& value) {
  // The search resumes after the inserted value, so a value that itself contains the mark is not
  // replaced again and the loop ends.
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
    text.replace(at, mark.size(), value);
  return text;
}

void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* found = object.Get()) found->SetActive(shown);
}

template <class W>
void SetShown(const platform::Handle<W>& widget, bool shown) {
  // Acts on the widget's whole game object, so children of the widget are hidden or shown along
  // with it.
  if (W* found = widget.Get()) found->gameObject().SetActive(shown);
}

template <class W>
void SetText(const platform::Handle<W>& label, std::string text) {
  if (W* found = label.Get()) found->SetText(std::move(text));
}

std::shared_ptr<const MatchObjectDefinition> DefinitionNamed(const std::string& name) {
  std::shared_ptr<MatchObjectDefinition> found;
  // An empty or unknown name gives null, which callers must expect: they leave a slot blank, log,
  // or pass it on as a dialog without a focal object.
  if (name.empty() || !MatchObjectDefinition::Definitions.TryGetValue(name, found)) return nullptr;
  return found;
}

// A one-button explanation over the dimmed screen, stacked, with its focal object.
void ShowExplanation(std::string title, std::string body, const char* button,
                     std::shared_ptr<const MatchObjectDefinition> focal, bool rays) {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(std::move(title), std::move(body),
                                                                          Term(button), true, std::move(focal), rays,
                                                                          nullptr, nullptr),
                     PopupAdditionMode::STACK);
}

}  // namespace

std::int64_t Component_NGUI_LevelInfoPanel::ShownEnergyCost(const LevelData& data, bool resumesSave,
                                                            std::int64_t boostedCap) {
  // The cost is held to the boosted energy cap, so a cost of 12 under a cap of 10 shows as 10. A
  // negative cap counts as 0.
  return std::min(LevelEntry::EnergyCost(data, resumesSave), std::max<std::int64_t>(boostedCap, 0));
}

bool Component_NGUI_LevelInfoPanel::ShouldOfferRewardedVideo(bool enabled, bool canShow, std::int64_t chalices,
                                                             std::int64_t cost, std::int32_t rewardPerVideo,
                                                             std::int32_t dailyLimit, std::int32_t watched) {
  if (!enabled || !canShow || chalices >= cost) return false;
  // Widened to 64 bits before the subtraction and the product below, so large configured values
  // don't overflow an int. Having watched more than the limit counts as none left.
  const std::int64_t videosLeft = std::max<std::int64_t>(0, static_cast<std::int64_t>(dailyLimit) - watched);
  // Offered only if the videos left today can close the gap. With 3 chalices, a cost of 10, 2 per
  // video and a limit of 5, one watched leaves 4 videos and 3 + 8 = 11 suffices; two watched leave
  // 3 and 9 does not.
  return chalices + static_cast<std::int64_t>(rewardPerVideo) * videosLeft >= cost;
}

const char* Component_NGUI_LevelInfoPanel::PlayTextTerm(const LevelData& data, bool resumesSave) {
  // The order sets the priority: a challenge keeps its own term even with a save to resume, and a
  // saved game reads as continue even if the level was completed before.
  if (data.IsChallenge) return "Script/Challenge_PlayChallenge";
  if (resumesSave) return "Script/Level_Continue";
  if (data.EverCompleted()) return "Script/Level_PlayAgain";
  return "Script/Level_Play";
}

float Component_NGUI_LevelInfoPanel::NextChallengeTimeLimit(const LevelData& data) {
  // Wins 0, 1 and 2 select the limit at that index; a third win stays on index 2.
  return data.GetChallengeTimeLimit(std::clamp(data.TimesWon, 0, 2));
}

std::string Component_NGUI_LevelInfoPanel::EnergyBoostText(float factor) {
  // Halves go to the even neighbour (the default rounding mode of nearbyint).
  const double percent = std::nearbyint((static_cast<double>(factor) - 1.0) * 100.0);
  // A factor of 1.15 gives 15%: as a float it lies slightly below 1.15, so cutting off the
  // fraction instead of rounding would give 14.
  return TextFormat::Format("{0}%", {static_cast<std::int64_t>(percent)});
}

bool Component_NGUI_LevelInfoPanel::IsShowingFor(const std::string& levelId) const {
  return m_currentLevelID == levelId && IsShowing();
}

bool Component_NGUI_LevelInfoPanel::IsShowing() const {
  const Component_NGUI_UITransition* transition = Transitioner.Get();
  // The transition decides when there is one; m_showing stands in only for a panel without it.
  return transition ? transition->IsShowing() : m_showing;
}

std::string Component_NGUI_LevelInfoPanel::GetCurrentLevelID() const {
  // An inactive panel reports an empty id although m_currentLevelID still holds the last level
  // shown.
  return gameObject().activeInHierarchy() ? m_currentLevelID : std::string();
}

const LevelData* Component_NGUI_LevelInfoPanel::CurrentData() const {
  // Null before the first ShowForLevel, when the id is still empty, so handlers check the result
  // before using it.
  return m_currentLevelID.empty() ? nullptr : LevelDataManager::Item(m_currentLevelID);
}

void Component_NGUI_LevelInfoPanel::OnEnable() {
  _isPlayButtonEnabled = true;
}

void Component_NGUI_LevelInfoPanel::OnDisable() {
  _isPlayButtonEnabled = false;
}

void Component_NGUI_LevelInfoPanel::ShowForLevel(const std::string& levelId) {
  // The id is stored before the transition starts, so anything that asks IsShowingFor while the
  // panel opens already gets the new level.
  m_currentLevelID = levelId;
  IWorldMap* map = IWorldMap::InUse();
  m_currentLocation = map ? map->GetLocationForLevelID(levelId) : nullptr;
  m_showing = true;
  if (Component_NGUI_UITransition* transition = Transitioner.Get()) transition->Show(false);
  // Enabled here as well as in OnEnable, because the panel may be pointed at another level while
  // it stays active, and a successful entry has switched the button off.
  _isPlayButtonEnabled = true;
  platform::EngineLog::Log("LevelInfoPanel: showing " + levelId);
  const LevelData* data = LevelDataManager::Item(levelId);
  if (!data) return;
  UpdateLevelInfo(*data);
  // Has to follow UpdateLevelInfo, which works out m_shownCost; earlier it would judge the offer
  // by the previous level's cost.
  SetUpRewardedVideo(m_shownCost);
  // Has to follow UpdateLevelInfo too, which turns the standard objects on; for a challenge this
  // step turns them off again and replaces the play text.
  SetUpForChallengeLevel(*data);
  SetUpEnergyBoost();
}

void Component_NGUI_LevelInfoPanel::Hide() {
  m_showing = false;
  if (Component_NGUI_UITransition* transition = Transitioner.Get()) transition->Hide();
}

void Component_NGUI_LevelInfoPanel::Update() {
  // The video offer goes as soon as the chalices suffice or no video can be shown.
  platform::GameObject* video = rewardedVideoButton.Get();
  if (!video || !video->activeSelf()) return;
  const bool canShow = canShowRewardedVideo && canShowRewardedVideo();
  // This only ever hides the offer. SetUpRewardedVideo brings it back the next time a level is
  // shown, so chalices spent while the panel stays open don't make the button reappear.
  if (Currencies::GetCurrencyAmount(CurrencyID::Energy) >= m_shownCost || !canShow) video->SetActive(false);
}

void Component_NGUI_LevelInfoPanel::UpdateLevelInfo(const LevelData& data) {
  // Turned on for each level, since a challenge shown before will have hidden them.
  for (const platform::Handle<platform::GameObject>& object : StandardUI) SetShown(object, true);
  const bool home = data.IsAHomeArea;
  // The name of the location's map label.
  const WorldMapLocation* location = m_currentLocation.Get();
  const platform::TextLabel* mapName = location ? location->TextToggler_LevelName.Get() : nullptr;
  const std::string name = mapName ? mapName->text() : std::string();
  SetShown(Label_CampName, home);
  SetShown(Label_LevelName, !home);
  // Only the label that was just shown gets the name; without a location or a map label it is set
  // to empty, so no earlier name remains.
  SetText(home ? Label_CampName : Label_LevelName, name);

  const bool freeEgg = FreeRewardEggAvailable(data);
  // The slots come before the chest: FillVictoryChest may rescale the same egg icons through
  // PlaceSlotRow and must have the last word.
  FillSlots(data, freeEgg);
  FillTimeOrPower(data);
  FillThirdColumn(data);
  FillHighScore(data);
  FillVictoryChest(data, freeEgg);

  const bool resumes = Level::LevelSaveFileExists(data.LevelID);
  // A save file on disk affects both the cost and the play text, so it is checked once and the
  // answer shared.
  m_shownCost = ShownEnergyCost(data, resumes, Currencies::GetCurrencyCapWithBoost(CurrencyID::Energy));
  // The play text goes on the label with the cost ring when there is a cost.
  const bool ring = data.EnergyCost >= 1;
  // The choice follows the level's own cost, while FillCost goes by m_shownCost. If the cap brings
  // the shown cost down to 0, the text stays on the ring label and only the energy sprite and
  // number go.
  SetShown(Label_PlayButtonText, ring);
  SetShown(Label_PlayButtonText_NoEnergyRing, !ring);
  SetText(ring ? Label_PlayButtonText : Label_PlayButtonText_NoEnergyRing, Term(PlayTextTerm(data, resumes)));
  FillCost();
}

bool Component_NGUI_LevelInfoPanel::FreeRewardEggAvailable(const LevelData& data) const {
  // All four conditions must hold; the result also decides the size of the egg icons and whether
  // the chest is drawn.
  return AshvaleAppConfig::RETENTION_CHESTS_ENABLED() && data.IsALevel() && LevelDataManager::UnlockedRewardsYet() &&
         data.FreeRewardEgg != nullptr;
}

void Component_NGUI_LevelInfoPanel::FillSlots(const LevelData& data, bool freeRewardEggAvailable) {
  const bool home = data.IsAHomeArea;
  SetShown(Obj_LabelRewards, !home);
  SetShown(Obj_LabelBestDragons, home);
  // All three slots are emptied first, because the code below touches only those it has something
  // for; otherwise a level with one egg would keep two from the level before.
  for (std::size_t slot = 0; slot < 3; ++slot) {
    SetShown(EggIconObjects[slot], false);
    SetShown(EggRarityLabels[slot], false);
    if (Component_NGUI_DrawnObjectIcon* icon = EggDrawnObjectIcons[slot].Get()) icon->ClearDrawnObject();
  }
  if (!home) {
    // Until rewards are unlocked, the lock takes the place of the heading and the slots stay
    // empty.
    if (!LevelDataManager::UnlockedRewardsYet()) {
      SetShown(RewardsLockIconObj, true);
      SetShown(Obj_LabelRewards, false);
      SetShown(Label_NoIndigenousEggs, false);
      return;
    }
    SetShown(Label_NoIndigenousEggs, data.FreeRewardEgg == nullptr);
    SetShown(RewardsLockIconObj, false);
    // The free egg goes in the middle slot, with the chance rewards to the left and right of it.
    if (data.FreeRewardEgg) FillSlot(1, *data.FreeRewardEgg, freeRewardEggAvailable);
    if (data.FreeReward_Chance1) FillSlot(0, *data.FreeReward_Chance1, freeRewardEggAvailable);
    // The right slot holds one thing: the rare egg while retention chests are off, otherwise the
    // second chance reward. With chests on, a rare egg is passed over even if there is no second
    // chance reward to take its place.
    if (data.RareRewardEgg && !AshvaleAppConfig::RETENTION_CHESTS_ENABLED())
      FillSlot(2, *data.RareRewardEgg, freeRewardEggAvailable);
    else if (data.FreeReward_Chance2)
      FillSlot(2, *data.FreeReward_Chance2, freeRewardEggAvailable);
    return;
  }
  SetShown(RewardsLockIconObj, false);
  // An empty first name counts as no dragons at all, so the notice is shown and the other two
  // names are not looked at.
  const bool none = !data.HomeStats || data.HomeStats->m_bestDragon1.empty();
  SetShown(Label_NoIndigenousEggs, none);
  if (none) return;
  // The best dragon in the middle, the second on the left, the third on the right.
  const std::array<std::pair<std::size_t, const std::string*>, 3> order{{{1, &data.HomeStats->m_bestDragon1},
                                                                         {0, &data.HomeStats->m_bestDragon2},
                                                                         {2, &data.HomeStats->m_bestDragon3}}};
  for (const auto& [slot, dragon] : order) {
    // The first empty name ends the list, so a third dragon behind an empty second is not shown. A
    // name without a definition only leaves its own slot blank.
    if (dragon->empty()) break;
    if (const auto definition = DefinitionNamed(*dragon)) FillSlot(slot, *definition, freeRewardEggAvailable);
  }
}

void Component_NGUI_LevelInfoPanel::FillSlot(std::size_t slot, const MatchObjectDefinition& definition,
                                             bool freeRewardEggAvailable) {
  SetShown(EggIconObjects[slot], true);
  if (platform::UILabel* label = EggRarityLabels[slot].Get()) {
    label->gameObject().SetActive(true);
    // A definition may carry no rarity; the label is then shown but emptied, so it doesn't keep an
    // older rarity's text.
    if (definition.Rarity)
      definition.Rarity->FormatRarityLabel(*label, ScriptLocalization::Get(definition.Rarity->m_locKey_Name));
    else
      label->SetText("");
  }
  if (Component_NGUI_DrawnObjectIcon* icon = EggDrawnObjectIcons[slot].Get()) {
    icon->gameObject().SetActive(true);
    icon->DrawObject(definition.PrefabName, true);
    icon->SetIconScale(freeRewardEggAvailable ? 1.0f : 2.0f);
  }
}

void Component_NGUI_LevelInfoPanel::FillTimeOrPower(const LevelData& data) {
  const bool home = data.IsAHomeArea;
  SetShown(DragonPowerIconObj, home);
  SetShown(ClockIconObj, !home);
  if (home) {
    // A home without stats shows a power of 0, while a level never completed shows a dash, as it
    // has no best time yet.
    SetText(Label_BestTime, data.HomeStats ? std::to_string(data.HomeStats->m_dragonPower) : std::string("0"));
  } else {
    SetText(Label_BestTime, data.EverCompleted() ? Timer::GetDisplayString(data.BestTime, LeadingZeros::No)
                                                 : std::string(" - "));
  }
}

void Component_NGUI_LevelInfoPanel::FillThirdColumn(const LevelData& data) {
  platform::GameObject* column = Slot3Container.Get();
  // The home branch below reads HomeStats without another check and relies on this test to have
  // returned when there are none.
  const bool shown = data.IsAHomeArea ? data.HomeStats.has_value() : data.HasProgressRewards();
  if (column) column->SetActive(shown);
  if (!shown) return;
  std::string icon;
  platform::Color color;
  std::string text;
  float value = 0.0f;
  if (data.IsAHomeArea) {
    const std::int32_t healed = data.HomeStats->m_healedLand;
    const std::int32_t total = healed + data.HomeStats->m_unhealedLand;
    icon = "HomeInfo_HealLand";
    color = Color_ProgressBarDuskBlue;
    text = std::to_string(healed) + " / " + std::to_string(total);
    // With 30 healed and 90 unhealed the text is 30 / 120 and the bar stands at 0.25. A home with
    // no land at all gives 0 instead of dividing by zero.
    value = total > 0 ? static_cast<float>(healed) / static_cast<float>(total) : 0.0f;
  } else {
    icon = data.GetProgressRewardPrefabName();
    color = Color_ProgressBarLightBlue;
    text = std::to_string(data.GetProgressToProgressReward()) + " / " +
           std::to_string(data.GetTotalWinsNeededForThisProgressReward()) + " " + Term("Script/Level_Wins");
    value = data.GetProgressPercentToProgressReward();
  }
  // An empty prefab name skips the drawing, so the icon keeps what it last showed while the bar
  // and text are still updated.
  if (Component_NGUI_DrawnObjectIcon* drawn = DrawnIcon3.Get(); drawn && !icon.empty()) drawn->DrawObject(icon, true);
  if (platform::UISprite* bar = Slot3ProgressSliderWidget.Get()) bar->SetColor(color);
  SetText(Label_ItemsCollected, std::move(text));
  if (platform::ProgressBar* slider = Slot3ProgressSlider.Get()) slider->SetValue(value);
}

void Component_NGUI_LevelInfoPanel::FillHighScore(const LevelData& data) {
  if (data.IsAHomeArea) {
    SetText(Label_HighScore, data.HomeStats ? GlobalsTextUtils::FormatWithCommas(data.HomeStats->m_runningScore)
                                            : std::string("0"));
  } else {
    SetText(Label_HighScore,
            data.EverCompleted() ? GlobalsTextUtils::FormatWithCommas(data.HighScore) : std::string(" - "));
  }
}

void Component_NGUI_LevelInfoPanel::PlaceSlotRow(bool lower) {
  // Icons are drawn at half the size when the row sits lower, matching the scale FillSlot picks
  // for an available free egg.
  for (const auto& handle : EggDrawnObjectIcons)
    if (Component_NGUI_DrawnObjectIcon* icon = handle.Get()) icon->SetIconScale(lower ? 1.0f : 2.0f);
  platform::UIWidget* heading = Obj_LabelRewards.Get();
  if (!heading) return;
  // Both anchor points are read before either edge is set, so each edge keeps the target it had
  // and only its offsets change.
  const platform::UIWidget::AnchorPoint bottom = heading->anchor(platform::UIWidget::Edge::Bottom);
  const platform::UIWidget::AnchorPoint top = heading->anchor(platform::UIWidget::Edge::Top);
  heading->SetAnchor(platform::UIWidget::Edge::Bottom, bottom.target.Get(), 0.0f,
                     lower ? k_slotsLowerBottom : k_slotsUpperBottom);
  heading->SetAnchor(platform::UIWidget::Edge::Top, top.target.Get(), 0.0f, lower ? k_slotsLowerTop : k_slotsUpperTop);
}

void Component_NGUI_LevelInfoPanel::FillVictoryChest(const LevelData& data, bool freeRewardEggAvailable) {
  // A level without timed chests only has its description cleared; the chest icon and the row's
  // position are left alone.
  if (!data.HasTimedChests()) {
    SetText(VictoryChestDescription, "");
    return;
  }
  Component_NGUI_DrawnObjectIcon* icon = VictoryChestIcon.Get();
  if (!freeRewardEggAvailable) {
    if (icon) icon->gameObject().SetActive(false);
    // Puts the row back in its upper place, which undoes the lower one left by a level that had a
    // chest to show.
    PlaceSlotRow(false);
    return;
  }
  PlaceSlotRow(true);
  // Held to 0 to 2 because the tier indexes the chest names; a tier of 4 uses the last of them.
  // The list itself is dereferenced on the strength of the HasTimedChests check above.
  const std::int32_t tier = std::clamp(VictoryChestManager::GetCurrentTierIndex(), 0, 2);
  const std::string& chest = (*data.TimedChests_BasicSize)[static_cast<std::size_t>(tier)];
  // With no room for another chest it is still shown, but at half opacity and under the text for
  // full slots.
  const bool free = VictoryChestManager::IsThereFreeSpace();
  SetText(Label_Guaranteed, Term(free ? "Script/Chest_Guaranteed" : "Script/Chest_Full"));
  if (icon) {
    icon->gameObject().SetActive(true);
    if (DrawnObject* drawn = icon->DrawObject(chest, true, RenderQueueModifierID::FRONT)) {
      // Inactive sprites are included so that a part switched on later has the same opacity as the
      // rest.
      for (platform::SpriteRenderer* sprite : drawn->gameObject().GetComponentsInChildren<platform::SpriteRenderer>(
               platform::IncludeInactive::Yes)) {
        platform::Color color = sprite->color();
        // Only the alpha is changed, so each sprite keeps its own tint.
        color.a = free ? 1.0f : 0.5f;
        sprite->SetColor(color);
      }
    }
  }
  const auto definition = DefinitionNamed(chest);
  // The icon and its label are already set by now; a chest without a definition loses just its
  // description, and the log names both chest and level.
  if (!definition) {
    platform::EngineLog::LogError("LevelInfoPanel: the victory chest " + chest + " of " + data.LevelID +
                                  " has no object definition");
    SetText(VictoryChestDescription, "");
    return;
  }
  // A negative unlock time is shown as zero.
  const TimeSpan unlock = DateTimeUtils::FromSeconds(std::max(0.0f, definition->TimedUnlockSeconds));
  SetText(VictoryChestDescription, TextFormat::Format("{0}\n{1}", {definition->InfoPanelHeadlineText(),
                                                                   VictoryChestManager::FormatTimeSpanWithUnits(unlock)}));
}

void Component_NGUI_LevelInfoPanel::FillCost() {
  // Below 1 the sprite is hidden and the number emptied, so a free entry shows no 0.
  SetShown(EnergySpriteObj, m_shownCost >= 1);
  SetText(Label_EnergyCost, m_shownCost >= 1 ? std::to_string(m_shownCost) : std::string());
}

void Component_NGUI_LevelInfoPanel::SetUpForChallengeLevel(const LevelData& data) {
  const bool challenge = data.IsChallenge;
  const bool v2 = AshvaleAppConfig::CHALLENGE_LEVEL_VERSION_2_ACTIVE();
  Component_NGUI_ChallengeUIHolder_v1* holder1 = ChallengeLevelUI_v1.Get();
  Component_NGUI_ChallengeUIHolder_v2* holder2 = ChallengeLevelUI_v2.Get();
  // Both holders are set on each call, so the one that doesn't apply is hidden even if the version
  // setting changed since the last level.
  if (holder1) holder1->gameObject().SetActive(challenge && !v2);
  if (holder2) holder2->gameObject().SetActive(challenge && v2);
  // Any other level ends here, keeping the standard objects UpdateLevelInfo has turned on.
  if (!challenge) return;
  for (const platform::Handle<platform::GameObject>& object : StandardUI) SetShown(object, false);
  SetText(Label_PlayButtonText, Term("Script/Challenge_PlayChallenge"));
  if (v2 && holder2) holder2->Init(data);
  if (!v2 && holder1) holder1->Init(data);
}

void Component_NGUI_LevelInfoPanel::SetUpRewardedVideo(std::int64_t cost) {
  platform::GameObject* video = rewardedVideoButton.Get();
  if (!video) return;
  // Unset callbacks are allowed: without canShowRewardedVideo the offer stays hidden, and without
  // a watch counter the day counts as having none watched.
  video->SetActive(ShouldOfferRewardedVideo(
      AshvaleAppConfig::REWARDED_VIDEO_ENABLED(), canShowRewardedVideo && canShowRewardedVideo(),
      Currencies::GetCurrencyAmount(CurrencyID::Energy), cost, AshvaleAppConfig::RV_CHALICE_REWARD(),
      AshvaleAppConfig::RV_CHALICE_DAILY_THRESHOLD(), rewardedVideosWatched ? rewardedVideosWatched() : 0));
}

void Component_NGUI_LevelInfoPanel::SetUpEnergyBoost() {
  const WalletServices& services = Currencies::Services();
  // A factor of exactly 1 changes nothing and is not shown as a boost; above 1 the container
  // appears with the gain in percent.
  const bool boosted = services.BoostsApply() && services.Boost(SeasonQuestRewardType::EnergyBoost) > 1.0f;
  SetShown(Container_EnergyBoost, boosted);
  if (boosted) SetText(Label_EnergyBoost, EnergyBoostText(services.Boost(SeasonQuestRewardType::EnergyBoost)));
}

void Component_NGUI_LevelInfoPanel::RewardedVideoButtonClicked() {
  // A tap that arrives while the panel is closing, or with no callback set, does nothing.
  if (IsShowing() && watchRewardedVideo) watchRewardedVideo();
}

void Component_NGUI_LevelInfoPanel::PlayLevelButtonClicked() {
  // Stops a second tap from entering and charging again after the first one succeeded.
  if (!_isPlayButtonEnabled || m_currentLevelID.empty() || !IsShowing()) return;
  // The button is switched off only when entry succeeds, so after a refusal the player can try
  // again. The callback captures this panel, which therefore has to outlive it.
  if (LevelEntry::TryEnterLevelAndChargeProperEnergyCost(m_currentLevelID, true, [this] { Hide(); },
                                                         m_currentLocation.Get()))
    _isPlayButtonEnabled = false;
}

void Component_NGUI_LevelInfoPanel::TimeDragonPowerClicked() {
  const LevelData* data = CurrentData();
  if (!data) return;
  if (data->IsAHomeArea) {
    // Starts with the text for no stats and is replaced when there are some; the two tally terms
    // are joined before the mark is replaced, so it may stand in either.
    std::string body = Term("Script/Dialog_LevelInfo_DragonPower_None");
    if (data->HomeStats)
      body = Replaced(Term("Script/Dialog_LevelInfo_DragonPower_TallyA") + " " +
                          Term("Script/Dialog_LevelInfo_DragonPower_TallyB"),
                      "{DRAGONPOWER}", GlobalsTextUtils::FormatWithCommas(data->HomeStats->m_dragonPower));
    ShowExplanation(Term("Script/TotalDragonPower"), std::move(body), "Script/Button_Right",
                    DefinitionNamed("LevelInfo_DragonPowerIcon"), true);
    return;
  }
  std::string body = Term("Script/Dialog_LevelInfo_FastestTime_None");
  // The bracketed code colours the time and [-] ends the colour; both are label markup and must
  // stay paired around the value.
  if (data->EverCompleted())
    body = Term("Script/Dialog_LevelInfo_FastestTime_Tally") + " [A804FF]" +
           Timer::GetDisplayString(data->BestTime, LeadingZeros::No) + "[-]!";
  ShowExplanation(Term("Script/Dialog_LevelInfo_FastestTime_Title"), std::move(body), "Script/Button_Okay",
                  DefinitionNamed("LevelInfo_Time"), false);
}

void Component_NGUI_LevelInfoPanel::PointsClicked() {
  const LevelData* data = CurrentData();
  if (!data) return;
  std::string title;
  std::string body;
  // A home reports its running score and a level its high score. Both tallies use the same mark,
  // so changing it in the localised text affects two terms.
  if (data->IsAHomeArea) {
    title = Term("Script/Dialog_LevelInfo_HomeScore_Title");
    body = data->HomeStats ? Replaced(Term("Script/Dialog_LevelInfo_HomeScore_Tally"), "{HIGHSCOREPOINTS}",
                                      GlobalsTextUtils::FormatWithCommas(data->HomeStats->m_runningScore))
                           : Term("Script/Dialog_LevelInfo_HomeScore_None");
  } else {
    title = Term("Script/Dialog_LevelInfo_Points_Title");
    body = data->EverCompleted() ? Replaced(Term("Script/Dialog_LevelInfo_Points_Tally"), "{HIGHSCOREPOINTS}",
                                            GlobalsTextUtils::FormatWithCommas(data->HighScore))
                                 : Term("Script/Dialog_LevelInfo_Points_None");
  }
  ShowExplanation(std::move(title), std::move(body), "Script/Button_Okay", DefinitionNamed("TriPhase_6_Root"), false);
}

void Component_NGUI_LevelInfoPanel::RewardHealProgressClicked() {
  const LevelData* data = CurrentData();
  if (!data) return;
  if (data->IsAHomeArea) {
    std::string body = data->HomeStats ? Replaced(Term("Script/Dialog_LevelInfo_HealedLand_Tally"), "{TOTALHEALEDLAND}",
                                                  std::to_string(data->HomeStats->m_healedLand))
                                       : Term("Script/Dialog_LevelInfo_HealedLand_None");
    ShowExplanation(Term("Script/Dialog_LevelInfo_HealedLand_Title"), std::move(body), "Script/Button_Okay",
                    DefinitionNamed("HomeInfo_HealLand"), false);
    return;
  }
  // Null if the level names no progress reward or an unknown one; the name is then replaced by
  // nothing and the dialog has no focal object.
  const auto reward = DefinitionNamed(data->GetProgressRewardPrefabName());
  const std::int32_t needed = data->GetWinsNeededForNextReward();
  // One win left uses the singular text; 0 or 2 and more use the plural.
  std::string body = Term(needed == 1 ? "Script/Dialog_MultiWinReward_Body_Singular"
                                      : "Script/Dialog_MultiWinReward_Body_Plural");
  body = Replaced(std::move(body), "{WINSNEEDED}", std::to_string(needed));
  body = Replaced(std::move(body), "{REWARDNAME}", reward ? reward->Name() : std::string());
  ShowExplanation(Term("Script/Dialog_MultiWinReward_Progress"), std::move(body), "Script/Button_Sweet", reward, true);
}

void Component_NGUI_LevelInfoPanel::RewardClicked(std::size_t slot) {
  // The slot is used as an index unchecked, so callers must pass 0 to 2.
  const Component_NGUI_DrawnObjectIcon* icon = EggDrawnObjectIcons[slot].Get();
  // The definition is found from what the icon currently draws, not from the level, so the dialog
  // matches the picture tapped and serves eggs and home dragons alike. A cleared slot gives null
  // and the tap is ignored.
  const auto definition = icon && icon->HasDrawnObject() ? DefinitionNamed(icon->PrefabNameOfDrawnObject()) : nullptr;
  if (!definition) return;
  // Rays appear only for a rareness above 1; a definition without a rarity gets none.
  const bool rays = definition->Rarity && definition->Rarity->Rareness > static_cast<RarityID>(1);
  ShowExplanation(definition->Name(), definition->DescriptionShort_Base(), "Script/Button_Okay", definition, rays);
}

}  // namespace ashvale
