/*
 * Counts a challenge level's time down in Update and drives what follows from it. SetSavedData has
 * to run before Init, which fills in the full time only when none was restored and then starts the
 * countdown. When the time runs out the state becomes Finished and TimeUpRoutine offers more time;
 * a purchase returns the state to Running through AwardMoreTime, while a refusal resets the level.
 * The free-boost flag is static, so it outlives a single controller and travels through the player
 * record.
 */
#include "game/QVChallengeLevelController.h"

#include <algorithm>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

#include "assets/audio/AudioManager.h"
#include "assets/audio/MusicManager.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "game/GamePlace.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/PopupFactory.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/ads/AdManager.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/UberShop.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

Level* CurrentLevel(const GameRootLink& root) {
  GameRoot* game = root.Get();
  return game ? game->CurrentLevel() : nullptr;
}

// Seconds with one decimal, for the log.
std::string Seconds(float seconds) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << seconds;
  return text.str();
}

bool CurrentLevelIsPlaying(const GameRootLink& root) {
  const Level* level = CurrentLevel(root);
  return level && level->State() == LevelStateID::Playing;
}

// The challenge part of the player record.
class ChallengePlayerDataHook final : public IPlayerDataHook {
 public:
  // Both calls go to static functions, so the record can be loaded and saved while no controller
  // exists.
  void OnSave(SaveData_PlayerData& record) override { QVChallengeLevelController::OnSave(record); }
  void OnLoad(const SaveData_PlayerData& record) override { QVChallengeLevelController::OnLoad(record); }
};

}  // namespace

const char* ToString(QVChallengeLevelController::LevelState state) {
  using S = QVChallengeLevelController::LevelState;
  switch (state) {
    case S::Intro:
      return "Intro";
    case S::Running:
      return "Running";
    case S::Paused:
      return "Paused";
    case S::Finished:
      return "Finished";
    case S::Disabled:
      return "Disabled";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "?";
}

QVChallengeLevelController::QVChallengeLevelController() : platform::Component(platform::Ticks::Update) {}

QVChallengeLevelController::~QVChallengeLevelController() {
  // A newer controller may already have registered itself in Awake; clearing without this test
  // would drop that one.
  if (s_instance.Get() == this) s_instance.Reset();
}

void QVChallengeLevelController::Awake() {
  s_instance = this;
}

void QVChallengeLevelController::InstallGameHooks() {
  PlayerDataHooks::Install(PlayerDataPart::ChallengeLevel, std::make_shared<ChallengePlayerDataHook>());
  // The installed hooks are copied, completed and put back, so sources that are already set stay
  // as they are.
  LevelHooks hooks = LevelHooks::Installed();
  if (!hooks.anyDialogShowing) hooks.anyDialogShowing = [] { return ModalDialogCounter::AreAnyPopupsShowing(); };
  if (!hooks.advertPlaying) hooks.advertPlaying = [] { return AdManager::AdIsPlaying; };
  LevelHooks::Install(std::move(hooks));
}

void QVChallengeLevelController::Init(float totalTime) {
  totalTimeInSeconds = totalTime;
  // Only a negative value means that nothing was restored. With a total of 120, an unrestored
  // level starts at 120, but a saved 0 stays 0 and runs out again on the next running frame.
  if (timeLeftInSeconds < 0.0f) timeLeftInSeconds = totalTime;
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) {
    if (Component_NGUI_LevelTimer* timer = hud->LevelTimer.Get()) timer->gameObject().SetActive(true);
  }
  // This overwrites any earlier state, so a SetAsDisabled meant to last has to come after Init.
  levelState = LevelState::Running;
  platform::EngineLog::Log("Challenge: " + Seconds(timeLeftInSeconds) + " s left of " + Seconds(totalTimeInSeconds) +
                           " s");
}

void QVChallengeLevelController::SetSavedData(float timeLeft, std::int32_t numPurchases) {
  timeLeftInSeconds = timeLeft;
  // The count later serves as a shift amount in the price, so a negative saved value becomes 0.
  numPurchasesMade = std::max(0, numPurchases);
}

void QVChallengeLevelController::SetAsDisabled() {
  levelState = LevelState::Disabled;
}

void QVChallengeLevelController::Deactivate() {
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) {
    if (Component_NGUI_LevelTimer* timer = hud->LevelTimer.Get()) timer->gameObject().SetActive(false);
  }
  levelState = LevelState::Disabled;
}

void QVChallengeLevelController::SetPaused(bool isPaused) {
  // Finished and Disabled ignore pausing. Otherwise a dialog closing after the time ran out would
  // set the countdown running again.
  if (levelState == LevelState::Finished || levelState == LevelState::Disabled) return;
  levelState = isPaused ? LevelState::Paused : LevelState::Running;
}

void QVChallengeLevelController::AwardMoreTime(float seconds) {
  // Total and remaining time grow together, which leaves TotalTimeTaken unchanged: 120 total with
  // 0 left becomes 180 with 60 left, still 120 taken.
  totalTimeInSeconds += seconds;
  timeLeftInSeconds += seconds;
  levelState = LevelState::Running;
}

std::int32_t QVChallengeLevelController::GetTimeBoostCost() const {
  if (!hasReceivedFreeTimeBoost) return 0;
  // The price doubles with each paid boost up to the cap: 50, 100, 200, then 200 for every further
  // one.
  return k_baseTimeBoostCost << std::clamp(numPurchasesMade, 0, k_maxTimeBoostDoublings);
}

float QVChallengeLevelController::GetTimeAwarded() const {
  const Level* level = CurrentLevel(Root);
  // Without a level or its data the boost is worth 60 seconds.
  return level && level->Data() ? level->Data()->ChallengeTimeLimitSecondsPurchase : 60.0f;
}

void QVChallengeLevelController::OnExtraTimePurchased() {
  // Price and seconds are read first, because the flag and the counter set further down change
  // what GetTimeBoostCost returns, and the log has to name the price paid.
  const std::int32_t cost = GetTimeBoostCost();
  const float seconds = GetTimeAwarded();
  if (!Currencies::CanAfford(CurrencyID::Premium, cost)) {
    Currencies::ShowNotEnoughPremiumCurrency(false);
    return;
  }
  // The charge also reports the spend (with the current level's id).
  const Currencies::ChargeResult charged =
      Currencies::Charge(CurrencyID::Premium, cost, EnumEconSpendType::BUY_TIME, nullptr);
  // A charge that did not go through grants no time and leaves both the flag and the counter
  // alone.
  if (!charged.charged) {
    platform::EngineLog::LogError("Challenge: the time boost of " + std::to_string(cost) + " gems was not charged");
    return;
  }
  // The free boost sets the flag but does not count as a purchase, so the first paid one still
  // costs 50.
  if (hasReceivedFreeTimeBoost) {
    ++numPurchasesMade;
  } else {
    SetFreeTimeBoostUsed();
  }
  AwardMoreTime(seconds);
  AudioManager::Play(SoundClipId::SFX_Challenge_TimeAdded);
  MusicManager::FadeInDefault();
  platform::EngineLog::Log("Challenge: bought " + Seconds(seconds) + " s for " + std::to_string(cost) + " gems");
  if (Level* level = CurrentLevel(Root)) {
    if (LevelData* data = level->Data()) ++data->TimesExitedWithoutEnd;
    // The save starts after the time was added and is not waited for.
    QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveLevel(level->GetSaveRecords(), false));
  }
}

void QVChallengeLevelController::OnExtraTimeCancelled() {
  // Does nothing while at least k_timeUpSeconds remain, so closing the dialog after a purchase
  // that added time does not reset the level.
  if (timeLeftInSeconds >= k_timeUpSeconds) return;
  platform::EngineLog::Log("Challenge: time is up and no time was bought; the level resets");
  if (Level* level = CurrentLevel(Root)) level->SetState(LevelStateID::Resetting);
}

void QVChallengeLevelController::SetFreeTimeBoostUsed() {
  hasReceivedFreeTimeBoost = true;
  QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(false));
}

void QVChallengeLevelController::OnLoad(const SaveData_PlayerData& record) {
  hasReceivedFreeTimeBoost = record.HasReceivedFreeTimeBoost;
}

void QVChallengeLevelController::OnSave(SaveData_PlayerData& record) {
  record.HasReceivedFreeTimeBoost = hasReceivedFreeTimeBoost;
}

void QVChallengeLevelController::Update() {
  // The Exists test also covers the unchecked use of the HUD instance further down.
  if (!InLevel_UIEventHandler::Exists() || levelState == LevelState::Disabled) return;
  if (levelState == LevelState::Paused && ShopTutorialState == TutorialState::ShowingGameTip) UpdateShopTutorial();
  if (levelState == LevelState::Running) {
    timeLeftInSeconds -= engine().clock().deltaTime();
    // With a total of 120 this holds from 36 seconds down. It then holds on each running frame, so
    // ShowShopTutorial itself has to turn away the repeats.
    if (totalTimeInSeconds * k_shopTutorialShare >= timeLeftInSeconds) ShowShopTutorial();
    if (timeLeftInSeconds < 0.0f) {
      StartRoutine(TimeUpRoutine());
      // Leaving Running keeps this branch from being entered again, so each expiry starts one
      // routine.
      levelState = LevelState::Finished;
    }
    // The clamp has to follow the expiry test, since a value held at 0 would never be below it.
    timeLeftInSeconds = std::max(timeLeftInSeconds, 0.0f);
  }
  if (Component_NGUI_LevelTimer* timer = InLevel_UIEventHandler::Instance()->LevelTimer.Get())
    timer->SetTimerValue(timeLeftInSeconds, totalTimeInSeconds, levelState == LevelState::Paused);
  if (ShopTutorialState == TutorialState::ShopIsOpen && !UberShop::IsAnyShopShowing()) {
    ShopTutorialState = TutorialState::Disabled;
    UberShop::ClearGrid();
  }
}

void QVChallengeLevelController::ShowShopTutorial() {
  // Disabled here means that no tutorial step is under way, so it is the state from which the
  // tutorial can start.
  if (TomeTipManager::EverShown(GameTipTypeID::Tip_Challenge_Levels_Shop) ||
      ShopTutorialState != TutorialState::Disabled || ModalDialogCounter::AreAnyPopupsShowing() ||
      !CurrentLevelIsPlaying(Root))
    return;
  // The level stops simulating only while a tip really shows: a tip that did not show (tips off)
  // would otherwise never be marked shown and hold the countdown for good.
  if (!TomeTipManager::ShowGameTip(GameTipTypeID::Tip_Challenge_Levels_Shop)) return;
  ShopTutorialState = TutorialState::ShowingGameTip;
}

void QVChallengeLevelController::UpdateShopTutorial() {
  // Waits until the tip counts as shown and no popup is left open, so the dialog does not land on
  // top of the tip.
  if (!TomeTipManager::EverShown(GameTipTypeID::Tip_Challenge_Levels_Shop) ||
      ModalDialogCounter::AreAnyPopupsShowing())
    return;
  if (!CurrentLevelIsPlaying(Root)) return;
  // The state moves on before the dialog is shown, so the next Update does not stack a second one.
  ShopTutorialState = TutorialState::ShowShopButton;
  auto definition = ModalDialogDefinition::Create(k_shopTutorialDialogId);
  definition->SetExternalTapClose(false);
  PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
}

platform::Routine QVChallengeLevelController::TimeUpRoutine() {
  platform::EngineLog::Log("Showing time up banner");
  InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
  // A handle is kept because the banner may be destroyed during the wait below; each later use
  // checks it again.
  platform::Handle<Component_NGUI_UITransition> banner = hud ? hud->TimeUpBanner : nullptr;
  if (Component_NGUI_UITransition* transition = banner.Get()) {
    transition->gameObject().SetActive(true);
    transition->Show();
  }
  AudioManager::Play(SoundClipId::SFX_Challenge_OutOfTime);
  MusicManager::FadeOutDefault();
  co_await platform::WaitForSeconds{k_timeUpBannerSeconds};
  // The player may have left during the wait, and then neither the banner nor the dialog is
  // touched.
  if (!GamePlace(Root.Get()).InAChallengeArea()) co_return;
  // The offer is made only if the level is still playing after the wait; otherwise the banner is
  // just switched off.
  if (CurrentLevelIsPlaying(Root)) {
    if (Component_NGUI_UITransition* transition = banner.Get()) transition->Hide();
    PopupFactory::ShowBuyTimePopup();
  } else if (Component_NGUI_UITransition* transition = banner.Get()) {
    transition->gameObject().SetActive(false);
  }
}

}  // namespace ashvale
