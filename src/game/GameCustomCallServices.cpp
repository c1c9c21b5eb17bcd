#include "game/GameCustomCallServices.h"

#include <cmath>

#include "board/data/MatchObjectDefinition.h"
#include "economy/shop/PermaCostIncManager.h"
#include "economy/shop/PurchaseHistoryManager.h"
#include "economy/shop/ShopMenu_ItemDefinition.h"
#include "economy/shop/ShopSaveManager.h"

#include "app/AshvaleAppConfig.h"
#include "assets/audio/NamedSound.h"
#include "board/Tween.h"
#include "core/GlobalsSceneUtils.h"
#include "core/QVTaskExtensions.h"
#include "game/Component_TomeTipObj.h"
#include "game/GamePlace.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DustBunnySpawnHandler.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

bool GameCustomCallServices::InLevelState() const {
  return Root() != nullptr && GameRoot::GameState() == GameStateID::InLevel;
}

std::string GameCustomCallServices::CurrentLevelId() const {
  return GamePlace(Root()).CurrentLevelId();
}

void GameCustomCallServices::SaveAfterGrant() {
  SaveNow(Root(), "a paid grant");
}

void GameCustomCallServices::SaveNow(GameRoot* root, const std::string& reason) {
  if (root == nullptr || QVSaveLoad::SAVE_DISABLED()) return;
  const Level* level = root->CurrentLevel();
  const LevelData* data = level ? level->Data() : nullptr;
  // In a saved level: the essential files with the level's board and statistics, in one
  // transaction, so what was paid for and what it gave are written together. Elsewhere the
  // essential files alone.
  if (data != nullptr && data->Saves && GameRoot::GameState() == GameStateID::InLevel) {
    platform::EngineLog::Log("Game: saving " + level->ID() + " after " + reason);
    const QVSaveLoad::LevelRecords records = level->GetSaveRecords();
    QVTaskExtensions::DoNotAwait(level->IsAHomeArea() ? QVSaveLoad::SaveCamp(records, false)
                                                      : QVSaveLoad::SaveLevel(records, false));
    return;
  }
  platform::EngineLog::Log("Game: saving the essential files after " + reason);
  QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(false));
}

void GameCustomCallServices::PlayFireworksAt(int count, const platform::Vector3& position) {
  GlobalsSceneUtils::PlayFireworksAt(count, position);
}

bool GameCustomCallServices::DensFeatureEnabled() const {
  return AshvaleAppConfig::DEN_FEATURE_ENABLED();
}

DragonHouseTutorialRecord* GameCustomCallServices::DragonHouseTutorial() {
  return DragonHouseManager::IsLoaded() ? &DragonHouseManager::TutorialRecord() : nullptr;
}

std::vector<std::string> GameCustomCallServices::RiggedItemDusts() const {
  const DragonHouseConfig* config = DragonHouseManager::Config();
  return config ? config->RiggedItemDusts : std::vector<std::string>{};
}

void GameCustomCallServices::AddBunnyForced(DrawnObject& item, std::string_view bunny) {
  DustBunnySpawnHandler::CreateIfNotExist();
  if (DustBunnySpawnHandler* spawner = DustBunnySpawnHandler::Instance()) spawner->AddBunnyForced(item, bunny, false);
}

void GameCustomCallServices::PlaySound(std::string_view clip) {
  NamedSound::Play(clip);
}

void GameCustomCallServices::ShakeCamera(float strength, float seconds) {
  Tween::ShakeCamera(strength, seconds);
}

void GameCustomCallServices::StackPopup(std::string_view popupName) {
  PopupManager::Show(std::string(popupName), PopupAdditionMode::STACK);
}

bool GameCustomCallServices::AnyPopupsShowing() const {
  return ModalDialogCounter::AreAnyPopupsShowing();
}

}  // namespace ashvale

namespace ashvale {

std::optional<BoonShopItem> GameCustomCallServices::FindShopItem(std::string_view prefabName) const {
  std::shared_ptr<ShopMenu_ItemDefinition> found;
  for (const auto& [tag, list] : ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag())
    for (const auto& item : list)
      if (item && item->PrefabName() == prefabName) found = item;
  if (!found) return std::nullopt;
  if (found->HasLimit()) {
    const SaveData_ShopLimitedItem* record = ShopSaveManager::TryGetItemPurchaseLimit(found.get());
    if (record && record->m_totalPurchased >= found->Limit) return std::nullopt;
  }
  BoonShopItem item;
  item.PrefabName = found->PrefabName();
  item.ObjectDef = found->ObjectDef ? found->ObjectDef->PrefabName : found->PrefabName();
  item.currentCost = found->GetCurrentCost();
  item.currency = found->CurrencyType;
  if (found->HasPermaCostIncrement() && found->PermaIncrementTag) {
    item.permaIncrementTag = *found->PermaIncrementTag;
    item.permaCostIncrement = static_cast<float>(found->PermaCostIncrement);
  }
  return item;
}

void GameCustomCallServices::ItemPurchasedWithIncrementTag(std::string_view tag, float increment) {
  PermaCostIncManager::ItemPurchasedWithIncrementTag(std::string(tag), static_cast<std::int32_t>(std::lround(increment)));
}

void GameCustomCallServices::IncPurchaseCount(std::string_view name) {
  PurchaseHistoryManager::IncPurchaseCount(std::string(name));
}

void GameCustomCallServices::TomeTipObjectTapped(DrawnObject& object) {
  if (auto* tome = object.gameObject().GetComponent<Component_TomeTipObj>()) tome->DrawnObjectTapped();
}

}  // namespace ashvale
