/*
 * Resizes the particle effects below an object by multiplying their settings, since these do not
 * follow the transforms by themselves in every scaling mode.
 */
#include "game/widgets/DrawnObjectIconParticles.h"

#include "platform/engine/ParticleSystem.h"

namespace ashvale {

// Works on the current values, so calls add up: 0.5 applied twice leaves a quarter. Shape length
// and velocity change only where those modules are enabled.
void DrawnObjectIconParticles::Scale(platform::GameObject& under, float factor, platform::IncludeInactive inactive) {
  for (platform::ParticleSystem* particles : under.GetComponentsInChildren<platform::ParticleSystem>(inactive)) {
    // An effect that follows the whole hierarchy's scale is sized by the icon's transforms already.
    if (particles->scalingMode() == platform::ParticleSystem::ScalingMode::Hierarchy) continue;
    particles->SetStartSize(particles->startSize() * factor);
    particles->SetStartSpeed(particles->startSpeed() * factor);
    if (particles->shapeEnabled()) particles->SetShapeLength(particles->shapeLength() * factor);
    if (particles->velocityOverLifetimeEnabled())
      particles->SetVelocityOverLifetime(particles->velocityOverLifetime() * factor);
    particles->SetGravityModifier(particles->gravityModifier() * factor);
  }
}

}  // namespace ashvale
