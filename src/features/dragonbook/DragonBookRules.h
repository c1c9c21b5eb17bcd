#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "features/dragonbook/DragonBook.h"
#include "features/dragonbook/ModalDragonBook_UGUIData.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Math.h"

namespace ashvale {

class MatchObjectDefinition;

// The rules of the dragon book that both screen generations share: what a tab and a card show, the
// merge confirmation and the merge from the book, an item's info dialog, the book's saves and
// report, the rarity tables, and the counts of the HUD button. Main thread only.
class DragonBookRules {
 public:
  static constexpr const char* kNoNameTerm = "Script/TapToSetName";
  static constexpr const char* kLevelTerm = "Script/ObjectLevelLabel_WithNumber";
  static constexpr const char* kMergeNTerm = "Script/MergeN";

  // The strip above the cards and a tab's border and background, by the breed's rarity; the breed
  // name's colour. Only Common, Rare, Premium and Event have entries: others log and give the
  // Common entry.
  // The icon size step of a card for a dragon's visible level, 0 to 3: levels 2 and 8 are step 1,
  // 3 and 9 step 2, 4 and 10 step 3, every other level step 0. Each book generation has its scales.
  static int IconScaleStep(std::int32_t visibleLevel) {
    switch (visibleLevel) {
      case 2:
      case 8:
        return 1;
      case 3:
      case 9:
        return 2;
      case 4:
      case 10:
        return 3;
      default:
        return 0;
    }
  }
  static std::string GetStripSpriteName(RarityID rarity);
  static std::string GetBorderSpriteName(RarityID rarity);
  static platform::Color GetBreedNameColor(RarityID rarity);

  // The item counts towards its tab's merge indicator (only Merge5 with the merge-five preference).
  static bool CanMerge(const DragonBook& book, const DragonBookItem& item);
  // What the tab shows (its state Unfocused when discovered, else Undiscovered).
  static DragonBookTabValues TabValues(const DragonBook& book, const DragonBookTab& tab);
  // What the item's card shows; sets the item's merge info. The rename control only when offered.
  static DragonBookItemValues ItemValues(const DragonBook& book, DragonBookItem& item, bool offerRename);

  // Asks, stacked over the book, whether to merge N of the item's kind (N the item's merge takes):
  // the green button runs confirmed, the dialog's closing runs closed (when set). None, showing
  // nothing, for an item the book does not have.
  static std::optional<int> ShowMergeConfirmation(const DragonBook& book, std::uint64_t guid,
                                                  std::function<void()> confirmed, std::function<void()> closed);

  enum class MergeResult { Refused, NotStarted, Started };
  // Merges N alike objects from the book, the item's object leading. The partners are collected
  // first: unless N are found nothing changes (Refused: no home is left, the book keeps its items).
  // Otherwise the members leave the book (then removed runs), dragons are forced out of their homes
  // and the match starts; the camera follows the first member not inside a home, else the leader's
  // home.
  static MergeResult Merge(const PlayedBoard& board, DragonBook& book, std::uint64_t guid,
                           const std::function<void()>& removed);

  // Shows the item's object (on the board) in a one-button dialog: a dragon's level, chain, power and
  // actions, an egg's short description; nothing for an object that is gone.
  static void ShowInfo(const PlayedBoard& board, std::uint64_t guid);

  // "dragon_book": per breed (its id after the last "/", in the book's order) the counts per level.
  static void SendDragonBookEvent(const DragonBook& book);
  // The book over the board and the saved record, or over the first-use record made and saved now.
  static DragonBook LoadOrMakeBook(const PlayedBoard& board);
  // The first-use record: the chain keys of the board's eggs and dragons as discovered, the breeds
  // whose chain the player knows as seen; saved at once.
  static SaveData_DragonBook PersistDragonBookFirstTime(const PlayedBoard& board);
  static void PersistDragonBook(const DragonBook& book);

  // The dragon definitions discovered (discovery state 2 or 3).
  static std::int32_t GetTotalDragonsDiscovered();
  // A dragon, or an egg whose chain key is a breed of the book.
  static bool IsTypeMergeableFromDragonBook(const MatchObjectDefinition& definition);
  // The definitions of that type of which the board holds at least 3 (5 with the merge-five
  // preference) and at least 3 can be merged from the book.
  static std::int32_t CountMergesForDragonBookPIP(const PlayedBoard& board);
};

}  // namespace ashvale
