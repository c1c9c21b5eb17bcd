/*
 * Shows two levels in one scroll view: loading either level destroys the entries of the last load
 * and builds new ones, so _scrollViewItems holds just the entries of the latest load. The first
 * OpenUI gathers the chains and loads the first level. After that the list changes only through
 * the back button or a call to one of the two load methods, with the subclass's Configure hooks
 * filling each entry once AddEntry has made it.
 */
#include "game/widgets/InventoryUI.h"

#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextLabel.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/FullscreenController.h"

namespace ashvale {

namespace {

using Handler = FullscreenController::Handler;

}  // namespace

void InventoryUI::SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* target = object.Get()) target->SetActive(active);
}

void InventoryUI::OpenUI() {
  FullscreenController::ListenForFullscreen(Handler::Bind<&InventoryUI::HideOnPopupOpen>(this),
                                            Handler::Bind<&InventoryUI::ShowOnPopupClose>(this));
  // Chains that enter DiscoveryChains after the first opening are not picked up, since nothing
  // else calls GatherChains.
  if (_isFirstLoad) {
    _isFirstLoad = false;
    GatherChains();
    LoadItemSetsInScrollView();
  }
  SetActive(ContainerRoot, true);
  OnOpenUI();
}

void InventoryUI::CloseUI() {
  SetActive(ContainerRoot, false);
  OnCloseUI();
  // Must name the same two handlers as OpenUI. If ShowOnPopupClose stayed registered, the next
  // dialog to close would bring a closed screen back.
  FullscreenController::StopListeningForFullscreen(Handler::Bind<&InventoryUI::HideOnPopupOpen>(this),
                                                   Handler::Bind<&InventoryUI::ShowOnPopupClose>(this));
}

void InventoryUI::OnClick_BackButton() {
  SetActive(ItemSetHeader, false);
  SetActive(ItemSetBackButton, false);
  LoadItemSetsInScrollView();
}

void InventoryUI::HideOnPopupOpen() { SetActive(ContainerRoot, false); }
void InventoryUI::ShowOnPopupClose() { SetActive(ContainerRoot, true); }

void InventoryUI::GatherChains() {
  const std::vector<CategoryID> categories = GetFilterCategoryIds();
  for (const auto& [id, chain] : DiscoveryChain::DiscoveryChains) {
    // The first object alone speaks for its chain: if only the second object has a wanted
    // category, the chain is left out.
    const MatchObjectDefinition* first = chain ? chain->Chain[0].get() : nullptr;
    if (!first) continue;
    for (const CategoryID category : categories) {
      if (!first->HasCategory(category)) continue;
      // A chain is taken once, however many categories match.
      if (!_itemSetChains.ContainsKey(id)) _itemSetChains.Add(id, chain);
      break;
    }
  }
}

// An override decides which chains appear as well as their order, because the first level makes
// one entry per returned id.
std::vector<std::string> InventoryUI::SortItemChains(const ChainDictionary& chains) {
  std::vector<std::string> ids;
  ids.reserve(static_cast<std::size_t>(chains.Count()));
  for (const auto& [id, chain] : chains) ids.push_back(id);
  return ids;
}

// Returns null when the template is gone or cannot be copied, and the callers then skip the
// Configure hook.
platform::GameObject* InventoryUI::AddEntry(const platform::Handle<platform::GameObject>& prefab) {
  const platform::GameObject* original = prefab.Get();
  if (!original) return nullptr;
  platform::GameObject* entry = engine().Instantiate(*original, ScrollViewRoot ? &ScrollViewRoot->transform() : nullptr);
  if (!entry) return nullptr;
  // The copy starts out inactive like its template.
  entry->SetActive(true);
  _scrollViewItems.emplace_back(entry);
  return entry;
}

void InventoryUI::LoadItemSetsInScrollView() {
  ClearScrollView();
  SetActive(ItemSetHeader, false);
  SetActive(ItemSetBackButton, false);
  for (const std::string& id : SortItemChains(_itemSetChains))
    if (platform::GameObject* entry = AddEntry(ScrollItemSetPrefab)) ConfigureScrollItemSet(*entry, id);
}

// The chain id doubles as the localisation key of the title. Header and title are set before the
// lookup, so they show even for an unknown chain.
void InventoryUI::LoadItemsInScrollView(const std::string& chainId) {
  SetActive(ItemSetBackButton, true);
  SetActive(ItemSetHeader, true);
  if (platform::TextLabel* title = ItemSetTitle.Get()) title->SetText(ScriptLocalization::Get(chainId));
  ClearScrollView();
  const std::shared_ptr<DiscoveryChain>* found = _itemSetChains.Find(chainId);
  if (!found || !*found) return;
  const DiscoveryChain& chain = **found;
  // Bounded by the array's capacity too, so a ChainSize above it cannot index past the end. An
  // empty slot is skipped and does not end the list.
  for (std::int32_t i = 0; i < chain.ChainSize && i < DiscoveryChain::k_MAX_CHAIN_PLANNED_FOR; ++i) {
    const MatchObjectDefinition* definition = chain.Chain[static_cast<std::size_t>(i)].get();
    if (!definition || !FilterScrollViewItem(*definition)) continue;
    if (platform::GameObject* entry = AddEntry(ScrollItemPrefab)) ConfigureScrollItem(*entry, *definition);
  }
}

void InventoryUI::ClearScrollView() {
  // An entry already destroyed elsewhere gives a null handle and is passed over.
  for (auto it = _scrollViewItems.rbegin(); it != _scrollViewItems.rend(); ++it)
    if (platform::GameObject* entry = it->Get()) engine().Destroy(entry);
  _scrollViewItems.clear();
}

}  // namespace ashvale
