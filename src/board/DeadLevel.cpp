#include "board/DeadLevel.h"

#include <map>
#include <string>

#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

struct Table {
  std::map<std::int32_t, std::unique_ptr<DeadLevel>> byLevel;
  std::vector<const DeadLevel*> lowToHigh;
};

Table& DeadLevels() {
  static Table table;
  return table;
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
}

const DeadLevel* DeadLevel::AddDeadLevel(std::int32_t level, std::int32_t hp, float deadSaturation,
                                         float deadBrightness, std::int32_t revivalScore) {
  Table& table = DeadLevels();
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

void DeadLevel::ClearDeadLevels() {
  Table& table = DeadLevels();
  table.lowToHigh.clear();
  table.byLevel.clear();
  s_MaxDeadLevel = 0;
}

}  // namespace ashvale
