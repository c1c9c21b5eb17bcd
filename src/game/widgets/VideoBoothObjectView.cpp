/*
 * Switches a screen view between two wired objects, a filmed image and a static icon, so that one
 * is shown while the other is deactivated. Render first calls Prepare to look up both objects,
 * then picks video or sprite from the requested behavior, leaving the Default case to the virtual
 * DefaultIsVideo. The match object view answers that from the object's definition and afterwards
 * places the definition's effect under its anchor. CleanUp lets go of what was shown so that a
 * later Render starts fresh.
 */
#include "game/widgets/VideoBoothObjectView.h"

#include <memory>

#include "assets/PrefabDB.h"
#include "board/FXServices.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/widgets/VideoBoothImage.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"

namespace ashvale {
namespace {

constexpr const char* kNullIcon =
    "VideoBoothIconView has null Icon. This defeats the purpose of this behavior, you must have a valid Icon and "
    "VideoBoothImage wired up.";
constexpr const char* kNullImage =
    "VideoBoothIconView has null VideoBoothImage. This defeats the purpose of this behavior, you must have a valid "
    "Icon and VideoBoothImage wired up.";

void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* live = object.Get()) live->SetActive(active);
}

// Gives null for a template without a definition; callers treat that as no video by default and no
// effect.
std::shared_ptr<MatchObjectDefinition> DefinitionOf(const std::string& prefabName) {
  const std::shared_ptr<MatchObjectDefinition>* found = MatchObjectDefinition::Definitions.Find(prefabName);
  return found ? *found : nullptr;
}

}  // namespace

void VideoBoothObjectView::Prepare() {
  Logger& log = Logger::Factory::Create<VideoBoothObjectView>();
  if (platform::Image* icon = Icon.Get())
    _iconGO = &icon->gameObject();
  else
    log.Error(kNullIcon);
  if (ashvale::VideoBoothImage* image = VideoBoothImage.Get()) {
    _videoBoothGO = &image->gameObject();
    // Set from the field on each Render rather than multiplied onto the current scale, so repeated
    // calls do not grow the image. The default of 1.9 gives 2.47.
    const float scale = VideoBoothScaleFactor * 1.3f;
    image->transform().SetLocalScale({scale, scale, scale});
  } else {
    log.Error(kNullImage);
  }
}

bool VideoBoothObjectView::DefaultIsVideo(const std::string& /*prefabName*/) const {
  return !FXServices::Installed().IsOnLowQuality();
}

void VideoBoothObjectView::ShowVideo(const std::string& prefabName, float scale, bool killTweens) {
  // Activated before Play: enabling the image resumes its earlier request, and Play returns early
  // when the same template is already shown.
  SetActive(_videoBoothGO, true);
  if (ashvale::VideoBoothImage* image = VideoBoothImage.Get()) image->Play(prefabName, std::nullopt, scale, killTweens);
  SetActive(_iconGO, false);
}

void VideoBoothObjectView::ShowStaticImage(const std::string& prefabName) {
  // The load callback holds a copy of the icon's handle instead of the view, so it can run after
  // the view is gone and does nothing once the icon is destroyed.
  const platform::Handle<platform::Image> icon = Icon;
  const SpritePtr now = PrefabDB::GetSpriteFromPrefabAsync(
      prefabName,
      [icon](SpritePtr sprite) {
        if (platform::Image* live = icon.Get()) live->SetSprite(std::move(sprite));
      },
      static_cast<int>(SpriteResolution.x), static_cast<int>(SpriteResolution.y), true);
  SetActive(_iconGO, true);
  if (platform::Image* live = Icon.Get()) live->SetSprite(now);
  // Deactivating the object also disables the video image, which stops its request and returns the
  // texture to the booth.
  SetActive(_videoBoothGO, false);
}

void VideoBoothObjectView::Render(const std::string& prefabName, float scale, RenderBehavior behavior,
                                  bool killTweens) {
  Prepare();
  // ForceStaticImage matches neither condition and so falls through to the sprite.
  const bool video =
      behavior == RenderBehavior::ForceVideo || (behavior == RenderBehavior::Default && DefaultIsVideo(prefabName));
  if (video)
    ShowVideo(prefabName, scale, killTweens);
  else
    ShowStaticImage(prefabName);
}

void VideoBoothObjectView::CleanUp() {
  if (ashvale::VideoBoothImage* image = VideoBoothImage.Get()) image->CleanUp();
  if (platform::Image* icon = Icon.Get()) icon->SetSprite(std::shared_ptr<platform::Sprite>());
}

// --- Match object view

bool VideoBoothMatchObjectView::DefaultIsVideo(const std::string& prefabName) const {
  // Replaces the base rule entirely: the quality mode is not consulted here, and a missing
  // definition means a static image.
  const std::shared_ptr<MatchObjectDefinition> definition = DefinitionOf(prefabName);
  return definition && definition->VideoBoothEnabled;
}

void VideoBoothMatchObjectView::Render(const std::string& prefabName, float scale, RenderBehavior behavior,
                                       bool killTweens) {
  VideoBoothObjectView::Render(prefabName, scale, behavior, killTweens);
  const std::shared_ptr<MatchObjectDefinition> definition = DefinitionOf(prefabName);
  // Runs for filmed and static views alike; a template without a definition removes the previous
  // effect.
  ShowVfx(definition ? definition->VideoBoothUguiVfxPrefab() : std::nullopt);
}

void VideoBoothMatchObjectView::ShowVfx(const std::optional<std::string>& vfxPrefab) {
  // An unchanged effect is left running instead of being restarted. Without an anchor nothing is
  // recorded either, so a later call can still create it.
  if (vfxPrefab == _vfxPrefab || !VfxAnchor) return;
  if (platform::GameObject* current = _vfx.Get()) engine().Destroy(current);
  _vfx = nullptr;
  _vfxPrefab = vfxPrefab;
  if (_vfxPrefab) _vfx = engine().InstantiateTemplate(*_vfxPrefab, &VfxAnchor->transform());
}

void VideoBoothMatchObjectView::CleanUp() {
  VideoBoothObjectView::CleanUp();
  if (platform::GameObject* current = _vfx.Get()) engine().Destroy(current);
  _vfx = nullptr;
  // Must be forgotten together with the object, or the next Render with the same effect would
  // return early in ShowVfx and show none.
  _vfxPrefab.reset();
}

}  // namespace ashvale
