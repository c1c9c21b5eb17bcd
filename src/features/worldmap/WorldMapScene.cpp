/*
 * Turns the world map's JSON content into live objects and connects them to the rest of the game.
 * Parsing is all or nothing, so the builder works either from a fully checked scene or from the
 * struct's defaults. The builder makes the camera, the map, the HUD and the level panel in that
 * order, and wakes the map last, when the manager holds its references. The two install functions
 * fill hook tables with lambdas that look up their target when called, because the map and its HUD
 * need not exist at that moment. Once the scene has loaded, the saved record is applied before the
 * manager is told that loading is over.
 */
#include "features/worldmap/WorldMapScene.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/IAdsService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/cloud/CloudSaveHud.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "board/Tween.h"
#include "core/ErrorReporting.h"
#include "economy/Component_EnergyAppointment.h"
#include "economy/Currencies.h"
#include "features/worldmap/Component_MapStarSet.h"
#include "features/worldmap/Component_NGUI_LevelInfoPanel.h"
#include "features/worldmap/Component_NGUI_WorldMapEnd.h"
#include "features/worldmap/SaveData_Map_World.h"
#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/WorldMapManager.h"
#include "features/worldmap/WorldMap_UIEventHandler.h"
#include "features/worldmap/Worldv2_PremiumShortcut.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/crm/Component_NGUI_CRMOfferMenu.h"
#include "game/GameCloudSave.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/QVCinematicController.h"
#include "game/chests/Component_NGUI_VictoryChestsEntryButton.h"
#include "game/hud/Component_NGUI_DailyPassHudButton.h"
#include "game/hud/HUDButtonSpotManager.h"
#include "game/hud/HUD_LevelButtons.h"
#include "game/hud/InLevelSmallDialogs.h"
#include "game/settings/Modal_Battery.h"
#include "game/settings/Modal_Settings.h"
#include "game/widgets/Component_CurrencyBar.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/motion/ParallaxLayer.h"
#include "net/Component_NGUI_ModalRateApp.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/QVPlayer.h"
#include "services/Track.h"
#include "ui/AndroidBackPathItem.h"
#include "ui/Component_NGUI_LevelLootWorldButton.h"
#include "ui/Component_NGUI_Modal_LevelLootInfo.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;

constexpr const char* kSettingsButtonName = "SettingsButton";
// The HUD's buttons over its other widgets.
constexpr int kHudButtonDepth = 10;
// The season's button (the royal pass's screens register it).
constexpr const char* kSeasonPassHudTemplate = "SeasonPassHUD_Map";

// Accepts a JSON number only, so the text "5" is refused. The limit itself passes: 1000000 is
// accepted and 1000001 throws. Like the other readers here it reports by throwing, and Parse turns
// the exception into a Malformed result, so call it only where something catches.
float Number(const Json& value, const char* what) {
  if (!value.is_number()) throw std::invalid_argument(std::string(what) + " is not a number");
  // Read as a double so that the range test sees the value before it is narrowed. A number such as
  // 1e39 does not fit a float and has to be refused before the cast.
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::fabs(number) > 1.0e6)
    throw std::invalid_argument(std::string(what) + " is out of range");
  return static_cast<float>(number);
}

// Needs at least two elements and ignores further ones: [3, 4, 9] gives (3, 4). The same label
// serves both coordinates, so an error message names the point but not which of its numbers was
// bad.
platform::Vector2 Point2(const Json& value, const char* what) {
  if (!value.is_array() || value.size() < 2) throw std::invalid_argument(std::string(what) + " is not a point");
  return {Number(value[0], what), Number(value[1], what)};
}

// With allowEmpty an empty text means "no level" and skips the validity test. Without it the empty
// text goes through the same test as other ids. This checks the form of an id, not whether a
// location for it exists.
std::string LevelId(const Json& value, const char* what, bool allowEmpty) {
  if (!value.is_string()) throw std::invalid_argument(std::string(what) + " is not a text");
  std::string id = value.get<std::string>();
  if (id.empty() && allowEmpty) return id;
  if (!LevelData::IsValidLevelId(id)) throw std::invalid_argument(std::string(what) + " is no valid level id");
  return id;
}

// The position is relative to the parent, and the default puts the child on the parent's own
// origin. Code that has a world position calls SetPosition on the result instead.
platform::GameObject* Child(platform::Engine& engine, const std::string& name, platform::GameObject& parent,
                            platform::Vector3 localPosition = {}) {
  platform::GameObject* child = engine.CreateGameObject(name, &parent.transform());
  child->transform().SetLocalPosition(localPosition);
  return child;
}

platform::TextLabel* Label(platform::Engine& engine, const std::string& name, platform::GameObject& parent,
                           platform::Vector3 localPosition) {
  return Child(engine, name, parent, localPosition)->AddComponent<platform::TextLabel>();
}

// Builds one location with its tap area, icon, labels and stars. The container must hang under the
// still inactive map: the component's fields are filled in after AddComponent and have to be
// complete before it wakes.
WorldMapLocation* BuildLocation(platform::Engine& engine, const WorldMapSceneData::Location& spot,
                                platform::GameObject& container) {
  platform::GameObject* object = engine.CreateGameObject("Location_" + spot.level, &container.transform());
  // The location is placed in world space at z 0. The pieces below are placed relative to it, so
  // they follow wherever the content puts the level.
  object->transform().SetPosition({spot.position.x, spot.position.y, 0.0f});
  auto* location = object->AddComponent<WorldMapLocation>();
  location->m_levelID = spot.level;
  location->m_challengeLevelID = spot.challenge;
  // The circle is the area that takes taps, and its radius comes from the content. It sits on the
  // location's own object and so is centred on the level's position.
  auto* button = object->AddComponent<platform::CircleCollider2D>();
  button->SetRadius(spot.radius);
  location->_button = button;
  platform::GameObject* icon = Child(engine, "MainIcon", *object);
  icon->AddComponent<platform::SpriteRenderer>()->SetSprite("MapLevel_Icon");
  location->MainIcon = icon;
  location->TextToggler_LevelName = Label(engine, "LevelName", *object, {0.0f, -0.8f, 0.0f});
  platform::TextLabel* inProgress = Label(engine, "InProgress", *object, {0.0f, 0.8f, 0.0f});
  // Only the label's object is switched off. The location keeps its handle to the label and can
  // show it later.
  inProgress->gameObject().SetActive(false);
  location->TextToggler_InProgressIndicator = inProgress;
  // Without a challenge level there is no locator object and the handle keeps its default value,
  // so code that places a challenge icon must be ready for an empty handle.
  if (!spot.challenge.empty()) location->m_challengeIconLocator = Child(engine, "ChallengeIcon", *object);
  platform::GameObject* star = Child(engine, "BigHomeStar", *object, {0.0f, 1.0f, 0.0f});
  location->BigHomeStar = star;
  // The count sits on the star's own origin. With the star 1 unit above the location, a level at
  // (4, 2) has both the star and its count at (4, 3).
  location->BigHomeStar_StarCount = Label(engine, "StarCount", *star, {});
  Child(engine, "StarSet", *object, {0.0f, -0.5f, 0.0f})->AddComponent<Component_MapStarSet>();
  return location;
}

// Name, factor and pieces are required, and at() throws when one is absent. Type, wrapX, lockY and
// z are optional. One bad layer makes the whole scene Malformed, because the exception leaves
// through Parse.
WorldMapSceneData::SceneryLayer SceneryLayerOf(const Json& entry) {
  WorldMapSceneData::SceneryLayer layer;
  const Json& name = entry.at("name");
  if (!name.is_string() || name.get<std::string>().empty()) throw std::invalid_argument("a scenery layer's name is not a text");
  layer.name = name.get<std::string>();
  // This prefix makes each later message name its layer. For a layer called Hills a bad factor
  // reads "the scenery layer Hills's factor is not a number". It can only be built after the name
  // has been checked.
  const std::string what = "the scenery layer " + layer.name + "'s ";
  // The default stands in for an absent key only. A type that is present but is not a text makes
  // value() throw, which ends the parse as well.
  const std::string type = entry.value("type", std::string("Background"));
  if (type != "Background" && type != "Foreground") throw std::invalid_argument(what + "type is unknown: " + type);
  layer.foreground = type == "Foreground";
  layer.factor = Number(entry.at("factor"), (what + "factor").c_str());
  // Fetched as a Json value and not as a bool, so that a wrong type such as 1 or "yes" reaches the
  // check below and gets a message naming the layer.
  const Json wrap = entry.value("wrapX", Json(false));
  if (!wrap.is_boolean()) throw std::invalid_argument(what + "wrapX is not true or false");
  layer.wrapX = wrap.get<bool>();
  const Json lockY = entry.value("lockY", Json(false));
  if (!lockY.is_boolean()) throw std::invalid_argument(what + "lockY is not true or false");
  layer.lockY = lockY.get<bool>();
  // Without the key the layer keeps the depth its struct starts with. A key that is present must
  // hold a valid number, so null is an error and does not count as absent.
  if (entry.contains("z")) layer.z = Number(entry.at("z"), (what + "z").c_str());
  const Json& pieces = entry.at("pieces");
  if (!pieces.is_array()) throw std::invalid_argument(what + "pieces is not a list");
  for (const Json& item : pieces) {
    WorldMapSceneData::SceneryPiece piece;
    const Json& sprite = item.at("sprite");
    if (!sprite.is_string()) throw std::invalid_argument(what + "piece has no sprite name");
    piece.sprite = sprite.get<std::string>();
    piece.position = Point2(item.at("position"), (what + "piece position").c_str());
    // An empty list of pieces is accepted and gives a layer without sprites. The order of the list
    // is kept, and BuildScenery creates the objects in that order.
    layer.pieces.push_back(std::move(piece));
  }
  return layer;
}

// The scenery layers under the map, each moving by its share of the camera's offset from where the
// camera starts.
void BuildScenery(platform::Engine& engine, const WorldMapSceneData& data, platform::GameObject& map) {
  // Without scenery nothing is created, not even the origin object.
  if (data.scenery.empty()) return;
  platform::GameObject* origin = Child(engine, WorldMapScene::kParallaxOriginName, map);
  // This is the same position Build gives the camera, so the camera's offset from the origin is
  // zero at the start and the layers begin where the content put them. If the two differed, the
  // scenery would start out shifted.
  origin->transform().SetPosition(data.cameraPosition);
  for (const WorldMapSceneData::SceneryLayer& spec : data.scenery) {
    // The depth belongs to the layer object and its pieces sit at z 0 relative to it. A layer at z
    // 5 therefore has all its pieces at depth 5 on the map.
    platform::GameObject* layerObject = Child(engine, spec.name, map, {0.0f, 0.0f, spec.z});
    for (const WorldMapSceneData::SceneryPiece& piece : spec.pieces) {
      platform::GameObject* object =
          Child(engine, piece.sprite, *layerObject, {piece.position.x, piece.position.y, 0.0f});
      object->AddComponent<platform::SpriteRenderer>()->SetSprite(piece.sprite);
    }
    auto* layer = layerObject->AddComponent<ParallaxLayer>();
    // All layers share the one origin object, so moving or destroying it affects every layer at
    // once.
    layer->m_cameraOriginPoint = origin;
    layer->m_parallaxType = spec.foreground ? ParallaxTypeID::Foreground : ParallaxTypeID::Background;
    layer->m_movementFactor = spec.factor;
    layer->m_lockY = spec.lockY;
    layer->m_wrapX = spec.wrapX;
  }
}

// The settings button: a toolkit button in the upper left corner of the safe area.
void BuildSettingsButton(WorldMap_UIEventHandler& hud, platform::GameObject& hudObject,
                         platform::GameObject& safeArea) {
  auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(hudObject, kHudButtonDepth);
  platform::GameObject& button = sprite->gameObject();
  button.SetName(kSettingsButtonName);
  sprite->SetSpriteName("HUD_Settings");
  // The third argument picks a point along the safe area, 0 for left or bottom and 1 for right or
  // top, and the fourth is an offset from it. Left 20 to right 140 and bottom -140 to top -20 give
  // a 120 by 120 button, 20 in from both edges.
  sprite->SetAnchor(platform::UIWidget::Edge::Left, &safeArea, 0.0f, 20.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Right, &safeArea, 0.0f, 140.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Bottom, &safeArea, 1.0f, -140.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Top, &safeArea, 1.0f, -20.0f);
  platform::UIToolkit::AddWidgetCollider(button);
  button.AddComponent<platform::UIButton>()->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<&WorldMap_UIEventHandler::SettingsButtonClicked>(&hud));
}

// The cloud-settings button, below the settings button: its four looks follow cloud save's state.
void BuildCloudButton(WorldMap_UIEventHandler& hud, platform::GameObject& hudObject, platform::GameObject& safeArea) {
  auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(hudObject, kHudButtonDepth);
  platform::GameObject& button = sprite->gameObject();
  button.SetName("CloudButton");
  sprite->SetSpriteName("HUD_Cloud");
  sprite->SetAnchor(platform::UIWidget::Edge::Left, &safeArea, 0.0f, 20.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Right, &safeArea, 0.0f, 140.0f);
  // From -280 to -160 the button is 120 high like the settings button, whose lower edge is at
  // -140, so a gap of 20 remains. Moving one of the two means moving the other.
  sprite->SetAnchor(platform::UIWidget::Edge::Bottom, &safeArea, 1.0f, -280.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Top, &safeArea, 1.0f, -160.0f);
  platform::UIToolkit::AddWidgetCollider(button);
  button.AddComponent<platform::UIButton>()->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<&WorldMap_UIEventHandler::CloudButtonClicked>(&hud));
  auto* looks = button.AddComponent<HUD_Button_CloudSettings>();
  // A function and not a stored pointer, so each use asks for the manager in place at that time.
  // The cast makes the lambda return a pointer to const, which gives the component read access
  // only.
  looks->Manager = [] { return static_cast<const QVCloudSaveManager*>(GameCloudSave::Manager()); };
  // The four looks start hidden, so none of them shows before the component has chosen one. The
  // lambda holds the button by reference and is used only inside this function.
  const auto look = [&button](const char* name) {
    platform::GameObject* child = platform::UIToolkit::AddChild(button);
    child->SetName(name);
    child->SetActive(false);
    return child;
  };
  looks->Container_Connected = look("Container_Connected");
  looks->Container_Disconnected = look("Container_Disconnected");
  looks->Container_Spinner = look("Container_Spinner");
  looks->Container_SyncFailed = look("Container_SyncFailed");
}

// The live event's side button, shared with the level HUD when the live events register it (the
// event's icon and timer, hidden while there is no event to show); else a plain button in the
// safe area's upper right corner. Either opens the event's dialog.
void BuildEventButton(WorldMap_UIEventHandler& hud, platform::GameObject& hudObject, platform::GameObject& safeArea) {
  static constexpr const char* kSideButtonTemplate = "HUD_EventButton";
  platform::Engine& engine = hudObject.engine();
  platform::GameObject* button = nullptr;
  // The shared button is used only if the template exists, yields an object and contains a child
  // named "EventButton". If one of these fails, the pointer stays null and the plain button below
  // is built, so the code after it has a button in every case.
  if (engine.HasTemplate(kSideButtonTemplate)) {
    platform::GameObject* piece = engine.InstantiateTemplate(kSideButtonTemplate, &hudObject.transform());
    platform::Transform* found = piece ? piece->transform().Find("EventButton") : nullptr;
    button = found ? &found->gameObject() : nullptr;
  }
  if (!button) {
    auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(hudObject, kHudButtonDepth);
    button = &sprite->gameObject();
    button->SetName("EventButton");
    sprite->SetSpriteName("HUD_Event");
    // Measured from the right edge, -160 to -20 is 140 wide, and -300 to -160 is 140 high. The
    // video button's top at -340 depends on this lower edge and leaves a gap of 40.
    sprite->SetAnchor(platform::UIWidget::Edge::Left, &safeArea, 1.0f, -160.0f);
    sprite->SetAnchor(platform::UIWidget::Edge::Right, &safeArea, 1.0f, -20.0f);
    sprite->SetAnchor(platform::UIWidget::Edge::Bottom, &safeArea, 1.0f, -300.0f);
    sprite->SetAnchor(platform::UIWidget::Edge::Top, &safeArea, 1.0f, -160.0f);
  }
  // Done for both kinds of button, so the shared template's button gets its collider and click
  // listener here and opens the dialog through this HUD.
  platform::UIToolkit::AddWidgetCollider(*button);
  button->AddComponent<platform::UIButton>()->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<&WorldMap_UIEventHandler::EventButtonClicked>(&hud));
}

// The HUD, under a toolkit root: the settings button, the star counter, the chalice bar with its
// icon, the rewarded-video button (hidden until a video can be offered), the bottom bar with the
// rate button (where the cloud-state indicator goes), the daily-pass and CRM offer buttons (hidden
// until they are due), the victory-chest button and the level loot button (hidden without rewards).
platform::GameObject* BuildHud(platform::Engine& engine, const GameRootLink& root) {
  platform::GameObject* hudObject = engine.CreateGameObject("WorldMapHUD");
  // The root stays inactive while it is filled, so that its components wake together at the end
  // with their references set. A component that must find its fields ready on waking has to be
  // added before the root is switched on again.
  hudObject->SetActive(false);
  hudObject->AddComponent<platform::UIRoot>();
  auto* hud = hudObject->AddComponent<WorldMap_UIEventHandler>();
  hud->Root = root;
  // The corner buttons keep clear of a notch: they hold to the safe area's corners.
  platform::GameObject& safeArea = Component_NGUI_CanvasSafeArea::AddFrame(*hudObject)->gameObject();
  BuildSettingsButton(*hud, *hudObject, safeArea);
  BuildCloudButton(*hud, *hudObject, safeArea);
  BuildEventButton(*hud, *hudObject, safeArea);
  platform::GameObject* stars = Child(engine, "OldStarCountContainer", *hudObject);
  hud->OldStarCountContainer = stars;
  hud->Label_StarCount = Child(engine, "Label_StarCount", *stars)->AddComponent<platform::TextLabel>();
  platform::GameObject* bar = Child(engine, "Bar_Energy", *hudObject);
  // The widgets are collected first because the bar takes them when it is constructed. The set is
  // moved into the bar and must not be used after that.
  Component_CurrencyBar::Widgets widgets;
  widgets.m_valueLabel = Child(engine, "ValueLabel", *bar)->AddComponent<platform::TextLabel>();
  platform::GameObject* icon = Child(engine, "ChaliceObj", *bar);
  // No sprite is set here. The same object serves as the currency bar's icon and as the HUD's
  // ChaliceObj, so replacing it means updating both.
  icon->AddComponent<platform::SpriteRenderer>();
  widgets.m_iconSprite = icon;
  widgets.m_progressBar = Child(engine, "ProgressBar", *bar)->AddComponent<platform::ProgressBar>();
  platform::GameObject* tag = Child(engine, "GoldPassTag", *bar);
  // The buff label hangs under this tag, so hiding the tag hides the label too.
  tag->SetActive(false);
  widgets.m_goldPassObjects.emplace_back(tag);
  widgets.m_buffLabel = Child(engine, "BuffLabel", *tag)->AddComponent<platform::TextLabel>();
  hud->Bar_Energy = bar->AddComponent<Component_CurrencyBar>(CurrencyID::Energy, std::move(widgets));
  // The chalice bar counts down to the next chalice and credits the chalices that fall due.
  Component_EnergyAppointment::AddWithLabel(*bar);
  hud->ChaliceObj = icon;
  // The chalice video's offer, in the upper right corner below the event button's own place.
  auto* videoSprite = platform::UIToolkit::AddWidget<platform::UISprite>(*hudObject, kHudButtonDepth);
  platform::GameObject* video = &videoSprite->gameObject();
  video->SetName("RewardedVideoButton");
  videoSprite->SetSpriteName("HUD_ChaliceVideo");
  videoSprite->SetAnchor(platform::UIWidget::Edge::Left, &safeArea, 1.0f, -160.0f);
  videoSprite->SetAnchor(platform::UIWidget::Edge::Right, &safeArea, 1.0f, -20.0f);
  // From -480 to -340 the button is 140 high. The daily gems button continues the column at -500,
  // 20 further down, so a change of height here has to be carried on below.
  videoSprite->SetAnchor(platform::UIWidget::Edge::Bottom, &safeArea, 1.0f, -480.0f);
  videoSprite->SetAnchor(platform::UIWidget::Edge::Top, &safeArea, 1.0f, -340.0f);
  platform::UIToolkit::AddWidgetCollider(*video);
  video->AddComponent<platform::UIButton>()->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<&WorldMap_UIEventHandler::WatchRewardedVideoButtonClicked>(hud));
  // Hidden after it has been fully set up, so offering a video later only takes switching the
  // object on.
  video->SetActive(false);
  hud->rewardedVideoButton = video;
  platform::GameObject* bottomBar = Child(engine, "BottomBar", *hudObject);
  bottomBar->AddComponent<platform::UIWidget>();
  platform::GameObject* rate = Child(engine, "RateButton", *bottomBar);
  rate->SetActive(false);
  hud->RateButtonObj = rate;
  // The daily gems button, below the chalice video's offer (the event button holds the level HUD's
  // shared spot here); a tap collects the day's gems.
  platform::GameObject* dailyPass = Child(engine, Component_NGUI_DailyPassHudButton::kObjectName, *hudObject);
  // The component sits on the outer object and the sprite that takes the tap is a separate object
  // under it. Showing or hiding the outer object, which the HUD's handle refers to, therefore
  // covers the whole button.
  auto* dailyPassButton = dailyPass->AddComponent<Component_NGUI_DailyPassHudButton>();
  auto* dailyPassSprite = platform::UIToolkit::AddWidget<platform::UISprite>(*dailyPass, kHudButtonDepth);
  platform::GameObject* dailyPassTap = &dailyPassSprite->gameObject();
  dailyPassTap->SetName(Component_NGUI_DailyPassHudButton::kButtonName);
  dailyPassSprite->SetSpriteName("HUD_DailyGems");
  dailyPassSprite->SetAnchor(platform::UIWidget::Edge::Left, &safeArea, 1.0f, -160.0f);
  dailyPassSprite->SetAnchor(platform::UIWidget::Edge::Right, &safeArea, 1.0f, -20.0f);
  dailyPassSprite->SetAnchor(platform::UIWidget::Edge::Bottom, &safeArea, 1.0f, -640.0f);
  dailyPassSprite->SetAnchor(platform::UIWidget::Edge::Top, &safeArea, 1.0f, -500.0f);
  platform::UIToolkit::AddWidgetCollider(*dailyPassTap);
  dailyPassTap->AddComponent<platform::UIButton>()->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<&Component_NGUI_DailyPassHudButton::Pressed>(dailyPassButton));
  dailyPass->SetActive(false);
  hud->DailyPassHudButton = dailyPass;
  // The daily pass's button takes the HUD's shared spot on the map.
  HUDButtonSpotManager::Sources spot;
  // Captures nothing and finds the HUD on each call, so it does not hold on to the HUD built here.
  // It gives null when there is no map HUD or the button is gone.
  spot.dailyPassButtonObj = []() -> platform::GameObject* {
    WorldMap_UIEventHandler* map = WorldMap_UIEventHandler::TryGetInstance();
    return map ? map->DailyPassHudButton.Get() : nullptr;
  };
  HUDButtonSpotManager::Install(std::move(spot));
  // The hint of the levels left before the camp opens.
  platform::GameObject* campHint = Child(engine, "ToUnlockCamp", *hudObject);
  platform::GameObject* campHintContainer = Child(engine, "Container", *campHint);
  // Only the inner container is hidden. The component goes on its parent, which stays active, so
  // it can run and show the hint when there is one.
  campHintContainer->SetActive(false);
  auto* toUnlockCamp = campHint->AddComponent<Component_NGUI_ToUnlockCamp>();
  toUnlockCamp->m_container = campHintContainer;
  toUnlockCamp->m_label = platform::UIToolkit::AddWidget<platform::UILabel>(*campHintContainer, 20);
  platform::GameObject* offer = Child(engine, "CRMOfferButton", *hudObject);
  hud->crmOfferButton = Component_NGUI_CRMOfferButton::Build(*offer, &safeArea);
  CRMOfferMenu::Build(*hudObject);
  // An optional piece: when its template is not registered the HUD is built without it. The
  // season's button below follows the same rule.
  if (engine.HasTemplate(Component_NGUI_VictoryChestsEntryButton::kTemplateName))
    engine.InstantiateTemplate(Component_NGUI_VictoryChestsEntryButton::kTemplateName, &hudObject->transform());
  Component_NGUI_LevelLootWorldButton::Build(*hudObject);
  if (engine.HasTemplate(kSeasonPassHudTemplate)) engine.InstantiateTemplate(kSeasonPassHudTemplate, &hudObject->transform());
  safeArea.transform().SetAsLastSibling();  // out of the way of the dump's order of the HUD
  hudObject->SetActive(true);
  // The HUD's chalice icon is the target of the chalice purchase effect on the map.
  WalletServices wallet = Currencies::Services();
  // Only this entry changes. The wallet set is a copy of the one in use and is installed again as
  // a whole, so the services others have put there are kept. Starting from an empty set would drop
  // them.
  wallet.worldMapChaliceIcon = []() -> platform::GameObject* {
    WorldMap_UIEventHandler* found = WorldMap_UIEventHandler::TryGetInstance();
    return found ? found->ChaliceObj.Get() : nullptr;
  };
  Currencies::InstallServices(std::move(wallet));
  return hudObject;
}

}  // namespace

// Replaces the object's content with the scene in the text. The object is reset first and filled
// only after the last check, so on failure it holds the defaults, never the previous scene or half
// of the new one.
WorldMapSceneData::Result WorldMapSceneData::Parse(std::string_view text) {
  *this = WorldMapSceneData();
  // Everything is read into this local, because an exception can come at any entry. If the third
  // location is bad, the two already read go away with the local.
  WorldMapSceneData data;
  try {
    const Json root = Json::parse(text);
    if (!root.is_object()) throw std::invalid_argument("the scene is not an object");
    // Reading with at() makes a key required: bounds, pawn and locations must be there. The keys
    // read with find() or value() may be left out.
    const Json& bounds = root.at("bounds");
    data.boundsCenter = Point2(bounds.at("center"), "bounds.center");
    data.boundsSize = Point2(bounds.at("size"), "bounds.size");
    // Only negative sizes are refused. A size of zero passes and makes the map's edges fall on its
    // centre.
    if (data.boundsSize.x < 0.0f || data.boundsSize.y < 0.0f) throw std::invalid_argument("bounds.size is negative");
    // Without a camera entry the struct's own camera position and size stay. An entry that is
    // present must have both position and orthographicSize, since one alone throws.
    if (const auto camera = root.find("camera"); camera != root.end()) {
      const Json& position = camera->at("position");
      // Three numbers are needed here, unlike the flat points elsewhere, because the camera's
      // depth comes from the content too.
      if (!position.is_array() || position.size() < 3) throw std::invalid_argument("camera.position is not a point");
      data.cameraPosition = {Number(position[0], "camera.position"), Number(position[1], "camera.position"),
                             Number(position[2], "camera.position")};
      data.cameraSize = Number(camera->at("orthographicSize"), "camera.orthographicSize");
    }
    data.pawn = Point2(root.at("pawn"), "pawn");
    // A missing key becomes the empty text, which is allowed and means there is no such level. An
    // id that matches none of the locations also passes here, and Build then hands the manager a
    // null for it.
    data.homeLevel = LevelId(root.value("homeLevel", Json("")), "homeLevel", true);
    data.firstLevel = LevelId(root.value("firstLevel", Json("")), "firstLevel", true);
    const Json& entries = root.at("locations");
    if (!entries.is_array()) throw std::invalid_argument("locations is not a list");
    for (const Json& entry : entries) {
      Location spot;
      spot.level = LevelId(entry.at("level"), "a location's level", false);
      spot.challenge = LevelId(entry.value("challenge", Json("")), "a location's challenge", true);
      spot.position = Point2(entry.at("position"), "a location's position");
      if (entry.contains("radius")) spot.radius = Number(entry.at("radius"), "a location's radius");
      // Tested whether the radius was given or left at the struct's default. Zero is refused as
      // well, because a circle without area could not be tapped.
      if (spot.radius <= 0.0f) throw std::invalid_argument("a location's radius is not positive");
      // Each entry is compared with all earlier ones, so four locations take 0 + 1 + 2 + 3 = 6
      // comparisons. The rule matters because the manager keeps its locations in a map by id, with
      // room for one per id. Only the main level is compared, not the challenge.
      for (const Location& earlier : data.locations)
        if (earlier.level == spot.level) throw std::invalid_argument("the level " + spot.level + " has two locations");
      data.locations.push_back(std::move(spot));
    }
    // Leaving the key out gives no targets, and so does an empty list. A key that is present with
    // null is an error, because null is not an array.
    if (const auto targets = root.find("cinematicTargets"); targets != root.end()) {
      if (!targets->is_array()) throw std::invalid_argument("cinematicTargets is not a list");
      for (const Json& entry : *targets) {
        CinematicTarget target;
        const Json& name = entry.at("name");
        if (!name.is_string() || name.get<std::string>().empty())
          throw std::invalid_argument("a cinematic target's name is not a text");
        target.name = name.get<std::string>();
        target.position = Point2(entry.at("position"), "a cinematic target's position");
        data.cinematicTargets.push_back(std::move(target));
      }
    }
    if (const auto layers = root.find("scenery"); layers != root.end()) {
      if (!layers->is_array()) throw std::invalid_argument("scenery is not a list");
      // The layers keep the order of the file. A layer that throws ends the whole parse, not just
      // its own entry.
      for (const Json& entry : *layers) data.scenery.push_back(SceneryLayerOf(entry));
    }
  } catch (const std::exception& error) {
    // The JSON library's exceptions derive from std::exception like those thrown here, so syntax
    // errors, missing keys and bad values all end as this one code, and the message tells them
    // apart.
    return {Result::Code::Malformed, error.what()};
  }
  *this = std::move(data);
  return {};
}

// Tells a missing resource apart from an unusable one. In both cases the object ends up with the
// defaults, so a caller that only reports the failure can still go on with it.
WorldMapSceneData::Result WorldMapSceneData::Load(const platform::Resources& resources) {
  const auto asset = resources.LoadText(kResourceKey);
  if (!asset) {
    *this = WorldMapSceneData();
    return {Result::Code::Missing, "the resource " + std::string(kResourceKey) + " is missing"};
  }
  // Parse only views the text, so the asset has to stay alive during the call. The local variable
  // sees to that.
  return Parse(asset->text);
}

// Gives the game its ways into the map. The hooks are a reference into the context's own table, so
// each assignment takes effect at once and no install call follows.
void WorldMapScene::Install(GameContext& context) {
  WorldMapHooks& hooks = context.Features().worldMap;
  hooks.buildScene = [](platform::Engine& e, const GameRootLink& root) { Build(e, root); };
  hooks.finishedLoading = [] { OnFinishedLoading(); };
  // The record is null while there is no manager, so whoever saves must be ready to get nothing.
  hooks.saveRecord = []() -> std::shared_ptr<const ISyncObject> { return WorldMapManager::GetSaveDataObject(); };
  hooks.updateHud = [] {
    // Does nothing while there is no HUD, so the game can ask for an update in whatever scene it
    // is. The two offer hooks below behave the same way.
    if (WorldMap_UIEventHandler* hud = WorldMap_UIEventHandler::TryGetInstance()) hud->UpdateUI();
  };
  hooks.hudExists = [] { return WorldMap_UIEventHandler::Exists(); };
  hooks.showCrmOfferButton = [](const AVCRMOffer& offer) {
    if (WorldMap_UIEventHandler* hud = WorldMap_UIEventHandler::TryGetInstance()) hud->ShowCRMOfferButton(offer);
  };
  hooks.hideCrmOfferButton = [] {
    if (WorldMap_UIEventHandler* hud = WorldMap_UIEventHandler::TryGetInstance()) hud->HideCRMOfferButton();
  };
}

// Sets hooks and templates that do not belong to one built map. The hook lambdas capture nothing
// and find the game, the manager or the HUD on each call, so they remain usable across scene
// changes. HasTemplate guards the templates registered directly here against a second
// registration.
void WorldMapScene::Install(platform::Engine& engine) {
  // Cinematics of a level's location on the map.
  QVCinematicController::worldMapLocationOf = [](std::string_view levelId) -> std::optional<platform::Vector2> {
    const WorldMapManager* manager = WorldMapManager::TryGetInstance();
    // A missing manager and an unknown level both end in nullopt, so the caller need not tell them
    // apart. The depth is dropped and only x and y are handed on.
    const WorldMapLocation* location = manager ? manager->GetLocationForLevelID(std::string(levelId)) : nullptr;
    if (!location) return std::nullopt;
    const platform::Vector3 at = location->transform().position();
    return platform::Vector2{at.x, at.y};
  };
  // The rate dialog's answer on the map takes the map's rate button away.
  RateAppDialogHooks rate = Component_NGUI_ModalRateApp::Hooks();
  // The set being changed is a copy of the hooks in use, so entries not assigned here survive when
  // it is set again.
  rate.isWorldMap = [] { return Game::InWorld(); };
  rate.hideWorldMapRateButton = [] {
    if (WorldMap_UIEventHandler* hud = WorldMap_UIEventHandler::TryGetInstance()) hud->HideRateButton();
  };
  rate.trackRatingPopUp = [](RatingPopUpAnswer answer) {
    // There is no default case, so the compiler can warn when an answer is added to the
    // enumeration. Until such an answer has a case, it is not tracked.
    switch (answer) {
      case RatingPopUpAnswer::Okay: Track::RatingPopUp_Okay(); break;
      case RatingPopUpAnswer::Never: Track::RatingPopUp_Never(); break;
      case RatingPopUpAnswer::RemindMe: Track::RatingPopUp_RemindMe(); break;
    }
  };
  Component_NGUI_ModalRateApp::SetHooks(std::move(rate));
  // The cloud indicator: the state in words, and its three icons.
  if (!engine.HasTemplate(WorldMap_UIEventHandler::k_cloudIndicatorTemplate))
    engine.RegisterTemplate(WorldMap_UIEventHandler::k_cloudIndicatorTemplate, [](platform::GameObject& go) {
      go.AddComponent<platform::UIWidget>();
      auto* indicator = go.AddComponent<HUD_CloudIndicator>();
      indicator->Manager = [] { return static_cast<const QVCloudSaveManager*>(GameCloudSave::Manager()); };
      // Unlike the looks of the cloud button these children are not switched off here, so they are
      // active until the indicator changes them.
      const auto icon = [&go](const char* name) {
        platform::GameObject* child = platform::UIToolkit::AddChild(go);
        child->SetName(name);
        return child;
      };
      indicator->Container_Connected = icon("Container_Connected");
      indicator->Container_Uploading = icon("Container_Uploading");
      indicator->Container_SyncFailed = icon("Container_SyncFailed");
      indicator->Label_State = platform::UIToolkit::AddWidget<platform::UILabel>(go, 20);
      indicator->Label_State.Get()->gameObject().SetName("Label_State");
    });
  // The back button's path asks the game where the player is and goes back through the map's entry.
  AndroidBackPathHooks backPath;
  backPath.loadedLevelId = []() -> std::string {
    const Game* game = Game::Instance();
    const Level* level = game ? game->CurrentLevel() : nullptr;
    // The text is empty in three cases: no game, no level, or a level without data.
    return level && level->Data() ? level->Data()->LevelID : std::string();
  };
  backPath.levelLoadedAndNotPlaying = [] {
    const Game* game = Game::Instance();
    const Level* level = game ? game->CurrentLevel() : nullptr;
    // False when no level is loaded, and true for a loaded level in whatever state other than
    // Playing.
    return level && level->State() != LevelStateID::Playing;
  };
  backPath.inWorld = [] { return Game::InWorld(); };
  backPath.quit = [] {
    if (Game* game = Game::Instance()) game->Quit();
  };
  backPath.tryEnterLevel = [](const std::string& levelId) {
    // The false keeps the level being left off the path, since going back must not make the path
    // longer. No panel is open and no location was tapped, hence the two nulls. The result tells
    // the path whether the entry succeeded.
    return WorldMapManager::TryEnterLevelAndChargeProperEnergyCost(levelId, false, nullptr, nullptr);
  };
  backPath.loadWorldMap = [] {
    if (Game* game = Game::Instance()) game->Request_LoadWorldMap();
  };
  backPath.isHomeArea = [](const std::string& levelId) {
    const LevelData* data = LevelDataManager::Item(levelId);
    // An unknown level counts as not being a home area, so the caller needs no check of its own.
    return data && data->IsAHomeArea;
  };
  backPath.levelBanner = [](const std::string& levelId) {
    const LevelData* data = LevelDataManager::Item(levelId);
    return data ? data->LevelBanner() : std::string();
  };
  // This set was started empty, so exactly the entries assigned above are installed. The rate and
  // level hooks around it start from the installed ones instead and keep what others have added.
  AndroidBackPathItem::InstallHooks(std::move(backPath));
  // A level that ends leaves the back button's path.
  LevelHooks levelHooks = LevelHooks::Installed();
  // Replaces this one entry in a copy of the installed level hooks. The change has no effect until
  // LevelHooks::Install puts the copy in place below.
  levelHooks.levelJustWonOrLost = [](const std::string& levelId) { AndroidBackPathItem::LevelJustWonOrLost(levelId); };
  // The camp's exit button puts the camp on the path before it leaves for the map.
  HUD_Button_ExitLevel::AddLevelToBackPath = [](const std::string& levelId) { AndroidBackPathItem::AddLevel(levelId); };
  LevelHooks::Install(std::move(levelHooks));
  if (!engine.HasTemplate(kStarPairTemplate)) {
    // Builds one star out of two sprites on the same spot, an empty and a filled one. The code
    // runs for each instance, so nothing is shared between the stars of a set.
    engine.RegisterTemplate(kStarPairTemplate, [](platform::GameObject& go) {
      auto* pair = go.AddComponent<Component_MapStarPair>();
      platform::GameObject* unfilled = go.engine().CreateGameObject("Star_Unfilled", &go.transform());
      unfilled->AddComponent<platform::SpriteRenderer>()->SetSprite("MapStar_Unfilled");
      platform::GameObject* filled = go.engine().CreateGameObject("Star_Filled", &go.transform());
      filled->AddComponent<platform::SpriteRenderer>()->SetSprite("MapStar_Filled");
      pair->Star_Unfilled = unfilled;
      pair->Star_Filled = filled;
      pair->m_unfilledWidth = kStarWidth;
      // Called last because both star handles have to be set before the fill state is applied. A
      // new pair begins unfilled.
      pair->SetStarFill(false);
    });
  }
  // The level loot button's dialog and its count's punch.
  Component_NGUI_Modal_LevelLootInfo::RegisterTemplate(engine);
  Component_NGUI_LevelLootWorldButton::punch = [](platform::GameObject& button) {
    Tween::PunchScale(button, Component_NGUI_LevelLootWorldButton::k_punchTweenId,
                      Component_NGUI_LevelLootWorldButton::k_punchSeconds, Component_NGUI_LevelLootWorldButton::k_punchGrowth);
  };
  // The screens the settings dialog opens, among them the battery dialog (the settings dialog itself
  // is registered by the game root with its services).
  Modal_Settings::RegisterOpenedScreenTemplates(engine);
  Modal_Battery::RegisterTemplates(engine);
  // The reward dialog after a chalice video. The cloud settings dialog is cloud save's own.
  if (!engine.HasTemplate(WorldMap_UIEventHandler::k_gotChaliceDialog))
    NGUI_GenericPopupDialog::RegisterTemplate(engine, WorldMap_UIEventHandler::k_gotChaliceDialog);
  // Registers the reader for the map's binary record under its type name. A record that cannot be
  // read gives nullopt, so a partly read one never gets through.
  QVSaveLoad::RegisterBinaryRecordType("SaveData_Map_World", [](std::span<const std::uint8_t> bytes) {
    QVBinaryResult<SaveData_Map_World> read = ReadBinaryRecord<SaveData_Map_World>(bytes);
    // The optional is spelled out because a plain QVSyncObject and nullopt have no common type for
    // the conditional.
    return read ? std::optional<QVSyncObject>(read.Value().Export()) : std::nullopt;
  });
}

// Builds the scene from the content resource. The order matters: the locations come before the
// arrow that points at one, the HUD before the panel placed in it, and the manager last, because
// it refers to nearly everything else.
void WorldMapScene::Build(platform::Engine& engine, const GameRootLink& root) {
  WorldMapSceneData data;
  // A failure is reported and the build goes on. The data then holds the defaults, so the camera,
  // map, HUD and manager still exist and the player is not left without a scene.
  if (const WorldMapSceneData::Result loaded = data.Load(engine.resources()); !loaded.Ok()) {
    ErrorReporting::RecordException("WorldMapSceneError",
                                    "The world map's scene content cannot be used: " + loaded.message);
  }

  platform::GameObject* cameraObject = engine.CreateGameObject("Main Camera");
  cameraObject->SetTag(platform::Camera::kMainCameraTag);
  cameraObject->transform().SetPosition(data.cameraPosition);
  cameraObject->AddComponent<platform::Camera>()->SetOrthographicSize(data.cameraSize);
  // This object is active from the start, unlike the map and the HUD, so the camera component is
  // put on first and is there when the manager of the camera is added.
  auto* camera = cameraObject->AddComponent<CameraManager>();

  platform::GameObject* map = engine.CreateGameObject("WorldMap");
  map->SetActive(false);  // the manager wakes once its references are set
  platform::GameObject* boundsObject = Child(engine, "MapBounds", *map);
  boundsObject->transform().SetPosition({data.boundsCenter.x, data.boundsCenter.y, 0.0f});
  auto* bounds = boundsObject->AddComponent<platform::BoxCollider2D>();
  bounds->SetSize(data.boundsSize);
  platform::GameObject* container = Child(engine, "Levels", *map);
  WorldMapLocation* home = nullptr;
  WorldMapLocation* first = nullptr;
  for (const WorldMapSceneData::Location& spot : data.locations) {
    WorldMapLocation* location = BuildLocation(engine, spot, *container);
    // At most one location can match, because Parse refuses two with the same level. An empty id
    // in the content matches none, since a location's level is never empty, and the pointer then
    // stays null.
    if (spot.level == data.homeLevel) home = location;
    if (spot.level == data.firstLevel) first = location;
  }
  BuildScenery(engine, data, *map);
  // The pawn stands at z -1, one unit off the plane of the locations at z 0.
  platform::GameObject* pawn = Child(engine, "Pawn", *map, {data.pawn.x, data.pawn.y, -1.0f});
  pawn->AddComponent<platform::SpriteRenderer>()->SetSprite("MapPawn");
  platform::GameObject* campMarker = Child(engine, "CampLevelMarker", *map);
  platform::GameObject* campArrow = Child(engine, "CampLevelArrow", *map);
  campArrow->SetActive(false);
  platform::GameObject* firstArrow = Child(engine, "FirstLevelArrow", *map);
  // Placed 1.2 above the first level: a level at (3, 2) gets its arrow at (3, 3.2). Without a
  // first level the arrow stays on the map's origin.
  if (first) firstArrow->transform().SetPosition(first->transform().position() + platform::Vector3{0.0f, 1.2f, 0.0f});

  // The end-of-map marker at the right edge of the map until the locked level places it, and the gem
  // shop's shortcut in the map's lower left corner.
  const float right = data.boundsCenter.x + 0.5f * data.boundsSize.x;
  // With a centre of (10, 0) and a size of (40, 12) the edges are right 30, bottom -6 and left
  // -10, which puts the shortcut at (-9, -5). These world values are passed on as positions
  // relative to the map, which agrees only while the map object stays unmoved, unrotated and
  // unscaled.
  const float bottom = data.boundsCenter.y - 0.5f * data.boundsSize.y;
  const float left = data.boundsCenter.x - 0.5f * data.boundsSize.x;
  platform::GameObject* end = Child(engine, "WorldMapEnd", *map, {right, data.boundsCenter.y, 0.0f});
  end->AddComponent<Component_NGUI_WorldMapEnd>()->HideIfModified = Child(engine, "EndPlaceholder", *end);
  platform::GameObject* shortcut = Child(engine, "PremiumShortcut", *map, {left + 1.0f, bottom + 1.0f, 0.0f});
  shortcut->AddComponent<platform::CircleCollider2D>();
  auto* premium = shortcut->AddComponent<Worldv2_PremiumShortcut>();
  // The shortcut gets the address of the context's level list, not a copy, so that context has to
  // outlive it. Without a game root the field keeps its default.
  if (GameRoot* game = root.Get()) premium->m_levels = &game->Context().Levels();
  // Its icon is drawn by the toolkit in the map's space.
  shortcut->AddComponent<platform::UIPanel>();
  premium->m_mainIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(*Child(engine, "MainIcon", *shortcut), 1.0f, 1);

  // The HUD is an object of its own outside the map, so it is already active here while the map
  // still sleeps. The manager finishes its set-up in the first frame that has a HUD.
  platform::GameObject* hud = BuildHud(engine, root);
  std::vector<QVCinematicController::TargetSpot> targets;
  for (const WorldMapSceneData::CinematicTarget& target : data.cinematicTargets)
    targets.push_back({target.name, {target.position.x, target.position.y, 0.0f}});
  QVCinematicController::BuildInto(engine, root, targets);
  Component_NGUI_LevelInfoPanel* panel = Component_NGUI_LevelInfoPanel::Build(engine, *hud);
  // The card's chalice video: the ads service can show one, and the videos watched today once the
  // player record has reset a count whose cooldown passed.
  panel->canShowRewardedVideo = [] {
    // The order matters: the service is fetched only when it is registered. Without an ads service
    // the answer is false and no video is offered.
    return ServiceLocator::Instance().HasService<IAdsService>() && QVServices::GetAdsService().CanShowRewardedVideo();
  };
  panel->watchRewardedVideo = [] {
    // This hud is looked up when the video is asked for. It hides the outer variable of the same
    // name, which the lambda does not capture and which could refer to a HUD that is gone by then.
    if (WorldMap_UIEventHandler* hud = WorldMap_UIEventHandler::TryGetInstance())
      hud->WatchRewardedVideoButtonClicked();
  };
  // The link to the root is captured by value and resolved on each call, so the panel does not
  // keep a raw pointer to the game. Without a game or a player the count is 0.
  panel->rewardedVideosWatched = [root]() -> std::int32_t {
    GameRoot* game = root.Get();
    QVPlayer* player = game ? game->Player() : nullptr;
    if (!player) return 0;
    // Must come before the count is read. With 3 videos stored and the cooldown over, reading
    // first would still give 3.
    player->ResetRvChaliceCount();
    return player->rvChaliceWatchCount;
  };

  // The map is inactive, so the manager does not wake yet. Its Root and the level container have
  // to be set before it does, because waking builds the registry from the container's objects.
  auto* manager = map->AddComponent<WorldMapManager>();
  manager->Root = root;
  manager->cameraManager = camera;
  manager->boundsCollider = bounds;
  manager->markerPawn = pawn;
  manager->levelContainer = container;
  // Null when the content names no home level or names one without a location. The same holds for
  // EzrasLevel below.
  manager->Location_Home = home;
  manager->CampLevelMarker = campMarker;
  manager->CampLevelArrow = campArrow;
  manager->EzrasLevel = first;
  manager->EzrasLevelArrow = firstArrow;
  manager->levelInfoPanel = panel;
  // Wakes the manager, the locations and the scenery layers in one go. A reference assigned after
  // this line would come too late for code that runs on waking.
  map->SetActive(true);
}

// Finishes the start of the map after the scene transition. Without a manager it does nothing at
// all, and the rewarded videos are not prepared either.
void WorldMapScene::OnFinishedLoading() {
  WorldMapManager* manager = WorldMapManager::Instance();
  if (!manager) return;
  // Without a saved record the camera and the pawn stay where Build put them, as on a first visit.
  if (const auto record = QVSaveLoad::Load<SaveData_Map_World>(SaveData_Map_World::ID))
    WorldMapManager::InitFromSaveData(*record);
  // Has to follow the restore, because the manager counts on the camera and the most recent level
  // being in place when it hears that loading is done.
  manager->OnWorldFinishedLoading();
  // The partner starts loading rewarded videos (the first time only).
  if (ServiceLocator::Instance().HasService<IAdsService>()) QVServices::GetAdsService().PrepareRewardedVideo();
}

}  // namespace ashvale
