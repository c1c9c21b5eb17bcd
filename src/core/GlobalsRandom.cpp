// The shared random functions and the noise of Globals. The float arithmetic is single precision,
// each step rounded, as the data sheets' odds were tuned for.

#include <cmath>

#include "core/Globals.h"
#include "core/NumericCast.h"
#include "core/RandomStream.h"

namespace ashvale {
namespace {

// Rounds through memory so that the compiler cannot fuse a product and a sum into one step.
inline float Rounded(float value) {
  volatile float stored = value;
  return stored;
}

}  // namespace

void Globals::SeedRandom(std::uint32_t seed) {
  s_randomNumberGenerator.Seed(seed);
  RandomStream::SharedGeneratorSeeded(seed);
}

float Globals::RandomFloat() {
  return static_cast<float>(s_randomNumberGenerator.NextDouble());
}

float Globals::Random(float min, float max) {
  const float product = Rounded((max - min) * RandomFloat());
  return product + min;
}

std::int32_t Globals::RandomInt(std::int32_t min, std::int32_t max) {
  const float upper = Rounded(static_cast<float>(max) + 0.9999f);
  const float r = Random(static_cast<float>(min), upper);
  const std::int32_t value = numeric::TruncateToInt32(r);
  return value > max ? max : value;
}

bool Globals::Chance(float chanceOfSuccess) {
  return RandomFloat() <= chanceOfSuccess;
}

bool Globals::CoinFlip() {
  return Random(0.0f, 1.0f) > 0.5f;
}

float Globals::IntegerNoise(std::int32_t seed) {
  const std::int32_t n = seed ^ (seed >> 13);
  using numeric::WrappingAdd;
  using numeric::WrappingMul;
  const std::int32_t inner = WrappingAdd(WrappingMul(WrappingMul(n, n), 60493), 19990303);
  const std::int32_t m = WrappingAdd(WrappingMul(n, inner), 1376312589) & 0x7FFFFFFF;
  return 1.0f - static_cast<float>(m) / 1073741824.0f;
}

float Globals::CoherentNoise(float x) {
  const float floored = std::floor(x);
  const std::int32_t i = numeric::TruncateToInt32(floored);
  const float w = SCurve_Quintic(x - floored);
  return (1.0f - w) * IntegerNoise(i) + w * IntegerNoise(numeric::WrappingAdd(i, 1));
}

float Globals::SCurve_Quintic(float x) {
  const float x3 = x * x * x;
  return 10.0f * x3 - 15.0f * x3 * x + 6.0f * x3 * x * x;
}

float Globals::SCurve_Cubic(float x) {
  return 3.0f * x * x - 2.0f * x * x * x;
}

float Globals::Lerp(float a, float b, float weight) {
  return b * weight + (1.0f - weight) * a;
}

double Globals::LerpDouble(double a, double b, double weight) {
  return b * weight + (1.0 - weight) * a;
}

}  // namespace ashvale
