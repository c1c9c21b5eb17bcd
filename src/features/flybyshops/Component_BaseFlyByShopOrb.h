#pragma once

#include "game/PlayedBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;
class FlyByShopOrbOffer;

// The orb of the items and IAP offers: a board object that floats in from the left of the screen,
// drifts right across the board (steering back to the camera's height when the camera has moved more
// than 2 units up or down) and is gone past the board's right edge or when its lifetime is over.
class Component_BaseFlyByShopOrb : public platform::Component {
 public:
  static constexpr platform::Vector2 k_WindDirection{1.0f, 0.0f};
  static constexpr platform::Vector2 k_WindDirectionUp{1.0f, 3.0f};
  static constexpr platform::Vector2 k_WindDirectionDown{1.0f, -3.0f};
  static constexpr float k_killWhenThisFarPastBoardRatio = 0.35f;
  static constexpr float k_DistanceThresholdForHeightAdjustment = 2.0f;

  // Which way an orb at orbY drifts with the camera at cameraY (not normalised).
  static platform::Vector2 DriftDirection(float cameraY, float orbY);

  // Keeps the offer, starts its lifetime of the offer's duration and puts it just left of the screen.
  // The orb drifts over the board given, and goes once past its right edge.
  void Init(FlyByShopOrbOffer& offer, PlayedBoard board);
  void SetRootPosition(const platform::Vector3& position);
  // Removes the orb at once.
  void Cleanup();
  // The offer is going away before the orb: the orb stops and tells it nothing more.
  void Detach() { _offer = nullptr; }
  // Left the board or out of time: "disappear", the offer back to its cooldown, removed.
  virtual void OnVisualOffScreen();

  float DestroyAtTime() const { return _destroyAtTime; }

 protected:
  Component_BaseFlyByShopOrb() : platform::Component(platform::Ticks::Update) {}
  void Update() override;
  void OnDestroy() override;

 private:
  platform::Handle<DrawnObject> m_drawnObject;
  PlayedBoard m_board;
  FlyByShopOrbOffer* _offer = nullptr;
  float m_speed = 0.5f;
  float _destroyAtTime = -1.0f;
};

class Component_FlyByShopItemsOffer final : public Component_BaseFlyByShopOrb {};
class Component_FlyByShopIAPOffer final : public Component_BaseFlyByShopOrb {};

}  // namespace ashvale
