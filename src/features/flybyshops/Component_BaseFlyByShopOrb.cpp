/*
 * Drifts an orb that stands for a running shop offer and ends it by time or place. Init stores the
 * offer and a deadline; Update then moves the object and tests the deadline and the board's right
 * edge. Either test ends in OnVisualOffScreen, which tells the offer and calls Cleanup, while a
 * scene teardown comes in through OnDestroy. Both ways out report the last position, and _offer,
 * set to null after the report, keeps it from being sent twice.
 */
#include "features/flybyshops/Component_BaseFlyByShopOrb.h"

#include <cmath>
#include <utility>

#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "core/Globals.h"
#include "features/flybyshops/FlyByShopItemsOffer.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/shell/GuiManager.h"

namespace ashvale {
namespace {

// Resting and not in the player's hand: a selected (held or dragged) object stays where the finger
// puts it.
bool FreeToDrift(const DrawnObject& object) { return object.Idle() && !object.Selected(); }

}  // namespace

// A gap of exactly 2 units still counts as level. With the camera at 10 and the orb at 7 the gap
// is 3, so the orb takes the upward direction (1, 3).
platform::Vector2 Component_BaseFlyByShopOrb::DriftDirection(float cameraY, float orbY) {
  if (std::fabs(cameraY - orbY) <= k_DistanceThresholdForHeightAdjustment) return k_WindDirection;
  return cameraY > orbY ? k_WindDirectionUp : k_WindDirectionDown;
}

void Component_BaseFlyByShopOrb::Init(FlyByShopOrbOffer& offer, PlayedBoard board) {
  _offer = &offer;
  m_board = std::move(board);
  const float duration = offer.Config() ? static_cast<float>(offer.Config()->OfferDurationInSeconds) : 0.0f;
  // An absolute clock time, not a countdown. Without a config the duration is 0, so the orb goes
  // as soon as Update sees a later time.
  _destroyAtTime = static_cast<float>(engine().clock().realtimeSinceStartup()) + duration;
  m_drawnObject = gameObject().GetComponent<DrawnObject>();
  DrawnObject* object = m_drawnObject.Get();
  if (!object) return;
  // A strip just left of the visible screen, at the camera's height.
  const platform::Rect strip = GuiManager::GetWorldSpaceRectOfScreenByRatio(CameraManager::Camera(), -0.3f, 0.75f, -0.1f, 0.45f);
  CameraManager* camera = CameraManager::Instance();
  object->SetRootPosition(platform::Vector2{Globals::Random(strip.x, strip.x + strip.width), camera ? camera->Y() : object->Y()});
}

void Component_BaseFlyByShopOrb::SetRootPosition(const platform::Vector3& position) {
  if (DrawnObject* object = m_drawnObject.Get()) object->SetRootPosition(position);
}

void Component_BaseFlyByShopOrb::Update() {
  DrawnObject* object = m_drawnObject.Get();
  Board* board = m_board.Played();
  // While the simulation is paused or no board is played, neither the movement nor the deadline
  // test runs.
  if (!object || !_offer || Game::IsSimulationPaused() || !board) return;
  if (FreeToDrift(*object)) {
    CameraManager* camera = CameraManager::Instance();
    object->MoveRootPositionAtSpeedInDirection(DriftDirection(camera ? camera->Y() : object->Y(), object->Y()), m_speed);
  }
  // A held orb does not move, but its lifetime runs on.
  if (static_cast<float>(engine().clock().realtimeSinceStartup()) > _destroyAtTime) {
    // The return keeps the edge test below from using an object that Cleanup has just destroyed.
    OnVisualOffScreen();
    return;
  }
  const GridBounds& bounds = board->Bounds();
  const float right = bounds.center.x + bounds.size.x * 0.5f;
  // With a board centred at x 10 and 20 wide, the right edge is 20 and the orb goes once past 20 +
  // 0.35 * 20 = 27.
  if (object->X() > right + k_killWhenThisFarPastBoardRatio * bounds.size.x) OnVisualOffScreen();
}

void Component_BaseFlyByShopOrb::OnVisualOffScreen() {
  FlyByShopOrbOffer* offer = _offer;
  if (!offer) return;
  offer->SendStep("disappear");
  offer->OnVisualOffScreen();
  Cleanup();
}

// The position is read before the object is destroyed. Without an offer nothing is reported, but
// the object is still removed.
void Component_BaseFlyByShopOrb::Cleanup() {
  if (FlyByShopOrbOffer* offer = _offer) {
    if (DrawnObject* object = m_drawnObject.Get()) {
      const platform::Vector2 at = object->Position2D();
      offer->VisualDestroyed({at.x, at.y, 0.0f});
    }
  }
  // Cleared before the destroy call, so an OnDestroy that follows from it finds no offer to report
  // to.
  _offer = nullptr;
  if (DrawnObject* object = m_drawnObject.Get()) object->DestroyDrawnObject_Immediate(DeathReasonID::LifeTimedOut);
}

void Component_BaseFlyByShopOrb::OnDestroy() {
  // Gone with its scene: the offer keeps where it was, to put it back after the next level load.
  if (FlyByShopOrbOffer* offer = _offer) {
    if (DrawnObject* object = m_drawnObject.Get()) {
      const platform::Vector2 at = object->Position2D();
      offer->VisualDestroyed({at.x, at.y, 0.0f});
    }
  }
  _offer = nullptr;
}

}  // namespace ashvale
