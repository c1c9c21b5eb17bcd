/*
 * Turns a template name into a board object drawn inside a UI rect. The short creation forms pack
 * their arguments into LayerOptions and lead to one main form, which drops an object of another
 * template, asks DrawnObject for an icon and hands it to SetUp. SetUp hangs the object under an
 * anchor, sorts and measures it, then scales and shifts it to fit, and runs again when a
 * placeholder gives way to the real object. The renderer handles it collects are what the alpha,
 * colour and material setters work on, so these change nothing before a creation.
 */
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"

#include <utility>

#include "board/Component_BaseAnimTween.h"
#include "board/DrawnObject.h"
#include "board/ShadowCompanion.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "game/creatures/Being.h"
#include "game/widgets/DrawnObjectIconParticles.h"
#include "game/widgets/DrawnObjectIconSite.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/ParticleSystemRenderer.h"
#include "platform/engine/SortingGroup.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

std::vector<platform::Handle<platform::SpriteRenderer>> Handles(const std::vector<platform::SpriteRenderer*>& found) {
  std::vector<platform::Handle<platform::SpriteRenderer>> handles;
  handles.reserve(found.size());
  for (platform::SpriteRenderer* renderer : found) handles.emplace_back(renderer);
  return handles;
}

}  // namespace

Component_UGUI_DrawnObjectIcon::Component_UGUI_DrawnObjectIcon()
    : platform::Component(platform::Ticks::None), _logger(Logger::Factory::Create<Component_UGUI_DrawnObjectIcon>()) {}

Component_UGUI_DrawnObjectIcon::~Component_UGUI_DrawnObjectIcon() = default;

// Looked up on first use and kept as a handle; an empty handle makes the next call search again.
// The result is null when the object has no rect transform, and SetUp allows for that.
platform::RectTransform* Component_UGUI_DrawnObjectIcon::OwnRect() {
  if (!_rectTransform.Get()) _rectTransform = gameObject().GetComponent<platform::RectTransform>();
  return _rectTransform.Get();
}

DrawnObject* Component_UGUI_DrawnObjectIcon::CreateLayeredObject(std::string_view prefabName,
                                                                 ParticleSystems particleSystems, Tweens tweens) {
  LayerOptions options;
  options.particleSystems = particleSystems;
  options.tweens = tweens;
  return CreateLayeredObject(prefabName, options);
}

DrawnObject* Component_UGUI_DrawnObjectIcon::CreateLayeredObject(std::string_view prefabName, ObjectLoaded onLoaded,
                                                                 ParticleSystems particleSystems, Tweens tweens) {
  LayerOptions options;
  options.particleSystems = particleSystems;
  options.tweens = tweens;
  options.onLoaded = std::move(onLoaded);
  return CreateLayeredObject(prefabName, options);
}

// Fills in only the mask and the particle choice, so tweens are kept and the sorting layer, order
// and shadow removal stay at the LayerOptions defaults.
DrawnObject* Component_UGUI_DrawnObjectIcon::CreateMaskedLayeredObject(std::string_view prefabName,
                                                                       ParticleSystems particleSystems) {
  LayerOptions options;
  options.particleSystems = particleSystems;
  options.applyMask = true;
  return CreateLayeredObject(prefabName, options);
}

DrawnObject* Component_UGUI_DrawnObjectIcon::CreateLayeredObject(std::string_view prefabName,
                                                                 const LayerOptions& options) {
  _logger.Info("Creating " + std::string(prefabName));
  OwnRect();
  // Another template takes the old object down first. For the same name only a live object ends
  // the call early: if it was destroyed elsewhere, or could not be made last time, the code goes
  // on and creates it again.
  if (!_cachedPrefab.empty() && _cachedPrefab != prefabName) Unload();
  if (_cachedPrefab == prefabName) {
    if (DrawnObject* shown = _drawObjectInstance.Get()) return shown;
  }
  _cachedPrefab = std::string(prefabName);

  DrawnObject::IconOptionsDescription iconOptions;
  iconOptions.iconMode = DrawnObject::IconMode::ForInWorld;
  iconOptions.renderQueueModifier = RenderQueueModifierID::FRONT;
  iconOptions.sortOrderRemapType = GlobalsSceneUtils::SortOrderTransferTypeID::LeaveAlone;
  iconOptions.anchorToBottomOfBounds = false;
  // Creation leaves particles and sorting layer alone because SetUp handles both from the caller's
  // options, for a placeholder and for the real object alike.
  iconOptions.removeParticleSystems = false;
  iconOptions.changeSortingLayer = false;
  // The real object of a placeholder goes through the same set-up when it arrives.
  const platform::Handle<Component_UGUI_DrawnObjectIcon> self(this);
  // The swap can come after the caller has returned, so the callback owns a copy of the options
  // and holds the icon by handle; if the icon is gone by then, nothing is set up.
  iconOptions.onPlaceholderSwapped = [self, options](DrawnObject& real) {
    if (Component_UGUI_DrawnObjectIcon* icon = self.Get()) icon->SetUp(&real, options);
  };
  DrawnObject* created = DrawnObject::CreateIcon_ForInWorld(DrawnObjectIconSite::Of(engine()), prefabName, iconOptions);
  SetUp(created, options);
  return created;
}

void Component_UGUI_DrawnObjectIcon::SetUp(DrawnObject* delivered, const LayerOptions& options) {
  // Must be worked out before the handle is overwritten. It separates a first delivery, which
  // needs an anchor and fresh original values, from another pass over the same object.
  const bool isNew = _drawObjectInstance.Get() != delivered;
  _drawObjectInstance = delivered;
  if (!delivered) return;
  platform::GameObject& root = delivered->Root();
  if (options.particleSystems == ParticleSystems::Remove) Globals::RemoveAllParticleSystemsFrom(root);
  // Undo the earlier fit before measuring the same object again. Otherwise the bounds would
  // already contain the old scale and shift, and the new fit would be computed from them.
  if (!isNew) {
    root.transform().SetParent(nullptr);
    root.transform().SetLocalPosition(_originalLocalPosition);
    root.transform().SetLocalScale(_originalScale);
  }
  std::vector<platform::SpriteRenderer*> renderers;
  // First of three measurements: the centre before the object is hung under the anchor, which the
  // final shift has to cancel.
  platform::Bounds bounds = Globals::GetTotalBounds(root, renderers);
  m_spriteRenderers = Handles(renderers);
  _originalBoundsCenter = bounds.center;

  // With a requested order of 1 and an offset of 10, the object sorts at 11 and its texts at 12.
  const int finalOrder = options.sortingOrder + _sortingLayerOffset;
  // World texts under the icon (an object's count or level label) draw just above the object.
  for (platform::TextLabel* text : gameObject().GetComponentsInChildren<platform::TextLabel>()) {
    if (!text->enabled() || !text->IsWorldText()) continue;
    platform::GameObject& holder = text->gameObject();
    // A group from an earlier pass is reused, so repeated set-ups do not pile up components on the
    // label.
    platform::SortingGroup* group = holder.GetComponent<platform::SortingGroup>();
    if (!group) group = holder.AddComponent<platform::SortingGroup>();
    group->SetSortingLayerName(options.sortingLayer);
    group->SetSortingOrder(finalOrder + 1);
  }

  if (isNew) {
    _objectDefinition = delivered->Definition();
    platform::GameObject* anchor = engine().CreateGameObject(std::string(DrawnObject::k_iconSuperRootName));
    _iconObject = anchor;
    // The world position kept here is only temporary: once the object hangs below the anchor, the
    // anchor is moved to its fixed local place and carries the object along.
    anchor->transform().SetParent(&transform(), platform::Transform::Keep::WorldPosition);
    anchor->transform().SetLocalScale(platform::Vector3::One());
    root.transform().SetParent(&anchor->transform(), platform::Transform::Keep::LocalPosition);
    anchor->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
  } else if (platform::GameObject* anchor = _iconObject.Get()) {
    root.transform().SetParent(&anchor->transform(), platform::Transform::Keep::LocalPosition);
  }
  platform::GameObject* anchor = _iconObject.Get();

  // Second measurement, now under the anchor. Its centre, brought to popup scale, is the reference
  // for any movement of the centre caused by the steps that follow. The renderers are collected
  // again and replace the first list.
  bounds = Globals::GetTotalBounds(root, renderers);
  m_spriteRenderers = Handles(renderers);
  const platform::Vector3 popupScale = UIPanelManager::PopupScale();
  const platform::Vector3 c1 = bounds.center * (1.0f / popupScale.x);
  // The extra scale needs both a scale function and a definition; if either is missing it is 1.
  const float s = options.scale && _objectDefinition ? options.scale(*_objectDefinition) : 1.0f;

  if (options.tweens == Tweens::Kill) {
    if (auto* idle = delivered->gameObject().GetComponentInChildren<Component_BaseAnimTween>(platform::IncludeInactive::Yes))
      engine().Destroy(idle);
  }
  // The icon runs no board logic; a silhouette keeps its component, which draws its outline.
  if (!delivered->IsSilhouette()) delivered->SetEnabled(false);
  if (anchor) {
    if (!_sortingGroup.Get()) _sortingGroup = anchor->AddComponent<platform::SortingGroup>();
    _sortingGroup->SetSortingLayerName(options.sortingLayer);
    _sortingGroup->SetSortingOrder(finalOrder);
  }
  if (auto* being = dynamic_cast<Being*>(delivered)) being->DisableFlipController();
  if (auto* idle = delivered->gameObject().GetComponent<Component_BaseAnimTween>()) idle->UGUIScaleFactor = 0.3f;
  // Has to follow the parenting, since the call starts at this component's object and the new root
  // hangs below it only from then on.
  Globals::SetLayerOnAll(gameObject(), gameObject().layer());
  if (options.removeShadows && anchor) {
    for (ShadowCompanion* shadow : anchor->GetComponentsInChildren<ShadowCompanion>(platform::IncludeInactive::Yes))
      shadow->TurnOffShadow();
  }

  // Third measurement, after shadows are off and tweens dealt with; the size used for the fit
  // comes from this one.
  bounds = Globals::GetTotalBounds(root);
  const platform::Vector3 c2 = bounds.center * (1.0f / popupScale.x);
  // Recorded before the fit changes them and only on first delivery, so that a later pass can
  // return to the unfitted state.
  if (isNew) {
    _originalLocalPosition = root.transform().localPosition();
    _originalScale = root.transform().localScale();
  }
  // Without width there is nothing to fit. The object stays hung and sorted but keeps its scale,
  // and the mask and particle steps are skipped too.
  if (bounds.size().x == 0.0f) return;

  // Fit by the side that overflows most, keeping the aspect.
  const platform::RectTransform* rect = OwnRect();
  const platform::Vector2 rectSize = rect ? platform::Vector2{rect->rect().width, rect->rect().height}
                                          : platform::Vector2{1.0f, 1.0f};
  const float targetWidth = rectSize.x * s;
  const float targetHeight = rectSize.y * s;
  const float a = bounds.size().x / popupScale.x / targetWidth;
  const float b = bounds.size().y / popupScale.y / targetHeight;
  // For a 100 by 100 target and bounds of 200 by 50 at popup scale 1, a is 2 and b is 0.5, so the
  // divisor is 2 and the object ends at 100 by 25. Bounds of 50 by 25 give 0.5, which enlarges the
  // object to 100 by 50.
  const float divisor = a / b > 1.0f ? a : b;
  root.transform().SetLocalScale(_originalScale * (1.0f / divisor));

  // The shift was measured at the original size, so it shrinks or grows with the fit. With an
  // original scale of 1 and a divisor of 2 the ratio is 0.5, and a centre 4 units up moves the
  // object 2 units down.
  const float ratio = _originalScale.y != 0.0f ? root.transform().localScale().x / _originalScale.y : 0.0f;
  const platform::Vector3 shift = (c2 - c1 + _originalBoundsCenter) * ratio;
  root.transform().SetLocalPosition(_originalLocalPosition - shift);

  const auto interaction = platform::SpriteMaskInteraction::VisibleInsideMask;
  if (anchor) {
    // A masked icon's effects show only inside the mask, as its sprites do.
    if (options.applyMask) {
      for (platform::ParticleSystem* particles :
           anchor->GetComponentsInChildren<platform::ParticleSystem>(platform::IncludeInactive::Yes))
        particles->renderer().SetMaskInteraction(interaction);
    }
    // Particles get only the caller's factor s, not the divisor of the fit.
    DrawnObjectIconParticles::Scale(*anchor, s, platform::IncludeInactive::Yes);
  }
  if (options.applyMask) {
    for (const auto& handle : m_spriteRenderers)
      if (platform::SpriteRenderer* renderer = handle.Get()) renderer->SetMaskInteraction(interaction);
  }
  // Comes last, so the callback sees the object fitted and masked. A placeholder with visible
  // sprites triggers it once, and the real object triggers it again.
  if (options.onLoaded) options.onLoaded(*delivered);
}

// The object is destroyed through its own icon teardown while its anchor still exists, and the
// name is cleared only after it was logged. Without an anchor just the sorting group handle is
// dropped. Calling it twice is harmless, as the first call empties the anchor handle.
void Component_UGUI_DrawnObjectIcon::Unload() {
  if (platform::GameObject* anchor = _iconObject.Get()) {
    _logger.Info("Unloading " + _cachedPrefab);
    if (DrawnObject* shown = _drawObjectInstance.Get())
      shown->DestroyDrawnObject_UI_Icon(DrawnObject::IsOnDestroy::No, DrawnObject::SkipSuperAnchorCheck::Yes);
    anchor->engine().Destroy(anchor);
    _iconObject = nullptr;
    _cachedPrefab.clear();
    _drawObjectInstance = nullptr;
    m_spriteRenderers.clear();
  }
  _sortingGroup = nullptr;
}

void Component_UGUI_DrawnObjectIcon::OnDestroy() {
  Unload();
}

// Works on the renderers of the latest set-up and skips those destroyed since. The alpha is not
// remembered, so an object that replaces a placeholder comes with its own until this is called
// again.
void Component_UGUI_DrawnObjectIcon::SetAlpha(float alpha) {
  for (const auto& handle : m_spriteRenderers) {
    platform::SpriteRenderer* renderer = handle.Get();
    if (!renderer) continue;
    platform::Color color = renderer->color();
    color.a = alpha;
    renderer->SetColor(color);
  }
}

// Replaces the alpha along with the colour, so a separate alpha has to be set after this call.
void Component_UGUI_DrawnObjectIcon::SetColor(const platform::Color& color) {
  for (const auto& handle : m_spriteRenderers)
    if (platform::SpriteRenderer* renderer = handle.Get()) renderer->SetColor(color);
}

void Component_UGUI_DrawnObjectIcon::SetMaterial(const std::shared_ptr<platform::Material>& material) {
  for (const auto& handle : m_spriteRenderers)
    if (platform::SpriteRenderer* renderer = handle.Get()) renderer->SetMaterial(material);
}

// An empty name creates nothing, which leaves the component free to be filled later by a direct
// creation call.
void Component_UGUI_DrawnObjectIcon_Auto::Start() {
  if (PrefabName.empty()) return;
  CreateLayeredObject(PrefabName, RemoveParticleSystems ? ParticleSystems::Remove : ParticleSystems::Keep, Tweens::Keep);
}

}  // namespace ashvale
