/*
 * Fills the callback sets through which the settings screens and the no-purchase mode dialogs
 * reach the game. The callbacks read their values when called, so a screen sees the current state
 * and not the state at registration. Those that need the root keep a GameRootLink and ask it again
 * on each call, because the set may outlive the root. Saves are started and not awaited, so a
 * screen gets no result back.
 */
#include "game/GameSettingsHooks.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/Globals.h"
#include "core/QVTaskExtensions.h"
#include "game/ChinaTOSGameDeletion.h"
#include "game/GameUIHooks.h"
#include "game/notifications/QVNotifications.h"
#include "game/SettingsDataLoadModule.h"
#include "game/chinaterms/Modal_ChinaTOSDefinition.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/hud/Component_NGUI_PremiumPurchaseButton.h"
#include "game/settings/SettingsServices.h"
#include "save/facade/QVSaveLoad.h"
#include "ui/dialogs/PopupAdditionMode.h"
#include "ui/dialogs/PopupManager.h"
#include "services/partner/PartnerAccount.h"
#include "ui/childmode/Modal_NoPurchaseModeEntry.h"
#include "ui/childmode/Modal_NoPurchaseModeToggle.h"

namespace ashvale {
namespace {

// Both lambdas hold a reference, so the flag must outlive the set; the flags passed below are
// static members of GameRoot. Writing through the switch changes the flag at once but saves
// nothing: that takes saveSettings.
SettingsServices::Switch Of(bool& value) {
  return {[&value] { return value; }, [&value](bool on) { value = on; }};
}

}  // namespace

std::shared_ptr<const SettingsServices> GameSettingsHooks::Make(const GameRootLink& root) {
  SettingsServices services;
  services.tutorial = Of(GameRoot::TutorialOn);
  services.tapConfirm = Of(GameRoot::TapConfirmSettingOn);
  services.campMergeRequiresOverlap = Of(GameRoot::CampMergeRequiresOverlapToInitiate);
  services.campAllowChainReactions = Of(GameRoot::CampAllowChainReactions);
  services.preferDragonMerge5 = Of(GameRoot::PreferDragonMerge5);
  // Of() would bind a reference into the dragon house's save data. Asking DragonHouseManager on
  // each call avoids holding on to a record that a later load could replace.
  services.dragonHouseMergeRequiresOverlap = {[] { return DragonHouseManager::MergeRequiresOverlap(); },
                                              [](bool on) { DragonHouseManager::SaveData().MergeRequiresOverlap = on; }};
  services.noPurchaseModeOn = [] { return GameRoot::NoPurchaseModeOn; };
  services.dragonHouseLoaded = [] { return DragonHouseManager::IsLoaded(); };
  // Null when the root is gone or has no notifications object. The two queries below then answer
  // false and the toggle does nothing.
  const auto notifications = [root]() -> QVNotifications* {
    GameRoot* game = root.Get();
    return game ? game->Notifications() : nullptr;
  };
  services.notificationsFeatureEnabled = [notifications] {
    const QVNotifications* local = notifications();
    return local && local->isFeatureEnabled();
  };
  services.localNotificationsOn = [notifications] {
    const QVNotifications* local = notifications();
    return local && local->isLocalNotificationsOn();
  };
  services.toggleLocalNotifications = [notifications] {
    if (QVNotifications* local = notifications()) local->ToggleLocalNotifications();
  };
  // The record is built when the callback runs, so it holds the switches as they are then. It is
  // moved into the save because this lambda returns without waiting for the task.
  services.saveSettings = [root] {
    auto record = std::make_shared<SaveData_Settings>(SettingsDataLoadModule::GetSaveDataObject(root.Get()));
    QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySave(std::move(record), false));
  };
  services.clearTutorialData = [] { QVTaskExtensions::DoNotAwait(QVSaveLoad::ClearTutorialData()); };
  // The registration is tested first, so GetFriendService is not reached while no friend service
  // is registered.
  services.socialModuleEnabled = [] {
    return ServiceLocator::Instance().HasService<ISocialModuleFriendService>() &&
           QVServices::GetFriendService().IsSocialModuleEnabled();
  };
  services.inGameLoginSupported = [] { return PartnerAccount::InGameLoginSupported(); };
  services.loginVendorName = [] { return PartnerAccount::LoginVendorName(); };
  services.doLogout = [] { PartnerAccount::DoLogout(); };
  services.showPartnerPrivacyPolicy = [] { PartnerAccount::ShowPrivacyPolicy(); };
  services.showTerms = [] {
    auto definition = std::make_shared<Modal_ChinaTOSDefinition>(false);
    definition->deletion = GameChinaTOSDeletion();
    PopupManager::Show(definition, PopupAdditionMode::STACK);
  };
  return SettingsServices::Make(std::move(services));
}

// Both dialogs share one services object. The first registration copies the pointer and the second
// moves it, so swapping the copy and the move would hand the second dialog a null pointer.
void GameSettingsHooks::RegisterNoPurchaseModeDialogs(platform::Engine& engine) {
  auto services = std::make_shared<NoPurchaseModeServices>();
  services->noPurchaseModeOn = [] { return GameRoot::NoPurchaseModeOn; };
  services->setNoPurchaseModeOn = [](bool on) { GameRoot::NoPurchaseModeOn = on; };
  services->canMakePurchase = [] { return GameUIHooks::CanMakePurchase(); };
  // The gem button exists only in some scenes; without one there is no lock to redraw and the call
  // does nothing.
  services->refreshPurchaseLock = [] {
    if (auto* button = Component_NGUI_PremiumPurchaseButton::TryGetInstance())
      button->UpdateStatusForCurrentNoPurchaseMode();
  };
  services->saveEssentials = [] { QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(true)); };
  services->randomInt = [](std::int32_t min, std::int32_t max) { return Globals::RandomInt(min, max); };
  Modal_NoPurchaseModeEntry::RegisterTemplate(engine, services);
  Modal_NoPurchaseModeToggle::RegisterTemplate(engine, std::move(services));
}

}  // namespace ashvale
