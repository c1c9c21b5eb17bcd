/*
 * Flies a parachute to its target, lets it hover there and sends it away when the offer ends. Init
 * only stores its arguments; the first Update that finds the drawn object initialised runs
 * LateSetUp, which builds the icon and picks the target, start position and state. Update then
 * moves the object by state, and Arrive turns the flight in into hovering.
 * FloatOffscreenAndCleanup starts the flight out, during which CheckGone tells the offer when the
 * parachute is past its time or place.
 */
#include "features/flybyshops/Component_FlyByShopSetOffer.h"

#include <cmath>
#include <utility>

#include "board/Board.h"
#include "board/BoardContextOf.h"
#include "board/BoardRegistries.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "features/flybyshops/FlyByShopSetOffer.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "save/records/SaveData_FlyByShops.h"
#include "ui/shell/GuiManager.h"

namespace ashvale {
namespace {

// Resting and not in the player's hand: a selected (held or dragged) object stays where the finger
// puts it.
bool FreeToDrift(const DrawnObject& object) { return object.Idle() && !object.Selected(); }

// Callers pass the object's own height as the fallback, so without a camera the gap is 0 and the
// drift stays level.
float CameraY(float fallback) {
  CameraManager* camera = CameraManager::Instance();
  return camera ? camera->Y() : fallback;
}

}  // namespace

float Component_FlyByShopSetOffer::Now() const { return static_cast<float>(engine().clock().realtimeSinceStartup()); }

void Component_FlyByShopSetOffer::Init(FlyByShopSetOffer& offer, bool flyIn, bool moveHorizontal, PlayedBoard board) {
  // Makes the next Update run LateSetUp again, also when Init is called a second time on the same
  // object.
  _isInit = false;
  _offer = &offer;
  m_board = std::move(board);
  _initFlyIn = flyIn;
  _moveHorizontal = moveHorizontal;
  m_drawnObject = gameObject().GetComponent<DrawnObject>();
  if (!Collider.Get()) Collider = gameObject().GetComponent<platform::Collider2D>();
  // Neither tap nor drag works until LateSetUp has placed the parachute.
  ToggleInteract(false, false);
}

void Component_FlyByShopSetOffer::ToggleInteract(bool collider, bool drag) {
  m_colliderOn = collider;
  // The touch finds the parachute by its hit box: without it the parachute cannot be tapped.
  if (platform::Collider2D* box = Collider.Get()) box->SetEnabled(collider);
  if (DrawnObject* object = m_drawnObject.Get()) object->ToggleDragEnabled(drag);
}

void Component_FlyByShopSetOffer::Update() {
  DrawnObject* object = m_drawnObject.Get();
  if (!object || !_offer || Game::IsSimulationPaused()) return;
  if (!_isInit) {
    // LateSetUp reads the object's height and local position, so it waits until the object is
    // initialised.
    if (!object->IsInitialized()) return;
    LateSetUp();
  }
  const float y = object->Y();
  const float cameraY = CameraY(y);
  if (_moveHorizontal) {
    if (FreeToDrift(*object)) {
      const platform::Vector2 drift = std::fabs(cameraY - y) <= k_DistanceThresholdForHeightAdjustment
                                          ? k_WindDirectionHorizontal
                                          : (cameraY > y ? k_WindDirectionUp : k_WindDirectionDown);
      if (_flyingState == FlyingState::FlyingOut) {
        object->MoveRootPositionAtSpeedInDirection(drift, m_speed);
      } else if (_flyingState == FlyingState::FlyingIn) {
        // Within 2 units of the target's column the parachute stops following the camera's height
        // and heads for the target itself, so that it arrives at the right height. For a target at
        // x 30 this starts at x 28.
        if (std::fabs(object->X() - _targetWorldPos.x) <= k_MinDistanceFromTargetToAdjustHeight) {
          object->MoveRootTowardAtSpeed(_targetWorldPos, m_speed);
        } else {
          object->MoveRootPositionAtSpeedInDirection(drift, m_speed);
        }
      }
    }
    // These tests stand outside the FreeToDrift block, so a parachute held by the player can still
    // run out of time.
    if (_flyingState == FlyingState::FlyingOut) {
      CheckGone();
    } else if (_flyingState == FlyingState::FlyingIn && object->X() >= _targetWorldPos.x) {
      Arrive();
    }
    return;
  }
  // The vertical flight uses one direction, straight down, both for coming in and for leaving.
  if (FreeToDrift(*object) && _flyingState != FlyingState::Hovering) object->MoveRootPositionAtSpeedInDirection(k_WindDirection, m_speed);
  if (_flyingState == FlyingState::FlyingOut) {
    CheckGone();
  } else if (_flyingState == FlyingState::FlyingIn && object->Y() <= _targetWorldPos.y) {
    Arrive();
  }
}

// Needs a live drawn object and a non-null _offer, both of which Update has checked. It may run
// again: the holder is reused and the old icon is destroyed first.
void Component_FlyByShopSetOffer::LateSetUp() {
  _isInit = true;
  DrawnObject& object = *m_drawnObject.Get();
  // The offered object's icon hangs under the parachute, shrunk to at most 1.6 units high.
  if (!ItemObjectParent.Get()) {
    platform::GameObject* holder = engine().CreateGameObject("ItemObjectParent", &gameObject().transform());
    ItemObjectParent = holder;
  }
  if (DrawnObject* old = m_icon.Get()) old->DestroyDrawnObject_Immediate(DeathReasonID::LifeTimedOut);
  const auto& definition = _offer->MatchObjectDefinition();
  if (definition) {
    if (DrawnObject* icon = DrawnObject::CreateIcon_ForInWorld(BoardSiteOf(*this), definition->PrefabName)) {
      m_icon = icon;
      platform::Transform& root = icon->RootObject().transform();
      root.SetParent(&ItemObjectParent.Get()->transform());
      // Uses the icon's height as read before the scale is set: a height of 1.5 gives -2 * 0.8 *
      // 1.5 = -2.4.
      root.SetLocalPosition({0.0f, -2.0f * k_itemScaleFactor * icon->Height(), -0.1f});
      root.SetLocalRotationZ(0.0f);
      platform::Vector3 scale = root.localScale() * k_itemScaleFactor;
      root.SetLocalScale(scale);
      const float height = icon->Height();
      // The height is read again after the first scaling. If it is now 2.0, the scale is
      // multiplied by a further 1.6 / 2.0 = 0.8, which makes 0.64 of the starting scale.
      if (height > k_itemMaxHeight) root.SetLocalScale(scale * (k_itemMaxHeight / height));
      for (platform::SpriteRenderer* sprite : icon->RootObject().GetComponentsInChildren<platform::SpriteRenderer>()) {
        sprite->SetSortingLayerName("Flying Objects");
        sprite->SetSortingOrder(2);
      }
    }
  }
  // The target: the offer's cell, lowered so that the hanging object sits on it.
  const SaveData_FlyByShop_SetOffer* save = _offer->SaveData().get();
  // Without a save record the parachute's present position serves as the cell.
  const platform::Vector2 cell = save ? Board::MapGridToWorld(static_cast<float>(save->ActiveOfferCellX),
                                                              static_cast<float>(save->ActiveOfferCellY))
                                      : object.Position2D();
  _yOffset = object.RootObject().transform().localPosition().y + object.Height();
  // For a cell at y 10, a local y of 0.5 and a height of 3, _yOffset is 3.5 and the target y is 10
  // - 3.5 + 1.5 = 8.
  _targetWorldPos = {cell.x, cell.y - _yOffset + kTargetYOffset};
  // Without a flight in, the parachute is put on its target at once. Arrive is not called, so no
  // "hover_down" event is sent.
  if (!_initFlyIn) {
    _flyingState = FlyingState::Hovering;
    object.SetRootPosition(_targetWorldPos);
    ToggleInteract(true, true);
    return;
  }
  _flyingState = FlyingState::FlyingIn;
  if (_moveHorizontal) {
    const platform::Rect strip = GuiManager::GetWorldSpaceRectOfScreenByRatio(CameraManager::Camera(), -0.3f, 0.75f, -0.1f, 0.45f);
    // Starts at the target's height, at a random x in a strip left of the screen.
    object.SetRootPosition(platform::Vector2{Globals::Random(strip.x, strip.x + strip.width), _targetWorldPos.y});
  } else {
    const platform::Rect strip = GuiManager::GetWorldSpaceRectOfScreenByRatio(CameraManager::Camera(), -0.3f, 1.05f, -0.1f, 1.1f);
    // The rectangle's height may have either sign, so the two edges are sorted before a random
    // value is drawn between them.
    const float bottom = std::fmin(strip.y, strip.y + strip.height), top = std::fmax(strip.y, strip.y + strip.height);
    object.SetRootPosition(platform::Vector2{_targetWorldPos.x, Globals::Random(bottom - _yOffset, top - _yOffset)});
  }
  // Tappable while it flies in, draggable once it hovers.
  ToggleInteract(true, false);
}

// The change of state stops Update from coming here again, so the event is sent once per flight.
void Component_FlyByShopSetOffer::Arrive() {
  _flyingState = FlyingState::Hovering;
  ToggleInteract(true, true);
  if (_offer) _offer->SendFunnelEvent("hover_down");
}

void Component_FlyByShopSetOffer::FloatOffscreenAndCleanup() {
  // A repeated call must not push the removal time further back.
  if (_flyingState == FlyingState::FlyingOut) return;
  ToggleInteract(true, true);
  _flyingState = FlyingState::FlyingOut;
  const float duration = _offer && _offer->Config() ? static_cast<float>(_offer->Config()->OfferDurationInSeconds) : 0.0f;
  _destroyAtTime = Now() + duration;
}

void Component_FlyByShopSetOffer::CheckGone() {
  DrawnObject* object = m_drawnObject.Get();
  if (!object || !_offer) return;
  // A negative _destroyAtTime means that no removal time has been set.
  if (_destroyAtTime >= 0.0f && Now() > _destroyAtTime) {
    _offer->OnVisualOffscreen();
    return;
  }
  Board* board = m_board.Played();
  if (!board) return;
  const GridBounds& bounds = board->Bounds();
  const float bottom = bounds.center.y - bounds.size.y * 0.5f;
  // With a board centred at y 0 and 20 high, the bottom is -10 and the limit is -10 - 0.35 * 20 =
  // -17. The right edge is not tested, so a parachute drifting level goes by its removal time.
  if (object->Y() < bottom - k_killWhenThisFarPastBoardRatio * bounds.size.y) _offer->OnVisualOffscreen();
}

void Component_FlyByShopSetOffer::Cleanup() {
  // Cleared first, so that nothing more reaches the offer during the removal. The icon is a drawn
  // object of its own and is destroyed before its carrier.
  _offer = nullptr;
  if (DrawnObject* icon = m_icon.Get()) icon->DestroyDrawnObject_Immediate(DeathReasonID::LifeTimedOut);
  if (DrawnObject* object = m_drawnObject.Get()) object->DestroyDrawnObject_Immediate(DeathReasonID::LifeTimedOut);
}

}  // namespace ashvale
