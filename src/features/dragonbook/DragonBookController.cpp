#include "features/dragonbook/DragonBookController.h"

#include <algorithm>
#include <memory>

#include "board/DrawnObject.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "features/dragonbook/DragonBookBuilder.h"
#include "features/dragonbook/Modal_SetDragonName.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/GameData.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterServices.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "game/creatures/MonsterDefinition.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/ModalGeneric1ButtonDefinition.h"
#include "ui/PopupManager.h"
#include "ui/ScriptLocalization.h"

namespace ashvale {
namespace {

using Delegate = DrawnObject::DrawnObjectHandler::Listener;

constexpr const char* kNoNameTerm = "Script/TapToSetName";
constexpr const char* kLevelTerm = "Script/ObjectLevelLabel_WithNumber";
constexpr const char* kMergeNTerm = "Script/MergeN";

std::shared_ptr<SaveData_DragonBook> LoadDragonBook() {
  if (!QVSaveLoad::HasGameData(SaveData_DragonBook::ID)) return nullptr;
  return QVSaveLoad::Load<SaveData_DragonBook>(SaveData_DragonBook::ID);
}

// An object that a merge from the book may take: a dragon by its own rule, anything else when it
// can merge, rests where it could be dragged and is no partner of a merge already.
bool MergeableFromBook(const DrawnObject& object) {
  if (const Monster* dragon = object.AsMonster(); dragon != nullptr && object.IsMonster())
    return dragon->IsMergeableFromDragonBookUI();
  const MatchObjectDefinition* definition = object.Definition();
  return definition != nullptr && definition->Matchable() && object.MatchPartners().empty() &&
         object.IsInADraggableState();
}

bool InsideAHome(const DrawnObject& object) {
  const Monster* dragon = object.IsMonster() ? object.AsMonster() : nullptr;
  return dragon != nullptr && MonsterServices::Current().Homes().IsInsideAHome(*dragon);
}

std::string CutId(const std::string& breedId) {
  const std::size_t slash = breedId.rfind('/');
  return slash == std::string::npos ? breedId : breedId.substr(slash + 1);
}

}  // namespace

ModalDragonBook_UGUI_TabData* ModalDragonBook_UGUIData::Tab(const std::string& breedId) {
  for (ModalDragonBook_UGUI_TabData& tab : tabs)
    if (tab.breedId == breedId) return &tab;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building and saving

DragonBookController_UGUI::DragonBookController_UGUI() {
  std::shared_ptr<SaveData_DragonBook> record = LoadDragonBook();
  if (!record) record = std::make_shared<SaveData_DragonBook>(PersistDragonBookFirstTime());
  m_book.emplace(DragonBookBuilder::BuildBook(record.get()));
  RefreshTabData();
  DrawnObject::OnBecomeAlive.AddListener(Delegate::Bind<&DragonBookController_UGUI::OnObjBecomeAlive>(this));
  DrawnObject::OnObjectDestroy.AddListener(Delegate::Bind<&DragonBookController_UGUI::OnObjDestroy>(this));
  DrawnObject::OnObjectSpawn.AddListener(Delegate::Bind<&DragonBookController_UGUI::OnObjSpawn>(this));
  DrawnObject::OnMergeStart.AddListener(Delegate::Bind<&DragonBookController_UGUI::OnMergeStart>(this));
}

DragonBookController_UGUI::~DragonBookController_UGUI() {
  DrawnObject::OnBecomeAlive.RemoveListener(Delegate::Bind<&DragonBookController_UGUI::OnObjBecomeAlive>(this));
  DrawnObject::OnObjectDestroy.RemoveListener(Delegate::Bind<&DragonBookController_UGUI::OnObjDestroy>(this));
  DrawnObject::OnObjectSpawn.RemoveListener(Delegate::Bind<&DragonBookController_UGUI::OnObjSpawn>(this));
  DrawnObject::OnMergeStart.RemoveListener(Delegate::Bind<&DragonBookController_UGUI::OnMergeStart>(this));
}

SaveData_DragonBook DragonBookController_UGUI::PersistDragonBookFirstTime() {
  SaveData_DragonBook record;
  for (const DrawnObject* object : DragonBookBuilder::GetAllObjs()) {
    const std::string id = DragonBook::GetBreedId(*object);
    if (std::find(record.discoveredBreeds.begin(), record.discoveredBreeds.end(), id) == record.discoveredBreeds.end())
      record.discoveredBreeds.push_back(id);
  }
  for (const DragonBreed& breed : GameData::breeds)
    if (DiscoveryChain::IsDiscoveredBreed(breed.id)) record.seenBreeds.push_back(breed.id);
  (void)QVSaveLoad::SaveDragonBook(std::make_shared<SaveData_DragonBook>(record));
  return record;
}

void DragonBookController_UGUI::PersistDragonBook() {
  (void)QVSaveLoad::SaveDragonBook(std::make_shared<SaveData_DragonBook>(m_book->GetSaveObj()));
}

// ---------------------------------------------------------------------------------------------
// What the screen shows

bool DragonBookController_UGUI::CanMerge(const DragonBookItem& item) const {
  const DragonBookItem::MergeInfo info = m_book->GetMergeInfo(item.prefab);
  if (Game::PreferDragonMerge5) return info == DragonBookItem::MergeInfo::Merge5;
  return info != DragonBookItem::MergeInfo::None;
}

void DragonBookController_UGUI::RefreshTabData() {
  DragonBook::ClearMergeInfoCache();
  std::vector<ModalDragonBook_UGUI_TabData> tabs;
  for (const DragonBookTab& tab : m_book->GetBreeds()) {
    ModalDragonBook_UGUI_TabData data;
    data.breedId = tab.breedId();
    data.icon = tab.prefab;
    data.rarity = tab.rarity();
    data.eventBadge = tab.rarity() == RarityID::Event;
    data.newBadge = tab.isDiscovered && !tab.isSeen;
    data.breedName = tab.breedName();
    const std::vector<DragonBookItem>& items = m_book->GetItems(tab.breedId());
    data.itemCount = static_cast<std::int32_t>(items.size());
    for (const DragonBookItem& item : items) {
      data.dragonPower += item.dragonPower;
      data.mergeIndicator = data.mergeIndicator || CanMerge(item);
    }
    data.state = tab.isDiscovered ? ModalDragonBook_UGUI_TabData::State::Unfocused
                                  : ModalDragonBook_UGUI_TabData::State::Undiscovered;
    tabs.push_back(std::move(data));
  }
  m_viewData.tabs = std::move(tabs);
  if (m_viewData.activeTab) {
    if (ModalDragonBook_UGUI_TabData* active = m_viewData.Tab(*m_viewData.activeTab))
      active->state = ModalDragonBook_UGUI_TabData::State::Focused;
  }
}

std::vector<ModalDragonBook_UGUI_ItemData> DragonBookController_UGUI::GetItemData(const std::string& breedId) {
  std::vector<ModalDragonBook_UGUI_ItemData> list;
  for (const DragonBookItem& listed : m_book->GetItems(breedId)) {
    DragonBookItem* item = m_book->GetItem(listed.guid);
    if (item == nullptr) continue;
    item->merge = m_book->GetMergeInfo(item->prefab);
    ModalDragonBook_UGUI_ItemData data;
    data.guid = item->guid;
    data.icon = item->prefab;
    data.name = item->name.empty() ? ScriptLocalization::Get(kNoNameTerm) : item->name;
    const bool dragon = item->type == DragonBookItem::Type::Dragon;
    if (dragon) data.levelText = TextFormat::Format(ScriptLocalization::Get(kLevelTerm), {item->level});
    if (dragon && item->merge == DragonBookItem::MergeInfo::None) data.dragonPower = item->dragonPower;
    if (item->merge != DragonBookItem::MergeInfo::None && DragonBook::CanMergeItem(*item))
      data.mergeButton = TextFormat::Format(ScriptLocalization::Get(kMergeNTerm),
                                            {item->merge == DragonBookItem::MergeInfo::Merge3 ? 3 : 5});
    data.renameControl = dragon;
    data.missionBadge = DragonBook::IsDragonAvailable && !DragonBook::IsDragonAvailable(std::to_string(item->guid));
    // The breed's attributes are shown only while the dragon missions are on; they are not in this
    // build, so the list stays empty.
    list.push_back(std::move(data));
  }
  return list;
}

void DragonBookController_UGUI::SendDragonBookEvent() const {
  std::map<std::string, std::string> countsByBreed;
  for (const DragonBookTab& tab : m_book->GetBreeds()) {
    std::string counts;
    for (const std::int32_t count : m_book->GetCountPerLevel(tab.breedId()))
      counts += (counts.empty() ? "" : ",") + std::to_string(count);
    countsByBreed[CutId(tab.breedId())] = counts;
  }
  QVAnalyticsHelper::SendDragonBookEvent(std::move(countsByBreed));
}

void DragonBookController_UGUI::Show() {
  SendDragonBookEvent();
  if (m_viewData.activeTab) {
    UpdateSelectedTab();
  } else if (!m_viewData.tabs.empty()) {
    BreedChosen(m_viewData.tabs.front().breedId);
  }
}

void DragonBookController_UGUI::OnSwitchTab(const std::string& breedId) {
  if (m_viewData.activeTab != breedId) BreedChosen(breedId);
}

void DragonBookController_UGUI::BreedChosen(const std::string& breedId) {
  DragonBookTab* tab = m_book->GetBreed(breedId);
  if (tab == nullptr) return;
  if (m_viewData.Tab(breedId) != nullptr) {
    const std::optional<std::string> previous = m_viewData.activeTab;
    m_viewData.stripRarity = tab->rarity();
    m_viewData.activeTab = breedId;
    m_viewData.items = GetItemData(breedId);
    if (previous && *previous != breedId) {
      if (ModalDragonBook_UGUI_TabData* before = m_viewData.Tab(*previous)) {
        const DragonBookTab* breed = m_book->GetBreed(*previous);
        before->state = breed != nullptr && breed->isDiscovered ? ModalDragonBook_UGUI_TabData::State::Unfocused
                                                                : ModalDragonBook_UGUI_TabData::State::Undiscovered;
      }
    }
    m_viewData.Tab(breedId)->state = ModalDragonBook_UGUI_TabData::State::Focused;
  }
  if (!tab->isSeen) {
    m_book->SetSeen(breedId);
    if (ModalDragonBook_UGUI_TabData* active = m_viewData.Tab(breedId)) active->newBadge = false;
    PersistDragonBook();
  }
}

void DragonBookController_UGUI::UpdateSelectedTab() {
  if (m_viewData.activeTab) BreedChosen(*m_viewData.activeTab);
}

// ---------------------------------------------------------------------------------------------
// Merging from the book

std::optional<int> DragonBookController_UGUI::OnRequestMerge(std::uint64_t guid) const {
  const DragonBookItem* item = m_book->GetItem(guid);
  if (item == nullptr) return std::nullopt;
  return item->merge == DragonBookItem::MergeInfo::Merge5 ? 5 : 3;
}

bool DragonBookController_UGUI::MergeConfirmed(std::uint64_t guid) {
  const DragonBookItem* item = m_book->GetItem(guid);
  if (item == nullptr) return false;
  const std::string prefab = item->prefab;
  const std::size_t n = item->merge == DragonBookItem::MergeInfo::Merge5 ? 5 : 3;
  DrawnObject* leader = DrawnObject::TryGetFromGuidMap(guid);
  if (leader == nullptr || !leader->Verify()) return false;

  // The partners first: a merge that cannot gather N changes nothing.
  std::vector<DrawnObject*> group{leader};
  const auto* definition = MatchObjectDefinition::Definitions.Find(prefab);
  const auto* objects = definition != nullptr ? DrawnObject::DrawnObjectLists().Find(*definition) : nullptr;
  if (objects != nullptr) {
    for (const auto& handle : *objects) {
      if (group.size() >= n) break;
      DrawnObject* object = handle.Get();
      if (object == nullptr || object == leader || !MergeableFromBook(*object)) continue;
      group.push_back(object);
    }
  }
  if (group.size() < n) {
    platform::EngineLog::Log("[DragonBook] only " + std::to_string(group.size()) + " of " + std::to_string(n) + " " +
                             prefab + " can merge; nothing merges");
    return false;
  }

  std::vector<bool> wasInside;
  for (DrawnObject* member : group) {
    wasInside.push_back(InsideAHome(*member));
    (void)m_book->RemoveObj(*member);
  }
  for (DrawnObject* member : group)
    if (member->IsMonster()) member->AsMonster()->TryEjectFromHome(true);
  // Out of their homes, the partners are claimed for the leader's merge.
  for (std::size_t i = 1; i < group.size(); ++i)
    if (group[i]->TryClaimForMatch(leader)) leader->MatchPartners().emplace_back(group[i]);
  if (!leader->TryActivateMatch()) {
    RefreshTabData();
    return false;
  }
  DrawnObject* target = nullptr;
  for (std::size_t i = 0; i < group.size() && target == nullptr; ++i)
    if (!wasInside[i]) target = group[i];
  // Every member inside a home: the camera would look at the leader's home, which the homes do not
  // tell yet, so it stays where it is.
  if (target != nullptr) CameraManager::SetFollowTarget(target, false, false);
  RefreshTabData();
  return true;
}

void DragonBookController_UGUI::OnInfo(std::uint64_t guid) {
  DrawnObject* object = DrawnObject::TryGetFromGuidMap(guid);
  if (object == nullptr || !object->Verify() || object->Definition() == nullptr) return;
  const MatchObjectDefinition& definition = *object->Definition();
  std::string body;
  std::string header;
  if (const MonsterDefinition* dragon = definition.AsMonsterDef()) {
    std::string level = "[5959b5]" + ScriptLocalization::Get(kLevelTerm) + "[-] (" + definition.ChainName() + ")\n";
    for (std::size_t at = level.find("{0}"); at != std::string::npos; at = level.find("{0}", at))
      level.replace(at, 3, std::to_string(definition.VisibleLevel));
    body = level + ScriptLocalization::Get("Script/DragonPower") + ": [008040]" + std::to_string(dragon->DragonPower) +
           "[-]\n" + ScriptLocalization::Get("Script/CampActionsLabel") + ": [b02e36]" +
           std::to_string(dragon->WorkCapacity) + "[-]";
    header = object->IsMonster() ? object->AsMonster()->FirstName : definition.Name();
  } else {
    body = definition.DescriptionShort_Base();
    header = definition.Name();
  }
  auto dialog = ModalGeneric1ButtonDefinition::Presets::Simple1Button({}, {}, "Script/Button_Okay", true);
  dialog->HeaderText = header;
  dialog->BodyText = body;
  dialog->FocalObjectDefinition = definition.PrefabName;
  dialog->SpinningRays = false;
  PopupManager::Show(std::move(dialog), PopupAdditionMode::STACK);
}

void DragonBookController_UGUI::OnRename(std::uint64_t guid) {
  DrawnObject* object = DrawnObject::TryGetFromGuidMap(guid);
  Monster* dragon = object != nullptr && object->IsMonster() ? object->AsMonster() : nullptr;
  if (dragon == nullptr || !dragon->Verify()) return;
  const SetDragonNamePopupDefinition definition(false, dragon, [this, guid](std::optional<std::string> name) {
    if (name) OnRenamed(guid, *name);
  });
  m_renamePopup = std::make_unique<Modal_SetDragonName>();
  m_renamePopup->InitFromDefinition(definition);
}

void DragonBookController_UGUI::OnRenamed(std::uint64_t guid, const std::string& name) {
  if (name.empty()) return;
  if (DragonBookItem* item = m_book->GetItem(guid)) item->name = name;
  for (ModalDragonBook_UGUI_ItemData& data : m_viewData.items)
    if (data.guid == guid) data.name = name;
}

// ---------------------------------------------------------------------------------------------
// Board events

void DragonBookController_UGUI::OnObjSpawn(DrawnObject& object) {
  DragonBookTab* tab = m_book->GetBreed(DragonBook::GetBreedId(object));
  if (tab == nullptr) return;
  const std::string breedId = tab->breedId();
  const bool wasDiscovered = tab->isDiscovered;
  if (!m_book->AddObj(object, true)) return;
  const DragonBookTab* now = m_book->GetBreed(breedId);
  const bool justDiscovered = !wasDiscovered && now != nullptr && now->isDiscovered;
  RefreshTabData();
  if (justDiscovered) PersistDragonBook();
  UpdateSelectedTab();
}

void DragonBookController_UGUI::OnMergeStart(DrawnObject& object) {
  if (!m_book->IsValidObj(object)) return;
  (void)m_book->RemoveObj(object);
  RefreshTabData();
  UpdateSelectedTab();
}

void DragonBookController_UGUI::OnObjDestroy(DrawnObject& object) {
  (void)m_book->RemoveObj(object);
  RefreshTabData();
  UpdateSelectedTab();
}

}  // namespace ashvale
