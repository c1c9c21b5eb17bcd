/*
 * Gathers the friend checks, dialogs and actions as static functions without state of their own.
 * The friend service is looked up at the time of use, and where it is missing the player gets the
 * generic error instead. Blocking takes two steps: GetDefaultBlockAction builds the action, and
 * ShowBlockOrReportUserPopup hands such an action to its dialog. Gifts take a path of their own,
 * from object ids through save records to one loot orb.
 */
#include "features/social/QVFriendUtils.h"

#include <optional>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/data/ItemSource.h"
#include "board/data/LootOrbSourceID.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "features/social/ModalBlockOrReportDefinition.h"
#include "game/PlayedBoard.h"
#include "game/Level.h"
#include "platform/engine/Engine.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Null while no friend service is registered, so callers must test it before use.
ISocialModuleFriendService* FriendService() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<ISocialModuleFriendService>() ? &QVServices::GetFriendService() : nullptr;
}

}  // namespace

bool QVFriendUtils::IsFriendModeRequirementMet(const PlayedBoard& board) {
  // The bound is exclusive: a power of 7 does not meet the requirement, 8 does.
  return board.Registries().TotalDragonPower > 7;
}

bool QVFriendUtils::IsConnectionActive() {
  platform::Engine* engine = platform::Engine::Current();
  // Without a running engine the network counts as reachable, so the error text then is the
  // generic one.
  return !engine || engine->application().internetReachability != platform::NetworkReachability::NotReachable;
}

void QVFriendUtils::ShowGenericError() {
  ShowGenericErrorWithMode(PopupAdditionMode::STACK);
}

void QVFriendUtils::ShowGenericErrorWithMode(PopupAdditionMode mode) {
  const char* body = IsConnectionActive() ? "Script/Friend_Generic_Error" : "Dialogs/Friends_Connection_Error";
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Script/Dialog_Purchase_Fail_Title"), ScriptLocalization::Get(body),
                         ScriptLocalization::Get("Script/Button_Okay"), true, nullptr, nullptr),
                     mode);
}

void QVFriendUtils::ShowEditProfilePopup(bool canClose, bool andAuthenticate) {
  ISocialModuleFriendService* service = FriendService();
  // A missing service and one that can't set a profile yet take the same error path below.
  if (service && service->CanSetCampProfile()) {
    std::shared_ptr<ModalDialogDefinition> editor = ModalDialogDefinition::Create(kEditCampPrefab);
    editor->SetExternalTapClose(canClose);
    PopupManager::Show(editor, PopupAdditionMode::STACK);
    return;
  }
  ErrorReporting::LogErrorToAnalytics("CantEditFriendProfile",
                                      "Tried to edit friend profile, but friend service is not ready.",
                                      "FriendService", nullptr);
  ShowGenericErrorWithMode(PopupAdditionMode::STACK);
  // Signing in needs a registered service, so this helps the case where the service is there but
  // not ready.
  if (andAuthenticate && service) service->Authenticate(nullptr);
}

bool QVFriendUtils::ShowBlockOrReportUserPopup(const std::shared_ptr<QVUserModel>& user,
                                               std::function<void()> blockAction) {
  // The cast gives null both for a null user and for a user that is no Friend, so one test covers
  // both.
  const auto* friendModel = dynamic_cast<const QVUserModel::Friend*>(user.get());
  if (!friendModel || friendModel->ProfileType == QVUserModel::Friend::kNonPlayerProfileType ||
      !AshvaleAppConfig::FRIEND_REPORTING_ENABLED() || friendModel->IsBlocked)
    return false;
  PopupManager::Show(std::make_shared<ModalBlockOrReportDefinition>(user, std::move(blockAction)),
                     PopupAdditionMode::STACK);
  return true;
}

std::function<void()> QVFriendUtils::GetDefaultBlockAction(const std::shared_ptr<QVUserModel>& user) {
  // The action holds a shared pointer to the user, which keeps the user alive until the action has
  // run and the service has answered.
  return [user] {
    // Marked before the request goes out, so ShowBlockOrReportUserPopup refuses this friend from
    // here on without waiting for the answer.
    if (auto* friendModel = dynamic_cast<QVUserModel::Friend*>(user.get())) friendModel->IsBlocked = true;
    ISocialModuleFriendService* service = FriendService();
    if (!service) {
      ShowGenericError();
      return;
    }
    service->BlockPlayer(
        user,
        [user] { QVAnalyticsHelper::SendFriendsEvent("block_friend", user ? user->NimbrelId : "", user ? user->Tag : ""); },
        [] { ShowGenericError(); });
  };
}

DrawnObject* QVFriendUtils::DropGiftsInCamp(const PlayedBoard& board, const std::vector<std::string>& giftIds) {
  std::vector<SaveData_DrawnObject> records;
  for (const std::string& id : giftIds) {
    const std::shared_ptr<MatchObjectDefinition>* definition = MatchObjectDefinition::Definitions.Find(id);
    // Unknown ids are skipped, not fatal: one known and one unknown id still give an orb with one
    // object.
    if (!definition || !*definition) continue;
    std::optional<SaveData_DrawnObject> record = DrawnObject::Create_SaveData(
        board.Site(), *definition, ItemSource::Custom(ItemSource::CustomSourceFriendGift));
    if (record) records.push_back(std::move(*record));
  }
  if (records.empty()) return nullptr;
  DrawnObject* orb = Level::CreateLevelLootOrb(records, kGiftOrbLabel, LootOrbSourceID::FriendGift);
  if (!orb) return nullptr;
  // Cleared before the drop, so the orb is no longer marked as a level reward when it lands on the
  // board.
  orb->CustomLootBundle().IsLevelReward = false;
  Level::DropLevelLootOrb(*orb);
  return orb;
}

}  // namespace ashvale
