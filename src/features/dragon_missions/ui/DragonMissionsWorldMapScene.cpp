/*
 * Builds the missions map's scene in code: the camera, the scrolling island strip, the map manager
 * and the HUD over it. Install registers the templates at once and the scene's builder for later;
 * when the scene is opened, Build makes its objects and ends with the HUD. Islands are not made
 * here but by the map manager, which asks for their templates by name once it runs. The services
 * are copied into each stored builder, so they outlast the caller's reference.
 */
#include "features/dragon_missions/ui/DragonMissionsWorldMapScene.h"

#include <string>

#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissions.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMapHUD.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMapManager.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMap_Island.h"
#include "features/dragon_missions/ui/HubPieces.h"
#include "features/dragon_missions/ui/ModalDragonMissions_ActiveMissionCard.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/dialogs/Component_UGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/hud/UGUI_CurrencyWidget.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using namespace hub_pieces;
using Island = DragonMissionsWorldMap_Island;
using Hud = DragonMissionsWorldMapHUD;

constexpr float kIslandHeight = 520.0f;
// Used for the camera and, doubled, for the height of the map's bounds, so that the two change
// together.
constexpr float kCameraSize = 5.0f;
// The strip's canvas under the HUD's, both under the screens of the interface shell (order 0).
constexpr int kMapCanvasOrder = -20;
constexpr int kHudCanvasOrder = -10;
// The HUD's column of running-mission cards along the screen's left edge; the island strip starts
// right of it, so no card lies over an island the player is asked to tap.
constexpr platform::Vector2 kCardsColumnSize{320.0f, 540.0f};
// 320 + 20 = 340 units from the strip's left end to the first island.
constexpr float kStripInset = kCardsColumnSize.x + 20.0f;

// The common root of the map's and the HUD's canvas; only name and order differ. The engine owns
// the object, and the caller gets a reference to add to.
platform::GameObject& Canvas(platform::Engine& engine, const char* name, int order) {
  platform::GameObject* object = engine.CreateGameObject(name);
  object->AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
  auto* canvas = object->AddComponent<platform::Canvas>();
  canvas->SetSortingOrder(order);
  canvas->SetSortingLayerName(UIPanelManager::UGUISortingLayer);
  // Laid out on 1080 x 1920 units, fitted into every screen as the game's own canvas is.
  object->AddComponent<platform::CanvasScaler>();
  // Without a raycaster the buttons on this canvas would receive no taps.
  object->AddComponent<platform::GraphicRaycaster>();
  return *object;
}

// Fills a bare template root with an island's parts and hands each one to the island component.
// The component is added first because the tap button is bound to it.
void BuildIsland(platform::GameObject& root, const char* sprite, float width, const DragonMissionsUI& ui) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta({width, kIslandHeight});
  // The row that holds the islands doesn't stretch them, so the preferred size given here is what
  // sets an island's place in the strip.
  auto* element = root.AddComponent<platform::LayoutElement>();
  element->preferredWidth = width;
  element->preferredHeight = kIslandHeight;
  auto* island = root.AddComponent<Island>();
  island->UIServices = ui;
  platform::GameObject& content = Part(root, "Content", {0.0f, 0.0f}, {width, kIslandHeight});
  island->Content = &content;
  platform::GameObject& button = ButtonOn<&Island::BT_OnTapIsland>(content, "IslandButton", {0.0f, 40.0f},
                                                                   {width - 10.0f, 300.0f}, island, sprite);
  island->Images.emplace_back(button.GetComponent<platform::Image>());
  island->WorldNameLabel = Label(content, "WorldNameLabel", {0.0f, -150.0f}, {width, 50.0f});
  island->StateSwitchRef = StateLooks(content, "StateSwitch", {"Active", "Inactive"}, {0.0f, 220.0f}, {width, 40.0f});
  platform::GameObject& locked = Part(content, "LockedContainer", {0.0f, 40.0f}, {width, 120.0f});
  Picture(locked, "Lock", {0.0f, 20.0f}, {80.0f, 80.0f}, "DM_Island_Lock");
  island->LockedContainer = &locked;
  island->LockedLabel = Label(locked, "LockedLabel", {0.0f, -40.0f}, {width, 40.0f});
  island->UnlockText = Label(locked, "UnlockText", {0.0f, -80.0f}, {width, 40.0f});
  platform::GameObject& arrow =
      Picture(content, "TapArrow", {0.0f, 230.0f}, {80.0f, 100.0f}, "UI_TapArrow").gameObject();
  // The arrow, the mastered mark, the new badge and the running-mission counter start hidden, so a
  // new island doesn't flash them before its state is known. The locked part starts shown.
  arrow.SetActive(false);
  island->TapArrow = &arrow;
  platform::GameObject& mastered =
      Picture(content, "MasteredContainer", {90.0f, 160.0f}, {70.0f, 70.0f}, "DM_Island_Mastered").gameObject();
  mastered.SetActive(false);
  island->MasteredContainer = &mastered;
  platform::GameObject& badge =
      Picture(content, "NewBadgeContainer", {-90.0f, 160.0f}, {70.0f, 70.0f}, "UI_Badge_New").gameObject();
  badge.SetActive(false);
  island->NewBadgeContainer = &badge;
  platform::GameObject& active = Part(content, "ActiveMissionContainer", {0.0f, -200.0f}, {120.0f, 60.0f});
  Picture(active, "Background", {0.0f, 0.0f}, {120.0f, 60.0f}, "DM_Island_ActiveMissions");
  island->ActiveMissionsLabel = Label(active, "ActiveMissionsLabel", {0.0f, 0.0f}, {100.0f, 50.0f});
  active.SetActive(false);
  island->ActiveMissionContainer = &active;
}

void BuildHud(platform::Engine& engine, const DragonMissionsUI& ui) {
  platform::GameObject& root = Canvas(engine, DragonMissionsWorldMapScene::kHudName, kHudCanvasOrder);
  auto* hud = root.AddComponent<Hud>();
  hud->UIServices = ui;
  hud->CanvasGroup = root.AddComponent<platform::CanvasGroup>();
  // The x puts the column's centre at (320 - 1080) / 2 = -380, so it reaches from -540, the left
  // edge of the 1080-unit layout, to -220.
  StateSwitch* states = StateLooks(root, "ActiveMissionsStateSwitch", {"HasActiveMissions", "NoActiveMissions"},
                                   {(kCardsColumnSize.x - 1080.0f) / 2.0f, 450.0f}, kCardsColumnSize);
  hud->ActiveMissionsStateSwitch = states;
  platform::GameObject& cards = *LookOf(*states, "HasActiveMissions");
  auto* cardsCanvas = cards.AddComponent<platform::Canvas>();
  // Lets the cards sort apart from the HUD canvas they sit in: they keep its order number but name
  // a sorting layer of their own.
  cardsCanvas->SetOverrideSorting(true);
  cardsCanvas->SetSortingOrder(kHudCanvasOrder);
  cardsCanvas->SetSortingLayerName(Hud::kScreenSortingLayer);
  // A canvas sorted on its own takes taps only through a raycaster of its own.
  cards.AddComponent<platform::GraphicRaycaster>();
  hud->ActiveMissionsCanvas = cardsCanvas;
  // Makes the three card places up front, at heights 170, 0 and -170. A card that can't be made is
  // skipped, so the HUD's list may hold fewer than three and its length should be checked.
  for (int i = 0; i < 3; ++i) {
    platform::GameObject* card =
        engine.InstantiateTemplate(ModalDragonMissions_ActiveMissionCard::k_templateName, &cards.transform());
    if (!card) continue;
    card->SetName("ActiveMission" + std::to_string(i));
    if (auto* rect = card->GetComponent<platform::RectTransform>())
      rect->SetAnchoredPosition({0.0f, 170.0f - 170.0f * static_cast<float>(i)});
    hud->ActiveMissions.emplace_back(card->GetComponent<ModalDragonMissions_ActiveMissionCard>());
  }
  ButtonOn<&Hud::BT_FindAMission>(root, "BT_FindAMission", {300.0f, -820.0f}, {320.0f, 110.0f}, hud);
  ButtonOn<&Hud::BT_Back>(root, "BT_Back", {-440.0f, -820.0f}, {140.0f, 110.0f}, hud, "UI_Button_Back");
  ButtonOn<&Hud::BT_Info>(root, "BT_Info", {460.0f, 860.0f}, {90.0f, 90.0f}, hud, "UI_Button_Info");
  // The gem counter is a button and a currency widget on one object, so a tap on the number
  // reaches the HUD.
  platform::GameObject& gems = ButtonOn<&Hud::BT_GemWidgetTapped>(root, "PremiumCurrencyWidget", {200.0f, 860.0f},
                                                                  {260.0f, 80.0f}, hud, "HUD_GemWidget");
  auto* widget = gems.AddComponent<UGUI_CurrencyWidget>();
  widget->Type = CurrencyID::Premium;
  widget->Amount = Label(gems, "Amount", {20.0f, 0.0f}, {180.0f, 60.0f});
  // Without a running game the widget's root is left unset.
  if (Game* game = Game::Instance()) widget->Root = game->Link();
  hud->PremiumCurrencyWidget = widget;
  // The message dialog is made together with the HUD and kept hidden, ready to be shown later. If
  // its template is missing, the HUD's handle stays empty.
  platform::GameObject* message =
      engine.InstantiateTemplate(ModalDialog1ButtonDefinition_UGUI::kPrefabName, &root.transform());
  if (message) {
    message->SetActive(false);
    hud->ModalGeneric1Button = message->GetComponent<Component_UGUI_ModalDialog1ButtonPlain>();
  }
}

}  // namespace

// Has to run before the scene is built, because the HUD makes its cards and its dialog from
// templates straight away.
void DragonMissionsWorldMapScene::RegisterTemplates(platform::Engine& engine, const DragonMissionsUI& ui) {
  ModalDragonMissions_ActiveMissionCard::RegisterTemplate(engine, ui);
  PlainDialogTemplates::Register(engine);
  // An island template already registered under this name is kept, so a second call doesn't
  // replace it. The map manager falls back on this one for worlds without a template of their own.
  if (!engine.HasTemplate(DragonMissionsWorldMapManager::kDefaultIslandPrefab))
    engine.RegisterTemplate(DragonMissionsWorldMapManager::kDefaultIslandPrefab,
                            [ui](platform::GameObject& root) { BuildIsland(root, "DM_Island_Default", 250.0f, ui); });
  if (!engine.HasTemplate(kWorld01IslandPrefab))
    engine.RegisterTemplate(kWorld01IslandPrefab,
                            [ui](platform::GameObject& root) { BuildIsland(root, "DM_Island_World_01", 250.0f, ui); });
}

void DragonMissionsWorldMapScene::Build(platform::Engine& engine, const DragonMissionsUI& ui) {
  platform::GameObject* camera = engine.CreateGameObject("Main Camera");
  camera->SetTag(platform::Camera::kMainCameraTag);
  camera->AddComponent<platform::Camera>()->SetOrthographicSize(kCameraSize);
  camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
  // Must exist before the map object is switched on: the map hands over its bounds once, as it
  // wakes, and skips that when there is no camera manager.
  camera->AddComponent<CameraManager>();

  platform::GameObject* mapObject = engine.CreateGameObject("DragonMissionsWorldMap");
  platform::GameObject* bounds = engine.CreateGameObject("Bounds", &mapObject->transform());
  auto* collider = bounds->AddComponent<platform::BoxCollider2D>();
  // 20 units wide and 2 x 5 = 10 high, as high as the camera's view.
  collider->SetSize({20.0f, 2.0f * kCameraSize});

  platform::GameObject& canvas = Canvas(engine, kCanvasName, kMapCanvasOrder);
  platform::GameObject& strip = Part(canvas, "IslandsScrollRect", {0.0f, 0.0f}, {1080.0f, 1100.0f});
  // Fully transparent, yet it gives the strip a surface to touch, so a drag that starts between
  // two islands still scrolls.
  strip.AddComponent<platform::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
  platform::GameObject* content = engine.CreateGameObject("Content", &strip.transform());
  auto* contentRect = content->AddComponent<platform::RectTransform>();
  // Stretched over the strip's height and pinned to its left end, so the content grows to the
  // right as islands are added.
  contentRect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  contentRect->SetPivot({0.0f, 0.5f});
  contentRect->SetSizeDelta({0.0f, 0.0f});
  // The content takes its width from its islands. Three of them need 340 + 3 x 250 + 2 x 40 = 1170
  // units, more than the strip's 1080, so it scrolls; two need 880 and fit.
  content->AddComponent<platform::ContentSizeFitter>()->horizontalFit =
      platform::ContentSizeFitter::FitMode::PreferredSize;
  auto* row = content->AddComponent<platform::HorizontalLayoutGroup>();
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  row->padding.left = kStripInset;
  auto* scroll = strip.AddComponent<platform::ScrollRect>();
  scroll->content = contentRect;
  scroll->horizontal = true;
  scroll->vertical = false;

  // The manager last, once the pieces it is given exist.
  mapObject->SetActive(false);
  auto* map = mapObject->AddComponent<DragonMissionsWorldMapManager>();
  // Set while the object is switched off: waking reads the canvas and the collider, and the first
  // frame needs the services and the container.
  map->UIServices = ui;
  map->DragonMissionsCanvas = canvas.GetComponent<platform::Canvas>();
  map->BoundsCollider = collider;
  map->IslandsContainer = content;
  map->IslandsScrollRect = scroll;
  // In layout units: the islands swing up to 60 above and below the strip's middle line.
  map->Amplitude = 60.0f;
  // Taken from the map so that the gaps on screen equal those its reveal scroll reckons with. The
  // island templates' width of 250 has to match the map's IslandWidth for the same reason.
  row->spacing = map->IslandSpacing;
  // Wakes the map with all its pieces in place; the islands follow on its first frame.
  mapObject->SetActive(true);

  BuildHud(engine, ui);
}

void DragonMissionsWorldMapScene::Install(platform::Engine& engine, const DragonMissionsUI& ui) {
  RegisterTemplates(engine, ui);
  // Only stores the builder: no object of the scene exists until the engine opens it by this name.
  engine.RegisterScene(kSceneName, [ui](platform::Engine& e) { Build(e, ui); });
}

}  // namespace ashvale
