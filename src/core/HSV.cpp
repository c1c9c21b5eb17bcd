/*
 * Reads, blends and writes the three tint channels of sprite materials. Reading from an object
 * narrows down step by step: first sprite renderer, its shared material, then each channel by its
 * property name. GetMaterialPropertyName and DefaultValue are what the channel read relies on,
 * while ApplyTo writes the same three properties back.
 */
#include "core/HSV.h"

#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {
namespace {

constexpr const char* kHsvExceptionName = "HsvException";

}  // namespace

std::shared_ptr<platform::Material> HSV::HSV_Material() {
  // Until the resource is there (no engine yet, or no such material) every read tries again.
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return nullptr;
  platform::Resources& resources = engine->resources();
  std::shared_ptr<platform::Material> material = resources.LoadMaterial(k_HSV_MaterialName);
  // Kept in the engine's resources: a loaded file would be a new material at each read.
  if (material) resources.AddMaterial(k_HSV_MaterialName, material);
  return material;
}

HSV HSV::GetLerpSnapshot(const HSV& start, const HSV& end, float elapsed, float total) {
  // The total must not be zero. 0.5 of 2 seconds gives the fraction 0.25.
  return GetLerpSnapshot(start, end, elapsed / total);
}

HSV HSV::GetLerpSnapshot(const HSV& start, const HSV& end, float fraction) {
  // Hue is blended as a plain number and does not wrap round: from 0.9 to 0.1, halfway is 0.5.
  return {start.H + (end.H - start.H) * fraction, start.S + (end.S - start.S) * fraction,
          start.V + (end.V - start.V) * fraction};
}

std::optional<HSV> HSV::ExtractFrom(const platform::GameObject* gameObject, HSVExtractFlag flag) {
  if (!gameObject) return std::nullopt;
  const auto renderers = gameObject->GetComponentsInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes);
  if (renderers.empty()) return std::nullopt;
  const ErrorKeys keys{{"gameobj_name", gameObject->Name()}};
  if (renderers.front() == nullptr) {
    ErrorReporting::RecordException(kHsvExceptionName,
                                    "spriteRenderer array that isn't empty, but spriteRenderers[0] is null", keys);
    return std::nullopt;
  }
  // The shared material is only read here, and the tint returned is a copy, so changing it leaves
  // the sprite as it was.
  const auto& material = renderers.front()->sharedMaterial();
  if (!material) {
    ErrorReporting::RecordException(kHsvExceptionName, "spriteRenderers[0].sharedMaterial is null", keys);
    return std::nullopt;
  }
  return ExtractFrom(*material, flag);
}

HSV HSV::ExtractFrom(const platform::Material& material, HSVExtractFlag flag) {
  return {ExtractFrom(material, HSVChannelID::H, flag), ExtractFrom(material, HSVChannelID::S, flag),
          ExtractFrom(material, HSVChannelID::V, flag)};
}

float HSV::ExtractFrom(const platform::Material& material, HSVChannelID channel, HSVExtractFlag /*flag*/) {
  const char* property = GetMaterialPropertyName(channel);
  // Asking first lets a material without the property read as untinted instead of depending on
  // what GetFloat answers for a missing name.
  return material.HasFloat(property) ? material.GetFloat(property) : DefaultValue(channel);
}

float HSV::DefaultValue(HSVChannelID channel) {
  // The same values as a default-constructed HSV: hue 0, saturation 1, value 1.
  return channel == HSVChannelID::H ? 0.0f : 1.0f;
}

const char* HSV::GetMaterialPropertyName(HSVChannelID channel) {
  switch (channel) {
    case HSVChannelID::H:
      return k_PROPERTYNAME_HSV_HUE;
    case HSVChannelID::S:
      return k_PROPERTYNAME_HSV_SATURATION;
    case HSVChannelID::V:
      return k_PROPERTYNAME_HSV_VALUE;
  }
  // Reached only by a number cast to the enum that names no channel; callers still get a valid
  // property name.
  return k_PROPERTYNAME_HSV_HUE;
}

void HSV::ApplyTo(platform::Material& material) const {
  material.SetFloat(k_PROPERTYNAME_HSV_HUE, H);
  material.SetFloat(k_PROPERTYNAME_HSV_SATURATION, S);
  material.SetFloat(k_PROPERTYNAME_HSV_VALUE, V);
}

}  // namespace ashvale
