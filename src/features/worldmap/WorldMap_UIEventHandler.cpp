#include "features/worldmap/WorldMap_UIEventHandler.h"

#include <memory>
#include <string>

#include "app/AshvaleAppConfig.h"
#include "app/IAdsService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/ITimerService.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/LevelDataManager.h"
#include "net/UiAnalytics.h"
#include "save/facade/QVSaveLoad.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/ICurrencyBar.h"
#include "ui/ModalDialogDefinition.h"
#include "ui/ModalGeneric1ButtonDefinition.h"
#include "ui/PopupManager.h"
#include "ui/ScriptLocalization.h"

namespace ashvale {
namespace {

IAdsService* Ads() {
  return ServiceLocator::Instance().HasService<IAdsService>() ? &QVServices::GetAdsService() : nullptr;
}

void SendChaliceFunnel(const char* step) {
  QVAnalyticsHelper::SendRewardedFunnelEvent(WorldMap_UIEventHandler::k_rewardedTag, step, -1, true, false, false);
}

int ChaliceVideosWatched() {
  Game* game = Game::Instance();
  const QVPlayer* player = game ? game->Player() : nullptr;
  return player ? player->rvChaliceWatchCount : 0;
}

}  // namespace

void WorldMap_UIEventHandler::UpdateUI() {
  UpdateStarCount();
  UpdateRewardedVideoButton();
}

void WorldMap_UIEventHandler::UpdateStarCount() {
  if (auto* label = Label_StarCount.Get()) label->SetText(std::to_string(LevelDataManager::TotalStarsEarned()));
  if (auto* container = OldStarCountContainer.Get()) container->SetActive(true);
}

bool WorldMap_UIEventHandler::IsChaliceUnderThreshold(std::int64_t amount) {
  return amount < Currencies::GetCurrencyCapWithBoost(CurrencyID::Energy);
}

bool WorldMap_UIEventHandler::IsChaliceFull() {
  return Currencies::GetCurrencyAmount(CurrencyID::Energy) >= Currencies::GetCurrencyCapWithBoost(CurrencyID::Energy);
}

void WorldMap_UIEventHandler::UpdateRewardedVideoButton() {
  if (!AshvaleAppConfig::REWARDED_VIDEO_ENABLED()) return;
  platform::GameObject* button = rewardedVideoButton.Get();
  if (!button) return;
  const IAdsService* ads = Ads();
  const bool show = ads && ads->CanShowRewardedVideo() &&
                    AshvaleAppConfig::RV_CHALICE_DAILY_THRESHOLD() - ChaliceVideosWatched() > 0 &&
                    IsChaliceUnderThreshold(Currencies::GetCurrencyAmount(CurrencyID::Energy));
  const bool wasShown = button->activeSelf();
  button->SetActive(show);
  if (show && !wasShown) SendChaliceFunnel("visible");
}

void WorldMap_UIEventHandler::Update() {
  platform::GameObject* button = rewardedVideoButton.Get();
  if (!button || !button->activeSelf()) return;
  const IAdsService* ads = Ads();
  if (!IsChaliceUnderThreshold(Currencies::GetCurrencyAmount(CurrencyID::Energy)) || !ads ||
      !ads->CanShowRewardedVideo())
    button->SetActive(false);
}

void WorldMap_UIEventHandler::RefreshHudForBoosts() {
  if (auto* bar = dynamic_cast<ICurrencyBar*>(Bar_Energy.Get())) bar->RefreshGoldPassStatus();
}

void WorldMap_UIEventHandler::CampButtonClicked() {
  if (WorldMapManager* manager = WorldMapManager::TryGetInstance()) manager->OnCampButtonClicked();
  SetCampButtonArrowActive(false);
}

void WorldMap_UIEventHandler::SkipToLastLevelButtonClicked() {
  UiAnalytics::SendUIEvent("", "SkipToLastLevel");
  if (WorldMapManager* manager = WorldMapManager::TryGetInstance()) manager->JumpToHighestUnlockedLevel();
}

void WorldMap_UIEventHandler::DeleteSavesButtonClicked() { QVSaveLoad::DELETE_ALL_SAVES(); }

void WorldMap_UIEventHandler::Event_StarCountPressed() {
  UiAnalytics::SendUIEvent("HUD", "StarCount");
  std::string body = ScriptLocalization::Get(k_starsBodyTerm);
  const auto replace = [&body](const std::string& placeholder, std::int32_t value) {
    for (std::size_t at = body.find(placeholder); at != std::string::npos; at = body.find(placeholder, at))
      body.replace(at, placeholder.size(), std::to_string(value));
  };
  replace("{0}", LevelDataManager::TotalStarsEarned());
  replace("{1}", LevelDataManager::TotalStarsPossible());
  auto definition = ModalGeneric1ButtonDefinition::Presets::Simple1Button(k_starsTitleTerm, k_starsBodyTerm,
                                                                         "Script/Button_Okay", true);
  definition->BodyText = std::move(body);
  definition->FocalObjectDefinition = "Tutorial_GoalStar";
  definition->SpinningRays = true;
  PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
}

void WorldMap_UIEventHandler::OnApplicationPause(bool /*paused*/) {
  if (ServiceLocator::Instance().HasService<ITimerService>()) QVServices::GetTimerService().MarkRemoteTimeDirty();
}

void WorldMap_UIEventHandler::WatchRewardedVideoButtonClicked() {
  auto definition = ModalDialogDefinition::Create(k_earnChaliceDialog);
  platform::Handle<WorldMap_UIEventHandler> self(this);
  definition->ConfirmAction = [self] {
    if (WorldMap_UIEventHandler* hud = self.Get()) hud->WatchRewardedVideoConfirmed();
  };
  PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
}

void WorldMap_UIEventHandler::WatchRewardedVideoConfirmed() {
  SendChaliceFunnel("confirm");
  IAdsService* ads = Ads();
  if (!ads) return;
  platform::Handle<WorldMap_UIEventHandler> self(this);
  ads->ShowRewardedVideo(k_rewardedTag, BoxedValue(), [self](const std::string& tag, const BoxedValue& data) {
    if (WorldMap_UIEventHandler* hud = self.Get()) hud->OnRewardedVideoCompleted(tag, data);
  });
}

void WorldMap_UIEventHandler::OnRewardedVideoCompleted(const std::string& tag, const BoxedValue& /*data*/) {
  if (tag != k_rewardedTag) return;
  PopupManager::Show(ModalDialogDefinition::Create(k_gotChaliceDialog), PopupAdditionMode::REPLACE);
  const std::int64_t reward = AshvaleAppConfig::RV_CHALICE_REWARD();
  const std::int64_t notStored = Currencies::Credit(CurrencyID::Energy, reward);
  if (Game* game = Game::Instance()) {
    if (QVPlayer* player = game->Player()) player->IncrementRvChaliceCount();
  }
  UpdateRewardedVideoButton();
  QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(true));
  SendChaliceFunnel("success");
  const WalletServices& wallet = WalletServices::Current();
  if (wallet.sendEconEarnEvent) {
    EconEarnEvent event;
    event.currency = CurrencyID::Energy;
    event.earnType = EnumEconEarnType::REWARDED;
    event.levelId = wallet.CurrentLevelId();
    event.itemId = -1;
    event.amount = reward - notStored;
    wallet.sendEconEarnEvent(event);
  }
}

}  // namespace ashvale
