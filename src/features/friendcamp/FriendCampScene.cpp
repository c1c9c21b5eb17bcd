/*
 * Builds the camp scene from code and ties the friend camp to the rest of the game. The engine
 * overload of Install registers the scene builder and sets up the picture policy, the built-in
 * visit and the world map's friends; the context overload fills the hooks through which the game
 * loads a camp, asks whether it is ready and fills the HUD. The hooks and the map's callbacks look
 * up the camp, the HUD and the friend service when they are called, so they can be installed
 * before any of these exist. LoadCamp must have run before the HUD hook has a user to show.
 */
#include "features/friendcamp/FriendCampScene.h"

#include <memory>
#include <optional>
#include <string>

#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/QVUserModel.h"
#include "app/ServiceLocator.h"
#include "backend/QVNakamaFriendService.h"
#include "features/friendcamp/FriendCamp_UIEventHandler.h"
#include "features/friendcamp/QVCamp.h"
#include "features/friendcamp/QVFriendCamp.h"
#include "features/worldmap/WorldMapManager.h"
#include "features/worldmap/WorldMapServices.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/settings/SettingsTemplatePieces.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/widgets/Component_NGUI_CampProfilePic.h"

namespace ashvale {
namespace {

using settings_pieces::Listener;
using settings_pieces::ToolkitButton;
using settings_pieces::ToolkitChild;
using settings_pieces::ToolkitLabel;

// Base depth of the HUD: the panel lies here, labels and pictures one above, buttons two above.
constexpr int kDepth = 10;

// Creates the widgets and stores them in the handler's handles, through which the handler later
// fills and switches them. Texts stay as built until the handler's LoadCamp gets a user.
void BuildHud(platform::Engine& engine) {
  platform::GameObject* hud = engine.CreateGameObject(FriendCampScene::kHudObjectName);
  // Kept inactive until each handle is set and each button bound; the last line switches the
  // finished HUD on.
  hud->SetActive(false);
  // The HUD is a toolkit root, so the UI dump shows it.
  hud->AddComponent<platform::UIRoot>();
  hud->AddComponent<platform::UIPanel>()->SetDepth(kDepth);
  auto* handler = hud->AddComponent<FriendCamp_UIEventHandler>();
  // In the toolkit's units around the screen's centre (720 on the screen's height): the camp's name,
  // picture and report button along the top, its figures below them, the buttons along the bottom,
  // all within the narrowest phone's width and below a notch.
  handler->nameLabel = ToolkitLabel(*hud, "CampName", 0.0f, 300.0f, kDepth + 1, 170);
  handler->scoreLabel = ToolkitLabel(*hud, "Score", -105.0f, 255.0f, kDepth + 1, 100);
  handler->starsLabel = ToolkitLabel(*hud, "Stars", 0.0f, 255.0f, kDepth + 1, 100);
  handler->dragonPowerLabel = ToolkitLabel(*hud, "DragonPower", 105.0f, 255.0f, kDepth + 1, 100);

  platform::GameObject& photo = ToolkitChild(*hud, "Photo", -125.0f, 300.0f);
  auto* picture = photo.AddComponent<Component_NGUI_CampProfilePic>();
  auto* texture = photo.AddComponent<platform::UITexture>();
  texture->SetDepth(kDepth + 1);
  texture->SetDimensions(50, 50);
  picture->_profileImageFriendsUi = texture;
  // The frame starts hidden and is handed to the picture component, which holds it as FbFrame.
  platform::GameObject& frame = ToolkitChild(photo, "FbFrame", 0.0f, 0.0f);
  frame.SetActive(false);
  picture->FbFrame = &frame;
  handler->photoImage = picture;

  // Narrows a toolkit button and keeps its label 10 units narrower than the sprite: a width of 130
  // leaves 120 for the text. It returns the button, so the call can wrap the creation. A button
  // without a sprite or label is left as it is.
  const auto smallButton = [](platform::UIButton* button, int width) {
    if (auto* sprite = button->gameObject().GetComponent<platform::UISprite>()) sprite->SetDimensions(width, 44);
    if (platform::Transform* label = button->transform().Find("Label"))
      if (auto* text = label->gameObject().GetComponent<platform::UILabel>()) text->SetDimensions(width - 10, 40);
    return button;
  };
  // Filled by ToolkitButton through its last argument, so it can be used only after that call.
  platform::UILabel* text = nullptr;
  smallButton(ToolkitButton(*hud, "QuitCamp", -80.0f, -300.0f, kDepth + 2,
                            Listener::Bind<&FriendCamp_UIEventHandler::OnClick_QuitCamp>(handler), &text),
              130);
  text->SetText("Home");
  platform::UIButton* invite = smallButton(
      ToolkitButton(*hud, "InviteButton", 80.0f, -300.0f, kDepth + 2,
                    Listener::Bind<&FriendCamp_UIEventHandler::OnClick_InviteFriendFromCamp>(handler)),
      130);
  handler->inviteButton = &invite->gameObject();
  // Shares the invite button's position; UpdateInviteWidgets shows one of the two at most.
  platform::UILabel* sent = ToolkitLabel(*hud, "InviteSent", 80.0f, -300.0f, kDepth + 2, 130);
  handler->inviteSent = &sent->gameObject();
  smallButton(ToolkitButton(*hud, "ReportProfanity", 125.0f, 300.0f, kDepth + 2,
                            Listener::Bind<&FriendCamp_UIEventHandler::OnClick_ReportProfanity>(handler)),
              60);
  // Both start hidden, since only the visited user decides which one belongs here.
  invite->gameObject().SetActive(false);
  sent->gameObject().SetActive(false);
  hud->SetActive(true);
}

// Makes the camera, the camp and the HUD, but loads no camp data; that waits for the loadCamp
// hook. The camera gets its CameraManager here because QVCamp::LoadCamp looks for the instance to
// set its limits.
void BuildScene(platform::Engine& engine) {
  platform::GameObject* camera = engine.CreateGameObject("Main Camera");
  camera->SetTag(platform::Camera::kMainCameraTag);
  camera->AddComponent<platform::Camera>()->SetOrthographicSize(QVCamp::kCameraSize);
  camera->transform().SetPosition(QVCamp::kCameraPosition);
  camera->AddComponent<CameraManager>();
  platform::GameObject* camp = engine.CreateGameObject(FriendCampScene::kCampObjectName);
  // Built and switched on by LoadCamp.
  camp->AddComponent<QVCamp>()->SetEnabled(false);
  BuildHud(engine);
}

// GetFriendService hands out a reference, so the locator is asked first; null tells callers to do
// without the service.
ISocialModuleFriendService* FriendService() {
  if (!ServiceLocator::Instance().HasService<ISocialModuleFriendService>()) return nullptr;
  return &QVServices::GetFriendService();
}

// The world map's friends: the friend service's switch and list (its best levels and pictures).
void InstallWorldMapFriends() {
  // Starts from the services already installed and replaces two entries, so the others survive the
  // Install at the end. Installing a fresh struct would drop them.
  WorldMapServices services = WorldMapManager::Services();
  // The service is looked up at each call, so one registered later is still found; without one the
  // friends count as switched off.
  services.socialModuleEnabled = [] {
    ISocialModuleFriendService* friends = FriendService();
    return friends && friends->IsSocialModuleEnabled();
  };
  services.getFriendLists = [](std::function<void(std::vector<WorldMapFriend>)> onList, std::function<void()> onError) {
    ISocialModuleFriendService* friends = FriendService();
    // Without a service the error callback is the answer, so the caller isn't left waiting.
    if (!friends) {
      if (onError) onError();
      return;
    }
    // Both callbacks are captured by value, as the answer may come after this function has
    // returned. Null friends are dropped, so the map can receive fewer entries than the service
    // listed.
    friends->GetFriendLists(
        [onList](const std::vector<std::shared_ptr<QVUserModel::Friend>>& list) {
          std::vector<WorldMapFriend> placed;
          for (const auto& one : list)
            if (one) placed.push_back({one->BestLevelId, one->ProfilePicUrl});
          if (onList) onList(std::move(placed));
        },
        [onError] {
          if (onError) onError();
        });
  };
  WorldMapServices::Install(std::move(services));
}

// Parses the two texts into a camp and passes it to the game. False means there is no game or the
// texts make no camp, and then nothing was started; true means the game was given the visit, not
// that the camp is already on screen.
bool VisitBuiltInCamp(const std::shared_ptr<QVUserModel>& user, const std::string& campText,
                      const std::string& monstersText) {
  Game* game = Game::Instance();
  if (!game) return false;
  std::shared_ptr<QVFriendCamp> camp = QVFriendCamp::FromTexts(campText, monstersText);
  if (!camp) return false;
  game->LoadFriendCamp(user, std::move(camp));
  return true;
}

}  // namespace

// Only registers the builder; BuildScene runs when the engine calls it. Without a settings file
// the picture policy stays as it was.
void FriendCampScene::Install(platform::Engine& engine) {
  engine.RegisterScene(kSceneName, [](platform::Engine& e) { BuildScene(e); });
  if (const std::optional<platform::TextAsset> settings = engine.resources().LoadText("config/settings.json"))
    Component_NGUI_CampProfilePic::SetRemotePolicy(RemotePicturePolicy::FromSettingsText(settings->text));
  QVNakamaFriendService::SetBuiltInCampVisit(&VisitBuiltInCamp);
  InstallWorldMapFriends();
}

void FriendCampScene::Install(GameContext& context) {
  // A reference into the context's own features, so the assignments below take effect in place.
  FriendCampHooks& hooks = context.Features().friendCamp;
  // The context's input (its hooks live in the same context).
  hooks.loadCamp = [&input = context.Input()](const std::shared_ptr<QVUserModel>& user,
                                              const std::shared_ptr<QVFriendCamp>& campData) {
    // The camp component exists only once the scene is built; false reports that there was nothing
    // to load into.
    QVCamp* camp = QVCamp::Instance();
    if (!camp) return false;
    camp->LoadCamp(user, campData, input);
    return true;
  };
  // The component alone isn't enough: its user is set by LoadCamp, so a scene that is built but
  // not loaded is not ready.
  hooks.campReady = [] { return QVCamp::Instance() != nullptr && QVCamp::Instance()->user != nullptr; };
  hooks.hudLoaded = [] {
    QVCamp* camp = QVCamp::Instance();
    // Takes the user from the camp, so the HUD shows the same player; a missing HUD or camp makes
    // this a no-op.
    if (FriendCamp_UIEventHandler* hud = FriendCamp_UIEventHandler::Instance(); hud && camp)
      hud->LoadCamp(camp->user, camp->friendCampData);
  };
}

}  // namespace ashvale
