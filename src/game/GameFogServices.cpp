/*
 * Answers the fog's questions and requests by passing them on to the game's static managers, the
 * popup queue and the analytics. The one thing it keeps is a shared link to the root, resolved
 * again on each call that needs it, so a root that goes away leaves those calls with a null root
 * rather than a stale pointer. The realm's dialogs go through optional hooks; where a hook is
 * empty, the call falls back to the base class or does nothing.
 */
#include "game/GameFogServices.h"

#include <utility>

#include "assets/audio/AudioManager.h"
#include "board/BaseFogArea.h"
#include "game/GameBoardAnalytics.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GameRoot.h"
#include "game/GoalManager.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/hud/InLevelSmallDialogs.h"
#include "game/shop/AnalyticsItems.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "game/tips/table/TomeTipManager.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/widgets/BouncingArrow.h"

namespace ashvale {

// Builds a new list that shares ownership of the goals, so the caller may keep it while the
// manager's own list changes.
std::vector<std::shared_ptr<FogGoal>> GameFogServices::FogGoals() const {
  std::vector<std::shared_ptr<FogGoal>> goals;
  for (const auto& goal : GoalManager::FogGoals()) goals.push_back(goal);
  return goals;
}

void GameFogServices::PlaySound(FogSoundId sound, const platform::Vector3& position) {
  // The id crosses between the two enums by its number alone, so a fog sound has to keep the same
  // value as its clip.
  AudioManager::PlayAt(static_cast<SoundClipId>(static_cast<std::int32_t>(sound)), nullptr, position);
}

bool GameFogServices::TutorialOn() const {
  return GameRoot::TutorialOn;
}

void GameFogServices::SetHelpArrow(std::string_view arrowId, bool on) {
  const HelpArrowTypeID type = BouncingArrow::TypeFromName(arrowId);
  on ? BouncingArrow::Enable(type) : BouncingArrow::Disable(type);
}

bool GameFogServices::DidPurchasePremiumLand(std::int32_t tier) const {
  // Each tier has its own flag and none implies another: owning tier 3 alone still answers false
  // for tiers 1 and 2.
  switch (tier) {
    case 1:
      return ShopSaveManager::Current().DidPurchasePremiumLand;
    case 2:
      return ShopSaveManager::Current().DidPurchasePremiumLand2;
    case 3:
      return ShopSaveManager::Current().DidPurchasePremiumLand3;
    default:
      return false;
  }
}

void GameFogServices::OpenPremiumLandDialog(bool goalComplete, std::string_view storeType) {
  // The store type is copied into a string because the popup's definition can outlive the text
  // behind the caller's view.
  PopupManager::Show(std::make_shared<PremiumLandPopupDefinition>(goalComplete, std::string(storeType)),
                     PopupAdditionMode::STACK);
}

void GameFogServices::SendStoreFunnelEvent(std::string_view storeType, std::string_view eventType,
                                           std::string_view screen) {
  const std::string type(storeType);
  // Only "premium_land_2" takes a getter of its own; for another type the store type itself serves
  // as the pack id, so the two must be spelled alike.
  const PremiumCurrencyPackDefinition::Pack pack = type == "premium_land_2"
                                                       ? PremiumCurrencyPackDefinition::GetPremiumLand2Definition()
                                                       : PremiumCurrencyPackDefinition::GetDefinitionById(type);
  // The local pack keeps its object alive while the analytics view is built from the raw pointer.
  QVAnalyticsHelper::SendStoreFunnelIAPEvent(type, std::string(eventType), AnalyticsView(AnalyticsItems::Of(pack.get())),
                                             std::string(screen));
}

bool GameFogServices::TomeTipViewed(std::string_view tipId) const {
  const std::shared_ptr<TomeTip> tip = TomeTipManager::GetTip(tipId);
  // An id with no tip counts as not viewed.
  return tip && tip->EverViewed;
}

// Whether the tip really showed is dropped, as the fog's interface returns nothing here.
void GameFogServices::ShowTomeTip(std::string_view tipId) { (void)TomeTipManager::ShowGameTip(tipId); }

bool GameFogServices::TomeTipEverShown(std::string_view tipId) const { return TomeTipManager::EverShown(tipId); }

void GameFogServices::OpenFogGoalInfoPanel(BaseFogArea& area) {
  PopupManager::Show(std::make_shared<Component_UGUI_FogGoalInfoPanel::ModalDefinition>(area), PopupAdditionMode::STACK);
}

void GameFogServices::TryShowMoodPointsInfoPanel(BaseFogArea* area) {
  // Without an area the panel still opens, with a null goal and the active mood points.
  auto definition = std::make_shared<Component_UGUI_ModalDragonHouse_MoodPoints::ModalDefinition>(
      area ? area->Goal() : nullptr, DragonHouseManager::ActiveMoodPoints());
  // Set before the move below, which leaves this pointer empty.
  definition->SetExternalTapClose(false);
  PopupManager::Show(std::move(definition), PopupAdditionMode::ENQUEUE);
}

void GameFogServices::SendFogUnlockEvent(std::string_view groupName) {
  QVAnalyticsHelper::SendFogUnlockEvent(std::string(groupName));
}

void GameFogServices::SendCloudDungeonUnlockEvent(std::string_view groupName, std::string_view keyPrefabName,
                                                  std::uint64_t keyGuid) {
  GameBoardAnalytics::SendCloudDungeonUnlockEvent(Root(), groupName, keyPrefabName, keyGuid);
}

const ArcadiaHooks& GameFogServices::Realm() const {
  return GameContext::FeaturesOf(Root()).arcadia;
}

void GameFogServices::OpenArcaneFogUnlockedDialog(std::int32_t levelCount, std::function<void()> onFinished) {
  // The return matters: the callback is moved into the hook, so running on to the base class would
  // pass an emptied callback and handle the same unlock twice.
  if (const auto& open = Realm().openArcaneFogUnlockedDialog) {
    open(levelCount, std::move(onFinished));
    return;
  }
  FogServices::OpenArcaneFogUnlockedDialog(levelCount, std::move(onFinished));
}

void GameFogServices::OpenRelicFogUnlockedDialog(std::string_view relicName, std::string_view relicPrefabName,
                                                 std::function<void()> onFinished) {
  if (const auto& open = Realm().openRelicFogUnlockedDialog) {
    open(relicName, relicPrefabName, std::move(onFinished));
    return;
  }
  FogServices::OpenRelicFogUnlockedDialog(relicName, relicPrefabName, std::move(onFinished));
}

void GameFogServices::OpenRelicFogLockedDialog(const MatchObjectDefinition& relic) {
  // Unlike the two unlocked dialogs, there is no fallback to the base class: without the hook
  // nothing opens.
  if (const auto& open = Realm().openRelicFogLockedDialog) open(relic);
}

void GameFogServices::OnArcaneFogIsUnlockable(BaseFogArea& area) {
  if (const auto& unlockable = Realm().arcaneFogIsUnlockable) unlockable(area);
}

}  // namespace ashvale
