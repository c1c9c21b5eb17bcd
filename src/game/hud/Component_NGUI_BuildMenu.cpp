/*
 * Turns the building catalogue into sorted menu rows and carries a press on a row through to a
 * build site on the board. The static menu class owns the shared state: handles to the rows,
 * container and grid, the board in play and the counters. TriggerBuildMenu fills or updates the
 * rows, sorts them and shows the container, while the rows call back for star progress and price.
 * A press runs through Event_Pressed, TryConfirmPurchase for premium prices, CompletePurchase and
 * TryRewardPurchasedItem, which triggers the menu again. Open works once BuildWidgets or
 * TriggerBuildMenu has stored the container and grid.
 */
#include "game/hud/Component_NGUI_BuildMenu.h"

#include <algorithm>
#include <utility>

#include "app/IPurchaseLimitService.h"
#include "app/RegisteredServices.h"
#include "assets/audio/AudioManager.h"
#include "board/Board.h"
#include "board/Component_Constructible.h"
#include "board/DrawnObject.h"
#include "board/data/CategoryID.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "core/Rarity.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "economy/EconTypes.h"
#include "game/CameraManager.h"
#include "game/GameRoot.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/effects/FloatingText.h"
#include "game/hud/BringHomeOffers.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "game/shop/ShopSaveManager.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Resources.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/UberShop.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/GuiManager.h"

namespace ashvale {
namespace {

// Base widget depth: the backdrop and the rays use 40, the row and close sprites 41, the labels
// and icons 42. The rays therefore lie below their own row's sprite.
constexpr int kDepth = 40;
constexpr float kParticleDepthPush = 0.5f;

bool Shown(const BuildMenu_ItemDefinition& item, const BuildMenuArea& area) {
  // An area with neither flag set falls to the level menu here, whereas Count applies no menu
  // filter to such an area.
  return area.HomeArea ? item.ShowInHomeMenu : item.ShowInLevelMenu;
}

// The marker may stand anywhere in the id, not just at its start.
bool IsSeasonal(const BuildMenu_ItemDefinition& item) { return item.SaveID.find("Seasonal_") != std::string::npos; }

bool LockedNow(const BuildMenu_ItemDefinition& item, const UnlockProgress& progress) {
  // An item that is ready to unlock does not count as locked, so SortRows places it by order among
  // the buyable rows instead of by its star requirement.
  return item.Locked(progress) && !item.ReadyToUnlock(progress);
}

const LevelData* CurrentLevelData() {
  // The hook may be unset, which gives null just like having no level data; callers have to handle
  // that.
  const auto& current = LevelDataManager::Hooks().currentLevel;
  return current ? current() : nullptr;
}

BuildMenuArea CurrentArea() {
  BuildMenuArea area;
  // Without level data both flags stay false: AddAllMenuItems then picks level items, and
  // RefreshBuildCountButtonAndPips leaves its counters alone.
  if (const LevelData* data = CurrentLevelData()) {
    area.HomeArea = data->IsAHomeArea;
    area.IsALevel = data->IsALevel();
  }
  return area;
}

// The restricted category of the object: a purchase-limit category, or "Misc" for random loot.
std::optional<std::string> RestrictedCategoryOf(const MatchObjectDefinition& definition) {
  // No category means the purchase skips the purchase-limit service altogether.
  if (!IsPurchaseRestricted(definition)) return std::nullopt;
  // The first category in the object's own order that has an entry in the limit table wins. With
  // categories A and B and an entry for B alone the result is B; with no match at all it is Misc.
  if (const auto& categories = definition.TryGetAllCategories())
    for (const CategoryID category : *categories) {
      const std::string name(CategoryIDName(category));
      if (Globals::PURCHASE_LIMITS.ContainsKey(name)) return name;
    }
  return std::string(Globals::Misc);
}

std::string Screen() { return GameRoot::GameState() == GameStateID::WorldMap ? "map" : "in_game"; }

void Funnel(const std::string& eventType) {
  // A purchase reports itemClicked on the press, then success after placement, or fail when
  // premium currency is short. A cancelled dialog or a full board sends neither.
  QVAnalyticsHelper::SendStoreFunnelEvent(Component_NGUI_BuildMenu::k_storeType, eventType, nullptr, -1, Screen());
}

void ShowOneButton(const char* title, const char* body) {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get(title), ScriptLocalization::Get(body),
                         ScriptLocalization::Get("Script/Button_Okay"), true),
                     PopupAdditionMode::STACK);
}

platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y) {
  auto* label = template_pieces::ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(kDepth + 2);
  label->SetDimensions(240, 40);
  return label;
}

// The centre of the screen part above the menu, in world space: the build site is placed near what
// the player still sees.
platform::Vector3 SearchCentre(int coveredHeight) {
  platform::Vector3 screen = GlobalsSceneUtils::GetScreenCenter_Screenpace();
  // Adding half the covered height moves the point to the middle of the strip above the menu. On a
  // screen 1920 pixels high with 700 covered, 960 + 350 = 1310, which is halfway between 700 and
  // 1920.
  screen.y += static_cast<float>(coveredHeight / 2);
  if (const platform::Camera* camera = GlobalsSceneUtils::GetMainCamera()) return camera->ScreenToWorldPoint(screen);
  // Without a main camera the plain screen centre is used, with no shift for the menu.
  return Globals::GetScreenCenter_WorldSpace();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The catalogue's rules

std::vector<BuildMenuItem> Component_NGUI_BuildMenu::ChooseCandidates(
    const BuildCatalogue& catalogue, const BuildMenuArea& area,
    const std::function<bool(const BuildMenu_ItemDefinition&)>& seasonalOfferRunning) {
  std::vector<BuildMenuItem> candidates;
  // Each element is converted to a shared pointer to const, so the candidates share ownership of
  // the definitions with the catalogue.
  for (const BuildMenuItem item : catalogue) {
    if (!item || item->ShopV2Only) continue;
    // The function is tested before it is called, so an unset one drops every seasonal item
    // instead of throwing.
    if (IsSeasonal(*item) && !(seasonalOfferRunning && seasonalOfferRunning(*item))) continue;
    if (Shown(*item, area)) candidates.push_back(item);
  }
  return candidates;
}

void Component_NGUI_BuildMenu::SortRows(std::vector<BuildMenuItem>& rows,
                                        const std::function<UnlockProgress(const BuildMenu_ItemDefinition&)>& progress) {
  // The stable sort keeps catalogue order for equal keys. For example, A unlocked with order 5, B
  // locked at 30 stars, C ready with order 2 and D locked at 10 stars come out as C, A, D, B. The
  // progress function runs twice per comparison, so it should stay cheap and give the same answer
  // throughout the sort.
  std::stable_sort(rows.begin(), rows.end(), [&progress](const BuildMenuItem& a, const BuildMenuItem& b) {
    const bool lockedA = LockedNow(*a, progress(*a));
    const bool lockedB = LockedNow(*b, progress(*b));
    if (lockedA && lockedB) return a->StarsToUnlock < b->StarsToUnlock;
    // Exactly one of the two is locked here, and a goes first when that one is b.
    if (lockedA != lockedB) return lockedB;
    return a->order < b->order;
  });
}

BuildMenuCounts Component_NGUI_BuildMenu::Count(const BuildCatalogue& catalogue, const BuildMenuArea& area,
                                                const std::function<UnlockProgress(const BuildMenu_ItemDefinition&)>& progress,
                                                const std::function<bool(const BuildMenu_ItemDefinition&)>& affordable) {
  BuildMenuCounts counts;
  std::int32_t available = 0;
  for (const BuildMenuItem item : catalogue) {
    if (!item || item->ShopV2Only) continue;
    // The two area tests are independent: an area with both flags needs an item shown in both
    // menus, and one with neither flag filters nothing.
    if (area.HomeArea && !item->ShowInHomeMenu) continue;
    if (area.IsALevel && !item->ShowInLevelMenu) continue;
    const UnlockProgress p = progress(*item);
    if (item->Locked(p)) continue;
    ++available;
    // An item can raise both counters. Of three items past the lock test, one ready and
    // affordable, one just affordable and one too dear, the unlock count is 1 and the shop count
    // 2.
    if (item->ReadyToUnlock(p)) ++counts.BuildShopUnlockCount;
    if (affordable(*item)) ++counts.BuildShopCount;
  }
  counts.IsBuildShopActive = available > 0;
  return counts;
}

UnlockProgress Component_NGUI_BuildMenu::ProgressOf(const BuildMenu_ItemDefinition& item) {
  return {LevelDataManager::TotalStarsEarned(), ShopSaveManager::DidPlayerActivateUnlock(item.SaveID)};
}

std::int32_t Component_NGUI_BuildMenu::CostOf(const BuildMenu_ItemDefinition& item) {
  const Board* board = s_board.Played();
  // The price is worked out with the registries of the board in play, or with null when there is
  // none. It can depend on the board, so the purchase steps ask for it again before each
  // affordability check instead of trusting an earlier value.
  return item.GetCurrentCost(board ? &board->Registries() : nullptr);
}

// ---------------------------------------------------------------------------------------------
// The menu

void Component_NGUI_BuildMenu::BuildWidgets(platform::GameObject& hud) {
  platform::GameObject& container = template_pieces::ToolkitChild(hud, "BuildMenu_Container", 0.0f, 0.0f);
  platform::GameObject& background = template_pieces::ToolkitChild(container, "BuildMenu_Background", 0.0f, 0.0f);
  auto* backdrop = background.AddComponent<platform::UISprite>();
  backdrop->SetDepth(kDepth);
  backdrop->SetDimensions(1000, k_backgroundHeight);
  platform::GameObject& grid = template_pieces::ToolkitChild(container, "BuildMenu_Grid", 0.0f, 0.0f);
  platform::GameObject& close = template_pieces::ToolkitChild(container, "BuildMenu_Close", 400.0f, 800.0f);
  auto* sprite = close.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDepth + 1);
  sprite->SetDimensions(120, 120);
  platform::UIToolkit::AddWidgetCollider(close);
  // Closing just hides the container; the rows stay and are updated at the next opening.
  close.AddComponent<platform::UIButton>()->onClick().AddListener([] { Close(); });
  container.SetActive(false);
  // Open, Close, IsOpen and the refresh after a purchase reach the widgets through these two
  // handles.
  s_container = &container;
  s_grid = &grid;
}

bool Component_NGUI_BuildMenu::Open() {
  platform::GameObject* container = s_container.Get();
  platform::GameObject* grid = s_grid.Get();
  if (!container || !grid) return false;
  TriggerBuildMenu(*container, *grid);
  return true;
}

void Component_NGUI_BuildMenu::Close() {
  if (platform::GameObject* container = s_container.Get()) container->SetActive(false);
}

bool Component_NGUI_BuildMenu::IsOpen() {
  const platform::GameObject* container = s_container.Get();
  return container && container->activeInHierarchy();
}

void Component_NGUI_BuildMenu::TriggerBuildMenu(platform::GameObject& container, platform::GameObject& grid) {
  // The handles are stored again because the caller may pass other widgets than BuildWidgets made;
  // a completed purchase triggers the menu on whatever is stored here.
  s_container = &container;
  s_grid = &grid;
  // An empty list is the sign that rows must be built. The area is read only at that moment, so
  // showing the items of another area takes a SceneChangeCleanup first.
  if (NGUI_MenuItems.empty()) {
    AddAllMenuItems(grid);
  } else {
    UpdateAllMenuItems();
  }
  // Sorting is repeated on each trigger because stars or an activated unlock may have moved a row
  // between the locked and the other group.
  ReorderItem(grid);
  container.SetActive(true);
}

void Component_NGUI_BuildMenu::AddAllMenuItems(platform::GameObject& grid) {
  // The empty function switches seasonal items off for this menu.
  s_candidates = ChooseCandidates(BuildMenu_ItemDefinition::MenuItemDefinitions(), CurrentArea(), {});
  for (const BuildMenuItem& item : s_candidates) {
    platform::GameObject& object = template_pieces::ToolkitChild(grid, k_rowTemplate, 0.0f, 0.0f);
    object.SetName(item->SaveID);
    auto* row = object.AddComponent<Component_NGUI_BuildMenu_Scroll_Item>();
    // The level table is asked for once per new row; replacing the source later does not move
    // existing rows to another table.
    row->UseLevels(s_levels ? s_levels() : nullptr);
    auto* sprite = object.AddComponent<platform::UISprite>();
    sprite->SetDepth(kDepth + 1);
    sprite->SetDimensions(900, 160);
    platform::UIToolkit::AddWidgetCollider(object);
    row->m_button = object.AddComponent<platform::UIButton>();
    row->m_button->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&Component_NGUI_BuildMenu_Scroll_Item::Event_Pressed>(row));
    row->m_buildingName = Label(object, "m_buildingName", -200.0f, 40.0f);
    row->m_buildingLevel = Label(object, "m_buildingLevel", -200.0f, 0.0f);
    row->m_buildingDesc = Label(object, "m_buildingDesc", -200.0f, -40.0f);
    row->m_rays = &template_pieces::ToolkitChild(object, "m_rays", -350.0f, 0.0f);
    row->m_rays->AddComponent<platform::UISprite>()->SetDepth(kDepth);
    row->m_rays->SetActive(false);
    row->m_cost = Label(object, "m_cost", 300.0f, 0.0f);
    row->m_container_lockedItems = &template_pieces::ToolkitChild(object, "m_container_lockedItems", 0.0f, 0.0f);
    // The star count and the unlock text are children of the locked container, so they disappear
    // with it. The price label hangs on the row itself and stays visible in both states.
    row->m_unlockStarCount = Label(*row->m_container_lockedItems, "m_unlockStarCount", 300.0f, 40.0f);
    row->m_unlockText = Label(*row->m_container_lockedItems, "m_unlockText", 300.0f, -40.0f);
    // Hidden until the first draw: a row that starts locked turns its icon into a silhouette.
    row->m_container_lockedItems->SetActive(false);
    row->m_container_unlockedItems = &template_pieces::ToolkitChild(object, "m_container_unlockedItems", 0.0f, 0.0f);
    row->m_drawnBuildingIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(
        template_pieces::ToolkitChild(object, "m_drawnBuildingIcon", -380.0f, -60.0f), 140.0f, kDepth + 2);
    row->m_drawnCurrencyIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(
        template_pieces::ToolkitChild(object, "m_drawnCurrencyIcon", 220.0f, 0.0f), 50.0f, kDepth + 2);
    // This comes after all widgets are assigned, because RefreshInfo skips null widgets and would
    // leave them blank until a later refresh.
    row->SetInfo(item);
    // The list holds handles and does not own the rows; the loops over it skip those whose handle
    // has become null.
    NGUI_MenuItems.emplace_back(row);
  }
}

void Component_NGUI_BuildMenu::UpdateAllMenuItems() {
  // UpdateInfo is the lighter refresh: lock state, price and button. Names, star text and rays
  // change only through RefreshInfo.
  for (const auto& handle : NGUI_MenuItems)
    if (Component_NGUI_BuildMenu_Scroll_Item* row = handle.Get()) row->UpdateInfo();
}

void Component_NGUI_BuildMenu::ReorderItem(platform::GameObject& /*grid*/) {
  // Only definitions of living rows are gathered, so destroyed rows leave no gaps in the layout.
  std::vector<BuildMenuItem> order;
  for (const auto& handle : NGUI_MenuItems)
    if (const Component_NGUI_BuildMenu_Scroll_Item* row = handle.Get()) order.push_back(row->m_itemDefinition);
  SortRows(order, ProgressOf);
  // The grid lays its rows out top down in the sorted order.
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (const auto& handle : NGUI_MenuItems) {
      Component_NGUI_BuildMenu_Scroll_Item* row = handle.Get();
      // A row is matched to its sorted place by definition pointer, not by SaveID.
      if (!row || row->m_itemDefinition != order[i]) continue;
      // Rows start at y 600 and step down by 180, so the third one (i = 2) sits at 240. With a row
      // height of 160 that leaves a gap of 20.
      row->gameObject().transform().SetLocalPosition({0.0f, 600.0f - static_cast<float>(i) * 180.0f, 0.0f});
      row->gameObject().transform().SetSiblingIndex(static_cast<int>(i));
    }
  }
}

void Component_NGUI_BuildMenu::RefreshBuildCountButtonAndPips() {
  // Both early returns keep the counters at their last values instead of resetting them to zero.
  if (GameRoot::GameState() != GameStateID::InLevel) return;
  const BuildMenuArea area = CurrentArea();
  if (!area.HomeArea && !area.IsALevel) return;
  const BuildMenuCounts counts = Count(BuildMenu_ItemDefinition::MenuItemDefinitions(), area, ProgressOf,
                                       [](const BuildMenu_ItemDefinition& item) {
                                         // The cost is computed per item at the moment of
                                         // counting, so the result matches the current board and
                                         // balance rather than what the rows last displayed.
                                         return Currencies::CanAfford(item.CurrencyType, CostOf(item));
                                       });
  // The counters are written before RefreshShop, so whatever reads them during that refresh sees
  // the new values.
  IsBuildShopActive = counts.IsBuildShopActive;
  BuildShopCount = counts.BuildShopCount;
  BuildShopUnlockCount = counts.BuildShopUnlockCount;
  UberShop::RefreshShop();
}

void Component_NGUI_BuildMenu::ShowNoBuilders() {
  ShowOneButton("Script/Dialog_NoBuilders_Title", "Script/Dialog_NoBuilders_Body");
}

// This destroys no row. It drops the handles, and the empty list makes the next TriggerBuildMenu
// build the rows anew.
void Component_NGUI_BuildMenu::SceneChangeCleanup() { NGUI_MenuItems.clear(); }

int Component_NGUI_BuildMenu::CoveredScreenHeight() {
  // The cast cuts off the fraction, so 524.9 screen pixels count as 524.
  return static_cast<int>(GuiManager::GuiPixelsToScreenPixels(k_backgroundHeight));
}

// ---------------------------------------------------------------------------------------------
// One row

void Component_NGUI_BuildMenu_Scroll_Item::OnEnable() {
  // The row is not subscribed while disabled, so it catches up on star changes it missed before it
  // starts listening.
  RefreshInfo();
  if (!m_levels) return;
  m_levels->OnHomeStarsChanged.Add(
      EventHandlerList<>::Handler::Bind<&Component_NGUI_BuildMenu_Scroll_Item::RefreshInfo>(this));
  m_subscribedLevels = m_levels;
}

void Component_NGUI_BuildMenu_Scroll_Item::OnDisable() {
  if (!m_subscribedLevels) return;
  // Removal rebuilds the same pairing of method and object that was added. The two Add calls and
  // this Remove have to name the same method, or the handler would stay registered.
  m_subscribedLevels->OnHomeStarsChanged.Remove(
      EventHandlerList<>::Handler::Bind<&Component_NGUI_BuildMenu_Scroll_Item::RefreshInfo>(this));
  m_subscribedLevels = nullptr;
}

void Component_NGUI_BuildMenu_Scroll_Item::UseLevels(LevelDataManager* levels) {
  // Returning on the same table prevents a second subscription, which would refresh the row twice
  // per star change.
  if (levels == m_levels) return;
  // This is read before OnDisable, which clears m_subscribedLevels.
  const bool subscribed = m_subscribedLevels != nullptr;
  if (subscribed) OnDisable();
  m_levels = levels;
  // An enabled row that had no table so far subscribes here too. A disabled row just stores the
  // table, and OnEnable subscribes later.
  if (subscribed || isActiveAndEnabled()) {
    if (!m_levels) return;
    m_levels->OnHomeStarsChanged.Add(
        EventHandlerList<>::Handler::Bind<&Component_NGUI_BuildMenu_Scroll_Item::RefreshInfo>(this));
    m_subscribedLevels = m_levels;
  }
}

void Component_NGUI_BuildMenu_Scroll_Item::SetInfo(BuildMenuItem definition) {
  m_itemDefinition = std::move(definition);
  RefreshInfo();
}

void Component_NGUI_BuildMenu_Scroll_Item::RefreshInfo() {
  if (!m_itemDefinition) return;
  const MatchObjectDefinition* object = m_itemDefinition->ObjectDef.get();
  const Rarity* rarity = object ? object->Rarity.get() : nullptr;
  if (object && m_buildingName) {
    if (rarity)
      rarity->FormatRarityLabel(*m_buildingName, object->Name());
    else
      m_buildingName->SetText(object->Name());
  }
  if (m_buildingDesc) m_buildingDesc->SetText(object ? object->DescriptionShort_Base() : std::string());
  // The icon is drawn only when there is none yet, so repeated refreshes cost little and do not
  // overwrite the silhouette of a locked row.
  if (m_drawnBuildingIcon && !m_drawnBuildingIcon->HasDrawnObject()) DrawBuildingIcon();
  if (m_drawnCurrencyIcon && !m_drawnCurrencyIcon->HasDrawnObject()) {
    const std::string currencyIcon = Currencies::GetIconPrefab(m_itemDefinition->CurrencyType);
    if (!currencyIcon.empty()) m_drawnCurrencyIcon->DrawObject(currencyIcon, false);
  }
  if (m_buildingLevel)
    m_buildingLevel->SetText(object && object->HasVisibleLevel()
                                 ? ScriptLocalization::Get("Script/ObjectLevelLabel") + " " + std::to_string(object->VisibleLevel)
                                 : std::string());
  const UnlockProgress progress = Component_NGUI_BuildMenu::ProgressOf(*m_itemDefinition);
  // The text shows earned over needed stars, such as 12/30; the earned part is the total and is
  // not capped at the requirement.
  if (m_unlockStarCount)
    m_unlockStarCount->SetText(std::to_string(progress.earned) + "/" + std::to_string(m_itemDefinition->StarsToUnlock));
  if (m_unlockText)
    m_unlockText->SetText(m_itemDefinition->ReadyToUnlock(progress) ? ScriptLocalization::Get("Script/TapToUnlock") : std::string());
  // Rays need an unlocked item with a rarity above Uncommon, which relies on the numeric order of
  // RarityID. An object without a rarity gets none.
  if (m_rays)
    m_rays->SetActive(m_itemDefinition->Unlocked(progress) && rarity &&
                      static_cast<int>(rarity->Rareness) > static_cast<int>(RarityID::Uncommon));
  // This comes last because UpdateLockedState blackens the renderers of an icon that must already
  // be drawn.
  UpdateInfo();
}

void Component_NGUI_BuildMenu_Scroll_Item::UpdateInfo() {
  if (!m_itemDefinition) return;
  const BuildMenu_ItemDefinition& item = *m_itemDefinition;
  const UnlockProgress progress = Component_NGUI_BuildMenu::ProgressOf(item);
  const bool unlocked = item.Unlocked(progress);
  UpdateLockedState(unlocked);
  CurrentCost = Component_NGUI_BuildMenu::CostOf(item);
  if (m_cost) m_cost->SetText(Globals::FormatWithCommas(CurrentCost));
  // A ready item is enabled whatever its price, because the press unlocks it instead of buying. An
  // unlocked premium item is enabled even when unaffordable, so that the press can show the
  // not-enough-currency dialog.
  const bool enabled = (unlocked && (Currencies::CanAfford(item.CurrencyType, CurrentCost) ||
                                     item.CurrencyType == CurrencyID::Premium)) ||
                       item.ReadyToUnlock(progress);
  if (m_button) m_button->SetIsEnabled(enabled);
  // The colour follows the button, not the balance: an unlocked premium item at 50 with 20 held
  // keeps the normal colour, while the same shortage in another currency shows as unaffordable.
  if (m_cost) m_cost->SetColor(enabled ? Currencies::Color_CurrencyText : Currencies::Color_CurrencyTextUnaffordable);
}

void Component_NGUI_BuildMenu_Scroll_Item::DrawBuildingIcon() {
  if (!m_drawnBuildingIcon || !m_itemDefinition) return;
  // The object definition's prefab takes precedence; the item's own name serves items without an
  // object. An empty name draws nothing.
  const std::string& prefab = m_itemDefinition->ObjectDef ? m_itemDefinition->ObjectDef->PrefabName : m_itemDefinition->PrefabName;
  if (!prefab.empty()) m_drawnBuildingIcon->DrawObject(prefab, true);
}

void Component_NGUI_BuildMenu_Scroll_Item::UpdateLockedState(bool unlocked) {
  // This is read before SetActive changes it. The container's own flag is used, so the answer does
  // not depend on whether the menu is showing.
  const bool wasLocked = m_container_lockedItems && m_container_lockedItems->activeSelf();
  if (m_container_lockedItems) m_container_lockedItems->SetActive(!unlocked);
  if (m_container_unlockedItems) m_container_unlockedItems->SetActive(unlocked);
  // Equality means no change, so the icon is left alone. A new row starts with the locked
  // container off: if unlocked it keeps its coloured icon, if locked it goes on to the silhouette.
  if (!m_container_lockedItems || wasLocked == !unlocked || !m_drawnBuildingIcon) return;
  if (unlocked) {
    // The silhouette replaced the materials on the drawn object itself, so the colours come back
    // only by clearing it and drawing again.
    m_drawnBuildingIcon->ClearDrawnObject();
    m_drawnBuildingIcon->gameObject().SetActive(true);
    DrawBuildingIcon();
    return;
  }
  DrawnObject* icon = m_drawnBuildingIcon->DrawnObj();
  platform::Engine* engine = platform::Engine::Current();
  if (!icon || !engine) return;
  std::shared_ptr<platform::Material> black = engine->resources().LoadMaterial(Globals::k_HSV_BLACK_MaterialName);
  // If the material cannot be loaded the icon keeps its colours; the locked container is already
  // showing by then.
  if (!black) {
    platform::EngineLog::LogError(std::string("BuildMenu: no material ") + std::string(Globals::k_HSV_BLACK_MaterialName));
    return;
  }
  // Inactive children are included, so a part of the building that is switched on later is black
  // too.
  for (platform::Renderer* renderer :
       icon->Root().GetComponentsInChildren<platform::Renderer>(platform::IncludeInactive::Yes))
    renderer->SetSharedMaterial(black);
}

void Component_NGUI_BuildMenu_Scroll_Item::Event_Pressed() {
  // The flag blocks further presses while a confirmation dialog or an answer from the limit
  // service is pending.
  if (!m_itemDefinition || _purchaseInProgress) return;
  const BuildMenu_ItemDefinition& item = *m_itemDefinition;
  const UnlockProgress progress = Component_NGUI_BuildMenu::ProgressOf(item);
  if (item.Locked(progress)) return;
  // This press only activates the unlock and charges nothing; buying takes another press. The
  // unlock is recorded before RefreshInfo, which reads it back through ProgressOf.
  if (item.ReadyToUnlock(progress)) {
    AudioManager::Play(SoundClipId::SFX_Unlock);
    AudioManager::Play(SoundClipId::SFX_LevelComplete_2);
    ShopSaveManager::NewUnlockActivated(item.SaveID);
    RefreshInfo();
    if (m_buildingName && m_button)
      GlobalsSceneUtils::CreateParticlesOverUI("ParticleRoot_ChestUnlock", *m_buildingName, &m_button->transform());
    Currencies::UpdateShopPips();
    return;
  }
  const bool premium = item.CurrencyType == CurrencyID::Premium;
  // This check precedes the itemClicked event, so a player who may not spend premium currency does
  // not enter the funnel.
  if (premium && !Currencies::CanMakePurchase()) {
    ShowOneButton("Script/Dialog_CannotSpendGemsChild_Title", "Script/Dialog_CannotSpendGemsChild_Body");
    return;
  }
  Funnel("itemClicked");
  CurrentCost = Component_NGUI_BuildMenu::CostOf(item);
  if (!Currencies::CanAfford(item.CurrencyType, CurrentCost)) {
    if (premium) {
      Currencies::ShowNotEnoughPremiumCurrency(true);
      Funnel("fail");
    }
    return;
  }
  // From here each way out has to clear the flag, or the row ignores presses: CompletePurchase
  // does so on its own paths, the dialog through its cancel callback, and the missing or busy
  // service below.
  _purchaseInProgress = true;
  // Other currencies are spent without a confirmation dialog; CompletePurchase still applies the
  // purchase limit to restricted objects.
  if (!premium) {
    CompletePurchase();
    return;
  }
  const std::optional<std::string> category = item.ObjectDef ? RestrictedCategoryOf(*item.ObjectDef) : std::nullopt;
  if (!category) {
    // A limit of 0 tells the dialog to leave out the daily-limit line.
    TryConfirmPurchase(0, 0);
    return;
  }
  IPurchaseLimitService* limits = RegisteredPurchaseLimitService();
  if (!limits || limits->IsBusy()) {
    _purchaseInProgress = false;
    return;
  }
  // The table's own limit stands in when the service reports one below 1: an answer of count 2 and
  // limit 0 with a table value of 5 is shown as 2/5.
  const std::int32_t localLimit = Globals::PURCHASE_LIMITS[*category];
  // The row may be gone when the answer arrives, so the callback holds a handle and not a bare
  // pointer. The numbers only feed the dialog; the grant depends on the status that
  // IncPurchaseCount returns later.
  limits->GetPurchaseCount(SignedInPlayerId(), *category,
                           [self = platform::Handle<Component_NGUI_BuildMenu_Scroll_Item>(this), localLimit](
                               int count, int limit, const std::string& /*status*/) {
                             if (Component_NGUI_BuildMenu_Scroll_Item* row = self.Get())
                               row->TryConfirmPurchase(count, limit < 1 ? localLimit : limit);
                           });
}

void Component_NGUI_BuildMenu_Scroll_Item::TryConfirmPurchase(std::int32_t count, std::int32_t limit) {
  if (!m_itemDefinition) return;
  const BuildMenu_ItemDefinition& item = *m_itemDefinition;
  std::string body = ScriptLocalization::Get("Script/Dialog_ConfirmPurchase_Body");
  const std::string name = item.ObjectDef ? item.ObjectDef->Name() : std::string();
  // Only the first {NAME} is replaced, and its six characters are the length passed to replace. A
  // translation without the placeholder is shown as it is.
  if (const std::size_t at = body.find("{NAME}"); at != std::string::npos) body.replace(at, 6, name);
  if (limit > 0) body += TextFormat::Format(Component_NGUI_BuildMenu::k_dailyLimitFormat, {std::to_string(count), std::to_string(limit)});
  // The dialog can outlive the row, so both button callbacks go through this handle and do nothing
  // once the row is gone.
  const platform::Handle<Component_NGUI_BuildMenu_Scroll_Item> self(this);
  PopupManager::Show(ModalDialogDefinition::Presets::PurchaseConfirmation(
                         ScriptLocalization::Get("Script/Dialog_ConfirmPurchase_Header"), body, item.CurrencyType,
                         CurrentCost, true, item.ObjectDef, true,
                         [self] {
                           if (auto* row = self.Get()) row->CompletePurchase();
                         },
                         [self] {
                           if (auto* row = self.Get()) row->ResetPurchaseInProgressFlag();
                         },
                         nullptr),
                     PopupAdditionMode::STACK);
}

void Component_NGUI_BuildMenu_Scroll_Item::CompletePurchase() {
  if (!m_itemDefinition) return;
  const BuildMenu_ItemDefinition& item = *m_itemDefinition;
  // The category is determined again because purchases in other currencies arrive here straight
  // from Event_Pressed, without the earlier lookup.
  const std::optional<std::string> category = item.ObjectDef ? RestrictedCategoryOf(*item.ObjectDef) : std::nullopt;
  if (!category) {
    _purchaseInProgress = false;
    TryRewardPurchasedItem();
    return;
  }
  IPurchaseLimitService* limits = RegisteredPurchaseLimitService();
  if (!limits || limits->IsBusy()) {
    _purchaseInProgress = false;
    return;
  }
  // A purchase the player cannot pay for uses up none of today's purchases either.
  if (!Currencies::CanAfford(item.CurrencyType, Component_NGUI_BuildMenu::CostOf(item))) {
    _purchaseInProgress = false;
    // TryRewardPurchasedItem repeats the affordability check and shows the premium shortage
    // dialog, so the message lives in one place.
    TryRewardPurchasedItem();
    return;
  }
  // A board with no room for the site uses up none of today's purchases.
  if (!DrawnObject::HasFreeCellFor(Component_NGUI_BuildMenu::BoardInPlay().Site(), item.BuildSitePrefabName,
                                   Globals::GetScreenCenter_WorldSpace())) {
    _purchaseInProgress = false;
    ShowOneButton("Script/Dialog_NotEnoughSpace_Title", "Script/Dialog_NotEnoughSpace_Body");
    return;
  }
  const std::string key = *category;
  // The count is raised before anything is charged or placed, and only an ok status goes on to the
  // reward. The key is captured by value so that it is still there when the answer comes.
  limits->IncPurchaseCount(SignedInPlayerId(), key,
                           [self = platform::Handle<Component_NGUI_BuildMenu_Scroll_Item>(this), key](
                               int value, int limit, const std::string& status) {
                             Component_NGUI_BuildMenu_Scroll_Item* row = self.Get();
                             if (row) row->_purchaseInProgress = false;
                             if (row && status == IPurchaseLimitService::k_statusOk) row->TryRewardPurchasedItem();
                             // The event is sent even if the row no longer exists. It reports what
                             // is left, so a limit of 5 with a count of 2 gives 3.
                             QVAnalyticsHelper::SendPurchaseLimitEvent(key, limit - value, status);
                           });
}

void Component_NGUI_BuildMenu_Scroll_Item::TryRewardPurchasedItem() {
  if (!m_itemDefinition) return;
  const BuildMenu_ItemDefinition& item = *m_itemDefinition;
  // Price and balance are checked once more because either may have changed while the dialog or
  // the service was pending.
  CurrentCost = Component_NGUI_BuildMenu::CostOf(item);
  if (!Currencies::CanAfford(item.CurrencyType, CurrentCost)) {
    if (item.CurrencyType == CurrencyID::Premium) {
      Currencies::ShowNotEnoughPremiumCurrency(true);
      Funnel("fail");
    }
    return;
  }
  // The charge first: a refused charge places nothing. Both stay in memory until the next save, so a
  // site that cannot be placed gives the charge back and the two are always saved together.
  CurrencySource source;
  source.definition = item.ObjectDef ? item.ObjectDef->PrefabName : item.PrefabName;
  const Currencies::ChargeResult charged =
      Currencies::Charge(item.CurrencyType, CurrentCost, EnumEconSpendType::BUY_ITEM, &source);
  if (!charged.charged) {
    platform::EngineLog::LogError("BuildMenu: the price of " + item.SaveID + " was not charged; nothing is placed");
    return;
  }
  // The refund returns the amount actually removed, not CurrentCost, and skips the credit when
  // nothing was taken. The lambda captures locals by reference, so it must not outlive this call.
  const auto refund = [&item, &charged] {
    if (charged.removed > 0) (void)Currencies::Credit(item.CurrencyType, charged.removed);
  };
  const BoardSite site = Component_NGUI_BuildMenu::BoardInPlay().Site();
  // The same covered height steers the search for a free cell and the camera offset below, so the
  // site is looked for and framed in the same visible strip.
  const int covered = Component_NGUI_BuildMenu::CoveredScreenHeight();
  DrawnObject* placed = DrawnObject::CreateInFreeCell(site, item.BuildSitePrefabName, ItemSource::Untracked,
                                                      "ParticleRoot_ShopBuyImpact", DrawnObject::ShakeCamera::Yes,
                                                      DrawnObject::AllowLootOrb::No, SearchCentre(covered),
                                                      kParticleDepthPush);
  if (!placed) {
    refund();
    ShowOneButton("Script/Dialog_NotEnoughSpace_Title", "Script/Dialog_NotEnoughSpace_Body");
    return;
  }
  // Without this component the placed object could not take the item's build, so it is removed
  // from the board and the charge returned.
  auto* constructible = placed->gameObject().GetComponent<Component_Constructible>();
  if (!constructible) {
    platform::EngineLog::LogError("BuildMenu: the build site " + item.BuildSitePrefabName + " of " + item.SaveID +
                                  " carries no build; nothing is charged");
    placed->DestroyDrawnObject_Immediate(DeathReasonID::None);
    refund();
    return;
  }
  constructible->Init(item);
  FloatingText::CreateInfoText("+ " + ScriptLocalization::Get("Script/FloatingText_BuildSite") + " " +
                                   (item.ObjectDef ? item.ObjectDef->Name() : std::string()),
                               InfoTextColorID::Green, *placed);
  // The camera glides to the site and keeps it above the menu.
  CameraManager::SetFollowTarget(placed, true, false);
  if (CameraManager* camera = CameraManager::Instance()) camera->SetCameraCenterOffset(0, 0, covered, 0);
  AudioManager::Play(SoundClipId::SFX_BuyFromShop);
  platform::EngineLog::Log("BuildMenu: bought " + item.SaveID + " for " + std::to_string(CurrentCost));
  // Triggering the menu after the site is placed recomputes prices against the changed board and
  // re-sorts the rows. It does not replace this row's definition, so item remains valid for the
  // lines below.
  if (platform::GameObject* container = Component_NGUI_BuildMenu::s_container.Get())
    if (platform::GameObject* grid = Component_NGUI_BuildMenu::s_grid.Get()) Component_NGUI_BuildMenu::TriggerBuildMenu(*container, *grid);
  Component_NGUI_BuildMenu::PurchaseDone = true;
  Funnel("success");
  // A row without a definition counts under its template name, as a definition without a display name would.
  if (item.ObjectDef)
    PurchaseHistoryManager::IncPurchaseCount(*item.ObjectDef);
  else
    PurchaseHistoryManager::IncPurchaseCount(item.PrefabName);
}

}  // namespace ashvale
