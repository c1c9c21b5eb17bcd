#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Input;
class UITexture;
}  // namespace platform

namespace ashvale {

// The device's rotation as the gyroscope effects read it: pitch is the x rate of the unbiased
// rotation rate, roll minus its y rate, yaw its z rate; each frame turns dt x rate x 57.29578 degrees.
// The gyroscope is one device-wide switch: any effect switching it off switches it off for all.
namespace GyroInput {
constexpr float k_degreesPerRadian = 57.29578f;
float PitchRate(const platform::Input& input);
float RollRate(const platform::Input& input);
float YawRate(const platform::Input& input);
// The degrees turned this frame, scaled by the effect's movement per degree: (roll, pitch).
platform::Vector2 FrameMovement(const platform::Input& input, float dt, float xPerDegree, float yPerDegree);
}  // namespace GyroInput

// Slides the textures of older-toolkit texture widgets with the device's rotation (a reflection
// sweeping over card frames). Only while the gyroscope is on; widgets not being drawn are skipped.
class GyroReflectionOffsetController final : public platform::Component {
 public:
  GyroReflectionOffsetController() : platform::Component(platform::Ticks::Update) {}

  float m_xMovementPerDegreeRotation = 1.0f;
  float m_yMovementPerDegreeRotation = 1.0f;
  // Null until set; an entry is none for an object without a texture widget.
  std::unique_ptr<std::vector<platform::Handle<platform::UITexture>>> gyroTextures;

  float GyroPitchRate() const;
  float GyroRollRate() const;
  // One entry per given object: its texture widget, or none.
  void InitTextures(const std::vector<platform::GameObject*>& objects);
  void EnableGyroscope();
  void DisableGyroscope();

 protected:
  void Start() override;
  void Update() override;
};

// Slides the "_Offset" vector of engine-UI materials with the device's rotation, every frame.
class GyroReflectionOffsetController_UGUI final : public platform::Component {
 public:
  GyroReflectionOffsetController_UGUI() : platform::Component(platform::Ticks::Update) {}

  static constexpr const char* k_offsetProperty = "_Offset";
  float m_xMovementPerDegreeRotation = 1.0f;
  float m_yMovementPerDegreeRotation = 1.0f;
  std::vector<std::shared_ptr<platform::Material>> gyroTexturesMaterials;
  platform::Vector2 _offset;

  float GyroPitchRate() const;
  float GyroRollRate() const;
  // Both also set the offset back to zero.
  void EnableGyroscope();
  void DisableGyroscope();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
};

// Moves its transform with the device's rotation, and optionally turns it about z with the yaw.
class GyroscopeEffect_TransformMovement final : public platform::Component {
 public:
  GyroscopeEffect_TransformMovement() : platform::Component(platform::Ticks::Update) {}

  float m_xMovementPerDegreeRotation = 1.0f;
  float m_yMovementPerDegreeRotation = 1.0f;
  bool m_rotateAroundZWithYaw = false;

  float GyroPitchRate() const;
  float GyroRollRate() const;
  // The gyroscope's attitude as Euler angles in degrees.
  platform::Vector3 GyroAngles() const;
  void EnableGyroscope();
  void DisableGyroscope();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace ashvale
