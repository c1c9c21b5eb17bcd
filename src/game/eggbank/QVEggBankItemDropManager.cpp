/*
 * Rolls the egg drops, the contents of a slot and the mystery egg's loot. Init must come first: it
 * stores a copy of the configuration and the mystery rows of one variant, and the rolls for drops
 * and mystery loot read those two. Before Init, or after Reset, they give no eggs and an empty
 * loot. The three rolls share PickWeighted, which returns a position in the list of weights, so
 * each caller builds its weights in the order of its entries.
 */
#include "game/eggbank/QVEggBankItemDropManager.h"

#include <utility>

#include "core/ExcelTextDataObject.h"
#include "core/Globals.h"
#include "game/eggbank/QVEggBankItemDefinition.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& s_log = Logger::Factory::Create("ashvale.EggBank");
  return s_log;
}

// The index drawn by weight: the entries are walked in order until the running total reaches a
// draw in 0..sum; none for no entries or no positive weight.
template <class Weights>
std::optional<std::size_t> PickWeighted(const Weights& weights) {
  float sum = 0.0f;
  for (float weight : weights) sum += weight;
  if (weights.empty() || sum <= 0.0f) return std::nullopt;
  const float r = Globals::Random(sum);
  float running = 0.0f;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    running += weights[i];
    // The second test matters for a draw of 0: with weights 0, 0.3 and 0.7 it would otherwise land
    // on the first entry, which has no chance at all. It takes the second instead.
    if (r <= running && weights[i] > 0.0f) return i;
  }
  return weights.size() - 1;
}

// A missing column and a missing cell both read as an empty text, and as 0 in CellInt, so short
// rows do no harm to the parsing.
std::string Cell(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row.HasColumn(column) ? row.Item(column) : nullptr;
  return cell ? cell->String() : std::string();
}
std::int32_t CellInt(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row.HasColumn(column) ? row.Item(column) : nullptr;
  return cell ? cell->Int32() : 0;
}

}  // namespace

std::vector<QVEggBankMysteryEggLootData> QVEggBankItemDropManager::MysteryEggLoots;
std::optional<QVEggBankExperiment> QVEggBankItemDropManager::EggBankData;

// Replaces everything from an earlier call. Without the sheet the configuration is still stored,
// so drops work while the mystery loot stays empty. The rows are copied, so the sheet is not
// needed afterwards.
void QVEggBankItemDropManager::Init(const QVEggBankExperiment& config, const ExcelTextDataObject* mysterySheet) {
  EggBankData = config;
  MysteryEggLoots.clear();
  const std::string variant = config.MysteryDropVariant.empty() ? DefaultMysteryVariant : config.MysteryDropVariant;
  if (!mysterySheet) {
    Log().Error(std::string("Missing the sheet ") + MysteryEggContentDataFileName);
    return;
  }
  for (const ExcelRowData& row : mysterySheet->Rows) {
    // Column 5 names the variant and must match exactly; rows of other variants are skipped, so
    // their weights do not enter the draw.
    if (Cell(row, 5) != variant) continue;
    MysteryEggLoots.push_back({Cell(row, 0), Cell(row, 1), CellInt(row, 2), CellInt(row, 3), CellInt(row, 4)});
  }
}

std::vector<std::string> QVEggBankItemDropManager::TrySpawnEggBankItems(Config::QVEggBankItemDropEvent event,
                                                                        std::int64_t boardDragonPower) {
  // Power equal to the threshold is enough. Only names are returned; putting the eggs anywhere is
  // up to the caller.
  if (boardDragonPower < egg_bank_calls::FeatureThreshold()) return {};
  const std::int32_t count = GetSpawnedEggCount(event);
  // The lower bound of 0 keeps a negative configured count from becoming an enormous vector size.
  return std::vector<std::string>(static_cast<std::size_t>(std::max(count, 0)), QVEggBankItemDefinition::Unopened);
}

// The chance left over up to 1 stands for no egg. With 0.5 for one egg and 0.2 for two, 0.3 is
// added for none: a draw of 0.6 passes 0.5, stops at 0.7 and gives two.
std::int32_t QVEggBankItemDropManager::GetSpawnedEggCount(Config::QVEggBankItemDropEvent event) {
  if (!EggBankData || !EggBankData->DropChances) return 0;
  const auto found = EggBankData->DropChances->find(event);
  if (found == EggBankData->DropChances->end() || found->second.empty()) return 0;
  std::vector<std::int32_t> counts;
  std::vector<float> weights;
  float remaining = 1.0f;
  for (const auto& entry : found->second) {
    counts.push_back(entry.Count);
    weights.push_back(entry.Chance);
    remaining -= entry.Chance;
  }
  if (remaining > 0.0f) {
    counts.push_back(0);
    // At a total above 1 nothing is added and the chances act as shares of their sum, so 0.6 out
    // of 1.2 comes up half the time. The small tolerance keeps rounding from raising the warning.
    weights.push_back(remaining);
  } else if (remaining < -1e-6f) {
    Log().Warn("Check drop egg chances for event " + std::string(Config::ToString(event)) +
               ". It appears to be more then 100% in total");
  }
  const std::optional<std::size_t> index = PickWeighted(weights);
  return index ? counts[*index] : 0;
}

// The chances are relative here, with no share for an empty result: 0.2 and 0.2 are even odds.
// Entries that all have chance 0 give none.
std::optional<QVEggBankExperiment::QVEggContentData> QVEggBankItemDropManager::GetEggContent(
    Config::EggContentSlot slot, const Config::EggContentMap& contents) {
  const auto found = contents.find(slot);
  if (found == contents.end() || found->second.empty()) return std::nullopt;
  std::vector<float> weights;
  for (const auto& entry : found->second) weights.push_back(entry.Chance);
  const std::optional<std::size_t> index = PickWeighted(weights);
  if (!index) return std::nullopt;
  return found->second[*index];
}

QVEggBankMysteryEggLoot QVEggBankItemDropManager::GetRandomMysteryEggLoot() {
  std::vector<float> weights;
  for (const auto& row : MysteryEggLoots) weights.push_back(static_cast<float>(row.weight));
  const std::optional<std::size_t> index = PickWeighted(weights);
  // No rows, or no positive weight among them, gives an empty prefab id with count 0.
  if (!index) return {};
  const QVEggBankMysteryEggLootData& row = MysteryEggLoots[*index];
  return {row.prefabId, Globals::RandomInt(row.rangeMin, row.rangeMax)};
}

// The reference points into the stored configuration when that has contents, so it must not be
// kept across Init or Reset.
const QVEggBankExperiment::EggContentMap& QVEggBankItemDropManager::EggContents() {
  static const Config::EggContentMap kEmpty;
  return EggBankData && EggBankData->EggContent ? *EggBankData->EggContent : kEmpty;
}

void QVEggBankItemDropManager::Reset() {
  MysteryEggLoots.clear();
  EggBankData.reset();
}

}  // namespace ashvale
