/*
 * Turns the name held by a recipe output into the name of the template that drops. GetMergeOutput
 * and GetLootOutput first ask their event hook for a replacement name and pass the result to
 * GetOutput, which returns a template name unchanged and otherwise turns to a loot table. The
 * hooks are std::function members that may be empty, so each is tested before it is called.
 */
#include "board/data/MatchOutput.h"

#include <utility>

#include "board/data/MatchDataContext.h"
#include "core/GlobalsSceneUtils.h"

namespace ashvale {
std::int32_t MatchOutput::GetRandomDropAmount() const {
  return m_dropAmountRange.Random();
}

std::optional<std::string> MatchOutput::GetOutput(std::string_view templateOrLootTableName) {
  if (PrefabExists(templateOrLootTableName)) return std::string(templateOrLootTableName);
  const MatchOutputServices& services = MatchDataContext::Or(m_context).outputs;
  if (!services.dropFromLootTable) return std::nullopt;
  if (m_lootTableOutput) return services.dropFromLootTable(*m_lootTableOutput);
  if (templateOrLootTableName.empty()) return std::nullopt;
  // The table is kept once resolved, whatever this first roll gives (an empty roll included); the
  // economy makes a table for every name.
  m_lootTableOutput = std::string(templateOrLootTableName);
  return services.dropFromLootTable(templateOrLootTableName);
}

std::optional<std::string> MatchOutput::GetMergeOutput(std::string_view inputPrefabName) {
  const MatchOutputServices& services = MatchDataContext::Or(m_context).outputs;
  if (services.mergeOverride) {
    if (const auto overridden = services.mergeOverride(inputPrefabName)) return GetOutput(*overridden);
  }
  return GetOutput(m_outputPrefabName);
}

std::optional<std::string> MatchOutput::GetLootOutput() {
  if (m_outputPrefabName.empty()) return std::nullopt;
  const MatchOutputServices& services = MatchDataContext::Or(m_context).outputs;
  std::optional<std::string> overridden;
  if (services.lootOverride) overridden = services.lootOverride(m_outputPrefabName);
  const std::string name = overridden ? *overridden : m_outputPrefabName;
  // An override can itself be an empty string, so the chosen name is tested again after the check
  // at the top.
  if (name.empty()) return std::nullopt;
  return GetOutput(name);
}

}  // namespace ashvale
