/*
 * Replaces the book's tabs and cards and switches the active tab, raising each event only after
 * the new state is in place, so that listeners read current values.
 */
#include "features/dragonbook/ModalDragonBook_UGUIData.h"

#include <set>

namespace ashvale {

void ModalDragonBook_UGUIData::SetTabs(std::vector<std::shared_ptr<ModalDragonBook_UGUI_TabData>> list) {
  // Keyed by breed: a breed handed twice keeps its first place.
  std::set<std::string> seen;
  std::erase_if(list, [&seen](const std::shared_ptr<ModalDragonBook_UGUI_TabData>& tab) {
    return !tab || !seen.insert(tab->breedId).second;
  });
  tabs = SharedList<ModalDragonBook_UGUI_TabData>(std::move(list));
  TabsChanged.Invoke();
}

void ModalDragonBook_UGUIData::SetItems(std::vector<std::shared_ptr<ModalDragonBook_UGUI_ItemData>> list) {
  std::set<std::uint64_t> seen;
  // Of cards with the GUIDs 7, 9 and 7 the first two stay; null entries are dropped before their
  // GUID is read.
  std::erase_if(list, [&seen](const std::shared_ptr<ModalDragonBook_UGUI_ItemData>& item) {
    return !item || !seen.insert(item->guid).second;
  });
  items = SharedList<ModalDragonBook_UGUI_ItemData>(std::move(list));
  ItemsChanged.Invoke();
}

bool ModalDragonBook_UGUIData::TrySetActiveTab(const std::string& breedId, RarityID rarity,
                                               std::optional<std::string>& previous) {
  previous.reset();
  // On failure previous is left empty; on success it is empty too when no tab was active before.
  if (Tab(breedId) == nullptr) return false;
  previous = activeTab;
  stripRarity = rarity;
  activeTab = breedId;
  ActiveTabChanged.Invoke();
  return true;
}

// The pointer is borrowed from the list, so it should not be kept across a SetTabs.
ModalDragonBook_UGUI_TabData* ModalDragonBook_UGUIData::Tab(const std::string& breedId) const {
  for (ModalDragonBook_UGUI_TabData& tab : tabs)
    if (tab.breedId == breedId) return &tab;
  return nullptr;
}

}  // namespace ashvale
