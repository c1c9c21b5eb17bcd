/*
 * Runs the inventory browser, a list with three levels: the sets tagged as house items, the chains
 * of a chosen set, and the items of a chosen chain. A tap on a set or chain calls back into the
 * browser, which destroys the rows and builds the next level; the back button climbs again, using
 * the remembered set id. A tap on an item asks DragonHouseManager to move it to the board, and the
 * amounts shown come from that manager's save data. Between opening and closing, the browser also
 * hides under full-screen dialogs and reappears after them.
 */
#include "features/dragon_house/DragonHouseInventoryUI.h"

#include <algorithm>
#include <utility>

#include "board/data/ChainSetDefinition.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/hud/Component_ObjectInfoBar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIToolkit.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/FullscreenController.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using Events = SystemEventManager<SystemEventType>;
using Listener = Events::SystemEventListener;
using Handler = FullscreenController::Handler;

// The menu's chain-set tag of house items.
constexpr const char* k_houseTag = "dh";

// Each search resumes where the last piece was erased, so "Obj/Set/Tree" without "Obj/Set/"
// becomes "Tree". The loop ends because every hit shortens the text; part must therefore not be
// empty, as an empty one would be found for ever.
void RemoveAll(std::string& text, std::string_view part) {
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

}  // namespace

// --- DragonHouseInventoryScrollItemSet

void DragonHouseInventoryScrollItemSet::Configure(std::string id, std::function<void(const std::string&)> onSelected) {
  _chainOrSetId = std::move(id);
  _onSelected = std::move(onSelected);
  // Only the title loses its prefix. For "Obj/Chain/Stone" the label reads "Stone", while the
  // callback still receives the whole id, which the lookups need.
  std::string title = _chainOrSetId;
  RemoveAll(title, "Obj/Set/");
  RemoveAll(title, "Obj/Chain/");
  UIUtils::SafeSetText(TextTitle.Get(), title);
}

void DragonHouseInventoryScrollItemSet::SetSelectionState(bool selected) {
  m_selected = selected;
  UIUtils::SafeSetActive(Highlight, selected);
}

void DragonHouseInventoryScrollItemSet::OnClick_SelectItemSet() {
  // The callback may clear the rows, this one with them: it runs from a copy.
  const auto onSelected = _onSelected;
  // Copied as well, because the callback receives it by reference and would otherwise read from a
  // row it may just have destroyed.
  const std::string id = _chainOrSetId;
  if (onSelected) onSelected(id);
}

// --- DragonHouseInventoryScrollItem

void DragonHouseInventoryScrollItem::Awake() {
  if (Events* bus = DragonHouseManager::Services().EventBus()) {
    bus->Subscribe(SystemEventType::DragonHouseInventoryUpdated,
                   Listener::Bind<&DragonHouseInventoryScrollItem::OnInventoryUpdated>(this));
    m_bus = bus;
  }
}

void DragonHouseInventoryScrollItem::OnDestroy() {
  // A bus that is no longer the services' current one may be gone, so it is left alone and only
  // the pointer is dropped.
  if (m_bus && m_bus == DragonHouseManager::Services().EventBus())
    m_bus->Unsubscribe(SystemEventType::DragonHouseInventoryUpdated,
                       Listener::Bind<&DragonHouseInventoryScrollItem::OnInventoryUpdated>(this));
  m_bus = nullptr;
}

void DragonHouseInventoryScrollItem::Configure(std::shared_ptr<const MatchObjectDefinition> definition,
                                               std::function<void(DragonHouseInventoryScrollItem&)> onTap) {
  _itemDefinition = std::move(definition);
  _onTapCallback = std::move(onTap);
  // The prefab name serves both as the sprite's name here and as the key to the stored amount in
  // UpdateItemAmountLabel.
  if (platform::Image* image = ItemImage.Get(); image && _itemDefinition) image->SetSprite(_itemDefinition->PrefabName);
  UpdateItemAmountLabel();
}

// Reads the amount from the save data each time instead of counting along with taps. A row without
// a definition shows "x0".
void DragonHouseInventoryScrollItem::UpdateItemAmountLabel() {
  const std::int32_t amount =
      _itemDefinition ? DragonHouseManager::SaveData().InventoryData.GetItemAmount(_itemDefinition->PrefabName) : 0;
  UIUtils::SafeSetText(ItemAmount.Get(), "x" + std::to_string(amount));
}

void DragonHouseInventoryScrollItem::OnClick_SelectItem() {
  // Called through a copy, so the function stays alive even if the callback replaces or destroys
  // what the row holds.
  const auto onTap = _onTapCallback;
  if (onTap) onTap(*this);
}

// --- DragonHouseInventoryUI

void DragonHouseInventoryUI::Awake() {
  _instance = this;
}

void DragonHouseInventoryUI::OnDestroy() {
  StopListeningForFullscreen();
  if (_instance.Get() == this) _instance.Reset();
}

// Takes the parents into account, so this is false when an ancestor is inactive, and also while a
// full-screen dialog has the browser hidden, although it is still listening.
bool DragonHouseInventoryUI::IsOpen() const {
  const platform::GameObject* container = ContainerRoot.Get();
  return container && container->activeInHierarchy();
}

void DragonHouseInventoryUI::OpenUI() {
  // The flag keeps a second opening without a close between from registering the handlers twice.
  if (!m_listeningForFullscreen) {
    FullscreenController::ListenForFullscreen(Handler::Bind<&DragonHouseInventoryUI::OnFullscreenEnabled>(this),
                                              Handler::Bind<&DragonHouseInventoryUI::OnFullscreenDisabled>(this));
    m_listeningForFullscreen = true;
  }
  // The list is built on the first opening only. Later ones show the level and rows the player
  // left, so closing among a set's chains and opening again returns to those chains.
  if (_isFirstLoad) {
    _isFirstLoad = false;
    LoadItemSetsInScrollView();
  }
  UIUtils::SafeSetActive(ContainerRoot, true);
  if (Component_ObjectInfoBar* bar = Component_ObjectInfoBar::Instance()) bar->OnInventoryOpened();
  platform::EngineLog::Log("Dragon house: the inventory browser opens");
}

void DragonHouseInventoryUI::CloseUI() {
  UIUtils::SafeSetActive(ContainerRoot, false);
  if (Component_ObjectInfoBar* bar = Component_ObjectInfoBar::Instance()) bar->OnInventoryClosed();
  // Without this, the end of the next full-screen dialog would call OnFullscreenDisabled and bring
  // the closed browser back.
  StopListeningForFullscreen();
  platform::EngineLog::Log("Dragon house: the inventory browser closes");
}

void DragonHouseInventoryUI::StopListeningForFullscreen() {
  if (!m_listeningForFullscreen) return;
  FullscreenController::StopListeningForFullscreen(Handler::Bind<&DragonHouseInventoryUI::OnFullscreenEnabled>(this),
                                                   Handler::Bind<&DragonHouseInventoryUI::OnFullscreenDisabled>(this));
  m_listeningForFullscreen = false;
}

void DragonHouseInventoryUI::OnFullscreenEnabled() {
  UIUtils::SafeSetActive(ContainerRoot, false);
}
void DragonHouseInventoryUI::OnFullscreenDisabled() {
  UIUtils::SafeSetActive(ContainerRoot, true);
}

platform::GameObject* DragonHouseInventoryUI::AddRow(const std::string& templateName, const std::string& id) {
  platform::GameObject* parent = ScrollViewRoot.Get();
  if (!parent) return nullptr;
  platform::GameObject* row = platform::UIToolkit::AddChild(*parent, templateName);
  if (!row) return nullptr;
  // Named after what it shows ("Row_Chain_Stone"): a path names one row.
  std::string name = "Row_" + id;
  std::replace(name.begin(), name.end(), '/', '_');
  row->SetName(name);
  // One row under the other.
  row->transform().SetLocalPosition({0.0f, -100.0f * static_cast<float>(_scrollViewItems.size()), 0.0f});
  row->SetActive(true);
  // Added only after the position was worked out from the list's size: the first row sits at 0,
  // the third, with two before it, at -200. Adding it sooner would push every row down by 100.
  _scrollViewItems.emplace_back(row);
  return row;
}

void DragonHouseInventoryUI::LoadItemSetsInScrollView() {
  _browserState = BrowserState::Sets;
  ClearScrollView();
  UIUtils::SafeSetActive(ItemSetHeader, false);
  UIUtils::SafeSetActive(ItemSetBackButton, false);
  // The callbacks hold a handle and not a bare pointer, so a row that outlives the browser finds
  // null and does nothing.
  const platform::Handle<DragonHouseInventoryUI> self(this);
  for (const auto& set : DiscoveryChain::FindChainSetsWithTag(k_houseTag)) {
    if (!set) continue;
    platform::GameObject* row = AddRow(ItemSetTemplate, set->SetId);
    auto* view = row ? row->GetComponent<DragonHouseInventoryScrollItemSet>() : nullptr;
    // A row without the expected component gets no callback, but AddRow has already listed it, so
    // ClearScrollView will still destroy it.
    if (!view) continue;
    view->Configure(set->SetId, [self](const std::string& id) {
      if (DragonHouseInventoryUI* browser = self.Get()) browser->LoadItemChainsInScrollView(id);
    });
  }
}

void DragonHouseInventoryUI::LoadItemChainsInScrollView(const std::string& setId) {
  // On the way back setId is _chosenSetId itself, so this assigns the string to itself and leaves
  // it unchanged; clearing the member before this point would lose the id.
  _chosenSetId = setId;
  _browserState = BrowserState::Chains;
  ClearScrollView();
  UIUtils::SafeSetActive(ItemSetHeader, true);
  UIUtils::SafeSetActive(ItemSetBackButton, true);
  UIUtils::SafeSetText(ItemSetTitle.Get(), setId);
  const platform::Handle<DragonHouseInventoryUI> self(this);
  for (DiscoveryChain* chain : DiscoveryChain::FindChainsWithSetId(setId)) {
    if (!chain) continue;
    platform::GameObject* row = AddRow(ItemSetTemplate, chain->ChainId);
    auto* view = row ? row->GetComponent<DragonHouseInventoryScrollItemSet>() : nullptr;
    if (!view) continue;
    view->Configure(chain->ChainId, [self](const std::string& id) {
      if (DragonHouseInventoryUI* browser = self.Get()) browser->LoadItemsInScrollView(id);
    });
  }
}

void DragonHouseInventoryUI::LoadItemsInScrollView(const std::string& chainId) {
  ClearScrollView();
  UIUtils::SafeSetActive(ItemSetBackButton, true);
  UIUtils::SafeSetActive(ItemSetHeader, true);
  UIUtils::SafeSetText(ItemSetTitle.Get(), chainId);
  _chosenChainId = chainId;
  _browserState = BrowserState::Items;
  std::shared_ptr<DiscoveryChain> chain;
  // The header, back button and state are set before this lookup, so an unknown chain gives an
  // empty Items level from which the player can still go back.
  if (!DiscoveryChain::DiscoveryChains.TryGetValue(chainId, chain) || !chain) return;
  const platform::Handle<DragonHouseInventoryUI> self(this);
  // Bounded by the chain's own size and by the planned maximum, whichever is smaller. Empty places
  // are skipped without leaving a gap, because AddRow positions by the rows added and not by i.
  for (std::int32_t i = 0; i < chain->ChainSize && i < DiscoveryChain::k_MAX_CHAIN_PLANNED_FOR; ++i) {
    const std::shared_ptr<MatchObjectDefinition>& definition = chain->Chain[static_cast<std::size_t>(i)];
    if (!definition) continue;
    platform::GameObject* row = AddRow(ItemTemplate, definition->PrefabName);
    auto* view = row ? row->GetComponent<DragonHouseInventoryScrollItem>() : nullptr;
    if (!view) continue;
    view->Configure(definition, [self](DragonHouseInventoryScrollItem& tapped) {
      if (DragonHouseInventoryUI* browser = self.Get()) browser->OnTapScrollItem(tapped);
    });
  }
}

// Goes from the newest row to the oldest and passes over handles whose object is already gone.
// Emptying the list also starts the next level's rows at the top again.
void DragonHouseInventoryUI::ClearScrollView() {
  for (auto it = _scrollViewItems.rbegin(); it != _scrollViewItems.rend(); ++it)
    if (platform::GameObject* row = it->Get()) platform::UIToolkit::Destroy(row);
  _scrollViewItems.clear();
}

void DragonHouseInventoryUI::OnClick_BackButton() {
  switch (_browserState) {
    case BrowserState::Items:
      // Only the chain is forgotten; the set id is needed for the reload that follows.
      _chosenChainId.clear();
      LoadItemChainsInScrollView(_chosenSetId);
      break;
    case BrowserState::Chains:
      _chosenSetId.clear();
      _chosenChainId.clear();
      LoadItemSetsInScrollView();
      break;
    // Already the top level, where the back button is hidden, so a call changes nothing.
    case BrowserState::Sets:
      break;
  }
}

void DragonHouseInventoryUI::OnTapScrollItem(DragonHouseInventoryScrollItem& row) {
  const MatchObjectDefinition* definition = row.Definition();
  const std::string name = definition ? definition->PrefabName : std::string();
  const DropLootResult result = DragonHouseManager::TryMoveItemFromInventoryToLevel(definition);
  platform::EngineLog::Log("Dragon house: the inventory browser places " + name + " (result " +
                           std::to_string(static_cast<int>(result)) + ")");
  // Success updates just the tapped row and a full board opens a dialog; any other result leaves
  // only the log line above.
  if (result == DropLootResult::Success) {
    row.UpdateItemAmountLabel();
  } else if (result == DropLootResult::BoardTooFull) {
    PopupManager::Show(
        ModalGeneric1ButtonDefinition::Presets::Simple1Button(ScriptLocalization::Get("Script/Info_NotEnoughSpace"),
                                                              ScriptLocalization::Get("Dialogs/DH_Room_Nospace_Body")),
        PopupAdditionMode::STACK);
  }
}

// Set and chain rows carry no item component, so on those two levels a refresh changes nothing.
void DragonHouseInventoryUI::DoRefresh() {
  for (const auto& handle : _scrollViewItems)
    if (platform::GameObject* row = handle.Get())
      if (auto* item = row->GetComponent<DragonHouseInventoryScrollItem>()) item->DoRefresh();
}

}  // namespace ashvale
