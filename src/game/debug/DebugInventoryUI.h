#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/PlayedBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

class DiscoveryChain;
class MatchObjectDefinition;

// A chain row of the item spawner.
class DebugInventoryScrollItemSet final : public platform::Component {
 public:
  DebugInventoryScrollItemSet() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::UILabel> TextTitle;
  std::string _chainId;
  std::function<void(const std::string&)> _onSelected;
  void OnClick() {
    if (_onSelected) _onSelected(_chainId);
  }
};

// An item row of the item spawner.
class DebugInventoryScrollItem final : public platform::Component {
 public:
  DebugInventoryScrollItem() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::UILabel> ItemName;
  platform::Handle<platform::UILabel> TemplateName;
  std::shared_ptr<MatchObjectDefinition> _itemDefinition;
  std::function<void(const std::shared_ptr<MatchObjectDefinition>&)> _onTapCallback;
  void OnClick() {
    if (_onTapCallback) _onTapCallback(_itemDefinition);
  }
};

// The item spawner: every chain whose first member has a category, filtered by the typed text
// (letter case ignored) and the dragons toggle; a chain lists its members, and a tapped member is
// made on a free cell near the screen centre (or, without room, a dialog says so).
class DebugInventoryUI final : public platform::Component {
 public:
  static constexpr const char* k_chainPrefix = "Obj/Chain/";

  DebugInventoryUI() : platform::Component(platform::Ticks::None) {}

  // The board a tapped member is made on (the game's board in play until its builder gives one).
  void UseBoard(PlayedBoard board) { _board = std::move(board); }

  platform::Handle<platform::GameObject> ContainerRoot;
  platform::Handle<platform::GameObject> ScrollViewRoot;
  platform::Handle<platform::GameObject> ItemSetBackButton;
  platform::Handle<platform::UILabel> ItemSetTitle;
  platform::Handle<platform::GameObject> ItemSetHeader;
  platform::Handle<platform::GameObject> SearchRoot;
  // What the search field and the dragons toggle hold.
  std::string InputFilter;
  bool ToggleDragons = false;

  void OpenUI();
  void CloseUI();
  void OnClick_CloseButton() { CloseUI(); }
  void OnClick_BackButton() { ListChains(); }
  void ListChains();
  void ListItems(const std::string& chainKey);
  void Filter();
  void OnItemTapped(const std::shared_ptr<MatchObjectDefinition>& definition);

  // The chain rows shown after the last filter, by chain key.
  std::vector<std::string> ShownChainKeys() const;
  const std::map<std::string, DiscoveryChain*>& ItemSetChains() const { return _itemSetChains; }

 private:
  void ClearRows();

  bool _isFirstLoad = true;
  PlayedBoard _board;
  std::map<std::string, DiscoveryChain*> _itemSetChains;
  std::vector<platform::Handle<DebugInventoryScrollItemSet>> _scrollViewItemSets;
  std::vector<platform::Handle<DebugInventoryScrollItem>> _scrollViewItems;
};

}  // namespace ashvale
