/*
 * Builds the timed shop's HUD button and its panel, and opens and closes that panel. Build creates
 * both hidden and stores handles to them on the component, which the later handlers work through.
 * OnLevelLoaded then decides whether the opening button is visible, and OnClick_Open hands the
 * panel and its grid to Component_NGUI_TimedShopMenu to be filled. Each handler tests its handles
 * before use, so a destroyed object is passed over.
 */
#include "game/hud/HUD_Button_TimedShop.h"

#include "app/IPersistencyService.h"
#include "economy/shop/Component_NGUI_TimedShopMenu.h"
#include "economy/shop/ShopHooks.h"
#include "game/Level.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"

namespace ashvale {
namespace {

constexpr int kDepth = 30;

platform::GameObject* MakeButton(platform::GameObject& parent, const char* name, float x, float y,
                                 platform::SerialEvent<>::Listener onClick) {
  auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(parent, kDepth);
  platform::GameObject* button = &sprite->gameObject();
  button->SetName(name);
  // One string names both the object and its sprite, so renaming a button here also changes the
  // picture it asks for.
  sprite->SetSpriteName(name);
  sprite->SetDimensions(120, 120);
  button->transform().SetLocalPosition({x, y, 0.0f});
  platform::UIToolkit::AddWidgetCollider(*button);
  button->AddComponent<platform::UIButton>()->onClick().AddListener(onClick);
  return button;
}

}  // namespace

void HUD_Button_TimedShop::Build(platform::Engine& engine, platform::GameObject& hud, const GameRootLink& root) {
  Component_NGUI_TimedShopMenu::RegisterTemplates(engine);
  platform::GameObject* container = platform::UIToolkit::AddChild(hud);
  container->SetName(kContainerName);
  auto* item = container->AddComponent<HUD_Button_TimedShop>();
  item->Root = root;
  platform::GameObject* button =
      MakeButton(*container, "TimedShopButton", -500.0f, 300.0f,
                 platform::SerialEvent<>::Listener::Bind<&HUD_Button_TimedShop::OnClick_Open>(item));
  // Stays hidden until OnLevelLoaded finds a home level.
  button->SetActive(false);
  item->Button = button;
  platform::GameObject* panel = platform::UIToolkit::AddChild(*container);
  panel->SetName("TimedShopMenu");
  panel->SetActive(false);
  item->Panel = panel;
  platform::GameObject* grid = platform::UIToolkit::AddChild(*panel);
  grid->SetName("TimedGrid");
  auto* layout = grid->AddComponent<platform::UIGrid>();
  layout->cellWidth = 240.0f;
  layout->cellHeight = 320.0f;
  grid->transform().SetLocalPosition({-360.0f, 0.0f, 0.0f});
  item->Grid = grid;
  // A child of the panel, so it appears and disappears with it; the opening button hangs on the
  // container and stays usable while the panel is closed.
  MakeButton(*panel, "CloseButton", 520.0f, 260.0f,
             platform::SerialEvent<>::Listener::Bind<&HUD_Button_TimedShop::OnClick_Close>(item));
}

void HUD_Button_TimedShop::OnLevelLoaded() {
  GameRoot* game = Root.Get();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  // Without a game or a current level the condition is false, so the button is hidden rather than
  // left as it was.
  if (platform::GameObject* button = Button.Get()) button->SetActive(level && level->IsHomeLevel());
  if (platform::GameObject* panel = Panel.Get()) panel->SetActive(false);
}

void HUD_Button_TimedShop::OnClick_Open() {
  platform::GameObject* panel = Panel.Get();
  platform::GameObject* grid = Grid.Get();
  // Leaves before anything is recorded: the slots count as seen only if the panel can really be
  // opened.
  if (!panel || !grid) return;
  // Opening the Vavu tab marks its slots seen.
  if (const auto& preferences = ShopHooks::Current().preferences)
    if (IPersistencyService* store = preferences())
      store->SetBool(Component_NGUI_TimedShopMenu::k_seenPreference, true, PreferenceFlush::Now);
  Component_NGUI_TimedShopMenu::PurchaseDone = false;
  Component_NGUI_TimedShopMenu::MenuButtonPressed(*panel, *grid);
  // Comes last, after the seen flag has been stored and the menu opened, so the refresh runs on
  // the new state.
  Component_NGUI_TimedShopMenu::RefreshCountButtonAndPips();
}

void HUD_Button_TimedShop::OnClick_Close() {
  if (platform::GameObject* panel = Panel.Get()) panel->SetActive(false);
}

}  // namespace ashvale
