/*
 * Fills the two shared dictionaries' set side from two sheets: the info sheet makes the sets, then
 * the membership sheet points chains at them. The membership pass looks up both the chain and the
 * set, so the chains must be in DiscoveryChains beforehand and the info rows are read first. A
 * chain shares ownership of its set. The look-ups at the end walk the same dictionaries, from a
 * tag to sets and from a set to chains.
 */
#include "board/data/ChainSetDefinition.h"

#include <algorithm>
#include <memory>

#include "assets/PrefabDB.h"
#include "board/data/DiscoveryChain.h"
#include "core/ExcelTextDataObject.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

constexpr std::int32_t Col(_Data_ChainSetInfo column) {
  return static_cast<std::int32_t>(column);
}
constexpr std::int32_t Col(_Data_ChainSets column) {
  return static_cast<std::int32_t>(column);
}

// An absent cell reads as an empty string, so callers need no null check.
std::string CellText(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row.Item(column);
  return cell != nullptr ? cell->Data : std::string();
}

MatchDataLoadResult MissingSheet(std::string_view name) {
  return MatchDataLoadResult::Missing("The data sheet " + std::string(name) + " is missing");
}

}  // namespace

Logger& ChainSetDefinition::_log() {
  static Logger& logger = Logger::Factory::Create<ChainSetDefinition>();
  return logger;
}

ChainSetDefinition::ChainSetDefinition(const ExcelRowData& row) {
  SetId = CellText(row, Col(_Data_ChainSetInfo::Set_ID));
  // The column check guards the direct index into Data; a cell that yields no string array leaves
  // Tags empty.
  if (row.HasColumn(Col(_Data_ChainSetInfo::Tags))) {
    if (auto tags = row.Data[static_cast<std::size_t>(Col(_Data_ChainSetInfo::Tags))].StringArray()) {
      Tags = std::move(*tags);
    }
  }
  LocIdName = CellText(row, Col(_Data_ChainSetInfo::Key___Set_Name));
  LocIdDesc = CellText(row, Col(_Data_ChainSetInfo::Key___Set_Desc));
}

// Both sheets are fetched before a row is read, so a missing one leaves the dictionaries as they
// were. The locals hold the assets while the other overload reads them through raw pointers.
MatchDataLoadResult ChainSetDefinition::LoadAllChainSetDefinitions() {
  const auto infoSheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName_Info);
  if (!infoSheet) return MissingSheet(k_DataResourceFileName_Info);
  const auto setsSheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName_Sets);
  if (!setsSheet) return MissingSheet(k_DataResourceFileName_Sets);
  return LoadAllChainSetDefinitions(infoSheet.get(), setsSheet.get());
}

MatchDataLoadResult ChainSetDefinition::LoadAllChainSetDefinitions(const ExcelTextDataObject* infoSheet,
                                                                   const ExcelTextDataObject* setsSheet) {
  if (infoSheet == nullptr) return MissingSheet(k_DataResourceFileName_Info);
  if (setsSheet == nullptr) return MissingSheet(k_DataResourceFileName_Sets);
  MatchDataLoadResult result;
  for (const ExcelRowData& row : infoSheet->Rows) {
    if (!row.HasValue(Col(_Data_ChainSetInfo::Set_ID))) {
      ++result.rowsSkipped;
      continue;
    }
    auto set = std::make_shared<ChainSetDefinition>(row);
    // Copied out first, because the set is moved away in the same call that needs its id.
    const std::string id = set->SetId;
    // A later row with the same id replaces the earlier.
    DiscoveryChain::DiscoveryChainSets.Set(id, std::move(set));
    ++result.rowsLoaded;
  }
  for (const ExcelRowData& row : setsSheet->Rows) {
    if (!row.HasValue(Col(_Data_ChainSets::Set_ID))) {
      ++result.rowsSkipped;
      continue;
    }
    // Index 0 is the Set_ID column that HasValue has just accepted.
    const std::string setId = row.Data[0].Data;
    const std::string chainId = CellText(row, Col(_Data_ChainSets::Chain_ID));
    std::shared_ptr<DiscoveryChain>* chain = DiscoveryChain::DiscoveryChains.Find(chainId);
    if (chain == nullptr || !*chain) {
      _log().Error("ChainSetID='" + setId + "' is mapped to a ChainID that does not exist: '" + chainId + "'");
      ++result.rowsSkipped;
      continue;
    }
    const std::shared_ptr<ChainSetDefinition>* set = DiscoveryChain::DiscoveryChainSets.Find(setId);
    // An unknown set also clears what an earlier row gave the chain. The last row for a chain
    // decides: a good row followed by one with an unknown set leaves it without a set.
    if (set == nullptr) {
      (*chain)->ChainSet.reset();
      _log().Error("ChainID='" + chainId + "' is mapped to a ChainSetID that does not exist: '" + setId + "'");
      ++result.rowsSkipped;
      continue;
    }
    (*chain)->ChainSet = *set;
    // Adds to the count of the info pass: 3 good info rows and 5 good membership rows give 8.
    ++result.rowsLoaded;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// The chains' look-ups by set, defined beside the sets they read

std::vector<std::shared_ptr<ChainSetDefinition>> DiscoveryChain::FindChainSetsWithTag(std::string_view tag) {
  std::vector<std::shared_ptr<ChainSetDefinition>> sets;
  for (const auto& [id, set] : DiscoveryChainSets) {
    if (set && std::find(set->Tags.begin(), set->Tags.end(), tag) != set->Tags.end()) sets.push_back(set);
  }
  return sets;
}

std::vector<DiscoveryChain*> DiscoveryChain::FindChainsWithSet(const ChainSetDefinition& set) {
  return FindChainsWithSetId(set.SetId);
}

// Compares ids and not set objects, so a chain still holding a set that was since replaced under
// the same id is found too. The pointers are borrowed from DiscoveryChains.
std::vector<DiscoveryChain*> DiscoveryChain::FindChainsWithSetId(std::string_view setId) {
  std::vector<DiscoveryChain*> chains;
  for (const auto& [term, chain] : DiscoveryChains) {
    if (chain && chain->ChainSet && chain->ChainSet->SetId == setId) chains.push_back(chain.get());
  }
  return chains;
}

}  // namespace ashvale
