/*
 * Connects a dragon book to its screen. The constructor loads the book and fills the tabs, Show
 * and OnSwitchTab fill the cards of the active breed, and board events add or remove items while
 * the controller listens. Views are matched to tabs and items by position, so the right number
 * must exist before they are filled: RebuildItems goes before UpdateItemViews. Cards and callbacks
 * carry GUIDs, and the item is looked up again when needed.
 */
#include "features/dragonbook/DragonBookController.h"

#include <utility>

#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "features/dragonbook/DragonBookBoardEvents.h"
#include "features/dragonbook/DragonBookItemView.h"
#include "features/dragonbook/DragonBookRules.h"
#include "features/dragonbook/DragonBookTabView.h"
#include "net/UiAnalytics.h"
#include "platform/engine/GameObject.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using Delegate = DrawnObject::DrawnObjectHandler::Listener;
using State = DragonBookTabValues::State;

}  // namespace

// The tab views are made before UpdateTabViews, which fills only those that exist. Listening
// starts last, so events find a complete book.
DragonBookController::DragonBookController(DragonBookScreen& view, PlayedBoard board)
    : m_view(view), m_board(std::move(board)) {
  m_book.emplace(DragonBookRules::LoadOrMakeBook(m_board));
  (void)m_view.InstantiateTabs(m_book->breedCount());
  UpdateTabViews();
  ListenToBoardEvents(this);
  m_listening = true;
}

DragonBookController::~DragonBookController() {
  Destroy();
}

// The flag makes a second call do nothing, such as the destructor's after an explicit Destroy.
void DragonBookController::Destroy() {
  if (!m_listening) return;
  m_listening = false;
  StopListeningToBoardEvents(this);
}

void DragonBookController::PersistDragonBook() {
  DragonBookRules::PersistDragonBook(*m_book);
}

bool DragonBookController::CanMerge(const DragonBookItem& item) const {
  return DragonBookRules::CanMerge(*m_book, item);
}

// Rewrites every tab view from the book's current order. The merge cache is cleared first because
// it may hold counts from before the last change.
void DragonBookController::UpdateTabViews() {
  DragonBook::ClearMergeInfoCache();
  const DragonBookTabView* active = m_view.GetActiveTab();
  // The active breed's id is copied now, since Init below may give that view another breed.
  const std::optional<std::string> activeBreed = active != nullptr ? std::optional(active->Id()) : std::nullopt;
  const std::vector<DragonBookTabView*> views = m_view.GetTabs();
  const std::vector<DragonBookTab>& tabs = m_book->GetBreeds();
  for (std::size_t i = 0; i < views.size() && i < tabs.size(); ++i) {
    DragonBookTabView& view = *views[i];
    const DragonBookTabValues values = DragonBookRules::TabValues(*m_book, tabs[i]);
    view.Init(values.breedId, [this](DragonBookTabView& tapped) { OnSwitchTab(tapped); });
    // The active breed is shown focused whatever state the rules give it.
    view.SetState(activeBreed == values.breedId ? State::Focused : values.state);
    view.SetIcon(values.icon.value_or(std::string()));
    view.SetBorder(DragonBookRules::GetBorderSpriteName(values.rarity));
    view.SetEventBadge(values.eventBadge);
    view.SetNewBadge(values.newBadge);
    view.SetBreed(values.breedName, values.breedTextColor);
    view.SetItemCount(values.itemCount);
    view.SetDragonPower(values.dragonPower);
    view.SetIsMergeable(values.mergeIndicator);
  }
  // A sort may have moved the active breed to another view.
  if (activeBreed) m_view.KeepActiveBreed(*activeBreed);
}

void DragonBookController::RebuildItems(const std::string& breedId) {
  (void)m_view.RefreshItems(m_book->GetItems(breedId).size());
}

void DragonBookController::UpdateItemViews(const std::string& breedId) {
  DragonBook::ClearMergeInfoCache();
  // A copy is walked, so the loop does not depend on the book's list staying unchanged; each item
  // is then found by GUID and skipped if it has gone.
  const std::vector<DragonBookItem> listed = m_book->GetItems(breedId);
  const std::vector<DragonBookItemView*> views = m_view.GetItems();
  for (std::size_t i = 0; i < listed.size() && i < views.size(); ++i) {
    DragonBookItem* item = m_book->GetItem(listed[i].guid);
    if (item == nullptr) continue;
    const DragonBookItemValues values = DragonBookRules::ItemValues(*m_book, *item, false);
    DragonBookItemView& view = *views[i];
    view.Init(
        values.guid, [this](DragonBookItemView& card) { OnInfo(card); },
        [this](DragonBookItemView& card) { (void)OnMerge(card); },
        [this](DragonBookItemView& card) { OnRename(card); });
    view.SetRarityFrame(values.rarity);
    view.SetIcon(values.icon, values.type);
    // An optional value decides both content and visibility. Without a level or merge text the
    // field gets an empty string and is hidden below; without a power value the item's own power
    // is passed, but its display is hidden.
    view.SetTexts(item->name, values.levelText.value_or(std::string()), values.dragonPower.value_or(item->dragonPower),
                  values.mergeButton.value_or(std::string()));
    view.SetLevelVisibility(values.levelText.has_value());
    view.SetMergeButtonVisibility(values.mergeButton.has_value());
    view.SetDragonPowerVisibility(values.dragonPower.has_value());
    view.SetRenameVisibility(values.renameControl);
    view.SetOnDragonMissionBadgeVisibility(values.missionBadge);
    view.RenderDragonAttributeViews(values.attributes);
    // The gyro reflection of the first card's frame needs a gyroscope, which this build has not.
  }
}

// With no active tab, the first unfocused one is opened. The active breed's cards are then rebuilt
// even if its tab was already open, because spawns and removals do not refresh them.
void DragonBookController::Show() {
  m_view.SetStats(m_board.Registries().TotalDragonPower, DragonBookRules::GetTotalDragonsDiscovered());
  if (m_view.GetActiveTab() == nullptr) {
    for (DragonBookTabView* tab : m_view.GetTabs()) {
      // Tabs in any other state are passed over; if none is unfocused, no cards are built.
      if (tab->GetState() == State::Unfocused) {
        OnSwitchTab(*tab);
        break;
      }
    }
  }
  if (const DragonBookTabView* active = m_view.GetActiveTab()) {
    const std::string breedId = active->Id();
    RebuildItems(breedId);
    UpdateItemViews(breedId);
  }
  UpdateTabViews();
  DragonBookRules::SendDragonBookEvent(*m_book);
}

void DragonBookController::OnSwitchTab(DragonBookTabView& tab) {
  if (m_view.GetActiveTab() == &tab) return;
  // The view has the last word: if it does not return this tab, the cards and the seen flag stay
  // as they were.
  if (m_view.SwitchTab(tab) != &tab) return;
  const std::string breedId = tab.Id();
  DragonBookTab* breed = m_book->GetBreed(breedId);
  if (breed == nullptr) return;
  RebuildItems(breedId);
  m_view.SetStrip(DragonBookRules::GetStripSpriteName(breed->rarity()));
  // The first opening of a breed marks it seen and saves the book; later ones save nothing. The
  // badge is cleared on this tab directly, without refreshing the others.
  if (!breed->isSeen) {
    m_book->SetSeen(breedId);
    tab.SetNewBadge(false);
    PersistDragonBook();
  }
  UpdateItemViews(breedId);
}

void DragonBookController::OnInfo(DragonBookItemView& item) {
  DragonBookRules::ShowInfo(m_board, item.Id());
}

// Asks before merging. The GUID is copied because the card may show another item by the time the
// player confirms, and the weak reference to m_life makes a confirmation that comes after the
// controller's end do nothing.
std::optional<int> DragonBookController::OnMerge(DragonBookItemView& item) {
  UiAnalytics::SendUIEvent("InGame", "Merge");
  const std::uint64_t guid = item.Id();
  const std::weak_ptr<int> life = m_life;
  return DragonBookRules::ShowMergeConfirmation(
      *m_book, guid,
      [this, guid, life] {
        if (!life.expired()) (void)MergeConfirmed(guid);
      },
      nullptr);
}

void DragonBookController::OnRename(DragonBookItemView& /*item*/) {}

// Takes the book's screen out of the popup queue, then tries the merge; true means it has started,
// not that it has finished.
bool DragonBookController::MergeConfirmed(std::uint64_t guid) {
  PopupManager::RemoveFromQueue(DragonBookScreen::kTemplateName);
  const auto result = DragonBookRules::Merge(m_board, *m_book, guid, [this] {
    // The active tab is read when this callback runs, so the cards refreshed are those of the
    // breed open then. A hidden screen is skipped, as Show rebuilds the cards anyway.
    const DragonBookTabView* active = m_view.GetActiveTab();
    if (!m_view.ScreenObject().activeInHierarchy() || active == nullptr) return;
    const std::string breedId = active->Id();
    RebuildItems(breedId);
    UpdateItemViews(breedId);
  });
  return result == DragonBookRules::MergeResult::Started;
}

void DragonBookController::OnObjSpawn(DrawnObject& object) {
  // Other spawns change the book without saving or redrawing; the record holds no items, just seen
  // and discovered breeds.
  if (!m_book->AddSpawnedObj(object).justDiscovered) return;
  PersistDragonBook();
  // The tab display shows the new badge and the discovered state.
  UpdateTabViews();
}

// The object leaves the book when its merge starts, so it no longer counts towards another merge.
// A later removal of the same object finds no GUID and changes nothing.
void DragonBookController::OnMergeStart(DrawnObject& object) {
  if (m_book->IsValidObj(object)) (void)m_book->RemoveObj(object);
}

void DragonBookController::OnObjDestroy(DrawnObject& object) {
  (void)m_book->RemoveObj(object);
}

}  // namespace ashvale
