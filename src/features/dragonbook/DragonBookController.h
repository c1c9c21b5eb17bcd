#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/dragonbook/DragonBook.h"
#include "features/dragonbook/Modal_SetDragonName.h"

namespace ashvale {

class DrawnObject;

// What the book screen shows of one tab.
struct ModalDragonBook_UGUI_TabData {
  enum class State : std::int32_t { Focused = 0, Unfocused = 1, Undiscovered = 2 };

  std::string breedId;
  std::optional<std::string> icon;
  RarityID rarity = RarityID::NONE;
  bool eventBadge = false;
  bool newBadge = false;
  std::string breedName;
  std::int32_t itemCount = 0;
  std::int32_t dragonPower = 0;
  bool mergeIndicator = false;
  State state = State::Undiscovered;
};

// What the book screen shows of one egg or dragon.
struct ModalDragonBook_UGUI_ItemData {
  std::uint64_t guid = 0;
  std::string icon;
  std::string name;
  std::optional<std::string> levelText;     // dragons only
  std::optional<std::int32_t> dragonPower;  // a dragon that cannot be merged
  std::optional<std::string> mergeButton;   // the button's label when it is shown
  bool renameControl = false;
  bool missionBadge = false;
  std::vector<DragonMissionDragonAttribute> attributes;
};

// The state the book screen draws: the tabs by breed in display order, the active tab and its items.
struct ModalDragonBook_UGUIData {
  std::vector<ModalDragonBook_UGUI_TabData> tabs;
  std::optional<std::string> activeTab;
  RarityID stripRarity = RarityID::NONE;
  std::vector<ModalDragonBook_UGUI_ItemData> items;

  ModalDragonBook_UGUI_TabData* Tab(const std::string& breedId);
  const ModalDragonBook_UGUI_TabData* Tab(const std::string& breedId) const {
    return const_cast<ModalDragonBook_UGUIData*>(this)->Tab(breedId);
  }
};

// Keeps the dragon book and what its screen shows: builds the book (making and saving the first-use
// record), fills the tabs and the active tab's items, marks a chosen breed seen, keeps the book in
// step with the board's objects and merges N alike objects from the book. Lives as long as its
// screen; main thread only.
class DragonBookController_UGUI {
 public:
  DragonBookController_UGUI();
  ~DragonBookController_UGUI();
  DragonBookController_UGUI(const DragonBookController_UGUI&) = delete;
  DragonBookController_UGUI& operator=(const DragonBookController_UGUI&) = delete;

  // Reports the book ("dragon_book") and shows the active tab, or the first tab.
  void Show();
  void OnSwitchTab(const std::string& breedId);
  void BreedChosen(const std::string& breedId);
  void UpdateSelectedTab();
  void RefreshTabData();
  std::vector<ModalDragonBook_UGUI_ItemData> GetItemData(const std::string& breedId);
  // The item counts towards its tab's merge indicator (only Merge5 with the merge-five preference).
  bool CanMerge(const DragonBookItem& item) const;

  // The number N the item's merge takes (5 for Merge5, else 3); none for an item not in the book.
  std::optional<int> OnRequestMerge(std::uint64_t guid) const;
  // Merges N alike objects from the book, the item's object leading. The partners are collected
  // first: unless N are found nothing changes (no home is left, the book keeps its items). True when
  // the merge started.
  bool MergeConfirmed(std::uint64_t guid);
  // Shows the item's object in a one-button dialog: a dragon's level, chain, power and actions, an
  // egg's short description; nothing for an object that is gone.
  void OnInfo(std::uint64_t guid);
  // Opens the rename popup for the item's dragon (nothing when it is gone); its name comes back
  // through OnRenamed.
  void OnRename(std::uint64_t guid);
  // The rename popup last opened (its screen draws it); none before.
  Modal_SetDragonName* RenamePopup() { return m_renamePopup.get(); }
  // A new name for the item's dragon (from the rename popup); an empty one changes nothing.
  void OnRenamed(std::uint64_t guid, const std::string& name);

  // The board's object events.
  void OnObjSpawn(DrawnObject& object);
  void OnObjBecomeAlive(DrawnObject& object) { OnObjSpawn(object); }
  void OnObjDestroy(DrawnObject& object);
  void OnMergeStart(DrawnObject& object);

  DragonBook& Book() { return *m_book; }
  const ModalDragonBook_UGUIData& ViewData() const { return m_viewData; }
  // The record of the book's sets saved now (a breed seen or discovered).
  void PersistDragonBook();
  // The first-use record: the chain keys of the board's eggs and dragons as discovered, the breeds
  // whose chain the player knows as seen; saved at once.
  static SaveData_DragonBook PersistDragonBookFirstTime();

 private:
  void SendDragonBookEvent() const;

  std::optional<DragonBook> m_book;
  std::unique_ptr<Modal_SetDragonName> m_renamePopup;
  ModalDragonBook_UGUIData m_viewData;
};

}  // namespace ashvale
