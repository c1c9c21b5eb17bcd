/*
 * Builds dialog definitions and hands them to the popup manager, stacked or queued; the
 * dragon-mission screens skip the manager and are made from templates under a panel root. What the
 * factory needs to know of the game comes through two function slots, one for the popup queue and
 * one for the challenge level. Both are read at each call, so a popup reflects the state of that
 * moment, and with a slot empty the default hooks or no challenge level stand in. The challenge
 * exits lead on to the buy-time and level-exit popups.
 */
#include "game/PopupFactory.h"

#include <utility>

#include "app/AshvaleAppConfig.h"
#include "core/Globals.h"
#include "net/Logger.h"
#include "net/UiAnalytics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/UberShop.h"
#include "ui/dialogs/ChallengeExitDefinition.h"
#include "game/dialogs/Component_UGUI_ModalConfirmPurchase.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupQueue.h"
#include "ui/dialogs/VictoryPopupDialogDefinition.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/widgets/BouncingArrow.h"

namespace ashvale {
namespace {

// The factory's lines carry the name of the game's own logger (that of the Game type).
Logger& FactoryLog() {
  static Logger& s_log = Logger::Factory::Create("ashvale.Game");
  return s_log;
}

// Holds a function and not the queue itself, so the queue is looked up at each use.
std::function<const PopupQueue*()>& BoundPopups() {
  static std::function<const PopupQueue*()> s_popups;
  return s_popups;
}

// An unbound function and one that returns null both end at UIGameHooks::Of(nullptr), so callers
// have hooks to ask in either case.
const UIGameHooks& GameHooks() {
  const PopupQueue* popups = BoundPopups() ? BoundPopups()() : nullptr;
  return popups ? popups->GameHooks() : UIGameHooks::Of(nullptr);
}

PopupFactory::ChallengeLevelFinder& ChallengeFinder() {
  static PopupFactory::ChallengeLevelFinder s_finder;
  return s_finder;
}

std::optional<PopupFactory::ChallengeLevel> CurrentChallengeLevel() {
  const PopupFactory::ChallengeLevelFinder& finder = ChallengeFinder();
  // Calling an empty std::function throws, hence the test first.
  return finder ? finder() : std::nullopt;
}

std::string CurrentLevelId() {
  return GameHooks().CurrentLevelId();
}

// Gives 0 outside a challenge level, so 0 alone does not tell a clock that ran out from no
// challenge at all.
float ChallengeSecondsLeft() {
  const std::optional<PopupFactory::ChallengeLevel> challenge = CurrentChallengeLevel();
  return challenge ? challenge->secondsLeft : 0.0f;
}

// Both terms are localisation keys, looked up when the notice is shown and not before.
void ShowNotice(const char* headerTerm, const char* bodyTerm, bool closeWithExternalTap, PopupAdditionMode mode) {
  auto definition = ModalGeneric1ButtonDefinition::Presets::Simple1Button(ScriptLocalization::Get(headerTerm),
                                                                          ScriptLocalization::Get(bodyTerm));
  definition->CloseWithExternalTap = closeWithExternalTap;
  PopupManager::Show(std::move(definition), mode);
}

// The template made under the dragon missions' panel root with its own local placement; none when
// it cannot be made.
platform::GameObject* MakeUnderDragonMissionsRoot(const char* prefabName) {
  platform::GameObject* made = Globals::CreateFromPrefab(prefabName);
  if (!made) return nullptr;
  // Without a panel root the object is still returned, only not moved under a parent here.
  if (platform::Transform* root = UIPanelManager::GetRootTransform(UIPanelType::UGUI_DragonMissions))
    made->transform().SetParent(root, platform::Transform::Keep::LocalPosition);
  return made;
}

// Screen is the interface looked for on the made object, and Argument is what its Show takes. The
// close callback is passed on only when that screen is found; with no object or no screen it is
// dropped uncalled.
template <class Screen, class Argument>
void OpenDragonMissionScreen(const char* prefabName, const Argument& argument, std::function<void()> closeCallback) {
  platform::GameObject* made = MakeUnderDragonMissionsRoot(prefabName);
  if (!made) return;
  if (auto* screen = made->GetComponent<Screen>()) {
    screen->Show(argument, std::move(closeCallback));
  } else {
    FactoryLog().Error("The template '" + std::string(prefabName) + "' has no screen to show");
  }
}

}  // namespace

// Replaces any earlier finder; an empty one makes later lookups report no challenge level.
void PopupFactory::SetChallengeLevelFinder(ChallengeLevelFinder finder) {
  ChallengeFinder() = std::move(finder);
}

void PopupFactory::LogAdhoc(const std::string& message) {
  FactoryLog().Debug(message);
}

void PopupFactory::LogInfo(const std::string& message) {
  FactoryLog().Info(message);
}

void PopupFactory::LogError(const std::string& message) {
  FactoryLog().Error(message);
}

void PopupFactory::ShowGenericPurchaseDisabled(bool closeWithExternalTap, PopupAdditionMode mode) {
  ShowNotice("Script/Dialog_CannotSpendGemsChild_Title", "Script/Dialog_CannotSpendGemsChild_Body",
             closeWithExternalTap, mode);
}

void PopupFactory::ShowGenericPurchaseFailed(bool closeWithExternalTap, PopupAdditionMode mode) {
  ShowNotice("Script/Dialog_Purchase_Fail_Title", "Script/Dialog_Purchase_Fail_Body", closeWithExternalTap, mode);
}

void PopupFactory::UsePopups(std::function<const PopupQueue*()> popups) { BoundPopups() = std::move(popups); }

// For example, a Premium cost of 50 while purchases are barred ends at the notice, while 50 of
// another currency goes on to the confirmation whatever the purchase hook says.
void PopupFactory::ShowConfirmPurchasePopup(std::string headerText, std::string bodyText, CurrencyID currencyType,
                                            std::int32_t cost, std::function<void()> eventPlayerConfirmed,
                                            std::function<void()> eventCancelled,
                                            std::function<void()> eventCantAfford, bool obscureScreen,
                                            bool externalTapClose,
                                            std::shared_ptr<const MatchObjectDefinition> focalObject,
                                            bool showSpinningRaysForFocalObject) {
  // As the preset does: gems are not offered while purchases are barred.
  if (currencyType == CurrencyID::Premium && !GameHooks().CanMakePurchase()) {
    // None of the three callbacks is called on this path, so a caller must not count on one of
    // them to carry on.
    PopupManager::Show(ModalDialogDefinition::Presets::NoPurchaseModeNotice(), PopupAdditionMode::STACK);
    return;
  }
  PopupManager::Show(std::make_shared<Component_UGUI_ModalConfirmPurchase::ModalDefinition>(
                         std::move(headerText), std::move(bodyText), currencyType, cost, obscureScreen,
                         externalTapClose, std::move(focalObject), showSpinningRaysForFocalObject,
                         std::move(eventPlayerConfirmed), std::move(eventCancelled), std::move(eventCantAfford)),
                     PopupAdditionMode::STACK);
}

void PopupFactory::ShowBuyTimePopup() {
  std::optional<ChallengeLevel> challenge = CurrentChallengeLevel();
  if (!challenge) {
    LogError("Tried to show 'ModalBuyTime' while not in a challenge level!");
    return;
  }
  auto definition = ModalDialogDefinition::Create(kBuyTimeDialogId);
  // Moves the two callbacks out of the local copy of the level; secondsLeft is untouched by that
  // and is still read for the event below.
  definition->SetExternalTapClose(false).SetCallbacks(std::move(challenge->onExtraTimePurchased),
                                                      std::move(challenge->onExtraTimeCancelled));
  PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
  QVAnalyticsHelper::SendChallengeFunnelEvent(CurrentLevelId(), "add_time", challenge->secondsLeft,
                                              AshvaleAppConfig::CHALLENGE_LEVELS_OPTIONAL());
}

// Also reached through the exit choice of ShowChallengeExitOptions, so that path sends the
// LevelOptionsButton event too.
void PopupFactory::ShowLevelExitOptions() {
  UiAnalytics::SendUIEvent("InLevel", "LevelOptionsButton");
  BouncingArrow::Disable(HelpArrowTypeID::ExitLevel);
  PopupManager::Show(ModalDialogDefinition::Create(kLevelOptionsDialogId), PopupAdditionMode::STACK);
}

void PopupFactory::ShowChallengeExitOptions() {
  // Made once and reused by later calls.
  static const std::function<void()> s_onShop = [] { UberShop::OpenShop("challenge"); };
  // The three lambdas capture nothing, so keeping them for the whole run ties them to no level.
  // The challenge is looked up again when this one runs; if it has ended by then, ShowBuyTimePopup
  // logs an error and opens nothing.
  static const std::function<void()> s_onTime = [] { ShowBuyTimePopup(); };
  static const std::function<void()> s_onExit = [] { ShowLevelExitOptions(); };
  PopupManager::Show(std::make_shared<ChallengeExitDefinition>(s_onShop, s_onTime, s_onExit), PopupAdditionMode::STACK);
  // Takes the countdown dialog out of the queue so that it does not come up after the exit
  // choices.
  PopupManager::RemoveFromQueue(kChallengeCountdownDialogId);
  // Unlike the add_time event, this one is also sent outside a challenge level, then with 0
  // seconds left.
  QVAnalyticsHelper::SendChallengeFunnelEvent(CurrentLevelId(), "stuck", ChallengeSecondsLeft(),
                                              AshvaleAppConfig::CHALLENGE_LEVELS_OPTIONAL());
}

void PopupFactory::ShowVictoryAnimation(std::string localisedVictoryText, std::function<void()> onPopupHidden) {
  PopupManager::Show(std::make_shared<VictoryPopupDialogDefinition>(std::move(localisedVictoryText), std::string(),
                                                                    std::move(onPopupHidden)),
                     PopupAdditionMode::STACK);
}

void PopupFactory::ShowDragonMissions(const std::string& worldId, std::function<void()> closeCallback) {
  OpenDragonMissionScreen<IDragonMissionsHubScreen>(kDragonMissionsPrefab, worldId, std::move(closeCallback));
}

void PopupFactory::ShowDragonMissionsPrep(const std::string& missionId, std::function<void()> closeCallback) {
  OpenDragonMissionScreen<IDragonMissionPrepScreen>(kDragonMissionPrepPrefab, missionId, std::move(closeCallback));
}

// The mission goes by reference straight to the screen's Show, which runs before this returns; the
// factory keeps no copy.
void PopupFactory::ShowDragonMissionsComplete(const SaveData_DragonMissionInstance& mission,
                                              std::function<void()> closeCallback) {
  OpenDragonMissionScreen<IDragonMissionCompleteScreen>(kDragonMissionCompletePrefab, mission,
                                                        std::move(closeCallback));
}

// Shares its title with the failed-purchase notice; only the body speaks of the connection. It is
// enqueued, where the other dialogs here that fix their own mode are stacked.
void PopupFactory::ShowGenericNetworkError() {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Script/Dialog_Purchase_Fail_Title"),
                         ScriptLocalization::Get("Dialogs/Online_Connection_Warning")),
                     PopupAdditionMode::ENQUEUE);
}

}  // namespace ashvale
