#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/RangeI.h"

namespace ashvale {

struct MatchDataContext;

// One output of a merge recipe: a template name, or the name of a loot table to drop from, with the
// number that drops (both ends included).
//
// "A template" is a name the object definitions know (MatchObjectDefinition::Definitions) or one the
// engine has a template builder for; PrefabExists answers it. A name that is neither is kept as the
// name of a loot table and resolved through the context's MatchOutputServices when the merge happens
// (the context the recipe was loaded with; the defaults without one).
class MatchOutput {
 public:
  std::string m_outputPrefabName;
  // The loot table this output resolved first; kept for every later drop.
  std::optional<std::string> m_lootTableOutput;
  RangeI m_dropAmountRange{1, 1};

  MatchOutput(std::string outputPrefabName, RangeI dropAmountRange,
              std::shared_ptr<const MatchDataContext> context = nullptr)
      : m_outputPrefabName(std::move(outputPrefabName)), m_dropAmountRange(dropAmountRange),
        m_context(std::move(context)) {}

  const std::string& GetOutputName() const { return m_outputPrefabName; }
  // A whole number drawn uniformly from the drop range, both ends included.
  std::int32_t GetRandomDropAmount() const;
  // True when the output's name is not a template: it is read as a loot table's name.
  bool IsLootTableOutput() const { return !PrefabExists(m_outputPrefabName); }

  // The name when it is a template; otherwise one drop of this output's loot table (the table kept
  // from an earlier call, whatever the name, else the table of that name); none without a table.
  std::optional<std::string> GetOutput(std::string_view templateOrLootTableName);
  // GetOutput of the current event's merge override of the input, else of the output's name.
  std::optional<std::string> GetMergeOutput(std::string_view inputPrefabName);
  // GetOutput of the current event's loot override of the output's name (none for an empty name).
  std::optional<std::string> GetLootOutput();

  // Whether a template of that name exists (see the class comment).
  static bool PrefabExists(std::string_view name);

 private:
  std::shared_ptr<const MatchDataContext> m_context;
};

}  // namespace ashvale
