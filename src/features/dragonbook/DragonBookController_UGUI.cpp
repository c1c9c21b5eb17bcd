/*
 * Connects the board, the dragon book and the view data that a screen draws. Board events and the
 * player's choices change the book first; the tabs and the open tab's cards are then built again
 * from it through DragonBookRules. Tab and card data carry callbacks that lead back into the
 * controller, so a tap on a tab ends in BreedChosen and a confirmed merge in MergeConfirmed. The
 * book has to be built before board events arrive, because the handlers use it without asking
 * whether it exists.
 */
#include "features/dragonbook/DragonBookController_UGUI.h"

#include <memory>
#include <utility>

#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "features/dragonbook/DragonBookBoardEvents.h"
#include "features/dragonbook/DragonBookRules.h"
#include "features/dragonbook/SetDragonNamePanel.h"
#include "game/creatures/Monster.h"
#include "net/UiAnalytics.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace ashvale {
namespace {

using Delegate = DrawnObject::DrawnObjectHandler::Listener;
using State = ModalDragonBook_UGUI_TabData::State;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building and saving

DragonBookController_UGUI::DragonBookController_UGUI(PlayedBoard board, UGUI_ModalDialog* view,
                                                     const BindViewData& bindData)
    : m_board(std::move(board)),
      m_viewData([board = m_board] { return board.Registries().TotalDragonPower; },
                 [] { return DragonBookRules::GetTotalDragonsDiscovered(); }) {
  // The screen receives a pointer to a member, before any tab is filled in. The pointer is good
  // only as long as the controller lives, and the screen must cope with view data that is still
  // empty.
  if (view != nullptr && bindData) bindData(&m_viewData);
  m_view = view;
  RefreshBookData();
  // Listening starts after RefreshBookData, since an event handled earlier would reach for a book
  // that is not there yet.
  ListenToBoardEvents(this);
  m_listening = true;
}

DragonBookController_UGUI::~DragonBookController_UGUI() {
  Destroy();
}

void DragonBookController_UGUI::Destroy() {
  // Both the owner and the destructor may call Destroy; the flag turns the second call into a
  // no-op, so the board is told to stop only once.
  if (!m_listening) return;
  m_listening = false;
  StopListeningToBoardEvents(this);
}

void DragonBookController_UGUI::RefreshBookData() {
  // Replaces the whole book, which ends the old one: pointers to its tabs or items must not be
  // kept across this call.
  m_book.emplace(DragonBookRules::LoadOrMakeBook(m_board));
  RefreshTabData();
}

SaveData_DragonBook DragonBookController_UGUI::PersistDragonBookFirstTime() {
  return DragonBookRules::PersistDragonBookFirstTime(m_board);
}

void DragonBookController_UGUI::PersistDragonBook() {
  DragonBookRules::PersistDragonBook(*m_book);
}

// ---------------------------------------------------------------------------------------------
// What the screen shows

bool DragonBookController_UGUI::CanMerge(const DragonBookItem& item) const {
  return DragonBookRules::CanMerge(*m_book, item);
}

void DragonBookController_UGUI::RefreshTabData() {
  // TabValues asks the book for merge info, so answers cached before the items changed have to go
  // first.
  DragonBook::ClearMergeInfoCache();
  std::vector<std::shared_ptr<ModalDragonBook_UGUI_TabData>> tabs;
  for (const DragonBookTab& tab : m_book->GetBreeds()) {
    auto data = std::make_shared<ModalDragonBook_UGUI_TabData>(DragonBookRules::TabValues(*m_book, tab));
    // The callback holds a plain pointer to the controller and may therefore run only while the
    // controller is alive.
    data->TapCallback = [this](ModalDragonBook_UGUI_TabData& tapped) { OnSwitchTab(tapped.breedId); };
    // The open tab stays drawn as open until the next choice.
    if (m_viewData.activeTab == data->breedId) data->state = State::Focused;
    tabs.push_back(std::move(data));
  }
  m_viewData.SetTabs(std::move(tabs));
}

std::vector<std::shared_ptr<ModalDragonBook_UGUI_ItemData>> DragonBookController_UGUI::GetItemData(
    const std::string& breedId) {
  std::vector<std::shared_ptr<ModalDragonBook_UGUI_ItemData>> list;
  for (const DragonBookItem& listed : m_book->GetItems(breedId)) {
    // Looks the item up again by guid to get the book's own, changeable entry: ItemValues writes
    // the merge state into it, and the merge dialog later reads that state to choose between 3 and
    // 5.
    DragonBookItem* item = m_book->GetItem(listed.guid);
    if (item == nullptr) continue;
    auto data = std::make_shared<ModalDragonBook_UGUI_ItemData>(DragonBookRules::ItemValues(*m_book, *item, true));
    data->InfoCallback = [this](ModalDragonBook_UGUI_ItemData& card) { OnInfo(card.guid); };
    data->MergeCallback = [this](ModalDragonBook_UGUI_ItemData& card) { (void)OnRequestMerge(card.guid); };
    data->RenameCallback = [this](ModalDragonBook_UGUI_ItemData& card) { OnRename(card.guid); };
    list.push_back(std::move(data));
  }
  return list;
}

void DragonBookController_UGUI::Show() {
  DragonBookRules::SendDragonBookEvent(*m_book);
  if (m_viewData.activeTab) {
    // Goes through BreedChosen rather than OnSwitchTab, which would ignore a breed that is already
    // active.
    UpdateSelectedTab();
  } else if (!m_viewData.tabs.empty()) {
    BreedChosen(m_viewData.tabs.front().breedId);
  }
}

void DragonBookController_UGUI::OnSwitchTab(const std::string& breedId) {
  if (m_viewData.activeTab != breedId) BreedChosen(breedId);
}

// The one path by which a tab becomes active or has its cards filled again. An id the book does
// not know changes nothing, not even the statistics.
void DragonBookController_UGUI::BreedChosen(const std::string& breedId) {
  DragonBookTab* tab = m_book->GetBreed(breedId);
  if (tab == nullptr) return;
  m_viewData.StatsChanged.Invoke();
  std::optional<std::string> previous;
  if (m_viewData.TrySetActiveTab(breedId, tab->rarity(), previous)) {
    m_viewData.SetItems(GetItemData(breedId));
    // The tab left behind loses its focus only when the breed really changed; on a refresh of the
    // same breed the tab must stay Focused.
    if (previous && *previous != breedId) {
      if (ModalDragonBook_UGUI_TabData* before = m_viewData.Tab(*previous)) {
        const DragonBookTab* breed = m_book->GetBreed(*previous);
        // Focused replaced the tab's earlier state, so the state to return to is worked out from
        // the book.
        before->SetState(breed != nullptr && breed->isDiscovered ? State::Unfocused : State::Undiscovered);
      }
    }
    m_viewData.Tab(breedId)->SetState(State::Focused);
  }
  // Only the first visit marks the breed seen and saves. SetSeen comes before the save because the
  // record is taken from the book.
  if (!tab->isSeen) {
    m_book->SetSeen(breedId);
    if (ModalDragonBook_UGUI_TabData* active = m_viewData.ActiveTab()) active->SetNewBadge(false);
    PersistDragonBook();
  }
}

void DragonBookController_UGUI::UpdateSelectedTab() {
  if (m_viewData.activeTab) BreedChosen(*m_viewData.activeTab);
}

// ---------------------------------------------------------------------------------------------
// Merging from the book

std::optional<int> DragonBookController_UGUI::OnRequestMerge(std::uint64_t guid) {
  UiAnalytics::SendUIEvent("InGame", "Merge");
  // The dialog may outlive the controller: its calls do nothing then.
  const std::weak_ptr<int> life = m_life;
  return DragonBookRules::ShowMergeConfirmation(
      *m_book, guid,
      [this, guid, life] {
        if (!life.expired()) (void)MergeConfirmed(guid);
      },
      [this, life] {
        if (!life.expired()) UpdateSelectedTab();
      });
}

bool DragonBookController_UGUI::MergeConfirmed(std::uint64_t guid) {
  PopupManager::RemoveFromQueue(k_screenPrefab);
  // No callback is passed for the moment the items leave the book, since the tabs are refreshed
  // below once the result is known.
  const DragonBookRules::MergeResult result = DragonBookRules::Merge(m_board, *m_book, guid, nullptr);
  // Refused means the book is unchanged, so there is nothing to redraw. NotStarted goes on to the
  // refresh, because the items have already left the book by then.
  if (result == DragonBookRules::MergeResult::Refused) return false;
  RefreshTabData();
  return result == DragonBookRules::MergeResult::Started;
}

void DragonBookController_UGUI::OnInfo(std::uint64_t guid) {
  DragonBookRules::ShowInfo(m_board, guid);
}

void DragonBookController_UGUI::OnRename(std::uint64_t guid) {
  DrawnObject* object = m_board.Registries().TryGetFromGuidMap(guid);
  Monster* dragon = object != nullptr && object->IsMonster() ? object->AsMonster() : nullptr;
  if (dragon == nullptr || !dragon->Verify()) return;
  const SetDragonNamePopupDefinition definition(false, dragon, [this, guid](std::optional<std::string> name) {
    if (name) OnRenamed(guid, *name);
  });
  // Assigning the new popup destroys the one opened before, so a pointer taken earlier from
  // RenamePopup ends here. Without a view the popup still exists, but no panel is opened for it.
  m_renamePopup = std::make_unique<Modal_SetDragonName>();
  m_renamePopup->InitFromDefinition(definition);
  if (UGUI_ModalDialog* view = m_view.Get()) SetDragonNamePanel::Open(view->gameObject(), *m_renamePopup);
}

void DragonBookController_UGUI::OnRenamed(std::uint64_t guid, const std::string& name) {
  if (name.empty()) return;
  // The book's item is a copy made when the object was added, so the new name has to be written
  // there as well as to the card on show.
  if (DragonBookItem* item = m_book->GetItem(guid)) item->name = name;
  for (ModalDragonBook_UGUI_ItemData& data : m_viewData.items)
    if (data.guid == guid) data.SetName(name);
}

// ---------------------------------------------------------------------------------------------
// Board events

void DragonBookController_UGUI::OnObjSpawn(DrawnObject& object) {
  // OnObjBecomeAlive leads here too, so an object may be reported more than once; one that was not
  // added ends the call without a redraw or a save.
  const DragonBook::SpawnAdded added = m_book->AddSpawnedObj(object);
  if (!added.added) return;
  RefreshTabData();
  if (added.justDiscovered) PersistDragonBook();
  // Fresh tab data does not refill the cards; this does, and it does nothing while no tab is
  // active.
  UpdateSelectedTab();
}

void DragonBookController_UGUI::OnMergeStart(DrawnObject& object) {
  // Objects the book has no use for are left out here, which spares a rebuild of tabs and cards
  // for merges of other things.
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
