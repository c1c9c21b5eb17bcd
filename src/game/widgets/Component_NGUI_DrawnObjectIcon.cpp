/*
 * Shows a board object as an icon in a UI widget, scaled to the widget's box, centred and sorted
 * in front of it. DrawObject only creates and attaches the icon; the layout waits for Update,
 * which calls SetUp each frame until it gets through and sets m_started. Attaching another object
 * or changing the scale clears that flag and so asks for a new layout. The icon can go away
 * between calls, so each method fetches it again and checks for null.
 */
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"

#include "board/Component_RenderQueue.h"
#include "board/DrawnObject.h"
#include "board/ObjectAnim.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "game/widgets/DrawnObjectIconParticles.h"
#include "game/widgets/DrawnObjectIconSite.h"
#include "net/Logger.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "ui/shell/GuiManager.h"

namespace ashvale {

Component_NGUI_DrawnObjectIcon::Component_NGUI_DrawnObjectIcon()
    : platform::Component(platform::Ticks::Update), m_log(Logger::Factory::Create<Component_NGUI_DrawnObjectIcon>()) {}

Component_NGUI_DrawnObjectIcon* Component_NGUI_DrawnObjectIcon::AddWithFrame(platform::GameObject& object, float size,
                                                                             int depth) {
  auto* frame = object.AddComponent<platform::UISprite>();
  frame->SetDepth(depth);
  // The sprite takes whole units while the box below keeps the fraction: a size of 96.5 gives a
  // sprite of 96.
  frame->SetDimensions(static_cast<int>(size), static_cast<int>(size));
  auto* box = object.AddComponent<platform::BoxCollider>();
  box->SetSize({size, size, 0.0f});
  // The box serves as a measure: SetUp reads its size as the space to fill, which works while it
  // is disabled.
  box->SetEnabled(false);
  auto* icon = object.AddComponent<Component_NGUI_DrawnObjectIcon>();
  icon->m_drawInFrontOf = frame;
  return icon;
}

std::string Component_NGUI_DrawnObjectIcon::PrefabNameOfDrawnObject() const {
  const DrawnObject* shown = m_drawnObject.Get();
  const MatchObjectDefinition* definition = shown ? shown->Definition() : nullptr;
  return definition ? definition->PrefabName : std::string();
}

DrawnObject* Component_NGUI_DrawnObjectIcon::DrawObject(std::string_view prefabName, bool alignToBottom,
                                                        RenderQueueModifierID renderQueue) {
  DrawnObject* icon =
      DrawnObject::CreateIcon_ForNGUI(DrawnObjectIconSite::Of(engine()), prefabName, gameObject(), false);
  // A failed creation returns before anything is attached, so m_drawnObject and the layout flags
  // stay as they were.
  if (!icon) return nullptr;
  // The same object again keeps its set-up.
  if (icon != m_drawnObject.Get()) AttachDrawnObject(*icon, alignToBottom, renderQueue);
  return icon;
}

DrawnObject* Component_NGUI_DrawnObjectIcon::DrawObject(std::string_view prefabName, bool alignToBottom,
                                                        DrawnObject::IconOptionsDescription options) {
  // A container set by the caller is replaced. The options are a copy, so the caller's own are not
  // changed.
  options.container = &gameObject();
  DrawnObject* icon = DrawnObject::CreateIcon_ForNGUI(DrawnObjectIconSite::Of(engine()), prefabName, options);
  if (!icon) return nullptr;
  if (icon != m_drawnObject.Get()) AttachDrawnObject(*icon, alignToBottom, options.renderQueueModifier);
  return icon;
}

void Component_NGUI_DrawnObjectIcon::AttachDrawnObject(DrawnObject& drawnObject, bool alignToBottom,
                                                       RenderQueueModifierID renderQueue) {
  DrawnObject* shown = m_drawnObject.Get();
  // The comparison keeps the object being attached from being destroyed when it is already the one
  // shown.
  if (shown && shown != &drawnObject)
    shown->DestroyDrawnObject_UI_Icon(DrawnObject::IsOnDestroy::No, DrawnObject::SkipSuperAnchorCheck::No);
  m_drawnObject = &drawnObject;
  m_alignToBottom = alignToBottom;
  m_renderQueueModifier = renderQueue;
  // Both flags are cleared so that the next Update lays out the new object and makes it visible.
  m_initializedVisibility = false;
  m_started = false;
  // ClearDrawnObject disables the component, and a disabled one would get no Update to run the
  // layout.
  SetEnabled(true);
}

void Component_NGUI_DrawnObjectIcon::ClearDrawnObject() {
  if (DrawnObject* shown = m_drawnObject.Get())
    shown->DestroyDrawnObject_UI_Icon(DrawnObject::IsOnDestroy::No, DrawnObject::SkipSuperAnchorCheck::No);
  m_drawnObject = nullptr;
  SetEnabled(false);
}

void Component_NGUI_DrawnObjectIcon::SetIconScale(float scale) {
  m_scale = scale;
  // The new scale takes effect in the next Update, not at once.
  m_started = false;
}

void Component_NGUI_DrawnObjectIcon::Punch() {
  DrawnObject* shown = m_drawnObject.Get();
  // Ignored until the layout is done, so the animation does not start on an icon that has not been
  // fitted.
  if (shown && m_started) ObjectAnim::PlayNewUIIconObjectAppear(shown->Root());
}

void Component_NGUI_DrawnObjectIcon::Update() {
  DrawnObject* shown = m_drawnObject.Get();
  if (!shown) return;
  if (!m_started) SetUp();
  // Fetched again because SetUp may have destroyed the object and cleared the handle.
  shown = m_drawnObject.Get();
  // Done once per attached object. It does not wait for m_started, so an object that has no width
  // yet is made visible too.
  if (!m_initializedVisibility && shown) {
    m_initializedVisibility = true;
    Globals::SetVisibility(shown->Root(), Globals::VisibilityID::Visible);
  }
}

void Component_NGUI_DrawnObjectIcon::SetUp() {
  DrawnObject* shown = m_drawnObject.Get();
  if (!shown) return;
  // An object that is no longer in the Icon state is destroyed and not laid out. With the handle
  // cleared, later updates return at once.
  if (shown->MatchState() != MatchStateID::Icon) {
    shown->DestroyDrawnObject();
    m_drawnObject = nullptr;
    return;
  }
  platform::GameObject& root = shown->Root();
  platform::Transform& rootTransform = root.transform();

  // The anchor root (the object's "SuperRootForAnchor") sits on this widget.
  if (platform::Transform* anchorRoot = rootTransform.parent()) {
    if (!m_drawInFrontOfCanvas.Get()) {
      anchorRoot->SetLocalPosition({});
    } else {
      anchorRoot->SetPosition(transform().position());
    }
  }

  m_drawnObjectBounds = Globals::GetTotalBounds(root);
  // A width of 0 gives no ratio to scale by. Returning with m_started still false is what brings
  // the retry.
  if (m_drawnObjectBounds.size().x == 0.0f) return;  // tried again next frame

  const platform::BoxCollider* collider = gameObject().GetComponent<platform::BoxCollider>();
  // Without a box the target is 1 by 1, before m_scale.
  const platform::Vector3 colliderSize = collider ? collider->size() : platform::Vector3{1.0f, 1.0f, 0.0f};
  const platform::Vector3 rootScale = GuiManager::k_NGUI_UIRootScale;
  const float targetWidth = colliderSize.x * m_scale;
  const float targetHeight = colliderSize.y * m_scale;
  // The bounds are divided by the root scale to compare them with the box in its own units. A
  // width of 200 for a target of 100 gives 2 and halves the icon; a width of 50 gives 0.5 and
  // doubles it.
  float a = m_drawnObjectBounds.size().x / rootScale.x / targetWidth;
  if (a == 0.0f) a = 1.0f;
  // The factor multiplies the scale the bounds were measured at, so a second run after
  // SetIconScale starts from the fitted size without adding up errors of the first.
  rootTransform.SetLocalScale(rootTransform.localScale() * (1.0f / a));
  m_drawnObjectBounds = Globals::GetTotalBounds(root);
  const float f = m_drawnObjectBounds.size().y / rootScale.y / targetHeight;
  // Height only shrinks the icon. If it is 150 for a target of 100 after the width fit, the scale
  // is cut to two thirds and the icon ends up narrower than the box.
  if (f > 1.0f) {
    rootTransform.SetLocalScale(rootTransform.localScale() * (1.0f / f));
    m_drawnObjectBounds = Globals::GetTotalBounds(root);
  }

  const platform::Vector3 world = rootTransform.position();
  // Shifts the pivot by its distance from the centre of the bounds, so that the picture is centred
  // and not the pivot. With the pivot at 5.0 and the centre at 5.2, x becomes -0.2.
  rootTransform.SetLocalPosition({world.x - m_drawnObjectBounds.center.x, world.y - m_drawnObjectBounds.center.y, 0.0f});
  if (m_alignToBottom) {
    platform::Vector3 local = rootTransform.localPosition();
    // Lowers the icon by half the box height less half its own. With a box of 100, a root scale of
    // 0.01 and an icon 0.6 high, that is 0.5 - 0.3 = 0.2. The full box counts here, without
    // m_scale.
    local.y -= colliderSize.y * 0.5f * rootScale.y - m_drawnObjectBounds.size().y * 0.5f;
    rootTransform.SetLocalPosition(local);
  }

  // A widget takes precedence over a canvas when both are set. The modifier is looked up first
  // because SetUp can run again on the same object.
  if (platform::UIWidget* widget = m_drawInFrontOf.Get()) {
    auto* modifier = root.GetComponent<Component_RenderQueueModifier>();
    if (!modifier) modifier = root.AddComponent<Component_RenderQueueModifier>();
    modifier->Init(*widget, m_renderQueueModifier);
  } else if (platform::Canvas* canvas = m_drawInFrontOfCanvas.Get()) {
    auto* modifier = root.GetComponent<Component_RenderQueueModifier>();
    if (!modifier) modifier = root.AddComponent<Component_RenderQueueModifier>();
    modifier->Init(3000, m_renderQueueModifier);
    // Inactive renderers are included so that a part switched on later is already sorted in front
    // of the canvas.
    for (platform::Renderer* renderer : shown->gameObject().GetComponentsInChildren<platform::Renderer>(platform::IncludeInactive::Yes)) {
      renderer->SetSortingLayerName(canvas->sortingLayerName());
      renderer->SetSortingOrder(canvas->sortingOrder() + 1);
    }
  } else {
    // The layout still finishes without either, so the error is logged once per set-up and not
    // every frame.
    m_log.Error("Could not find main widget on Component_NGUI_DrawnObjectIcon.");
  }

  // Has to follow both scaling steps, as it is given the final scale.
  DrawnObjectIconParticles::Scale(root, rootTransform.localScale().x, platform::IncludeInactive::No);
  m_started = true;
}

}  // namespace ashvale
