/*
 * Turns the gyroscope's rotation rate into movement each frame for three components: one shifts
 * the main texture offset of drawn materials, one keeps a running offset and writes it to its
 * materials, and one moves its own transform. The GyroInput functions hold the axis signs and the
 * conversion to degrees, so the components differ in where the movement goes, not in how it is
 * measured. They switch the gyroscope through SwitchGyroscope, which acts on the engine's one
 * input object, so its on/off state is shared between them. Where the device has no gyroscope,
 * each component disables itself as it starts up.
 */
#include "game/widgets/motion/GyroscopeEffects.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

namespace GyroInput {

float PitchRate(const platform::Input& input) { return input.gyroRotationRateUnbiased().x; }
float RollRate(const platform::Input& input) { return -input.gyroRotationRateUnbiased().y; }
float YawRate(const platform::Input& input) { return input.gyroRotationRateUnbiased().z; }

// x comes from roll and y from pitch, since turning about one axis shifts things along the other.
// At a roll rate of 1 radian a second, a dt of 0.02 s and a factor of 1, x is 0.02 * 57.29578,
// about 1.15.
platform::Vector2 FrameMovement(const platform::Input& input, float dt, float xPerDegree, float yPerDegree) {
  return {RollRate(input) * dt * k_degreesPerRadian * xPerDegree,
          PitchRate(input) * dt * k_degreesPerRadian * yPerDegree};
}

}  // namespace GyroInput

namespace {

// The device's support is asked first, as the switch does; it changes nothing of the outcome.
void SwitchGyroscope(platform::Engine& engine, bool on) {
  platform::Input& input = engine.input();
  if (!input.gyroSupported()) {
    input.SetGyroEnabled(false);
    return;
  }
  input.SetGyroEnabled(on);
}

}  // namespace

// --- GyroReflectionOffsetController ---

float GyroReflectionOffsetController::GyroPitchRate() const { return GyroInput::PitchRate(engine().input()); }
float GyroReflectionOffsetController::GyroRollRate() const { return GyroInput::RollRate(engine().input()); }
void GyroReflectionOffsetController::EnableGyroscope() { SwitchGyroscope(engine(), true); }
void GyroReflectionOffsetController::DisableGyroscope() { SwitchGyroscope(engine(), false); }

// Replaces any earlier list. Entries stay in step with the given objects, so a null object or one
// without the widget leaves an empty handle that Update has to skip.
void GyroReflectionOffsetController::InitTextures(const std::vector<platform::GameObject*>& objects) {
  gyroTextures = std::make_unique<std::vector<platform::Handle<platform::UITexture>>>();
  gyroTextures->reserve(objects.size());
  for (platform::GameObject* object : objects)
    gyroTextures->emplace_back(object ? object->GetComponent<platform::UITexture>() : nullptr);
}

void GyroReflectionOffsetController::Start() {
  if (!engine().input().gyroSupported()) {
    SetEnabled(false);
    return;
  }
  EnableGyroscope();
}

void GyroReflectionOffsetController::Update() {
  const platform::Input& input = engine().input();
  // The list is null until InitTextures has run, and another effect may have switched the shared
  // gyroscope off since Start.
  if (!gyroTextures || !input.gyroEnabled()) return;
  const platform::Vector2 moved = GyroInput::FrameMovement(input, engine().clock().deltaTime(),
                                                           m_xMovementPerDegreeRotation, m_yMovementPerDegreeRotation);
  for (const platform::Handle<platform::UITexture>& texture : *gyroTextures) {
    const std::shared_ptr<platform::Material> material = texture ? texture->drawCallMaterial() : nullptr;
    if (!material) continue;
    // The running offset lives in the material itself, which is read back and moved on each frame.
    // The movement is subtracted, so the texture slides against it: 5 degrees at a factor of 1
    // take 0.1 off the offset.
    material->SetMainTextureOffset(material->mainTextureOffset() - moved * 0.02f);
  }
}

// --- GyroReflectionOffsetController_UGUI ---

float GyroReflectionOffsetController_UGUI::GyroPitchRate() const { return GyroInput::PitchRate(engine().input()); }
float GyroReflectionOffsetController_UGUI::GyroRollRate() const { return GyroInput::RollRate(engine().input()); }

void GyroReflectionOffsetController_UGUI::EnableGyroscope() {
  // Only the stored value is cleared here; the materials keep the last vector written to them
  // until Update writes again.
  _offset = {};
  SwitchGyroscope(engine(), true);
}

void GyroReflectionOffsetController_UGUI::DisableGyroscope() {
  _offset = {};
  SwitchGyroscope(engine(), false);
}

void GyroReflectionOffsetController_UGUI::OnEnable() { EnableGyroscope(); }
void GyroReflectionOffsetController_UGUI::OnDisable() { DisableGyroscope(); }

void GyroReflectionOffsetController_UGUI::Start() {
  if (!engine().input().gyroSupported()) {
    SetEnabled(false);
    return;
  }
  EnableGyroscope();
}

void GyroReflectionOffsetController_UGUI::Update() {
  const platform::Vector2 moved =
      GyroInput::FrameMovement(engine().input(), engine().clock().deltaTime(), m_xMovementPerDegreeRotation,
                               m_yMovementPerDegreeRotation);
  // The sum is kept in the component and overwrites the vector of each material, so they all slide
  // together, whatever offset they held before. Here the movement is added, not subtracted as in
  // the controller above.
  _offset = _offset + moved * 0.02f;
  for (const std::shared_ptr<platform::Material>& material : gyroTexturesMaterials)
    if (material) material->SetVector(k_offsetProperty, {_offset.x, _offset.y, 0.0f, 0.0f});
}

// --- GyroscopeEffect_TransformMovement ---

float GyroscopeEffect_TransformMovement::GyroPitchRate() const { return GyroInput::PitchRate(engine().input()); }
float GyroscopeEffect_TransformMovement::GyroRollRate() const { return GyroInput::RollRate(engine().input()); }
platform::Vector3 GyroscopeEffect_TransformMovement::GyroAngles() const {
  return engine().input().gyroAttitudeEuler();
}
void GyroscopeEffect_TransformMovement::EnableGyroscope() { SwitchGyroscope(engine(), true); }
void GyroscopeEffect_TransformMovement::DisableGyroscope() { SwitchGyroscope(engine(), false); }

void GyroscopeEffect_TransformMovement::Awake() {
  if (!engine().input().gyroSupported()) {
    SetEnabled(false);
    return;
  }
  EnableGyroscope();
}

void GyroscopeEffect_TransformMovement::OnEnable() {
  // Drops the movement gathered before, but also any local position set from elsewhere, z
  // included. A lasting placement therefore belongs on the parent.
  transform().SetLocalPosition({});
  EnableGyroscope();
}

void GyroscopeEffect_TransformMovement::OnDisable() { DisableGyroscope(); }

void GyroscopeEffect_TransformMovement::Update() {
  const platform::Input& input = engine().input();
  const float dt = engine().clock().deltaTime();
  const platform::Vector2 moved =
      GyroInput::FrameMovement(input, dt, m_xMovementPerDegreeRotation, m_yMovementPerDegreeRotation);
  // Movement is added to wherever the transform is now, so it builds up from frame to frame until
  // OnEnable zeroes it. Depth is left alone.
  const platform::Vector3 at = transform().localPosition();
  transform().SetLocalPosition({at.x + moved.x, at.y + moved.y, at.z});
  // Yaw turns the transform the opposite way about z and ignores the movement factors: 1 radian a
  // second over 0.02 s gives about -1.15 degrees.
  if (m_rotateAroundZWithYaw)
    transform().SetLocalRotationZ(transform().localRotationZ() +
                                  GyroInput::YawRate(input) * dt * -GyroInput::k_degreesPerRadian);
}

}  // namespace ashvale
