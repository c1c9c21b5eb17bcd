/*
 * Turns a plain tab of the dragon house modal into the inventory tab and runs it.
 * DragonHouseMenu_InventoryTab, at the end, swaps the plain tab and content views for the
 * inventory's own on the same game objects. The content view keeps the chosen set and chain ids;
 * each tap on a filter button changes them, rebuilds _filteredItems and reloads the grid. A tap on
 * an unlocked item moves it from the inventory to the basket. Elements and content both listen on
 * the house's event bus, the elements to draw themselves again and the content to update its limit
 * text.
 */
#include "features/dragon_house/menu/DragonHouseMenu_InventoryTab.h"

#include <algorithm>
#include <utility>

#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/ChainSetDefinition.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "core/TextFormat.h"
#include "features/dragon_house/menu/DragonHouseMenu_ItemData.h"
#include "game/GameBoardAnalytics.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/scroll/QVGridLayoutGroup.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;
using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

// Asked for anew at each use, so Unsubscribe and OnDestroy can tell whether the bus they
// subscribed to is still the current one.
SystemEventManager<SystemEventType>* HouseBus() { return DragonHouseManager::Services().EventBus(); }

// "dh_item_list": what the house board holds, with its cells.
void SendHouseItemList(const PlayedBoard& house) {
  // Nothing is sent while no house board is being played.
  if (const Board* board = house.Played())
    GameBoardAnalytics::SendDragonHouseItemList(*board, house.Registries().OffGridObjects());
}

// The chain an item's definition belongs to, and whether that chain belongs to the set.
const DiscoveryChain* ChainOf(const DragonHouseMenu_InventoryItemData& item) {
  // Null when the item has no definition or its definition has no chain. Such an item matches no
  // set and no chain, so it shows only while no filter is chosen.
  return item.MatchObjectDefinition ? item.MatchObjectDefinition->ChainObj : nullptr;
}
bool InSet(const DragonHouseMenu_InventoryItemData& item, const std::string& setId) {
  const DiscoveryChain* chain = ChainOf(item);
  return chain && chain->ChainSet && chain->ChainSet->SetId == setId;
}
bool InChain(const DragonHouseMenu_InventoryItemData& item, const std::string& chainId) {
  const DiscoveryChain* chain = ChainOf(item);
  return chain && chain->ChainId == chainId;
}

}  // namespace

// --- Element

DragonHouseMenu_InventoryItemData* DragonHouseMenu_InventoryItemView::Item() const {
  // Null while the element has no data or holds data of another kind; callers then leave the
  // widgets alone.
  return dynamic_cast<DragonHouseMenu_InventoryItemData*>(Data().get());
}

void DragonHouseMenu_InventoryItemView::Subscribe() {
  DragonHouseMenu_BaseItemView::Subscribe();
  // m_bus doubles as the "subscribed" mark: a second call adds no second listener, and a call made
  // while there was no bus leaves it null, so a later one tries again.
  if (m_bus) return;
  if (Events* bus = HouseBus()) {
    bus->Subscribe(SystemEventType::DragonHouseInventoryUpdated,
                   Listener::Bind<&DragonHouseMenu_InventoryItemView::OnInventoryUpdated>(this));
    m_bus = bus;
  }
}

void DragonHouseMenu_InventoryItemView::Unsubscribe() {
  DragonHouseMenu_BaseItemView::Unsubscribe();
  // The stored bus is used only if it is still the house's current one; after a change the old
  // pointer is dropped without being followed. The binding must name the same method and object as
  // in Subscribe to match.
  if (m_bus && m_bus == HouseBus())
    m_bus->Unsubscribe(SystemEventType::DragonHouseInventoryUpdated,
                       Listener::Bind<&DragonHouseMenu_InventoryItemView::OnInventoryUpdated>(this));
  m_bus = nullptr;
}

void DragonHouseMenu_InventoryItemView::OnInventoryUpdated(Events::SystemEvent) {
  // The event can arrive while the element holds no item, and then there is nothing to draw.
  if (Data()) Render();
}

void DragonHouseMenu_InventoryItemView::RefreshItemState() {
  DragonHouseMenu_InventoryItemData* item = Item();
  if (!item) return;
  // Must come before the state is chosen, which depends on the fresh amount: 0 gives Locked, 1 or
  // more gives Unlocked.
  item->RefreshDynamicProperties();
  _itemState = item->AmountInInventory < 1 ? ItemState::Locked : ItemState::Unlocked;
}

// Takes the place of the base labels without calling them. The prefab name stands in for a missing
// short name, and an item without a rarity clears Details, so no text of an earlier item remains.
void DragonHouseMenu_InventoryItemView::RenderItemLabels(const MatchObjectDefinition& definition) {
  const std::string shortName = definition.NameShort();
  UIUtils::SafeSetText(Name, shortName.empty() ? definition.PrefabName : shortName);
  UIUtils::SafeSetText(Details, definition.Rarity ? ScriptLocalization::Get(definition.Rarity->m_locKey_Name) : std::string());
}

void DragonHouseMenu_InventoryItemView::ShowIcon(const DragonHouseMenu_InventoryItemData& item, const platform::Color& tint) {
  // Stored before the icon check, so the tint is remembered even when the element has no icon.
  m_tint = tint;
  Component_UGUI_DrawnObjectIcon* icon = WorldIconView.Get();
  if (!icon) return;
  icon->gameObject().SetActive(true);
  Component_UGUI_DrawnObjectIcon::LayerOptions options;
  options.sortingOrder = 10;
  // Copied into the callback below, which therefore doesn't depend on the item staying alive.
  const float scale = item.IconScale();
  options.scale = [scale](const MatchObjectDefinition&) { return scale; };
  icon->CreateLayeredObject(item.PrefabName(), options);
  icon->SetColor(tint);
}

void DragonHouseMenu_InventoryItemView::Render() {
  DragonHouseMenu_BaseItemView::Render();
  const DragonHouseMenu_InventoryItemData* item = Item();
  if (!item) return;
  UIUtils::SafeSetState(LockedSwitch, ItemStateName(_itemState));
  const MatchObjectDefinition* definition = item->MatchObjectDefinition.get();
  // Rays are off at the start of each drawing. The locked branch returns before RenderRarity, so
  // an item whose last piece has gone doesn't keep them.
  RenderRays(false);
  if (definition) RenderItemLabels(*definition);
  // A locked item stays in the grid with its labels, but without a count and with its icon in
  // DisableColor.
  if (_itemState != ItemState::Unlocked) {
    UIUtils::SafeSetActive(ItemCount, false);
    ShowIcon(*item, DisableColor);
    return;
  }
  if (definition) RenderRarity(*definition);
  UIUtils::SafeSetActive(ItemCount, true);
  // The label sits on the ItemCount object itself; an amount of 3 reads "x3".
  if (platform::GameObject* count = ItemCount.Get())
    UIUtils::SafeSetText(count->GetComponent<platform::TextLabel>(),
                         TextFormat::Format("x{0}", {item->AmountInInventory}));
  ShowIcon(*item, EnabledColor);
}

void DragonHouseMenu_InventoryItemView::BT_Tap() {
  if (_itemState != ItemState::Unlocked) return;
  const DragonHouseMenu_InventoryItemData* item = Item();
  if (!item) return;
  const DropLootResult result = DragonHouseManager::TryMoveItemFromInventoryToBasket(item->MatchObjectDefinition.get());
  // Any other result ends here without an event or a message. After a success nothing is drawn
  // here either: the element changes when DragonHouseInventoryUpdated reaches OnInventoryUpdated.
  if (result != DropLootResult::Success) return;
  DragonHouseServices& services = DragonHouseManager::Services();
  // The room reported is the zone under the middle of the camera's view, or "roomNone" when that
  // point lies in no zone.
  const platform::Vector3 centre = services.MainCameraPosition();
  const std::string room =
      DrawnObject::GetDragonHomesZone(services.CurrentBoard(), centre.x, centre.y).value_or(std::string("roomNone"));
  platform::EngineLog::Log("Dragon house: " + item->PrefabName() + " goes from the inventory to the basket (" + room + ")");
  services.SendInventoryEvent("send_item_to_home", item->PrefabName(), room);
  services.SendRoomStateEvent();
}

void DragonHouseMenu_InventoryItemView::BT_ItemInfoPressed() {
  const DragonHouseMenu_InventoryItemData* item = Item();
  Events* bus = HouseBus();
  if (!item || !bus) return;
  DragonHouseMenu_ItemInfoParams params;
  params.MatchObjectDefinition = item->MatchObjectDefinition;
  // The item is already owned, so the info view gets no price: a cost of 0 in no currency.
  params.CostAmount = 0;
  params.CostCurrency = kNoCurrency;
  // The callback may run after the element is gone, hence the handle. It goes through BT_Tap, so
  // the state is checked again and the item moved is the one the element holds by then.
  const platform::Handle<DragonHouseMenu_InventoryItemView> self(this);
  params.BuyButtonCallback = [self] {
    if (DragonHouseMenu_InventoryItemView* view = self.Get()) view->BT_Tap();
  };
  bus->RaiseEvent(SystemEventType::DragonHouseItemInfoPressed, std::move(params));
}

// --- Filter buttons

void DragonHouseMenu_Inventory_ChainSetView::Configure(std::string id, const std::string& localisedName,
                                                       OnSelected onSelected) {
  ChainOrSetId = std::move(id);
  _onSelected = std::move(onSelected);
  UIUtils::SafeSetText(TextTitle, localisedName);
}

void DragonHouseMenu_Inventory_ChainSetView::OnClick_SelectItemSet() {
  // Does nothing until Configure has supplied the callback.
  if (_onSelected) _onSelected(*this);
}

// Sets the look and the flag without calling _onSelected, so the content view can mark buttons
// without starting another filter pass.
void DragonHouseMenu_Inventory_ChainSetView::SetSelectionState(bool selected) {
  UIUtils::SafeSetActive(Highlight, selected);
  IsSelected = selected;
}

// --- Content

void DragonHouseMenu_InventoryTabContentView::OnInit() {
  // Empty ids mean "no filter", so the list starts with all visible items.
  _selectedSetId.clear();
  _selectedChainId.clear();
  _filteredItems = VisibleItems();
  if (m_bus) return;
  if (Events* bus = HouseBus()) {
    // OnDestroy names the same three events; a type added here must be added there too. The
    // subscription lasts from init to destruction, so the limit text stays current while the tab
    // is hidden.
    for (const SystemEventType type : {SystemEventType::DragonHouseInventoryUpdated, SystemEventType::DragonHouseBasketItemInserted,
                                       SystemEventType::DragonHouseBasketItemPurchased})
      bus->Subscribe(type, Listener::Bind<&DragonHouseMenu_InventoryTabContentView::OnLimitChanged>(this));
    m_bus = bus;
  }
}

void DragonHouseMenu_InventoryTabContentView::OnDestroy() {
  if (m_bus && m_bus == HouseBus())
    for (const SystemEventType type : {SystemEventType::DragonHouseInventoryUpdated, SystemEventType::DragonHouseBasketItemInserted,
                                       SystemEventType::DragonHouseBasketItemPurchased})
      m_bus->Unsubscribe(type, Listener::Bind<&DragonHouseMenu_InventoryTabContentView::OnLimitChanged>(this));
  m_bus = nullptr;
  // The base class is torn down last, after the bus has let go of this view.
  DragonHouseMenu_BaseTabContentView::OnDestroy();
}

void DragonHouseMenu_InventoryTabContentView::OnLimitChanged(Events::SystemEvent) { RefreshDynamicProperties(); }

void DragonHouseMenu_InventoryTabContentView::RefreshDynamicProperties() {
  // With 12 items and a limit of 50 the text reads "12/50".
  UIUtils::SafeSetText(LimitText, TextFormat::Format("{0}/{1}", {DragonHouseManager::TotalInventoryCount(),
                                                                 DragonHouseManager::TotalInventoryLimit()}));
}

// Stops at the first match. Data of another kind and items that aren't Visible() are passed over,
// the same test FilterContentAndRefresh makes, so a button offered through it leads to at least
// one item.
bool DragonHouseMenu_InventoryTabContentView::AnyVisibleItem(
    const std::function<bool(const DragonHouseMenu_InventoryItemData&)>& matches) const {
  for (QVScrollViewElementData* data : VisibleItems()) {
    const auto* item = dynamic_cast<const DragonHouseMenu_InventoryItemData*>(data);
    if (item && item->Visible() && matches(*item)) return true;
  }
  return false;
}

void DragonHouseMenu_InventoryTabContentView::OnRefresh() {
  RefreshDynamicProperties();
  // The row is rebuilt from nothing at each refresh, or every refresh would add its buttons a
  // second time.
  ClearScrollView(SetViews);
  if (DragonHouseMenu_Inventory_ChainSetView* all = AddSetView(k_allSetsId)) all->SetSelectionState(true);
  for (const auto& set : DiscoveryChain::FindChainSetsWithTag(ChainSetDefinition::DragonHouseInventoryTag)) {
    if (!set) continue;
    // The lambda below refers to this local, which works because AnyVisibleItem runs it before
    // returning.
    const std::string id = set->SetId;
    if (AnyVisibleItem([&id](const DragonHouseMenu_InventoryItemData& item) { return InSet(item, id); })) AddSetView(id);
  }
  ShowInfo();
}

void DragonHouseMenu_InventoryTabContentView::ShowInfo() {
  // Needs both info objects; with one missing, neither is changed.
  if (!_infoEmpty.Get() || !_infoPopulated.Get()) return;
  // Asks about all visible items and not the filtered ones, so the empty message speaks of the
  // whole inventory whatever filter is set.
  const bool any = AnyVisibleItem([](const DragonHouseMenu_InventoryItemData&) { return true; });
  UIUtils::SafeSetActive(_infoEmpty, !any);
  UIUtils::SafeSetActive(_infoPopulated, any);
}

void DragonHouseMenu_InventoryTabContentView::OnSelectSet(DragonHouseMenu_Inventory_ChainSetView& button) {
  // Read before the loop, which clears the flag on every set button, this one included.
  const bool wasSelected = button.IsSelected;
  for (const auto& handle : SetViews)
    if (DragonHouseMenu_Inventory_ChainSetView* view = handle.Get()) view->SetSelectionState(false);
  // A second tap on the chosen set keeps the chain choice and the chain row as they are and only
  // reloads the list.
  if (wasSelected) {
    button.SetSelectionState(true);
    FilterContentAndRefresh();
    return;
  }
  // The old chain belonged to the former set; kept, it would outrank the new set in
  // FilterContentAndRefresh.
  _selectedChainId.clear();
  // The id of the "all" button is stored as an empty string, which the filter reads as no set
  // restriction.
  _selectedSetId = button.ChainOrSetId == k_allSetsId ? std::string() : button.ChainOrSetId;
  button.SetSelectionState(true);
  // Only chain buttons are destroyed here. The tapped button is in the set row, so it outlives its
  // own callback.
  ClearScrollView(ChainViews);
  if (!_selectedSetId.empty())
    if (DragonHouseMenu_Inventory_ChainSetView* all = AddChainView(k_allChainsId)) all->SetSelectionState(true);
  // With every set chosen the lookup asks for the chains of no set: none of this tab's items.
  for (DiscoveryChain* chain : DiscoveryChain::FindChainsWithSetId(_selectedSetId)) {
    if (!chain) continue;
    const std::string id = chain->ChainId;
    if (AnyVisibleItem([&id](const DragonHouseMenu_InventoryItemData& item) { return InChain(item, id); }))
      AddChainView(id);
  }
  FilterContentAndRefresh();
}

void DragonHouseMenu_InventoryTabContentView::OnSelectChain(DragonHouseMenu_Inventory_ChainSetView& button) {
  // Read before the loop clears it. A second tap on the chosen chain marks it again and keeps its
  // id, so one chain button stays selected after each tap.
  const bool wasSelected = button.IsSelected;
  for (const auto& handle : ChainViews)
    if (DragonHouseMenu_Inventory_ChainSetView* view = handle.Get()) view->SetSelectionState(false);
  button.SetSelectionState(true);
  if (!wasSelected) _selectedChainId = button.ChainOrSetId == k_allChainsId ? std::string() : button.ChainOrSetId;
  FilterContentAndRefresh();
}

void DragonHouseMenu_InventoryTabContentView::FilterContentAndRefresh() {
  _filteredItems.clear();
  for (QVScrollViewElementData* data : VisibleItems()) {
    const auto* item = dynamic_cast<const DragonHouseMenu_InventoryItemData*>(data);
    if (!item || !item->Visible()) continue;
    // A chosen chain decides alone, without asking for the set, since chain buttons are made only
    // for chains of the chosen set. Without a chain the set decides, and without either every
    // visible item passes.
    if (!_selectedChainId.empty() ? InChain(*item, _selectedChainId)
                                  : (_selectedSetId.empty() || InSet(*item, _selectedSetId)))
      _filteredItems.push_back(data);
  }
  ReloadContent(&_filteredItems);
}

DragonHouseMenu_Inventory_ChainSetView* DragonHouseMenu_InventoryTabContentView::AddButton(
    const std::string& buttonTemplate, platform::GameObject* parent, const std::string& id, const std::string& title,
    void (DragonHouseMenu_InventoryTabContentView::*onSelected)(DragonHouseMenu_Inventory_ChainSetView&)) {
  // With no parent row or no registered template the answer is null, and callers go on without
  // that button.
  if (!parent || !engine().HasTemplate(buttonTemplate)) return nullptr;
  platform::GameObject* object = engine().InstantiateTemplate(buttonTemplate, &parent->transform());
  auto* button = object ? object->GetComponent<DragonHouseMenu_Inventory_ChainSetView>() : nullptr;
  if (!button) return nullptr;
  object->SetName(id);
  // The button keeps this callback, so it holds a handle and a tap does nothing once the content
  // view is gone.
  const platform::Handle<DragonHouseMenu_InventoryTabContentView> self(this);
  button->Configure(id, title, [self, onSelected](DragonHouseMenu_Inventory_ChainSetView& tapped) {
    if (DragonHouseMenu_InventoryTabContentView* content = self.Get()) (content->*onSelected)(tapped);
  });
  // Every button starts unselected; callers mark the "all" button themselves.
  button->SetSelectionState(false);
  return button;
}

DragonHouseMenu_Inventory_ChainSetView* DragonHouseMenu_InventoryTabContentView::AddSetView(const std::string& setId) {
  // A set's title is looked up under its id with "/Name" added, while a chain's id is itself the
  // key.
  DragonHouseMenu_Inventory_ChainSetView* button =
      AddButton(SetButtonTemplate, SetsContentRoot.Get(), setId, ScriptLocalization::Get(setId + "/Name"),
                &DragonHouseMenu_InventoryTabContentView::OnSelectSet);
  // Only listed buttons are unmarked by OnSelectSet and removed by ClearScrollView, so each one
  // made has to be added here.
  if (button) SetViews.emplace_back(button);
  return button;
}

DragonHouseMenu_Inventory_ChainSetView* DragonHouseMenu_InventoryTabContentView::AddChainView(const std::string& chainId) {
  DragonHouseMenu_Inventory_ChainSetView* button =
      AddButton(ChainButtonTemplate, ChainsContentRoot.Get(), chainId, ScriptLocalization::Get(chainId),
                &DragonHouseMenu_InventoryTabContentView::OnSelectChain);
  if (button) ChainViews.emplace_back(button);
  return button;
}

void DragonHouseMenu_InventoryTabContentView::ClearScrollView(
    std::vector<platform::Handle<DragonHouseMenu_Inventory_ChainSetView>>& buttons) {
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    if (DragonHouseMenu_Inventory_ChainSetView* button = it->Get()) {
      // Out of the row at once, so a rebuilt row in the same frame stands alone.
      button->gameObject().SetActive(false);
      button->gameObject().transform().SetParent(nullptr);
      button->engine().Destroy(&button->gameObject());
    }
  buttons.clear();
}

// --- Tab button

void DragonHouseMenu_InventoryTabView::HandleSelected() {
  // The item and room stay empty because the event concerns the tab as a whole. The board's item
  // list goes out only on opening.
  DragonHouseManager::Services().SendInventoryEvent("open", "", "");
  SendHouseItemList(Board);
}

void DragonHouseMenu_InventoryTabView::HandleUnselected() {
  DragonHouseManager::Services().SendInventoryEvent("close", "", "");
}

// --- Templates

namespace {

// Short names for the shared builders. Calls through a function pointer can't use default
// arguments, so every argument is written out below.
constexpr auto Label = &template_pieces::EngineLabel;
constexpr auto Switch = &template_pieces::EngineStateSwitch;

void RegisterElementTemplates(platform::Engine& engine) {
  // A template is registered once per engine; the check lets the tab be built again without
  // registering it twice.
  if (!engine.HasTemplate(DragonHouseMenu_InventoryItemView::k_templateName))
    engine.RegisterTemplate(DragonHouseMenu_InventoryItemView::k_templateName, [](platform::GameObject& root) {
      // The same size as the grid cell in List; change both together.
      constexpr platform::Vector2 kSize{300.0f, 360.0f};
      root.AddComponent<platform::RectTransform>()->SetSizeDelta(kSize);
      auto* layout = root.AddComponent<platform::LayoutElement>();
      layout->minWidth = layout->preferredWidth = kSize.x;
      layout->minHeight = layout->preferredHeight = kSize.y;
      auto* view = root.AddComponent<DragonHouseMenu_InventoryItemView>();
      template_pieces::EngineButton(root, "TapButton", 0.0f, 0.0f, kSize.x, kSize.y,
                                    Bound<&DragonHouseMenu_InventoryItemView::BT_Tap>(view));
      view->Name = Label(root, "Name", 0.0f, 140.0f);
      view->Details = Label(root, "Details", 0.0f, 100.0f);
      // Render picks a state by ItemStateName, so these names have to match it. RefreshItemState
      // here chooses only Locked or Unlocked.
      view->LockedSwitch = Switch(root, "LockedSwitch", {"Locked", "TapToUnlock", "Unlocked"});
      view->RaritySwitch = Switch(root, "RaritySwitch",
                                  {"Common", "Uncommon", "Rare", "Epic", "Legendary", "Mythical", "Premium", "Event"});
      platform::GameObject& count = EngineChild(root, "ItemCount", 100.0f, -140.0f, 100.0f, 50.0f);
      // On the ItemCount object itself, because Render looks for the label there and not in a
      // child.
      count.AddComponent<platform::TextLabel>();
      view->ItemCount = &count;
      platform::GameObject& rays = EngineChild(root, "PremiumRaysVfx", 0.0f, 40.0f, 240.0f, 240.0f);
      rays.SetActive(false);
      view->PremiumRaysVfx = &rays;
      platform::GameObject& icon = EngineChild(root, "WorldIconView", 0.0f, 40.0f, 180.0f, 180.0f);
      // Hidden until ShowIcon turns it on with the first item drawn.
      icon.SetActive(false);
      view->WorldIconView = icon.AddComponent<Component_UGUI_DrawnObjectIcon>();
      template_pieces::EngineButton(root, "InfoButton", 120.0f, 150.0f, 60.0f, 60.0f,
                                    Bound<&DragonHouseMenu_InventoryItemView::BT_ItemInfoPressed>(view));
    });
  if (!engine.HasTemplate(DragonHouseMenu_Inventory_ChainSetView::k_templateName))
    engine.RegisterTemplate(DragonHouseMenu_Inventory_ChainSetView::k_templateName, [](platform::GameObject& root) {
      constexpr platform::Vector2 kSize{180.0f, 70.0f};
      root.AddComponent<platform::RectTransform>()->SetSizeDelta(kSize);
      auto* layout = root.AddComponent<platform::LayoutElement>();
      layout->minWidth = layout->preferredWidth = kSize.x;
      layout->minHeight = layout->preferredHeight = kSize.y;
      root.AddComponent<platform::Image>();
      auto* button = root.AddComponent<DragonHouseMenu_Inventory_ChainSetView>();
      // The whole button is the tap area and leads to OnClick_SelectItemSet, which passes the
      // button itself to the content view.
      root.AddComponent<platform::Button>()->onClick().AddListener(
          Bound<&DragonHouseMenu_Inventory_ChainSetView::OnClick_SelectItemSet>(button));
      button->TextTitle = Label(root, "TextTitle", 0.0f, 0.0f);
      platform::GameObject& highlight = EngineChild(root, "Highlight", 0.0f, 0.0f, kSize.x, kSize.y);
      highlight.SetActive(false);
      button->Highlight = &highlight;
    });
}

// The element grid of three columns under the content.
QVScrollView* List(platform::GameObject& content) {
  platform::GameObject* holder = content.engine().CreateGameObject("Content", &content.transform());
  auto* rect = holder->AddComponent<platform::RectTransform>();
  // Stretched across the parent's width and held at its top edge; with the pivot at the top as
  // well, the holder grows downwards as the fitter adds height.
  rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rect->SetPivot({0.5f, 1.0f});
  rect->SetSizeDelta({0.0f, 0.0f});
  holder->AddComponent<platform::ContentSizeFitter>()->verticalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
  auto* grid = holder->AddComponent<QVGridLayoutGroup>();
  grid->SetConstraint(QVGridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(3);
  // Three cells of 300 and two gaps of 20 take a width of 940.
  grid->SetCellSize({300.0f, 360.0f});
  grid->SetSpacing({20.0f, 20.0f});
  auto* scroll = content.AddComponent<QVScrollView>();
  scroll->content = rect;
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->_useGridLayoutGroup = true;
  scroll->_gridLayoutGroup = grid;
  // Six elements are two full rows of three.
  scroll->BufferElements = 6;
  return scroll;
}

platform::GameObject& Row(platform::GameObject& parent, const char* name, float y) {
  platform::GameObject& row = EngineChild(parent, name, 0.0f, y, 1000.0f, 80.0f);
  // Buttons are 180 wide, so five with their gaps of 10 take 940 of the row's 1000; a sixth would
  // need 1130.
  row.AddComponent<platform::HorizontalLayoutGroup>()->spacing = 10.0f;
  return row;
}

}  // namespace

Component_UGUI_ModalDragonHouse::TabViewRef DragonHouseMenu_InventoryTab(Component_UGUI_ModalDragonHouse::TabViewRef plain,
                                                                        PlayedBoard board) {
  DragonHouseMenu_TabView* plainTab = plain.TabView.Get();
  DragonHouseMenu_BaseTabContentView* plainContent = plain.TabContentView.Get();
  // Checked before anything is changed, so a reference with a missing view comes back untouched.
  if (!plainTab || !plainContent) return plain;
  platform::Engine& engine = plainTab->engine();
  // Comes before the views are built: AddButton gives no filter buttons while their template is
  // unknown.
  RegisterElementTemplates(engine);

  // The tab button: the same widgets, with the inventory's selection handlers, and the button's tap
  // bound to it.
  platform::GameObject& tabObject = plainTab->gameObject();
  auto* tab = tabObject.AddComponent<DragonHouseMenu_InventoryTabView>();
  tab->Board = std::move(board);
  // The new view is added while the plain one still exists, so its widget handles can be taken
  // over; only then is the plain one destroyed.
  tab->Name = plainTab->Name;
  tab->BadgeContainer = plainTab->BadgeContainer;
  tab->BadgeAmountLabel = plainTab->BadgeAmountLabel;
  tab->SelectedStateSwitch = plainTab->SelectedStateSwitch;
  if (auto* button = tabObject.GetComponent<platform::Button>()) {
    // Without this a tap would also be sent to the plain tab's handlers, whose view is destroyed
    // just below.
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener(Bound<&DragonHouseMenu_TabView::BT_Tap>(static_cast<DragonHouseMenu_TabView*>(tab)));
  }
  engine.DestroyImmediate(plainTab);

  // The content: a list of the inventory's own elements (a list is bound to the view that names its
  // elements, so the plain one goes with its view), the filter rows, the limit and the info objects.
  platform::GameObject& content = plainContent->gameObject();
  // Read now, because the plain content view is gone by the time the new one needs them.
  const auto padding = plainContent->PaddingBehavior;
  const auto anchored = plainContent->AnchoredElementContainer;
  if (QVScrollView* plainList = plainContent->ScrollView.Get()) {
    // Fetched before the list is destroyed, as the list is the only way to it here. The holder
    // goes too, since List creates a new one.
    platform::RectTransform* holder = plainList->content.Get();
    engine.DestroyImmediate(plainList);
    if (holder) engine.DestroyImmediate(&holder->gameObject());
  }
  engine.DestroyImmediate(plainContent);
  auto* inventory = content.AddComponent<DragonHouseMenu_InventoryTabContentView>();
  inventory->ScrollView = List(content);
  inventory->PaddingBehavior = padding;
  inventory->AnchoredElementContainer = anchored;
  // Called once the list, the padding and the anchored container are in place.
  inventory->InitScrollView();
  // Both rows are 80 high: this one reaches down to 520 and the chain row up to 510, which leaves
  // a gap of 10.
  inventory->SetsContentRoot = &Row(content, "SetsContentRoot", 560.0f);
  inventory->ChainsContentRoot = &Row(content, "ChainsContentRoot", 470.0f);
  inventory->LimitText = Label(content, "LimitText", 380.0f, -560.0f);
  platform::GameObject& empty = EngineChild(content, "InfoEmpty", 0.0f, 0.0f, 600.0f, 200.0f);
  Label(empty, "Text", 0.0f, 0.0f)->SetText(ScriptLocalization::Get("Dialogs/DH_Inventory_Empty"));
  // Both info objects start hidden; ShowInfo turns on one of them at the first refresh.
  empty.SetActive(false);
  inventory->_infoEmpty = &empty;
  platform::GameObject& populated = EngineChild(content, "InfoPopulated", 0.0f, -500.0f, 600.0f, 60.0f);
  Label(populated, "Text", 0.0f, 0.0f)->SetText(ScriptLocalization::Get("Dialogs/DH_Inventory_TapToPlace"));
  populated.SetActive(false);
  inventory->_infoPopulated = &populated;
  // The tab id is kept, so the modal knows the new views under the same tab as before.
  return Component_UGUI_ModalDragonHouse::TabViewRef{plain.TabId, tab, inventory};
}

}  // namespace ashvale
