/*
 * Lists item chains as rows of a debug window and creates a tapped item on the board. OpenUI
 * collects the eligible chains once, and ListChains builds a row for each and lets Filter hide
 * those that do not match. A chain row calls ListItems, which replaces the rows with that chain's
 * members, and a member row calls OnItemTapped. Both lists share one scroll root, so each clears
 * the old rows before it builds new ones.
 */
#include "game/debug/DebugInventoryUI.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "board/Board.h"
#include "board/BoardSite.h"
#include "board/DrawnObject.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/hud/HudText.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

constexpr const char* k_spawnParticles = "ParticleRoot_ShopBuyImpact";

std::string Lower(std::string text) {
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold for bytes outside ASCII.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string WithoutPrefix(const std::string& key) {
  const std::string prefix = DebugInventoryUI::k_chainPrefix;
  // Searching backwards from position 0 can match at the start alone, so a prefix text further
  // inside the key is left in place.
  return key.rfind(prefix, 0) == 0 ? key.substr(prefix.size()) : key;
}

void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void DebugInventoryUI::OpenUI() {
  // The chains are gathered at the first opening and reused afterwards, so a chain added to
  // DiscoveryChains later does not appear. The map holds plain pointers that own nothing, so the
  // chains must outlive this window.
  if (_isFirstLoad) {
    _isFirstLoad = false;
    for (const auto& [key, chain] : DiscoveryChain::DiscoveryChains) {
      const MatchObjectDefinition* first = chain ? chain->Chain[0].get() : nullptr;
      if (first && first->Categories && !first->Categories->empty()) _itemSetChains[key] = chain.get();
    }
  }
  ListChains();
  SetShown(ContainerRoot, true);
}

void DebugInventoryUI::CloseUI() {
  SetShown(ContainerRoot, false);
}

// Rows that are already gone yield null from their handles and are skipped. Clearing both lists
// afterwards keeps Filter and ShownChainKeys from walking stale entries.
void DebugInventoryUI::ClearRows() {
  for (const auto& row : _scrollViewItemSets)
    if (DebugInventoryScrollItemSet* set = row.Get()) set->gameObject().engine().Destroy(&set->gameObject());
  for (const auto& row : _scrollViewItems)
    if (DebugInventoryScrollItem* item = row.Get()) item->gameObject().engine().Destroy(&item->gameObject());
  _scrollViewItemSets.clear();
  _scrollViewItems.clear();
}

void DebugInventoryUI::ListChains() {
  ClearRows();
  SetShown(SearchRoot, true);
  SetShown(ItemSetHeader, false);
  SetShown(ItemSetBackButton, false);
  platform::GameObject* parent = ScrollViewRoot.Get();
  if (!parent) return;
  // The map keeps the chain keys sorted.
  for (const auto& [key, chain] : _itemSetChains) {
    platform::GameObject* row = parent->engine().CreateGameObject(WithoutPrefix(key), &parent->transform());
    auto* set = row->AddComponent<DebugInventoryScrollItemSet>();
    set->TextTitle =
        parent->engine().CreateGameObject("TextTitle", &row->transform())->AddComponent<platform::UILabel>();
    set->TextTitle.Get()->SetText(WithoutPrefix(key));
    // The row keeps the full key, prefix included, because Filter and ListItems look the chain up
    // by it; the label shows the shortened one.
    set->_chainId = key;
    set->_onSelected = [this](const std::string& chainKey) { ListItems(chainKey); };
    _scrollViewItemSets.emplace_back(set);
  }
  // New rows start without regard to the search text or the toggle, so the filter has to run once
  // they exist.
  Filter();
}

void DebugInventoryUI::Filter() {
  static Logger& log = Logger::Factory::Create("ashvale.DebugInventoryUI");
  const std::string filter = Lower(InputFilter);
  for (const auto& row : _scrollViewItemSets) {
    DebugInventoryScrollItemSet* set = row.Get();
    if (!set) continue;
    const auto found = _itemSetChains.find(set->_chainId);
    const DiscoveryChain* chain = found != _itemSetChains.end() ? found->second : nullptr;
    bool shown = chain && chain->ChainSize > 0;
    if (shown) {
      // The size check above keeps the index from falling below 0. A chain of 3 reads slot 2, and
      // one longer than the planned maximum reads the last slot within that maximum.
      const MatchObjectDefinition* last =
          chain
              ->Chain[static_cast<std::size_t>(
                  std::min<std::int32_t>(chain->ChainSize, DiscoveryChain::k_MAX_CHAIN_PLANNED_FOR) - 1)]
              .get();
      if (!last) {
        log.Error("Last item in chain is null!  id=" + set->_chainId);
        shown = false;
      } else if (chain->ChainSize >= 2 && ToggleDragons != last->IsAMonsterDef()) {
        // The last member decides whether a chain of two or more belongs to the dragons: with the
        // toggle on, such chains stay only if it is a monster, with it off only if it is not. A
        // chain of one ignores the toggle.
        shown = false;
      }
    }
    // The text is sought in the key without its prefix, so typing part of the prefix does not
    // match every chain. With nothing typed, each name matches.
    if (shown) shown = Lower(WithoutPrefix(set->_chainId)).find(filter) != std::string::npos;
    set->gameObject().SetActive(shown);
  }
}

std::vector<std::string> DebugInventoryUI::ShownChainKeys() const {
  std::vector<std::string> keys;
  for (const auto& row : _scrollViewItemSets)
    if (const DebugInventoryScrollItemSet* set = row.Get(); set && set->gameObject().activeSelf())
      keys.push_back(set->_chainId);
  return keys;
}

void DebugInventoryUI::ListItems(const std::string& chainKey) {
  const auto found = _itemSetChains.find(chainKey);
  if (found == _itemSetChains.end() || !found->second) return;
  ClearRows();
  SetShown(SearchRoot, false);
  SetShown(ItemSetBackButton, true);
  SetShown(ItemSetHeader, true);
  if (platform::UILabel* title = ItemSetTitle.Get()) title->SetText(HudText(chainKey) + " [" + chainKey + "]");
  platform::GameObject* parent = ScrollViewRoot.Get();
  if (!parent) return;
  const DiscoveryChain& chain = *found->second;
  // The loop stops at the planned maximum even if ChainSize is larger, and empty slots inside the
  // chain get no row.
  for (std::int32_t i = 0; i < std::min<std::int32_t>(chain.ChainSize, DiscoveryChain::k_MAX_CHAIN_PLANNED_FOR); ++i) {
    const std::shared_ptr<MatchObjectDefinition>& member = chain.Chain[static_cast<std::size_t>(i)];
    if (!member) continue;
    platform::GameObject* row = parent->engine().CreateGameObject(member->PrefabName, &parent->transform());
    auto* item = row->AddComponent<DebugInventoryScrollItem>();
    item->ItemName =
        parent->engine().CreateGameObject("ItemName", &row->transform())->AddComponent<platform::UILabel>();
    item->ItemName.Get()->SetText(member->Name());
    item->TemplateName =
        parent->engine().CreateGameObject("TemplateName", &row->transform())->AddComponent<platform::UILabel>();
    item->TemplateName.Get()->SetText(member->PrefabName);
    item->_itemDefinition = member;
    item->_onTapCallback = [this](const std::shared_ptr<MatchObjectDefinition>& definition) {
      OnItemTapped(definition);
    };
    _scrollViewItems.emplace_back(item);
  }
}

void DebugInventoryUI::OnItemTapped(const std::shared_ptr<MatchObjectDefinition>& definition) {
  const Board* board = _board.Played();
  if (!board || !definition) return;
  // Room is checked for this definition before anything is created; without it the player gets a
  // dialog, stacked on those already open, and the board is left unchanged.
  if (board->BoardTooFullFor(*definition)) {
    PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(HudText("Script/Info_NotEnoughSpace"),
                                                                             HudText("Dialogs/DH_Room_Nospace_Body")),
                       PopupAdditionMode::STACK);
    return;
  }
  DrawnObject::CreateInFreeCell(_board.Site(), definition->PrefabName, ItemSource::Untracked,
                                k_spawnParticles);
}

}  // namespace ashvale
