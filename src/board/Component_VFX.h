#pragma once

#include <limits>
#include <optional>

#include "board/FXPoolObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// A pooled flying effect: it starts where it was requested and steers to its target (a scene object,
// an interface element, or the live event's HUD bar or wishing well named by its effect step),
// accelerating toward its top speed and turning faster the closer it has come and the longer it has
// flown. It expires on arrival (completion reported), stays DestroyDelay seconds and goes back to its
// pool; one still flying after TimeOut seconds is removed at once. Long frames are flown in sub-steps
// of at most 0.3 s. Angles are degrees counter-clockwise from the world's x axis; launch speeds and
// angles come from the engine's random generator.
class Component_VFX_Base : public FXPoolObject {
 public:
  static constexpr float k_maxSubStep = 0.3f;

  // Speed after the last step.
  float CurrentSpeed = 0.0f;

  bool TargetFollowStarted() const { return _targetFollowStarted; }
  bool DidReachTarget() const { return _didReachTarget; }
  const platform::Vector3& TargetPosition() const { return _targetPosition; }
  const platform::Vector3& Velocity() const { return _currentSpeed; }
  float MinDistanceReached() const { return _minDist; }
  float ElapsedFlightTime() const { return _elapsedTime; }
  platform::GameObject* TargetObject() const { return _targetObject.Get(); }
  bool TargetIsGUI() const { return _targetIsGUI; }

  // Minimum and maximum launch speed (template).
  platform::Vector2 _initialVelVariance{7.0f, 7.0f};

  virtual platform::Vector2 InitialVelVariance() const { return _initialVelVariance; }
  virtual float TimeOut() const { return 10.0f; }
  virtual float MaxVel() const { return 60.0f; }
  virtual float Acceleration() const { return 40.0f; }
  virtual float MinDist() const { return 1.0f; }
  virtual float TimeAngleAccelMulti() const { return 50.0f; }
  virtual float AngleAcceleration() const { return 60.0f; }
  // The turn factor at a distance: TimeAngleAccelMulti / distance + 2 x flight time.
  virtual float GetDistanceMulti(float distance) const;

 protected:
  void Awake() override;
  void OnInit(const FXConfig* config, platform::GameObject* target, bool targetIsGUI, float lifetime) override;
  void OnUpdate() override;
  // The launch; the base class flies at once with the first velocity.
  virtual void DoInit(const FXConfig* config, platform::GameObject* target, bool targetIsGUI, float lifetime);

  void UpdateTargetPos();
  void StartFlight(const platform::Vector3& velocity);
  // A number drawn between the vector's two components (engine random).
  static float RandomIn(const platform::Vector2& range);
  // The unit vector of a heading, times the speed.
  static platform::Vector3 FromHeading(float degrees, float speed);

  bool _targetFollowStarted = false;
  platform::Handle<platform::GameObject> _targetObject;
  double _initialTime = 0.0;
  double _timeoutTime = 0.0;
  platform::Vector3 _targetPosition;
  platform::Vector3 _currentSpeed;
  bool _didReachTarget = false;
  bool _targetIsGUI = false;
  float _minDist = std::numeric_limits<float>::max();
  float _elapsedTime = 0.0f;
  std::optional<FXConfig> _fxConfig;

 private:
  // One sub-step of s seconds; false once the effect has been removed.
  bool FlyStep(float s);
};

// A flying effect whose tuning comes from its template's advanced options.
class Component_VFX : public Component_VFX_Base {
 public:
  struct Component_VFX_AdvOptions {
    float Acceleration = 40.0f;
    float AngleAcceleration = 60.0f;
    float MaxVel = 60.0f;
    float MinDist = 1.0f;
    float TimeAngleAccelMulti = 50.0f;
    float DestroyDelay = 0.0f;
  };
  Component_VFX_AdvOptions _advOptions;

  float DestroyDelay() const override { return _advOptions.DestroyDelay; }
  float MaxVel() const override { return _advOptions.MaxVel; }
  float Acceleration() const override { return _advOptions.Acceleration; }
  float MinDist() const override { return _advOptions.MinDist; }
  float TimeAngleAccelMulti() const override { return _advOptions.TimeAngleAccelMulti; }
  float AngleAcceleration() const override { return _advOptions.AngleAcceleration; }
};

// Launches at an angle off the direct heading, drawn in _initialAngleVariance.
class Component_CurvedVFX : public Component_VFX {
 public:
  platform::Vector2 _initialAngleVariance{0.0f, 0.0f};

 protected:
  void DoInit(const FXConfig* config, platform::GameObject* target, bool targetIsGUI, float lifetime) override;
};

// Launches sideways: at an angle of _leftInitialAngle when it is to the right of its target on the
// main camera's screen, else of _rightInitialAngle. Without a main camera it does not launch.
class Component_SideVFX : public Component_VFX {
 public:
  platform::Vector2 _leftInitialAngle{0.0f, 0.0f};
  platform::Vector2 _rightInitialAngle{0.0f, 0.0f};

 protected:
  void DoInit(const FXConfig* config, platform::GameObject* target, bool targetIsGUI, float lifetime) override;
  // The sideways launch velocity; none without a main camera.
  std::optional<platform::Vector3> SideLaunchVelocity() const;
};

// A side effect that, started by an effect step, first floats in like a floating text: it grows from
// nothing to the step's Scale over 0.3 x Duration and rises by (MoveX, MoveY) over 0.9 x Duration,
// then flies once Duration has passed.
class Component_Floaty_VFX : public Component_SideVFX {
 public:
  static constexpr const char* k_scaleUpTween = "Floating Text - Scale Up";
  static constexpr const char* k_riseTween = "Floating Text - Rise";

 protected:
  void DoInit(const FXConfig* config, platform::GameObject* target, bool targetIsGUI, float lifetime) override;
};

}  // namespace ashvale
