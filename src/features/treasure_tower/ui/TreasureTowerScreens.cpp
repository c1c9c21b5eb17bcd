/*
 * Registers the templates of the tower's screens with the engine and builds the anchors and
 * animations its scene manager works with. RegisterTemplates covers the widgets first, then the
 * HUD that is made of them, then the art, which is registered by name from lists. BuildSceneLayout
 * works on one scene object and hands the created parts to the scene manager through its fields.
 * Clip names come from the scene manager's own constants, so both sides refer to an animation by
 * the same name.
 */
#include "features/treasure_tower/ui/TreasureTowerScreens.h"

#include "features/treasure_tower/TreasureTowerSceneManager.h"
#include "platform/engine/Animation.h"

#include "features/treasure_tower/ui/Component_UGUI_TreasureTowerHudButton.h"
#include "features/treasure_tower/ui/TreasureTowerBeacon.h"
#include "features/treasure_tower/ui/TreasureTowerDebugView.h"
#include "features/treasure_tower/ui/TreasureTowerDialogs.h"
#include "features/treasure_tower/ui/TreasureTowerHUD.h"
#include "features/treasure_tower/ui/TreasureTowerLootWidget.h"
#include "features/treasure_tower/ui/TreasureTowerProgressMeter.h"
#include "features/treasure_tower/ui/TreasureTowerRewardCard.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"

namespace ashvale {

void TreasureTowerScreens::RegisterTemplates(platform::Engine& engine, const TreasureTowerUI& ui) {
  TreasureTowerRewardCard::RegisterTemplate(engine, ui);
  TreasureTowerRewardView::RegisterTemplate(engine);
  TreasureTowerLootWidget::RegisterTemplates(engine, ui);
  TreasureTowerProgressMeter::RegisterTemplates(engine, ui);
  RegisterTreasureTowerDialogTemplates(engine, ui);
  TreasureTowerBeacon::RegisterTemplate(engine, ui);
  Component_UGUI_TreasureTowerHudButton::RegisterTemplate(engine, ui);
  TreasureTowerDebugView::RegisterTemplate(engine, ui);
  // The HUD holds the meter, the loot widget and the report panel: it comes after them.
  TreasureTowerHUD::RegisterTemplate(engine, ui);
  for (const char* art : kThemeArt) {
    // A name the engine already knows is kept as it is, so art registered earlier takes precedence
    // and a second call adds nothing. The two loops below follow the same rule.
    if (engine.HasTemplate(art)) continue;
    engine.RegisterTemplate(art, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 1100.0f});
      root.AddComponent<platform::Image>();
    });
  }
  using Scene = TreasureTowerSceneManager;
  for (const char* art : kFloorArt) {
    if (engine.HasTemplate(art)) continue;
    engine.RegisterTemplate(art, [](platform::GameObject& root) {
      auto* clips = root.AddComponent<platform::Animation>();
      // The clips wait until they are played by name; otherwise a floor could start scaling as
      // soon as it is created.
      clips->playAutomatically = false;
      clips->AddClip(Scene::kJackpotTransitionScaleTowerEnterAnimation, kFloorScaleClipLength);
      clips->AddClip(Scene::kJackpotTransitionScaleTowerExitAnimation, kFloorScaleClipLength);
      clips->AddClip(Scene::kTopFloorIntroTransitionScaleTowerExitAnimation, kFloorScaleClipLength);
    });
  }
  // These names get a builder that adds nothing, so creating one yields a bare object instead of
  // failing on an unknown template.
  for (const char* art : kBackgroundAndEffectArt)
    if (!engine.HasTemplate(art)) engine.RegisterTemplate(art, [](platform::GameObject&) {});
}

// Creates the anchors under the scene object and stores them in the scene manager. It adds
// children and an Animation component without looking for existing ones, so it is meant to run
// once per scene object.
void TreasureTowerScreens::BuildSceneLayout(platform::GameObject& sceneObject, TreasureTowerSceneManager& scene) {
  using template_pieces::EngineChild;
  using Scene = TreasureTowerSceneManager;
  scene.BackgroundAnchor = EngineChild(sceneObject, "BackgroundAnchor", 0.0f, 0.0f, 1080.0f, 1920.0f).GetComponent<platform::RectTransform>();
  // The four floor anchors hang under this frame and start at the same place and size, 1080 by
  // 1100. Moving or scaling the frame therefore carries them all along, while the background and
  // effect anchors, which sit directly under the scene object, stay put.
  platform::GameObject& frame = EngineChild(sceneObject, "FloorAnchorRoot", 0.0f, 0.0f, 1080.0f, 1100.0f);
  scene.FloorAnchorRoot = frame.GetComponent<platform::RectTransform>();
  scene.CurrentFloorAnchor = EngineChild(frame, "CurrentFloorAnchor", 0.0f, 0.0f, 1080.0f, 1100.0f).GetComponent<platform::RectTransform>();
  scene.NextFloorAnchor = EngineChild(frame, "NextFloorAnchor", 0.0f, 0.0f, 1080.0f, 1100.0f).GetComponent<platform::RectTransform>();
  scene.PreviousFloorAnchor = EngineChild(frame, "PreviousFloorAnchor", 0.0f, 0.0f, 1080.0f, 1100.0f).GetComponent<platform::RectTransform>();
  scene.JackpotRoomTransitionAnchor =
      EngineChild(frame, "JackpotRoomTransitionAnchor", 0.0f, 0.0f, 1080.0f, 1100.0f).GetComponent<platform::RectTransform>();
  scene.VFXAnchor = EngineChild(sceneObject, "VFXAnchor", 0.0f, 0.0f, 1080.0f, 1920.0f).GetComponent<platform::RectTransform>();
  // This component sits on the scene object itself, above all the anchors, and holds the
  // transitions of the whole scene. The scaling of a single floor is animated by the separate
  // Animation in each floor art template.
  auto* zoom = sceneObject.AddComponent<platform::Animation>();
  zoom->playAutomatically = false;
  zoom->AddClip(Scene::kJackpotTransitionEnterAnimation, kJackpotTransitionClipLength);
  zoom->AddClip(Scene::kJackpotTransitionExitAnimation, kJackpotTransitionClipLength);
  zoom->AddClip(Scene::kTopFloorIntroTransitionExitAnimation, kTopFloorIntroTransitionClipLength);
  scene.JackpotTransitionAnimation = zoom;
}

}  // namespace ashvale
