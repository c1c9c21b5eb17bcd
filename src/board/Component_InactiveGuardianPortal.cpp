/*
 * Builds a portal's egg icon and tooltip in Start and reacts to tap events while enabled. Each
 * subscribed instance compares the tapped GUID with its owner's, then either closes its open
 * tooltip or, if the tap was its own, opens it and starts a closing timer. The tap handler and the
 * timer share _currentState and _waitAndCloseCoroutine, and whichever closes the tooltip also
 * clears the handle.
 */
#include "board/Component_InactiveGuardianPortal.h"

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardPrefabs.h"
#include "board/CustomCallServices.h"
#include "board/DrawnObject.h"
#include "platform/engine/Bounds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {

// Subscribing and unsubscribing both build their listener here, so the two name the same method
// and instance.
BoardSystemEventListener Component_InactiveGuardianPortal::Listener() {
  return BoardSystemEventListener::Bind<&Component_InactiveGuardianPortal::OnInactiveGuardianPortalTapped>(this);
}

void Component_InactiveGuardianPortal::OnEnable() {
  BoardContextOf(*this).Services().SubscribeSystemEvent(SystemEventType::OnInactiveGuardianPortalTapped, Listener());
}

void Component_InactiveGuardianPortal::OnDisable() {
  BoardContextOf(*this).Services().UnsubscribeSystemEvent(SystemEventType::OnInactiveGuardianPortalTapped, Listener());
}

void Component_InactiveGuardianPortal::Start() {
  SetUpEggIcon();
  if (platform::GameObject* container = tooltipContainer.Get()) {
    if (platform::GameObject* tooltip = BoardPrefabs::CreateFromPrefab(tooltipPrefabName)) {
      tooltip->transform().SetParent(&container->transform(), platform::Transform::Keep::LocalPosition);
      m_tooltip = tooltip;
    }
    // The container follows _currentState, which starts inactive, so a tap handled before Start is
    // not undone here.
    container->SetActive(_currentState == InactiveGuardianPortalState::TooltipActive);
  }
}

void Component_InactiveGuardianPortal::SetUpEggIcon() {
  platform::GameObject* container = eggContainerTransform.Get();
  // Without a container or an egg name the portal simply has no icon.
  if (!container || eggPrefabName.empty()) return;
  DrawnObject::IconOptionsDescription options;
  options.iconMode = DrawnObject::IconMode::ForInWorld;
  DrawnObject* icon = DrawnObject::CreateIcon_ForInWorld(BoardSiteOf(*this), eggPrefabName, options);
  if (!icon) return;
  m_eggIcon = icon;
  platform::GameObject* anchor = engine().CreateGameObject(std::string(DrawnObject::k_iconSuperRootName), &container->transform());
  anchor->transform().SetLocalScale(platform::Vector3::One());
  anchor->transform().SetLocalPosition({0.0f, 0.0f, k_eggAnchorDepth});
  platform::Transform& root = icon->Root().transform();
  root.SetParent(&anchor->transform(), platform::Transform::Keep::LocalPosition);

  // The egg is centred on the anchor: the root moves by minus the centre of the icon's bounds.
  bool any = false;
  platform::Bounds total;
  for (const platform::Renderer* renderer : icon->Root().GetComponentsInChildren<platform::Renderer>()) {
    // The first renderer seeds the box; growing a default-made one could take in a point that no
    // renderer covers and shift the centre.
    if (!any) {
      total = renderer->bounds();
      any = true;
    } else {
      total.Encapsulate(renderer->bounds());
    }
  }
  if (any) {
    // The bounds' centre as an offset from the icon's root.
    const platform::Vector3 centre = total.center - root.position();
    const platform::Vector3 scale = root.localScale();
    // A zero vertical scale is replaced by 1 to avoid dividing by zero. With equal x and y scale
    // the factors cancel: a centre 0.3 to the right at scale 2 gives 0.3 / 2 * 2, so the root
    // moves 0.3 to the left.
    const float vertical = scale.y != 0.0f ? scale.y : 1.0f;
    platform::Vector3 local = root.localPosition();
    local.x -= centre.x / vertical * scale.x;
    local.y -= centre.y / vertical * scale.x;
    local.z -= centre.z / vertical * scale.x;
    root.SetLocalPosition(local);
  }
  // Inactive renderers are asked for as well, so parts switched on later already have the egg's
  // order.
  for (platform::Renderer* renderer :
       icon->Root().GetComponentsInChildren<platform::Renderer>(platform::IncludeInactive::Yes))
    renderer->SetSortingOrder(EGG_SORT_ORDER);
}

// The state changes even without a container, so taps and the timer keep working in step.
void Component_InactiveGuardianPortal::ShowTooltip(bool shown) {
  if (platform::GameObject* container = tooltipContainer.Get()) container->SetActive(shown);
  _currentState = shown ? InactiveGuardianPortalState::TooltipActive : InactiveGuardianPortalState::TooltipInactive;
}

void Component_InactiveGuardianPortal::OnInactiveGuardianPortalTapped(BoardSystemEvent event) {
  const std::uint64_t* tapped = event.Data.As<std::uint64_t>();
  if (!tapped) {
    platform::EngineLog::LogError("Incorrect data for OnInactiveGuardianPortalTapped system event callback");
    return;
  }
  const DrawnObject* owner = ownerObject.Get();
  const bool own = owner && owner->GUID() == *tapped;
  // The open case is tested before ownership: a tap on portal B closes A's tooltip, while B,
  // hearing the same event, opens its own.
  if (_currentState == InactiveGuardianPortalState::TooltipActive) {
    // The old timer has to stop with the tooltip. Opened at 0 s, closed at 3 s and reopened at 4
    // s, the tooltip would otherwise vanish at 5 s instead of 9 s.
    if (_waitAndCloseCoroutine.IsRunning()) StopRoutine(_waitAndCloseCoroutine);
    _waitAndCloseCoroutine = {};
    ShowTooltip(false);
  } else if (own) {
    ShowTooltip(true);
    if (!_waitAndCloseCoroutine.IsRunning()) _waitAndCloseCoroutine = StartRoutine(WaitAndClose());
  }
  // Sent for the portal's own tap whether it opened or closed the tooltip; own being true also
  // means owner is not null.
  if (own) BoardContextOf(*this).CustomCalls().SendUIEvent(owner->PrefabName());
}

platform::Routine Component_InactiveGuardianPortal::WaitAndClose() {
  // Counts real seconds, so pausing or slowing game time does not hold the tooltip open.
  co_await platform::WaitForSecondsRealtime{k_tooltipSeconds};
  ShowTooltip(false);
  _waitAndCloseCoroutine = {};
}

}  // namespace ashvale
