#pragma once

#include "game/PlayedBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Collider2D;
class GameObject;
}

namespace ashvale {

class DrawnObject;
class FlyByShopSetOffer;

// The set offer's parachute: a board object carrying the offered object's icon that flies to the
// cell of the group it completes (down from above the screen, or in from the left), hovers there
// until the offer ends, then drifts away and is removed. It only moves, times and removes the
// object; the offer decides.
class Component_FlyByShopSetOffer final : public platform::Component {
 public:
  enum class FlyingState { FlyingIn = 0, Hovering = 1, FlyingOut = 2 };

  static constexpr platform::Vector2 k_WindDirection{0.0f, -1.0f};
  static constexpr platform::Vector2 k_WindDirectionHorizontal{1.5f, 0.0f};
  static constexpr platform::Vector2 k_WindDirectionUp{1.0f, 3.0f};
  static constexpr platform::Vector2 k_WindDirectionDown{1.0f, -3.0f};
  static constexpr float k_DistanceThresholdForHeightAdjustment = 2.0f;
  static constexpr float k_MinDistanceFromTargetToAdjustHeight = 2.0f;
  static constexpr float k_killWhenThisFarPastBoardRatio = 0.35f;
  static constexpr float k_itemScaleFactor = 0.8f;
  static constexpr float k_itemMaxHeight = 1.6f;
  static constexpr float kTargetYOffset = 1.5f;

  Component_FlyByShopSetOffer() : platform::Component(platform::Ticks::Update) {}

  // Falls over the board given, and goes once far enough past its bottom.
  void Init(FlyByShopSetOffer& offer, bool flyIn, bool moveHorizontal, PlayedBoard board);
  // The offer has ended: drift away, removed after the offer's duration.
  void FloatOffscreenAndCleanup();
  // Removes the parachute at once.
  void Cleanup();
  void ToggleInteract(bool collider, bool drag);
  // The offer is going away before the parachute: it stops and tells it nothing more.
  void Detach() { _offer = nullptr; }

  FlyingState State() const { return _flyingState; }
  bool IsInit() const { return _isInit; }
  bool Tappable() const { return m_colliderOn; }
  platform::Vector2 Target() const { return _targetWorldPos; }
  DrawnObject* Icon() const { return m_icon.Get(); }
  const FlyByShopSetOffer* Offer() const { return _offer; }

 protected:
  void Update() override;

 private:
  void LateSetUp();
  void Arrive();
  // Past the removal time or far below the board: the offer expires (and removes the parachute).
  void CheckGone();
  float Now() const;

  platform::Handle<platform::GameObject> ItemObjectParent;
  platform::Handle<platform::Collider2D> Collider;
  platform::Handle<DrawnObject> m_drawnObject;
  PlayedBoard m_board;
  platform::Handle<DrawnObject> m_icon;
  float m_speed = 0.6f;
  bool _isInit = false;
  FlyByShopSetOffer* _offer = nullptr;
  bool _initFlyIn = false;
  platform::Vector2 _targetWorldPos;
  float _yOffset = 0.0f;
  FlyingState _flyingState = FlyingState::FlyingIn;
  float _destroyAtTime = -1.0f;
  bool _moveHorizontal = false;
  bool m_colliderOn = false;
};

}  // namespace ashvale
