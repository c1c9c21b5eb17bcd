/*
 * Keeps a process-wide table of dead levels beside a process-wide cache of tinted materials.
 * Registering a level constructs it, and construction already requests its hue 0 material, so the
 * cache fills along with the table. Later requests find the level by number, then look up hue,
 * saturation and brightness, creating a material only on a miss. Both stores are function-local
 * statics, built on first call.
 */
#include "board/DeadLevel.h"

#include <map>
#include <string>

#include "core/HSV.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"

namespace ashvale {
namespace {

struct Table {
  std::map<std::int32_t, std::unique_ptr<DeadLevel>> byLevel;
  // Non-owning pointers into byLevel; they stay valid as the map grows because each level is its
  // own heap object.
  std::vector<const DeadLevel*> lowToHigh;
};

Table& DeadLevels() {
  static Table table;
  return table;
}

// hue -> saturation -> brightness -> material.
using MaterialCache = std::map<float, std::map<float, std::map<float, std::shared_ptr<platform::Material>>>>;

MaterialCache& SharedDeadMaterials() {
  static MaterialCache cache;
  return cache;
}

}  // namespace

DeadLevel::DeadLevel(std::int32_t level, std::int32_t hp, float deadSaturation, float deadBrightness,
                     std::int32_t revivalScore)
    : m_level(level),
      m_hp(hp),
      m_deadSaturation(deadSaturation),
      m_deadBrightness(deadBrightness),
      m_revivalScore(revivalScore) {
  if (level > s_MaxDeadLevel) s_MaxDeadLevel = level;
  m_sharedDefaultMaterial = MaterialForHue(0.0f);
}

// Const because only the shared cache and a mutable set change. The level that misses first
// records the material as its own; a later level with equal saturation and brightness gets the
// same pointer and records nothing.
std::shared_ptr<platform::Material> DeadLevel::MaterialForHue(float hue) const {
  auto& bySaturation = SharedDeadMaterials()[hue];
  auto& byBrightness = bySaturation[m_deadSaturation];
  auto found = byBrightness.find(m_deadBrightness);
  if (found != byBrightness.end()) return found->second;
  // The base is copied so that the SetFloat calls below leave the HSV material itself untouched.
  const std::shared_ptr<platform::Material>& base = HSV::HSV_Material();
  auto material = base ? std::make_shared<platform::Material>(*base) : std::make_shared<platform::Material>(HSV::k_HSV_MaterialName);
  material->SetFloat(HSV::k_PROPERTYNAME_HSV_HUE, hue);
  material->SetFloat(HSV::k_PROPERTYNAME_HSV_SATURATION, m_deadSaturation);
  material->SetFloat(HSV::k_PROPERTYNAME_HSV_VALUE, m_deadBrightness);
  byBrightness.emplace(m_deadBrightness, material);
  m_thisDeadLevelSharedMaterials.insert(material.get());
  return material;
}

bool DeadLevel::UsesMaterial(const platform::Material* material) const {
  return material && m_thisDeadLevelSharedMaterials.count(material) != 0;
}

std::shared_ptr<platform::Material> DeadLevel::GetSharedMaterialForHSV(std::int32_t level, float hue) {
  const DeadLevel* entry = GetDeadLevel(level);
  return entry ? entry->MaterialForHue(hue) : nullptr;
}

std::shared_ptr<platform::Material> DeadLevel::GetSharedMaterialForSpriteAtDeadLevel(const platform::Renderer& renderer,
                                                                                   std::int32_t level) {
  float hue = 0.0f;
  // A null material, or one without the value property, leaves hue at 0, which yields the level's
  // default tint.
  if (const auto& material = renderer.sharedMaterial(); material && material->HasFloat(HSV::k_PROPERTYNAME_HSV_VALUE))
    hue = material->GetFloat(HSV::k_PROPERTYNAME_HSV_HUE);
  return GetSharedMaterialForHSV(level, hue);
}

std::size_t DeadLevel::SharedDeadMaterialCount() {
  std::size_t count = 0;
  for (const auto& [hue, bySaturation] : SharedDeadMaterials())
    for (const auto& [saturation, byBrightness] : bySaturation) count += byBrightness.size();
  return count;
}

const DeadLevel* DeadLevel::AddDeadLevel(std::int32_t level, std::int32_t hp, float deadSaturation,
                                         float deadBrightness, std::int32_t revivalScore) {
  Table& table = DeadLevels();
  // Checked before construction, since the constructor itself raises s_MaxDeadLevel and may add a
  // material to the cache.
  if (table.byLevel.count(level) != 0) {
    platform::EngineLog::LogError("Dead level " + std::to_string(level) + " is registered twice.");
    return nullptr;
  }
  auto entry = std::make_unique<DeadLevel>(level, hp, deadSaturation, deadBrightness, revivalScore);
  const DeadLevel* added = entry.get();
  table.byLevel.emplace(level, std::move(entry));
  table.lowToHigh.push_back(added);
  return added;
}

const DeadLevel* DeadLevel::GetDeadLevel(std::int32_t level) {
  const Table& table = DeadLevels();
  const auto it = table.byLevel.find(level);
  return it == table.byLevel.end() ? nullptr : it->second.get();
}

const std::vector<const DeadLevel*>& DeadLevel::LowToHighDeadLevels() {
  return DeadLevels().lowToHigh;
}

// Pointers from AddDeadLevel and GetDeadLevel dangle after this call, while a material still held
// through a shared_ptr elsewhere lives on.
void DeadLevel::ClearDeadLevels() {
  Table& table = DeadLevels();
  table.lowToHigh.clear();
  table.byLevel.clear();
  SharedDeadMaterials().clear();
  s_MaxDeadLevel = 0;
}

}  // namespace ashvale
