#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/dragonbook/DragonBook.h"
#include "features/dragonbook/ModalDragonBook_UGUIData.h"
#include "features/dragonbook/Modal_SetDragonName.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;
class UGUI_ModalDialog;

// Keeps the dragon book for the newer screen and fills the view data it draws: builds the book
// (making and saving the first-use record), fills the tabs and the active tab's cards, marks a
// chosen breed seen, keeps the book in step with the board's objects while it lives, and merges N
// alike objects from the book after the player confirmed. Lives as long as its screen; main thread
// only.
class DragonBookController_UGUI {
 public:
  // The template name of the screen this controller fills.
  static constexpr const char* k_screenPrefab = "ModalDragonBook_UGUI";
  // Hands the screen the view data it draws from.
  using BindViewData = std::function<void(ModalDragonBook_UGUIData*)>;

  // Over the objects of the board given; the screen (none for the data alone) is handed the view
  // data at once through bindData.
  explicit DragonBookController_UGUI(PlayedBoard board, UGUI_ModalDialog* view = nullptr,
                                     const BindViewData& bindData = nullptr);
  ~DragonBookController_UGUI();
  DragonBookController_UGUI(const DragonBookController_UGUI&) = delete;
  DragonBookController_UGUI& operator=(const DragonBookController_UGUI&) = delete;

  // Reports the book ("dragon_book") and shows the active tab, or the first tab.
  void Show();
  void OnSwitchTab(const std::string& breedId);
  void BreedChosen(const std::string& breedId);
  void UpdateSelectedTab();
  // Loads or makes the record, builds the book again and refreshes the tabs.
  void RefreshBookData();
  void RefreshTabData();
  std::vector<std::shared_ptr<ModalDragonBook_UGUI_ItemData>> GetItemData(const std::string& breedId);
  // The item counts towards its tab's merge indicator (only Merge5 with the merge-five preference).
  bool CanMerge(const DragonBookItem& item) const;

  // Asks the player to confirm a merge of N (5 for Merge5, else 3) of the item's kind; the
  // confirmation merges (MergeConfirmed), its closing shows the active tab again. The N asked for;
  // none for an item not in the book.
  std::optional<int> OnRequestMerge(std::uint64_t guid);
  // Closes the book and merges N alike objects from it, the item's object leading. The partners are
  // collected first: unless N are found nothing changes (no home is left, the book keeps its items).
  // True when the merge started.
  bool MergeConfirmed(std::uint64_t guid);
  // Shows the item's object in a one-button dialog; nothing for an object that is gone.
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
  // Stops listening to the board (the screen's object is going).
  void Destroy();

  DragonBook& Book() { return *m_book; }
  const ModalDragonBook_UGUIData& ViewData() const { return m_viewData; }
  ModalDragonBook_UGUIData& ViewData() { return m_viewData; }
  // The record of the book's sets saved now (a breed seen or discovered).
  void PersistDragonBook();
  SaveData_DragonBook PersistDragonBookFirstTime();

 private:
  PlayedBoard m_board;
  std::optional<DragonBook> m_book;
  std::unique_ptr<Modal_SetDragonName> m_renamePopup;
  platform::Handle<UGUI_ModalDialog> m_view;  // the screen the rename popup's panel shows over
  ModalDragonBook_UGUIData m_viewData;
  bool m_listening = false;
  // Alive as long as the controller, for the calls of dialogs it opened.
  std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace ashvale
