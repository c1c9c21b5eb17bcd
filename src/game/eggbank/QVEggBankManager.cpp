/*
 * Holds the collected eggs and the bank's configuration. FetchRemoteConfig settles the
 * configuration from the settings, the cache, the experiment and the sheets, and hands a copy to
 * QVEggBankItemDropManager; OnVireqUpdated later replaces only the copy kept here. Eggs come in
 * through AddEgg or LoadEggsFromSaveData, may be renamed by Open, and leave together through
 * OpenBank. Updated tells listeners about changes, though loading a save and an experiment update
 * do not raise it.
 */
#include "game/eggbank/QVEggBankManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/IPersistencyService.h"
#include "core/ErrorReporting.h"
#include "core/ExcelTextDataObject.h"
#include "core/Globals.h"
#include "game/eggbank/QVEggBankItemDropManager.h"
#include "game/experiments/VireqManager.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

using Experiment = QVEggBankExperiment;

Logger& Log() {
  static Logger& s_log = Logger::Factory::Create("ashvale.EggBank");
  return s_log;
}

// Empty until SetTemplateCheck is called, in which case saved names are accepted unchecked. Reset
// does not remove it.
std::function<bool(const std::string&)>& TemplateCheck() {
  static std::function<bool(const std::string&)> check;
  return check;
}

std::string Cell(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row.HasColumn(column) ? row.Item(column) : nullptr;
  return cell ? cell->String() : std::string();
}
float CellFloat(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row.HasColumn(column) ? row.Item(column) : nullptr;
  return cell ? cell->Float() : 0.0f;
}
std::int32_t CellInt(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row.HasColumn(column) ? row.Item(column) : nullptr;
  return cell ? cell->Int32() : 0;
}

// None means there is nothing to apply: no manager, a manager that is not ready, or no such
// experiment. Callers then keep the configuration they have.
std::optional<Experiment> ReadExperiment(const VireqManager* vireq) {
  if (!vireq || !vireq->IsVireqReady()) return std::nullopt;
  if (!vireq->GetExperiment(VireqManager::ExperimentIdRoyalEggBank)) return std::nullopt;
  return vireq->GetExperimentAsType<Experiment>(VireqManager::ExperimentIdRoyalEggBank);
}

}  // namespace

EventHandlerList<> QVEggBankManager::Updated;
std::vector<QVEggBankManager::Egg> QVEggBankManager::CollectedEggs;
QVEggBankManager::Egg QVEggBankManager::ProcessedEgg;
// Unset until FetchRemoteConfig has run; GetCost answers 0 and WriteCache does nothing while it
// is.
std::optional<QVEggBankExperiment> QVEggBankManager::s_config;
// Borrowed, not owned: the service must outlive its use here or be dropped through Reset. It is
// set only by a fetch that found no configuration in the settings.
IPersistencyService* QVEggBankManager::s_db = nullptr;

void QVEggBankManager::SetTemplateCheck(std::function<bool(const std::string&)> check) {
  TemplateCheck() = std::move(check);
}

std::string QVEggBankManager::GetRandomEggName() {
  const Egg egg = Globals::RandomElement(CollectedEggs);
  return egg ? egg->Name : std::string();
}

bool QVEggBankManager::HasUnopenedEggs() {
  return std::any_of(CollectedEggs.begin(), CollectedEggs.end(),
                     [](const Egg& egg) { return QVEggBankItemDefinition::IsUnopened(egg->Name); });
}

bool QVEggBankManager::HasDecisionEggs() {
  return std::any_of(CollectedEggs.begin(), CollectedEggs.end(),
                     [](const Egg& egg) { return QVEggBankItemDefinition::IsDecision(egg->Name); });
}

// A full bank refuses the egg and raises nothing. A new egg starts out unopened, the default name
// of its definition. Without RaiseUpdate::Yes listeners are not told of the addition.
bool QVEggBankManager::AddEgg(RaiseUpdate raise) {
  if (CollectedEggs.size() >= MaxEggs) return false;
  CollectedEggs.push_back(std::make_shared<QVEggBankItemDefinition>());
  if (raise == RaiseUpdate::Yes) Updated.Invoke();
  return true;
}

// Renames the egg in place, so whoever shares the same object sees the new name, and the egg keeps
// its position in the bank.
void QVEggBankManager::Open(QVEggBankItemDefinition& egg, std::string name) {
  egg.Name = std::move(name);
  Updated.Invoke();
}

// Flat pricing ignores the number of eggs. Otherwise the value is per egg: 5 with four eggs costs
// 20, and an empty bank costs 0.
std::int32_t QVEggBankManager::GetCost() {
  if (!s_config) return 0;
  const Experiment::PricingConfig& pricing = s_config->Pricing;
  return pricing.isFlat ? pricing.value : pricing.value * static_cast<std::int32_t>(CollectedEggs.size());
}

QVRoyalEggBankContents QVEggBankManager::OpenBank() {
  QVRoyalEggBankContents contents;
  // Fullness and names are taken before the clear, since both are lost with it. Updated comes
  // last, so listeners find the bank already empty.
  contents.rewardMysteryEgg = IsFull();
  for (const Egg& egg : CollectedEggs) contents.prefabs.push_back(egg->Name);
  CollectedEggs.clear();
  ProcessedEgg.reset();
  Updated.Invoke();
  return contents;
}

void QVEggBankManager::LoadEggsFromSaveData(const std::vector<std::string>& names) {
  CollectedEggs.clear();
  ProcessedEgg.reset();
  if (names.size() > MaxEggs)
    Log().Warn("[EggBank] Tried to load more than MaxEggs from save data, count=" + std::to_string(names.size()));
  const auto& check = TemplateCheck();
  // The index counts the names read, not the eggs kept, so a dropped name is not made up for by
  // one beyond MaxEggs.
  for (std::size_t i = 0; i < names.size() && i < MaxEggs; ++i) {
    if (check && !check(names[i])) {
      Log().Warn("[EggBank] A saved egg is no object template and is dropped: " + names[i]);
      continue;
    }
    auto egg = std::make_shared<QVEggBankItemDefinition>();
    egg->Name = names[i];
    CollectedEggs.push_back(std::move(egg));
  }
}

std::vector<std::string> QVEggBankManager::EggNames() {
  std::vector<std::string> names;
  for (const Egg& egg : CollectedEggs) names.push_back(egg->Name);
  return names;
}

void QVEggBankManager::WriteCache() {
  // Without preferences or a configuration there is nothing to write, so callers need not check
  // first.
  if (!s_db || !s_config) return;
  s_db->SetString(CacheKey, nlohmann::json(*s_config).dump(), PreferenceFlush::Now);
}

// A readable configuration in the settings wins outright, and the cache and the experiment are not
// consulted. Otherwise the cache is read first and a ready experiment replaces it. The threshold
// override and the sheets then apply to whichever was chosen.
void QVEggBankManager::FetchRemoteConfig(const Sources& sources) {
  s_config.reset();
  if (sources.settingsConfig) {
    if (const nlohmann::json* settings = sources.settingsConfig()) {
      try {
        // If this throws, s_config is still unset, so the cache and experiment below take over
        // after the error is recorded.
        s_config = settings->get<Experiment>();
      } catch (const std::exception& error) {
        ErrorReporting::RecordException("EggBankSettingsUnreadable",
                                        std::string("The settings' egg bank configuration does not read: ") +
                                            error.what());
      }
    }
  }
  if (!s_config) {
    s_db = sources.preferences;
    bool cacheUnreadable = false;
    if (s_db && s_db->HasKey(CacheKey)) {
      try {
        s_config = nlohmann::json::parse(s_db->GetString(CacheKey, "")).get<Experiment>();
      } catch (const std::exception& error) {
        cacheUnreadable = true;
        ErrorReporting::RecordException("EggBankConfigCacheUnreadable",
                                        std::string("The cached egg bank configuration does not read: ") + error.what());
      }
    }
    // From here on a configuration exists, which the unchecked dereferences further down rely on.
    if (!s_config) s_config = Experiment{};
    if (const VireqManager* vireq = sources.vireq ? sources.vireq() : nullptr; vireq && vireq->IsVireqReady()) {
      std::optional<Experiment> experiment = ReadExperiment(vireq);
      // An unreadable cache is kept for inspection unless the experiment gives a configuration.
      if (experiment) s_config = std::move(experiment);
      // A moved-from optional still holds a value, so the test remains true after the move above.
      // WriteCache stores s_config, which by now is the experiment, the readable cache or the
      // defaults.
      if (experiment || !cacheUnreadable) WriteCache();
    }
  }
  if (sources.settingsThreshold) {
    // Applied after the cache is written, so the override itself does not end up in that write.
    if (const std::optional<std::int32_t> threshold = sources.settingsThreshold()) s_config->Threshold = *threshold;
  }
  // The returned pointer lives until the end of the calling statement, so the functions given its
  // raw pointer may use the sheet only during the call.
  const auto sheet = [&](const char* name) -> std::shared_ptr<const ExcelTextDataObject> {
    return sources.sheets ? sources.sheets(name) : nullptr;
  };
  // Only an unset map is filled. A map that is present but empty is a deliberate answer and
  // suppresses the sheet.
  if (!s_config->DropChances) ParseDropRatesInto(*s_config, sheet(DropRatesDataFileName).get());
  if (!s_config->EggContent) s_config->EggContent = ParseEggContent(sheet(EggContentDataFileName).get());
  // Must follow the threshold and sheet steps, because Init copies the configuration and would
  // miss anything filled in later.
  QVEggBankItemDropManager::Init(*s_config, sheet(QVEggBankItemDropManager::MysteryEggContentDataFileName).get());
  Updated.Invoke();
}

// Without an experiment the present configuration stays. With one it is replaced as a whole and
// cached for the next start.
void QVEggBankManager::OnVireqUpdated(const VireqManager* vireq) {
  std::optional<Experiment> experiment = ReadExperiment(vireq);
  if (!experiment) return;
  s_config = std::move(experiment);
  WriteCache();
}

void QVEggBankManager::ParseDropRatesInto(QVEggBankExperiment& config, const ExcelTextDataObject* sheet) {
  // Set before the sheet is checked, so a missing sheet leaves an empty map, under which no event
  // drops eggs.
  config.DropChances = Experiment::DropChanceMap{};
  if (!sheet) {
    Log().Error(std::string("Missing the sheet ") + DropRatesDataFileName);
    return;
  }
  for (const ExcelRowData& row : sheet->Rows) {
    const std::string name = Cell(row, 0);
    Experiment::QVEggBankItemDropEvent event = Experiment::QVEggBankItemDropEvent::None;
    // The sheet spells this event with a space, unlike the member name ParseDropEvent knows, so
    // the names are compared here. Unknown events are skipped with a warning, and the other rows
    // still count.
    if (name == "Daily Chest") {
      event = Experiment::QVEggBankItemDropEvent::DailyChest;
    } else if (name == "Vavu") {
      event = Experiment::QVEggBankItemDropEvent::Vavu;
    } else {
      Log().Warn("Parsing egg bank drop chances: event " + name + " not recognized!");
      continue;
    }
    (*config.DropChances)[event].push_back({CellFloat(row, 1), CellInt(row, 2)});
  }
}

QVEggBankExperiment::EggContentMap QVEggBankManager::ParseEggContent(const ExcelTextDataObject* sheet) {
  Experiment::EggContentMap map;
  if (!sheet) {
    Log().Error("Missing an egg content sheet");
    return map;
  }
  for (const ExcelRowData& row : sheet->Rows) {
    // Columns are slot, type, selector and chance. An unknown slot or selector becomes None, so
    // the row is kept instead of failing the sheet, unlike in the JSON reader.
    const Experiment::EggContentSlot slot = Experiment::ParseSlot(Cell(row, 0)).value_or(Experiment::EggContentSlot::None);
    const Experiment::SpecialSelector selector =
        Experiment::ParseSelector(Cell(row, 2)).value_or(Experiment::SpecialSelector::None);
    map[slot].push_back({Cell(row, 1), static_cast<std::int32_t>(selector), CellFloat(row, 3)});
  }
  return map;
}

void QVEggBankManager::Reset() {
  // Listeners go first and nothing is raised, so nobody is told about the emptying. The drop
  // manager is reset as well, since it holds its own copy of the configuration.
  Updated.Clear();
  CollectedEggs.clear();
  ProcessedEgg.reset();
  s_config.reset();
  s_db = nullptr;
  QVEggBankItemDropManager::Reset();
}

namespace egg_bank_calls {

std::int32_t FeatureThreshold() {
  return QVEggBankManager::GetFeatureThreshold();
}

}  // namespace egg_bank_calls
}  // namespace ashvale
