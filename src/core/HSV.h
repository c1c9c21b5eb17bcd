#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Math.h"

namespace ashvale {

// The channels of an HSV colour, in record order.
enum class HSVChannelID : std::uint8_t { H = 0, S = 1, V = 2 };

// Accepted by the extraction calls for their callers; it does not change what is read.
enum class HSVExtractFlag : std::uint8_t { Off, On };

// A hue-saturation-value tint, applied to sprites through the float properties of the HSV sprite
// material.
struct HSV {
  static constexpr const char* k_PROPERTYNAME_HSV_HUE = "_Hue";
  static constexpr const char* k_PROPERTYNAME_HSV_SATURATION = "_Saturation";
  static constexpr const char* k_PROPERTYNAME_HSV_VALUE = "_Value";
  static constexpr const char* k_HSV_MaterialName = "Resource_Material_HSV";
  static constexpr float V_WHITE = 10.0f;
  static constexpr float V_BLACKOUT = -1.0f;

  float H = 0.0f;
  float S = 1.0f;
  float V = 1.0f;

  constexpr HSV() = default;
  constexpr HSV(float hue, float saturation, float brightness) : H(hue), S(saturation), V(brightness) {}
  constexpr explicit HSV(const platform::Vector3& hsv) : H(hsv.x), S(hsv.y), V(hsv.z) {}

  static const HSV BrightWhite;  // (0, 1, 10)
  static const HSV Blackout;     // (0, 0, -1)

  constexpr bool operator==(const HSV& other) const = default;

  // The built-in HSV sprite material (properties "_Hue", "_Saturation", "_Value") of the current
  // engine's resources, loaded on first use and kept there, so later reads share it; none without an
  // engine or while it cannot be loaded. Each engine has its own.
  static std::shared_ptr<platform::Material> HSV_Material();

  static HSV GetLerpSnapshot(const HSV& start, const HSV& end, float elapsed, float total);
  // Each channel start + (end - start) * fraction; not clamped, so fractions past 1 extrapolate.
  static HSV GetLerpSnapshot(const HSV& start, const HSV& end, float fraction);

  // The tint of the first sprite renderer of the object or its children (inactive ones included).
  // None for no object or no renderer; a renderer without a material is reported as "HsvException".
  static std::optional<HSV> ExtractFrom(const platform::GameObject* gameObject,
                                        HSVExtractFlag flag = HSVExtractFlag::Off);
  // The material's three properties; a property it lacks reads as that channel's default.
  static HSV ExtractFrom(const platform::Material& material, HSVExtractFlag flag = HSVExtractFlag::Off);
  static float ExtractFrom(const platform::Material& material, HSVChannelID channel,
                           HSVExtractFlag flag = HSVExtractFlag::Off);

  static float DefaultValue(HSVChannelID channel);
  static const char* GetMaterialPropertyName(HSVChannelID channel);

  // Sets the material's three properties to this tint.
  void ApplyTo(platform::Material& material) const;
};

constexpr HSV HSV::BrightWhite{0.0f, 1.0f, HSV::V_WHITE};
constexpr HSV HSV::Blackout{0.0f, 0.0f, HSV::V_BLACKOUT};

}  // namespace ashvale
