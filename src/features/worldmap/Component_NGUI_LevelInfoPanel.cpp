#include "features/worldmap/Component_NGUI_LevelInfoPanel.h"

#include <algorithm>

#include "app/AshvaleAppConfig.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "features/worldmap/LevelEntry.h"
#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "platform/engine/EngineLog.h"
#include "ui/Component_NGUI_LevelTimer.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

std::int64_t Component_NGUI_LevelInfoPanel::ShownEnergyCost(const LevelData& data, bool resumesSave,
                                                            std::int64_t boostedCap) {
  return std::min(LevelEntry::EnergyCost(data, resumesSave), std::max<std::int64_t>(boostedCap, 0));
}

bool Component_NGUI_LevelInfoPanel::ShouldOfferRewardedVideo(bool enabled, bool canShow, std::int64_t chalices,
                                                             std::int64_t cost, std::int32_t rewardPerVideo,
                                                             std::int32_t dailyLimit, std::int32_t watched) {
  if (!enabled || !canShow || chalices >= cost) return false;
  const std::int64_t videosLeft = std::max<std::int64_t>(0, static_cast<std::int64_t>(dailyLimit) - watched);
  return chalices + static_cast<std::int64_t>(rewardPerVideo) * videosLeft >= cost;
}

const char* Component_NGUI_LevelInfoPanel::PlayTextTerm(const LevelData& data, bool resumesSave) {
  if (data.IsChallenge) return "Script/Challenge_PlayChallenge";
  if (resumesSave) return "Script/Level_Continue";
  if (data.EverCompleted()) return "Script/Level_PlayAgain";
  return "Script/Level_Play";
}

float Component_NGUI_LevelInfoPanel::NextChallengeTimeLimit(const LevelData& data) {
  return data.GetChallengeTimeLimit(std::clamp(data.TimesWon, 0, 2));
}

void Component_NGUI_LevelInfoPanel::ShowForLevel(const std::string& levelId) {
  m_levelId = levelId;
  WorldMapManager* manager = WorldMapManager::TryGetInstance();
  m_location = manager ? manager->GetLocationForLevelID(levelId) : nullptr;
  m_showing = true;
  m_playButtonEnabled = true;
  platform::EngineLog::Log("LevelInfoPanel: showing " + levelId);
  const LevelData* data = LevelDataManager::Item(levelId);
  if (!data) return;
  const bool resumes = Level::LevelSaveFileExists(levelId);
  const std::int64_t cost =
      ShownEnergyCost(*data, resumes, Currencies::GetCurrencyCapWithBoost(CurrencyID::Energy));
  // The play text goes on the label with the cost ring when there is a cost.
  platform::TextLabel* withRing = Label_PlayButtonText.Get();
  platform::TextLabel* plain = Label_PlayButtonText_NoEnergyRing.Get();
  platform::TextLabel* play = cost >= 1 ? withRing : plain;
  if (withRing) withRing->gameObject().SetActive(play == withRing);
  if (plain) plain->gameObject().SetActive(play == plain);
  if (play) play->SetText(ScriptLocalization::Get(PlayTextTerm(*data, resumes)));
  if (platform::GameObject* icon = EnergySpriteObj.Get()) icon->SetActive(cost >= 1);
  if (platform::TextLabel* label = Label_EnergyCost.Get()) label->SetText(cost >= 1 ? std::to_string(cost) : "");
  if (platform::TextLabel* limit = ChallengeTimeLimit.Get()) {
    limit->gameObject().SetActive(data->IsChallenge);
    if (data->IsChallenge)
      limit->SetText(TextFormat::Format("{0} {1}", {ScriptLocalization::Get("Script/Time Limit"),
                                                    Component_NGUI_LevelTimer::FormatTimeSpan(NextChallengeTimeLimit(*data))}));
  }
  if (platform::GameObject* video = rewardedVideoButton.Get())
    video->SetActive(ShouldOfferRewardedVideo(
        AshvaleAppConfig::REWARDED_VIDEO_ENABLED(), canShowRewardedVideo && canShowRewardedVideo(),
        Currencies::GetCurrencyAmount(CurrencyID::Energy), cost, AshvaleAppConfig::RV_CHALICE_REWARD(),
        AshvaleAppConfig::RV_CHALICE_DAILY_THRESHOLD(), rewardedVideosWatched ? rewardedVideosWatched() : 0));
}

void Component_NGUI_LevelInfoPanel::Hide() {
  m_showing = false;
}

void Component_NGUI_LevelInfoPanel::PlayLevelButtonClicked() {
  if (!m_playButtonEnabled || !m_showing) return;
  if (WorldMapManager::TryEnterLevelAndChargeProperEnergyCost(m_levelId, true, this, m_location.Get()))
    m_playButtonEnabled = false;
}

}  // namespace ashvale
