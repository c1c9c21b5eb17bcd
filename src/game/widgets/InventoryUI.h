#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/data/CategoryID.h"
#include "core/UberDictionary.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class TextLabel;
class Transform;
}  // namespace platform

namespace ashvale {

class DiscoveryChain;
class MatchObjectDefinition;

// The base of an engine-UI inventory screen that browses board objects by merge chain in two levels:
// first one entry per chain whose first object has one of the screen's categories, then, once the
// subclass opens one (LoadItemsInScrollView), one entry per object of that chain. Subclasses choose
// the categories, fill the entries and may filter and sort them. The chains are gathered at the first
// opening and kept; a later opening shows the list as it was left. The screen steps aside (its
// container hidden) while a full-screen dialog is up. Main thread.
class InventoryUI : public platform::Component {
 public:
  using ChainDictionary = UberDictionary<std::string, std::shared_ptr<DiscoveryChain>>;

  platform::Handle<platform::GameObject> ContainerRoot;
  platform::Handle<platform::GameObject> ScrollViewRoot;  // its transform
  // Templates (inactive scene objects) of a first-level and a second-level entry.
  platform::Handle<platform::GameObject> ScrollItemSetPrefab;
  platform::Handle<platform::GameObject> ScrollItemPrefab;
  platform::Handle<platform::GameObject> ItemSetBackButton;
  platform::Handle<platform::TextLabel> ItemSetTitle;
  platform::Handle<platform::GameObject> ItemSetHeader;

  void OpenUI();
  void CloseUI();
  // Bound to the back button: the first level again.
  void OnClick_BackButton();
  // Bound to the close button.
  void OnClick_CloseButton() { CloseUI(); }
  void HideOnPopupOpen();
  void ShowOnPopupClose();

  // The entries now shown, in order.
  const std::vector<platform::Handle<platform::GameObject>>& ScrollViewItems() const { return _scrollViewItems; }
  const ChainDictionary& ItemSetChains() const { return _itemSetChains; }

 protected:
  InventoryUI() : platform::Component(platform::Ticks::None) {}

  virtual std::vector<CategoryID> GetFilterCategoryIds() const = 0;
  virtual void OnOpenUI() {}
  virtual void OnCloseUI() {}
  // Whether an object of the opened chain gets an entry.
  virtual bool FilterScrollViewItem(const MatchObjectDefinition& /*definition*/) { return true; }
  // The first level's order: the chains' ids in gathering order.
  virtual std::vector<std::string> SortItemChains(const ChainDictionary& chains);
  virtual void ConfigureScrollItemSet(platform::GameObject& entry, const std::string& chainId) = 0;
  virtual void ConfigureScrollItem(platform::GameObject& entry, const MatchObjectDefinition& definition) = 0;
  // The second level of the chain: header, back button and the chain's name as the title, then one
  // entry per object that passes the filter; an unknown chain shows no entries.
  virtual void LoadItemsInScrollView(const std::string& chainId);
  virtual void DoRefresh() {}

  void LoadItemSetsInScrollView();

 private:
  void GatherChains();
  void ClearScrollView();
  platform::GameObject* AddEntry(const platform::Handle<platform::GameObject>& prefab);
  static void SetActive(const platform::Handle<platform::GameObject>& object, bool active);

  std::vector<platform::Handle<platform::GameObject>> _scrollViewItems;
  bool _isFirstLoad = true;
  ChainDictionary _itemSetChains;
};

}  // namespace ashvale
