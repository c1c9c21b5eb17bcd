#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

class MatchObjectDefinition;

// A row of the browser naming a chain set or a chain; a tap hands its id on.
class DragonHouseInventoryScrollItemSet final : public platform::Component {
 public:
  DragonHouseInventoryScrollItemSet() : platform::Component(platform::Ticks::None) {}

  static constexpr const char* k_templateName = "DragonHouseInventoryScrollItemSet";

  platform::Handle<platform::TextLabel> TextTitle;
  platform::Handle<platform::GameObject> Highlight;

  // The title is the id without "Obj/Set/" and "Obj/Chain/".
  void Configure(std::string id, std::function<void(const std::string&)> onSelected);
  void SetSelectionState(bool selected);
  bool IsSelected() const { return m_selected; }
  void OnClick_SelectItemSet();
  const std::string& Id() const { return _chainOrSetId; }

 private:
  std::string _chainOrSetId;
  std::function<void(const std::string&)> _onSelected;
  bool m_selected = false;
};

// A row of the browser for one kind of house item: its picture and how many the inventory holds
// ("x3"), following every inventory change.
class DragonHouseInventoryScrollItem final : public platform::Component {
 public:
  DragonHouseInventoryScrollItem() : platform::Component(platform::Ticks::None) {}

  static constexpr const char* k_templateName = "DragonHouseInventoryScrollItem";

  platform::Handle<platform::Image> ItemImage;
  platform::Handle<platform::TextLabel> ItemAmount;

  void Configure(std::shared_ptr<const MatchObjectDefinition> definition,
                 std::function<void(DragonHouseInventoryScrollItem&)> onTap);
  void UpdateItemAmountLabel();
  void DoRefresh() { UpdateItemAmountLabel(); }
  void OnClick_SelectItem();
  const MatchObjectDefinition* Definition() const { return _itemDefinition.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  using Events = SystemEventManager<SystemEventType>;
  void OnInventoryUpdated(Events::SystemEvent event) {
    (void)event;
    UpdateItemAmountLabel();
  }

  std::shared_ptr<const MatchObjectDefinition> _itemDefinition;
  std::function<void(DragonHouseInventoryScrollItem&)> _onTapCallback;
  Events* m_bus = nullptr;
};

// The in-house inventory browser: the house's chain sets, a set's chains, a chain's items with the
// count kept of each; a tap on an item places one on the board. Keeps where it was between
// openings; the object info bar is told when it opens and closes.
class DragonHouseInventoryUI : public platform::Component {
 public:
  enum class BrowserState : std::int32_t { Sets = 0, Chains = 1, Items = 2 };

  DragonHouseInventoryUI() : platform::Component(platform::Ticks::None) {}

  static DragonHouseInventoryUI* Instance() { return _instance.Get(); }

  platform::Handle<platform::GameObject> ContainerRoot;
  platform::Handle<platform::GameObject> ScrollViewRoot;
  std::string ItemSetTemplate = DragonHouseInventoryScrollItemSet::k_templateName;
  std::string ItemTemplate = DragonHouseInventoryScrollItem::k_templateName;
  platform::Handle<platform::GameObject> ItemSetBackButton;
  platform::Handle<platform::TextLabel> ItemSetTitle;
  platform::Handle<platform::GameObject> ItemSetHeader;

  bool IsOpen() const;
  void OpenUI();
  void CloseUI();
  void OnClick_CloseButton() { CloseUI(); }
  void OnClick_BackButton();
  void DoRefresh();

  BrowserState State() const { return _browserState; }
  const std::string& ChosenSetId() const { return _chosenSetId; }
  const std::string& ChosenChainId() const { return _chosenChainId; }
  const std::vector<platform::Handle<platform::GameObject>>& Rows() const { return _scrollViewItems; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  virtual void LoadItemsInScrollView(const std::string& chainId);

  void LoadItemSetsInScrollView();
  void LoadItemChainsInScrollView(const std::string& setId);
  void ClearScrollView();
  void OnTapScrollItem(DragonHouseInventoryScrollItem& row);
  platform::GameObject* AddRow(const std::string& templateName, const std::string& id);

 private:
  void OnFullscreenEnabled();
  void OnFullscreenDisabled();
  void StopListeningForFullscreen();

  static inline platform::Handle<DragonHouseInventoryUI> _instance;
  bool _isFirstLoad = true;
  std::vector<platform::Handle<platform::GameObject>> _scrollViewItems;
  std::string _chosenSetId;
  std::string _chosenChainId;
  BrowserState _browserState = BrowserState::Sets;
  bool m_listeningForFullscreen = false;
};

}  // namespace ashvale
