// How an assignments answer becomes the manager's saved state, and how its variants are recorded.
#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "core/TaskExtension.h"
#include "game/experiments/JSONMergeExtension.h"
#include "game/experiments/VireqManager.h"
#include "net/Logger.h"
#include "save/facade/QVSaveLoad.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

namespace {

// The cast to unsigned char matters: std::tolower has undefined behaviour for negative values,
// which a plain char can hold for bytes above 127.
std::string Lower(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Text order as a reader sorts it: letters alike in either case first, then the exact text.
bool TextBefore(const std::string& a, const std::string& b) {
  const std::string la = Lower(a);
  const std::string lb = Lower(b);
  return la != lb ? la < lb : a < b;
}

// Gives a value only for text that parses to a JSON object. Parsing runs with exceptions off, so
// malformed text comes back as discarded instead of throwing. Empty text and text over the limits
// are turned away before the parser sees them.
std::optional<nlohmann::json> AsObject(const std::string& text) {
  if (text.empty() || ExperimentJson::OverLimits(text)) return std::nullopt;
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

}  // namespace

// A string is kept without quotes and a null becomes empty text. For example, "on" gives on, true
// gives True and 3 gives 3, while objects and arrays are written out with an indent of two.
std::string VireqManager::VariableTextOf(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_null()) return std::string();
  if (value.is_object() || value.is_array()) return value.dump(2);
  return value.dump();
}

// Folds entries that share the part before the first dot into one experiment. Sorting puts "shop"
// ahead of "shop.b", so the shorter id lays the base and longer ones are merged over it. The sort
// is stable, so among entries with the same id the first in the answer is kept. It moves pointers
// into entries and copies no responses.
SaveData_ExperimentState VireqManager::BuildExperimentState(const std::vector<ExperimentDataResponse>& entries) {
  SaveData_ExperimentState state(Preferences());
  std::vector<const ExperimentDataResponse*> sorted;
  for (const ExperimentDataResponse& entry : entries) sorted.push_back(&entry);
  std::stable_sort(sorted.begin(), sorted.end(), [](const ExperimentDataResponse* a, const ExperimentDataResponse* b) {
    return TextBefore(a->ExperimentId, b->ExperimentId);
  });
  std::vector<std::string> fullIds;
  for (const ExperimentDataResponse* entry : sorted) {
    const std::string& id = entry->ExperimentId;
    // An entry with an error adds nothing to the state. The platform-not-found code is the one
    // error skipped without a log line.
    if (entry->Error) {
      if (entry->Error->code != kErrorCodePlatformNotFound)
        Log().Error("{0}", "VireqManager assignment for " + id + " failed with error: " + entry->Error->code + ": " +
                               entry->Error->message);
      continue;
    }
    // Full ids are compared here, so "shop.a" and "shop.b" are both accepted although they share
    // the base "shop".
    if (std::find(fullIds.begin(), fullIds.end(), id) != fullIds.end() || state.Experiments.count(id) != 0) {
      Log().Error("{0}", "Loaded experiment " + id + " twice");
      continue;
    }
    fullIds.push_back(id);
    const std::size_t dot = id.find('.');
    const std::string baseId = dot == std::string::npos ? id : id.substr(0, dot);
    SaveData_Experiment experiment;
    experiment.Id = baseId;
    experiment.Variant = entry->Variant;
    // A later part starts from the maps gathered so far, because the finished experiment replaces
    // the stored one below. If the variants differ, that is logged and the later entry's variant
    // is the one kept.
    if (const auto earlier = state.Experiments.find(baseId); earlier != state.Experiments.end()) {
      if (earlier->second.Variant != entry->Variant)
        Log().Error("{0}", "Variant mismatch when merging in experiment " + id + ":" + entry->Variant.value_or("") +
                               " into " + baseId + ":" + earlier->second.Variant.value_or(""));
      experiment.FullNameToVariant = earlier->second.FullNameToVariant;
      experiment.Variables = earlier->second.Variables;
    }
    if (entry->Variables.is_object()) {
      for (const auto& [name, value] : entry->Variables.items()) {
        std::string text = VariableTextOf(value);
        if (const auto old = experiment.Variables.find(name); old != experiment.Variables.end()) {
          // Only two JSON objects are merged. If either side is anything else, such as a number or
          // plain text, the later value replaces the earlier one.
          std::optional<nlohmann::json> merged = AsObject(old->second);
          const std::optional<nlohmann::json> incoming = AsObject(text);
          if (merged && incoming) {
            JSONMergeExtension::Merge(&*merged, *incoming);
            text = merged->dump();
          }
        }
        experiment.Variables[name] = std::move(text);
      }
    }
    // The map keeps text values; an entry without a variant records the empty text.
    experiment.FullNameToVariant[id] = entry->Variant.value_or("");
    state.Experiments[baseId] = std::move(experiment);
  }
  if (!_experimentState.BXID || _experimentState.BXID->empty()) _experimentState.BXID = _bxid;
  state.BXID = _bxid;
  state.Attributes = nlohmann::json(_attributes);
  return state;
}

// Updates the record in place and returns whether it changed, which tells the caller whether a
// save is needed.
bool VireqManager::SaveAssignments(const SaveData_ExperimentState& state, SaveData_Assignment& record) {
  bool changed = false;
  for (const auto& [baseId, experiment] : state.Experiments) {
    for (const auto& [fullId, recorded] : experiment.FullNameToVariant) {
      const std::optional<std::string> variant =
          recorded.empty() ? std::optional<std::string>() : std::optional<std::string>(recorded);
      const std::optional<std::string> previous = record.GetEntry(fullId);
      // An id without a variant leaves its recorded value alone. With "A" on record, "B" is
      // written and counts as a change, while another "A" does not.
      if (variant && variant != previous) {
        record.SetEntry(fullId, *variant);
        changed = true;
      }
      if (variant) {
        // Sent on every call for an id with a variant, changed or not, so the previous value can
        // equal the current one.
        QVAnalyticsHelper::SendVireqAssignmentEvent("entered", "vireq_manager", fullId, *variant, previous.value_or(""),
                                                    AnalyticsCommonFields::No);
      } else if (fullId.find("offer") == std::string::npos && !AshvaleAppConfig::Settings().DisableHoldoutReporting) {
        QVAnalyticsHelper::SendVireqAssignmentEvent("no_data_holdout", "vireq_manager", fullId, "",
                                                    previous.value_or(""), AnalyticsCommonFields::No);
      }
    }
  }
  return changed;
}

// The result reflects only whether the answer carried an error: an exception while processing is
// logged and still gives true. An answer without data counts as an empty list. On an error the
// current state stays as it was.
bool VireqManager::ProcessAssignmentsAnswer(const VireqAssignmentsClient::ManagerAnswer& answer) {
  bool result = false;
  if (answer.error.empty()) {
    // Copied before the state is replaced, because the update event carries both the old and the
    // new one.
    SaveData_ExperimentState previous = _experimentState;
    _experimentState = BuildExperimentState(answer.data.value_or(std::vector<ExperimentDataResponse>{}));
    // A throw while parsing the configuration also skips recording the assignments, and
    // HasMigrated is set only after both have finished. The save and the event below happen either
    // way.
    try {
      ParseQVExperimentConfig(_experimentState);
      SaveAssignments();
      _experimentState.HasMigrated = true;
    } catch (const std::exception& error) {
      Log().Error("Caught Exception in Game Vireq Manager processing assignments: {0}", std::string(error.what()));
    }
    // The save works on its own copy, so later changes to the live state cannot reach a save that
    // is still running.
    TaskExtension::FireAndForget(
        QVSaveLoad::SaveExperimentData(std::make_shared<SaveData_ExperimentState>(_experimentState)));
    if (m_services.raiseUpdated) m_services.raiseUpdated(VireqUpdateEventData{std::move(previous), _experimentState});
    _failedAttemptsCount = 0;
    result = true;
  } else {
    Log().Error("{0}", "Fetch Assignments Result has Error: " + answer.error);
    ++_failedAttemptsCount;
  }
  // Done after success and failure alike, so a failed first fetch also counts as complete.
  SetCooldown();
  _firstFetchComplete = true;
  return result;
}

void VireqManager::SaveAssignments() {
  QVSaveLoad::LoadResult<SaveData_Assignment> loaded = QVSaveLoad::LoadAssignments();
  std::shared_ptr<SaveData_Assignment> record =
      loaded.record ? std::move(loaded.record) : std::make_shared<SaveData_Assignment>();
  // A stored record that does not read is left as it is.
  if (SaveAssignments(_experimentState, *record) && !loaded.unreadable)
    TaskExtension::FireAndForget(QVSaveLoad::SaveAssignments(record));
}

}  // namespace ashvale
