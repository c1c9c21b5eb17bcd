#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "features/dragonbook/DragonBook.h"
#include "features/dragonbook/DragonBookScreen.h"
#include "game/PlayedBoard.h"

namespace ashvale {

class DrawnObject;
class DragonBookItemView;
class DragonBookTabView;

// Keeps the dragon book for the older screen and fills its tab and card views directly, by the same
// rules as the newer screen's controller: builds the book, shows the first discovered tab, marks a
// chosen breed seen, follows the board's objects while it lives (redrawing the tabs only when a breed
// is newly discovered) and merges from the book after the player confirmed. Never offers renaming.
// Lives as long as its screen; main thread only.
class DragonBookController {
 public:
  // Over the objects of the board given.
  DragonBookController(DragonBookScreen& view, PlayedBoard board);
  ~DragonBookController();
  DragonBookController(const DragonBookController&) = delete;
  DragonBookController& operator=(const DragonBookController&) = delete;

  // Statistics, the active (or first discovered) tab's cards, the tabs, and the "dragon_book" report.
  void Show();
  void OnSwitchTab(DragonBookTabView& tab);
  void UpdateTabViews();
  void UpdateItemViews(const std::string& breedId);
  bool CanMerge(const DragonBookItem& item) const;

  void OnInfo(DragonBookItemView& item);
  // Asks the player to confirm a merge of N of the card's kind; the N asked for, none for a card the
  // book does not have.
  std::optional<int> OnMerge(DragonBookItemView& item);
  // The older screen never offers renaming: nothing happens.
  void OnRename(DragonBookItemView& item);
  // Closes the book and merges N alike objects from it; see DragonBookRules::Merge. True when the
  // merge started.
  bool MergeConfirmed(std::uint64_t guid);

  void OnObjSpawn(DrawnObject& object);
  void OnObjBecomeAlive(DrawnObject& object) { OnObjSpawn(object); }
  void OnObjDestroy(DrawnObject& object);
  void OnMergeStart(DrawnObject& object);
  // Stops listening to the board (the screen's object is going).
  void Destroy();

  DragonBook& Book() { return *m_book; }
  void PersistDragonBook();

 private:
  void RebuildItems(const std::string& breedId);

  DragonBookScreen& m_view;
  PlayedBoard m_board;
  std::optional<DragonBook> m_book;
  bool m_listening = false;
  // Alive as long as the controller, for the calls of dialogs it opened.
  std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace ashvale
