/*
 * Reads the experiment configuration from JSON into typed records and checks single experiments by
 * the same rules. One table pairs each experiment id with its reader; FromJson runs the whole
 * table over a configuration, while a lookup entry runs one reader on a throwaway configuration.
 * The readers are built from small ones for flags, numbers, texts and arrays, and pass a path
 * along so that a failure names its place. An absent member keeps the record's default; a wrong
 * one in general throws and ends the whole read. The av_den_chest and av_arcadia readers catch the
 * failure and keep its text instead.
 */
#include "game/experiments/QVExperimentConfig.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "core/JsonInteger.h"
#include "game/experiments/NestedJsonConverter.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;

bool SameName(std::string_view a, std::string_view b) {
  // The cast to unsigned char is needed because std::tolower is undefined for the negative values
  // a plain char can hold. The size test comes first, so std::equal cannot run past the end of b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The property of that name: exact first, else ignoring ASCII case; none when absent.
const Json* Find(const Json& object, std::string_view name) {
  // The exact spelling wins when an object holds both "Active" and "active". Without an exact
  // match the first one in the object's own key order is taken. The value must be an object, as
  // it.key() throws for an array, and the pointer is valid just as long as that object lives and
  // is not changed.
  const auto exact = object.find(name);
  if (exact != object.end()) return &*exact;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (SameName(it.key(), name)) return &*it;
  return nullptr;
}

// Being noreturn lets the value readers end with this call and have no return after it. A message
// reads like "av_basic_camp.Beacons[0].dp_threshold: expected a 32-bit integer, found a boolean".
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw ExperimentConfigError(where + ": " + what);
}

// A flag: a JSON boolean, or the text "true"/"false" in any case (saved experiments hold texts).
bool ReadBool(const Json& value, const std::string& where) {
  // The numbers 0 and 1 and null are no flags here and fail, so a member that may be null has to
  // be tested before this call.
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_string()) {
    std::string text = value.get<std::string>();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true") return true;
    if (text == "false") return false;
  }
  Fail(where, std::string("expected a boolean, found a ") + value.type_name());
}

// A finite number within the range of float, or the text of one ("inf" and "nan" do not read).
float ReadFloat(const Json& value, const std::string& where) {
  if (value.is_number()) {
    // The number is read as double and then checked against float, so 1e39, a valid double, is
    // refused instead of turning into infinity.
    if (const std::optional<float> read = platform::FloatOfDouble(value.get<double>())) return *read;
    Fail(where, "expected a number within the range of float");
  }
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    char* end = nullptr;
    // strtod sets errno when a number is out of range but does not clear it on success, so an old
    // error left there would make a good text fail.
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    // The end pointer has to reach the end of the text, so "1.5x" fails. Leading white space is
    // skipped by strtod, so " 1.5" reads, unlike in ReadInt.
    if (!text.empty() && end == text.c_str() + text.size() && errno == 0)
      if (const std::optional<float> fits = platform::FloatOfDouble(read)) return *fits;
  }
  Fail(where, std::string("expected a number, found a ") + value.type_name());
}

// A text; null reads as empty.
std::string ReadString(const Json& value, const std::string& where) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  // Numbers and flags become their JSON form, so 12 gives "12" and true gives "true". An id
  // written without quotes thus still reads.
  if (value.is_number() || value.is_boolean()) return value.dump();
  Fail(where, std::string("expected a text, found a ") + value.type_name());
}

// Hands back the same reference, not a copy, so a reader can check and name its object in one
// line; the value must outlive the result.
const Json& RequireObject(const Json& value, const std::string& where) {
  if (!value.is_object()) Fail(where, std::string("expected an object, found a ") + value.type_name());
  return value;
}

// The reader is not called for an absent member, and the field keeps the value its record starts
// with. A member that is present but null does reach the reader, which decides what null means:
// the number and flag readers fail on it, ReadString gives an empty text. The path grows by the
// asked name, so "av_w2e" and "Enabled" give "av_w2e.Enabled" whatever case the JSON uses.
template <class Reader>
void ReadMember(const Json& object, std::string_view name, const std::string& where, Reader&& read) {
  const Json* value = Find(object, name);
  if (value == nullptr) return;
  read(*value, where + "." + std::string(name));
}

std::int32_t ReadInt(const Json& value, const std::string& where) {
  if (value.is_number()) {
    // A number that is no 32-bit integer fails here at once, with the reason in the message,
    // rather than being rounded or cut.
    if (const auto read = JsonIntegerOf<std::int32_t>(value)) return *read;
    Fail(where, "expected a 32-bit integer, the number " + JsonIntegerFault<std::int32_t>(value));
  }
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    std::int32_t read = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), read);
    // The whole text must be the number: "12" reads, while "12.0", "+12" and " 12" fail, and
    // "3000000000" fails because from_chars reports it as out of range.
    if (!text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size()) return read;
  }
  Fail(where, std::string("expected a 32-bit integer, found a ") + value.type_name());
}

const Json& RequireArray(const Json& value, const std::string& where) {
  if (!value.is_array()) Fail(where, std::string("expected an array, found a ") + value.type_name());
  return value;
}

std::array<float, 3> ReadVector3(const Json& value, const std::string& where) {
  std::array<float, 3> read{};
  if (value.is_array()) {
    // The array form needs exactly three numbers, as there is no name to tell which one is absent.
    if (value.size() != 3) Fail(where, "expected 3 numbers");
    for (std::size_t i = 0; i < 3; ++i) read[i] = ReadFloat(value[i], where + "[" + std::to_string(i) + "]");
    return read;
  }
  // In the object form an absent axis stays 0, so {"y": 2} gives 0, 2, 0. Anything that is neither
  // array nor object, null included, fails here.
  const Json& object = RequireObject(value, where);
  const char* names[] = {"x", "y", "z"};
  for (std::size_t i = 0; i < 3; ++i)
    ReadMember(object, names[i], where, [&](const Json& v, const std::string& w) { read[i] = ReadFloat(v, w); });
  return read;
}

// Each item's path carries its index, so the second beacon's reader gets
// "av_basic_camp.Beacons[1]". The first item that fails throws, and no shortened list is returned.
template <class T, class Reader>
std::vector<T> ReadArray(const Json& value, const std::string& where, Reader&& read) {
  std::vector<T> items;
  const Json& array = RequireArray(value, where);
  for (std::size_t i = 0; i < array.size(); ++i) items.push_back(read(array[i], where + "[" + std::to_string(i) + "]"));
  return items;
}

BeaconMissionTask ReadBeaconMissionTask(const Json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  BeaconMissionTask task;
  ReadMember(object, "Type", where, [&](const Json& v, const std::string& w) {
    // The names are matched with their case; any other text goes on to ReadInt, so "1" means
    // Action while "give" fails.
    if (v.is_string() && (v.get<std::string>() == "Give" || v.get<std::string>() == "Action")) {
      task.Type = v.get<std::string>() == "Give" ? BeaconTaskType::Give : BeaconTaskType::Action;
      return;
    }
    const std::int32_t type = ReadInt(v, w);
    // The range test has to come before the cast, since casting another number would give a
    // BeaconTaskType that matches neither name.
    if (type != 0 && type != 1) Fail(w, "expected Give (0) or Action (1)");
    task.Type = static_cast<BeaconTaskType>(type);
  });
  ReadMember(object, "Action", where, [&](const Json& v, const std::string& w) { task.Action = ReadInt(v, w); });
  ReadMember(object, "Target", where, [&](const Json& v, const std::string& w) {
    // ReadString would turn null into an empty text; the test leaves the field as the record
    // starts instead. Render below follows the same rule.
    if (!v.is_null()) task.Target = ReadString(v, w);
  });
  ReadMember(object, "Render", where, [&](const Json& v, const std::string& w) {
    if (!v.is_null()) task.Render = ReadString(v, w);
  });
  ReadMember(object, "Amount", where, [&](const Json& v, const std::string& w) { task.Amount = ReadInt(v, w); });
  ReadMember(object, "Progress", where, [&](const Json& v, const std::string& w) { task.Progress = ReadInt(v, w); });
  return task;
}

BeaconMission ReadBeaconMission(const Json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  BeaconMission mission;
  ReadMember(object, "Id", where, [&](const Json& v, const std::string& w) {
    if (!v.is_null()) mission.Id = ReadString(v, w);
  });
  ReadMember(object, "Tasks", where, [&](const Json& v, const std::string& w) {
    // Null keeps the starting list, whereas ReadArray would fail on it; an empty array gives a
    // list without tasks.
    if (!v.is_null()) mission.Tasks = ReadArray<BeaconMissionTask>(v, w, ReadBeaconMissionTask);
  });
  ReadMember(object, "All", where, [&](const Json& v, const std::string& w) { mission.All = ReadBool(v, w); });
  ReadMember(object, "SkipPrice", where, [&](const Json& v, const std::string& w) { mission.SkipPrice = ReadInt(v, w); });
  ReadMember(object, "RewardPrefab", where, [&](const Json& v, const std::string& w) {
    if (!v.is_null()) mission.RewardPrefab = ReadString(v, w);
  });
  // The numbers and the flag of a mission have no null test, so a null there throws, while null in
  // its texts or task list is accepted.
  ReadMember(object, "RewardAmount", where,
             [&](const Json& v, const std::string& w) { mission.RewardAmount = ReadInt(v, w); });
  ReadMember(object, "Level", where, [&](const Json& v, const std::string& w) {
    if (!v.is_null()) mission.Level = ReadString(v, w);
  });
  return mission;
}

FeatureBeaconLevelExperiment ReadBeaconLevel(const Json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  FeatureBeaconLevelExperiment level;
  ReadMember(object, "DpThreshold", where, [&](const Json& v, const std::string& w) { level.DpThreshold = ReadInt(v, w); });
  ReadMember(object, "MissionThreshold", where,
             [&](const Json& v, const std::string& w) { level.MissionThreshold = ReadInt(v, w); });
  // No null test here, unlike the mission's RewardPrefab: a null sets an empty text in place of
  // the record's starting value.
  ReadMember(object, "RewardPrefab", where,
             [&](const Json& v, const std::string& w) { level.RewardPrefab = ReadString(v, w); });
  ReadMember(object, "MaxRewardsPerDay", where,
             [&](const Json& v, const std::string& w) { level.MaxRewardsPerDay = ReadInt(v, w); });
  return level;
}

FeatureBeaconExperiment ReadBeacon(const Json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  FeatureBeaconExperiment beacon;
  ReadMember(object, "Prefab", where, [&](const Json& v, const std::string& w) { beacon.Prefab = ReadString(v, w); });
  ReadMember(object, "InitialPosition", where,
             [&](const Json& v, const std::string& w) { beacon.InitialPosition = ReadVector3(v, w); });
  ReadMember(object, "UnlockedPosition", where,
             [&](const Json& v, const std::string& w) { beacon.UnlockedPosition = ReadVector3(v, w); });
  // The beacon's threshold is "dp_threshold"; a configuration cached before it was named so carries
  // "DpThreshold", which is read when the record has no "dp_threshold".
  ReadMember(object, Find(object, "dp_threshold") ? "dp_threshold" : "DpThreshold", where,
             [&](const Json& v, const std::string& w) { beacon.DpThreshold = ReadInt(v, w); });
  ReadMember(object, "VisibilityThreshold", where,
             [&](const Json& v, const std::string& w) { beacon.VisibilityThreshold = ReadInt(v, w); });
  ReadMember(object, "Levels", where, [&](const Json& v, const std::string& w) {
    // One bad level throws through the beacon that holds it and on to whatever reads that beacon.
    if (!v.is_null()) beacon.Levels = ReadArray<FeatureBeaconLevelExperiment>(v, w, ReadBeaconLevel);
  });
  ReadMember(object, "DefaultMigrationLevel", where,
             [&](const Json& v, const std::string& w) { beacon.DefaultMigrationLevel = ReadInt(v, w); });
  ReadMember(object, "MigrateIfControl", where,
             [&](const Json& v, const std::string& w) { beacon.MigrateIfControl = ReadBool(v, w); });
  ReadMember(object, "MigrateIfV3", where, [&](const Json& v, const std::string& w) { beacon.MigrateIfV3 = ReadBool(v, w); });
  // As with the other thresholds, the number is taken as it stands, with no check of its sign or
  // of its order relative to the others.
  ReadMember(object, "BundleDownloadThreshold", where,
             [&](const Json& v, const std::string& w) { beacon.BundleDownloadThreshold = ReadInt(v, w); });
  return beacon;
}

W2EFeatureExperimentData ReadW2EFeature(const Json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  W2EFeatureExperimentData data;
  ReadMember(object, "Enabled", where, [&](const Json& v, const std::string& w) { data.Enabled = ReadBool(v, w); });
  // The three config ids take null as an empty text, while Enabled fails on null.
  ReadMember(object, "RateConfigId", where,
             [&](const Json& v, const std::string& w) { data.RateConfigId = ReadString(v, w); });
  ReadMember(object, "GemDiscountConfigId", where,
             [&](const Json& v, const std::string& w) { data.GemDiscountConfigId = ReadString(v, w); });
  ReadMember(object, "TimeDiscountConfigId", where,
             [&](const Json& v, const std::string& w) { data.TimeDiscountConfigId = ReadString(v, w); });
  return data;
}

W2EExperimentData ReadW2E(const Json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  W2EExperimentData data;
  ReadMember(object, "Enabled", where, [&](const Json& v, const std::string& w) { data.Enabled = ReadBool(v, w); });
  // Each name is paired with the address of its field in the local data, so one loop can fill all
  // five; the pointers are used up before data is returned.
  const std::pair<const char*, std::optional<W2EFeatureExperimentData>*> places[] = {
      {"DuplicateItems", &data.DuplicateItems},
      {"QuestSkip", &data.QuestSkip},
      {"ChestRoom", &data.ChestRoom},
      {"RenewableCurrencyRefill", &data.RenewableCurrencyRefill},
      {"LiveEventBeaconMission", &data.LiveEventBeaconMission}};
  // An absent place keeps its default, a null one becomes none, and an object is read in full. A
  // place that is present with Enabled false is therefore still distinct from none.
  for (const auto& [name, target] : places) {
    ReadMember(object, name, where, [&](const Json& v, const std::string& w) {
      if (v.is_null()) {
        target->reset();
      } else {
        *target = ReadW2EFeature(v, w);
      }
    });
  }
  return data;
}

ScalableDragonsExperimentData ReadScalableDragons(const Json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  ScalableDragonsExperimentData data;
  // The JSON names carry no leading underscore although the fields do, so the names are spelled
  // out next to the field addresses. A new flag needs just a row here.
  const std::pair<const char*, bool*> flags[] = {
      {"useNewDragonbook", &data._useNewDragonbook},
      {"useNewExcessDragonFlow", &data._useNewExcessDragonFlow},
      {"autoDragonBundleAtlasUnload", &data._autoDragonBundleAtlasUnload},
      {"autoDragonBundleVisualUnload", &data._autoDragonBundleVisualUnload},
      {"autoDragonBundleRendererUnload", &data._autoDragonBundleRendererUnload}};
  for (const auto& [name, target] : flags)
    ReadMember(object, name, where, [&](const Json& v, const std::string& w) { *target = ReadBool(v, w); });
  ReadMember(object, "assetChurnDelayInS", where,
             [&](const Json& v, const std::string& w) { data._assetChurnDelayInS = ReadFloat(v, w); });
  return data;
}

// The daily streak's record under its field names; absent fields leave off, 0 and none.
DailyStreakExperimentData ReadDailyStreak(const Json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  DailyStreakExperimentData data;
  ReadMember(object, "Active", where, [&](const Json& v, const std::string& w) { data.Active = ReadBool(v, w); });
  ReadMember(object, "FeatureUnlockDP", where,
             [&](const Json& v, const std::string& w) { data.FeatureUnlockDP = ReadInt(v, w); });
  // Null leaves the starting value, so "no group" is not mixed up with an empty id; GemCostConfig
  // does the same.
  ReadMember(object, "IntroGroupId", where, [&](const Json& v, const std::string& w) {
    if (!v.is_null()) data.IntroGroupId = ReadString(v, w);
  });
  ReadMember(object, "GemCostConfig", where, [&](const Json& v, const std::string& w) {
    if (!v.is_null()) data.GemCostConfig = ReadString(v, w);
  });
  return data;
}

// A member kept as JSON: an object, or null for none.
std::optional<Json> ReadJsonRecord(const Json& value, const std::string& where) {
  if (value.is_null()) return std::nullopt;
  // std::in_place copies the checked object straight into the optional, so the implicit
  // conversions of nlohmann::json play no part in choosing the constructor.
  return std::optional<Json>(std::in_place, RequireObject(value, where));
}

// One member: its experiment id, whether the lookup lists it, and how it is read into a config.
struct Member {
  // The pointer is kept, not the characters, and readers built by JsonRecordMember capture it too,
  // so it has to be a text that lives as long as the table, such as a literal.
  const char* id;
  // False keeps an entry out of DeserialisationLookup but not out of FromJson, which reads it like
  // the others.
  bool inLookup;
  std::function<void(QVExperimentConfig&, const Json&)> read;
};

// Field is a pointer to a member of the configuration, fixed at compile time, so the lambda has to
// capture just the id. The member gets the raw JSON object, or none for null; any other value
// throws with the id as its path. The contents of the object are not checked here.
template <auto Field>
Member JsonRecordMember(const char* id, bool inLookup = true) {
  return {id, inLookup,
          [id](QVExperimentConfig& config, const Json& value) { config.*Field = ReadJsonRecord(value, id); }};
}

// The table is built once and its order is the order in which FromJson reads, so with two bad
// experiments the one listed first is the one reported. The id appears again in the hand-written
// readers as the start of their error paths and has to match the entry.
const std::vector<Member>& Members() {
  using C = QVExperimentConfig;
  static const std::vector<Member> members = {
      JsonRecordMember<&C::RoyalPassExperimentData>("av_royal_pass"),
      {"av_basic_camp", true,
       [](C& config, const Json& value) {
         // Null clears the member explicitly, because the typed reader demands an object and would
         // throw. The other typed entries of this kind do the same.
         if (value.is_null()) {
           config.BasicCampExperimentData.reset();
         } else {
           config.BasicCampExperimentData = ReadBasicCampExperimentData(value, "av_basic_camp");
         }
       }},
      JsonRecordMember<&C::RoyalPassBeaconExperimentData>("av_royalpass_beacon"),
      JsonRecordMember<&C::NotificationExperimentData>("av_notification_config"),
      JsonRecordMember<&C::BoutiqueExperimentData>("av_boutique"),
      JsonRecordMember<&C::DragonHouseExperimentData>("av_dragonhouse"),
      {"av_daily_streak", true,
       [](C& config, const Json& value) {
         if (value.is_null()) {
           config.DailyStreakExperimentData.reset();
         } else {
           config.DailyStreakExperimentData = ReadDailyStreak(value, "av_daily_streak");
         }
       }},
      JsonRecordMember<&C::ShopV2ExperimentData>("av_shop_v2"),
      {"av_w2e", true,
       [](C& config, const Json& value) {
         if (value.is_null()) {
           config.W2EExperimentData.reset();
         } else {
           config.W2EExperimentData = ReadW2E(value, "av_w2e");
         }
       }},
      JsonRecordMember<&C::FlyByShopsSetAndItemsOfferExperimentData>("av_fbs"),
      JsonRecordMember<&C::FlyByShopsIAPOfferExperimentData>("av_fbs_mystic_offer"),
      {"av_dragon_missions", true,
       [](C& config, const Json& value) {
         if (value.is_null()) {
           config.DragonMissionsExperimentData.reset();
         } else {
           config.DragonMissionsExperimentData = ReadDragonMissionsExperimentData(value, "av_dragon_missions");
         }
       }},
      JsonRecordMember<&C::CloudIsleExperimentData>("av_cloud_isle"),
      JsonRecordMember<&C::SeasonalOffersExperimentData>("av_seasonal_offers"),
      {"av_scalabledragons", true,
       [](C& config, const Json& value) {
         if (value.is_null()) {
           config.ScalableDragonsExperimentData.reset();
         } else {
           config.ScalableDragonsExperimentData = ReadScalableDragons(value, "av_scalabledragons");
         }
       }},
      {"av_den_chest", true,
       [](C& config, const Json& value) {
         // Both members are cleared first, so that afterwards data and error text are not both set
         // and nothing stays from an earlier read. After null neither is set.
         config.DenChestExperimentData.reset();
         config.DenChestExperimentDataError.reset();
         if (value.is_null()) return;
         try {
           // The conversion is the type's own for nlohmann::json, and a std::exception from it
           // stops here, so a bad den chest does not cost the player's other experiments. The
           // lookup's check runs this reader too and so does not throw for such a failure.
           config.DenChestExperimentData = value.get<ashvale::DenChestExperimentData>();
         } catch (const std::exception& error) {
           // The id is put in front here because this conversion gets no path, unlike the readers
           // above.
           config.DenChestExperimentDataError = "av_den_chest: " + JsonFailureText(error);
         }
       }},
      {"av_dens", true,
       [](C& config, const Json& value) {
         // Anything that is no object, such as an array or a text, is taken as none without an
         // error, where JsonRecordMember would throw.
         if (value.is_object()) {
           config.DensExperimentData = value;
         } else {
           config.DensExperimentData.reset();
         }
       }},
      JsonRecordMember<&C::DragonShrineExperimentData>("av_dragonshrine"),
      {"av_arcadia", true,
       [](C& config, const Json& value) {
         // Same scheme as the den chest: clear both, then set either the record or the text of its
         // failure, and let the rest of the configuration be read.
         config.ArcadiaExperimentData.reset();
         config.ArcadiaExperimentDataError.reset();
         if (value.is_null()) return;
         try {
           config.ArcadiaExperimentData = ReadArcadiaExperimentData(value, "av_arcadia");
         } catch (const std::exception& error) {
           // The text already starts with the path, for example "av_arcadia.beacon", so no id is
           // added.
           config.ArcadiaExperimentDataError = error.what();
         }
       }},
      JsonRecordMember<&C::TreasureTowerExperimentData>("av_treasure_tower"),
      JsonRecordMember<&C::ChinaFunnel>("china_funnel", false),
      JsonRecordMember<&C::ChinaEventOverrides>("china_event_overrides", false),
  };
  return members;
}

}  // namespace

// Gives callers outside this unit the same beacon reader that the basic camp, dragon missions and
// arcadia records use, so they share one set of rules.
FeatureBeaconExperiment ReadFeatureBeaconExperiment(const Json& value, const std::string& where) {
  return ReadBeacon(value, where);
}

// where starts the path in error texts, which lets other callers name their own source. A wrong
// member throws, so a half-read record is not handed out.
BasicCampExperimentData ReadBasicCampExperimentData(const nlohmann::json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  BasicCampExperimentData data;
  ReadMember(object, "VavuDPThreshold", where,
             [&](const Json& v, const std::string& w) { data.VavuDPThreshold = ReadInt(v, w); });
  ReadMember(object, "DailyChestDPThreshold", where,
             [&](const Json& v, const std::string& w) { data.DailyChestDPThreshold = ReadInt(v, w); });
  ReadMember(object, "Beacons", where, [&](const Json& v, const std::string& w) {
    // Null keeps the starting list; a beacon that does not read fails the whole record.
    if (!v.is_null()) data.Beacons = ReadArray<FeatureBeaconExperiment>(v, w, ReadBeacon);
  });
  // The key-value store's form names the missions "beacon_missions".
  const char* missionsName = Find(object, "BeaconMissions") ? "BeaconMissions" : "beacon_missions";
  ReadMember(object, missionsName, where, [&](const Json& v, const std::string& w) {
    if (!v.is_null()) data.BeaconMissions = ReadBeaconMissions(v, w);
  });
  ReadMember(object, "ProgressOptionsEnabled_AVRG13115", where,
             [&](const Json& v, const std::string& w) { data.ProgressOptionsEnabled_AVRG13115 = ReadBool(v, w); });
  ReadMember(object, "EventPortalUXRevampEnabled_AVRG14326", where,
             [&](const Json& v, const std::string& w) { data.EventPortalUXRevampEnabled_AVRG14326 = ReadBool(v, w); });
  return data;
}

// Members of the same kind are read through small tables of name and field address. An absent name
// keeps the record's default, so a configuration may carry just the values it changes.
DragonMissionsExperimentData ReadDragonMissionsExperimentData(const nlohmann::json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  DragonMissionsExperimentData data;
  const std::pair<const char*, bool*> flags[] = {{"Active", &data.Active},
                                                 {"HireADragonEnabled", &data.HireADragonEnabled}};
  for (const auto& [name, target] : flags)
    ReadMember(object, name, where, [&](const Json& v, const std::string& w) { *target = ReadBool(v, w); });
  // Null sets the beacon to none, and an absent member leaves the default; an object is read by
  // the shared beacon reader, whose failure ends this record too.
  ReadMember(object, "BeaconConfig", where, [&](const Json& v, const std::string& w) {
    if (v.is_null()) {
      data.BeaconConfig.reset();
    } else {
      data.BeaconConfig = ReadBeacon(v, w);
    }
  });
  // Each count must be a 32-bit integer or the text of one; null fails. Signs and zero are let
  // through, so code that divides by one of them has to check for itself.
  const std::pair<const char*, std::int32_t*> counts[] = {
      {"SkipTimerCostPerUnitTime", &data.SkipTimerCostPerUnitTime},
      {"SkipTimerCostUnitTimeS", &data.SkipTimerCostUnitTimeS},
      {"BonusRewardsBaseCost", &data.BonusRewardsBaseCost},
      {"BonusRewardsCostStep", &data.BonusRewardsCostStep},
      {"MaxActiveMissions", &data.MaxActiveMissions},
      {"NotifTriggerTimeH", &data.NotifTriggerTimeH}};
  for (const auto& [name, target] : counts)
    ReadMember(object, name, where, [&](const Json& v, const std::string& w) { *target = ReadInt(v, w); });
  const std::pair<const char*, float*> chances[] = {
      {"MasteryPointBaseDropChance", &data.MasteryPointBaseDropChance},
      {"MasteryPointDropChanceStep", &data.MasteryPointDropChanceStep}};
  for (const auto& [name, target] : chances)
    ReadMember(object, name, where, [&](const Json& v, const std::string& w) { *target = ReadFloat(v, w); });
  // The JSON name has the leading underscore, as the field has. The text is kept unparsed, and
  // null gives none, which stays distinct from an empty text.
  ReadMember(object, "_timerModifierRaw", where, [&](const Json& v, const std::string& w) {
    if (v.is_null()) {
      data._timerModifierRaw.reset();
    } else {
      data._timerModifierRaw = ReadString(v, w);
    }
  });
  return data;
}

// Takes the bare list. Null is no array and throws, which is why the basic camp reader tests for
// null before it calls this.
std::vector<BeaconMission> ReadBeaconMissions(const nlohmann::json& value, const std::string& where) {
  return ReadArray<BeaconMission>(value, where, ReadBeaconMission);
}

ArcadiaExperimentData ReadArcadiaExperimentData(const nlohmann::json& value, const std::string& where) {
  const Json& object = RequireObject(value, where);
  ArcadiaExperimentData data;
  ReadMember(object, "featureEnabled", where,
             [&](const Json& v, const std::string& w) {
               // Null leaves the flag at its default, while ReadBool alone would throw.
               if (!v.is_null()) data.IsFeatureEnabled = ReadBool(v, w);
             });
  // A record member: the object, or a text holding its JSON; null for none.
  const auto nested = [](const Json& v, const std::string& w) -> std::optional<Json> {
    Json read;
    try {
      // The parser's exception is turned into an ExperimentConfigError with the member's path, so
      // callers have one kind of error to handle and can see which member was at fault.
      read = NestedJsonConverter::ReadJson(v);
    } catch (const nlohmann::json::exception& error) {
      Fail(w, std::string("the text is no JSON document (") + error.what() + ")");
    }
    // Checked after parsing, so both a JSON null and the text "null" give none.
    if (read.is_null()) return std::nullopt;
    // A text can be valid JSON and still be no record: "[1]" parses to an array and fails here.
    return std::optional<Json>(std::in_place, RequireObject(read, w));
  };
  ReadMember(object, "beacon", where, [&](const Json& v, const std::string& w) {
    const std::optional<Json> record = nested(v, w);
    // None leaves BeaconData as it starts. Errors inside the beacon have paths such as
    // "av_arcadia.beacon.Prefab", whether it came as an object or as a text.
    if (record) data.BeaconData = ReadBeacon(*record, w);
  });
  const std::pair<const char*, std::optional<Json>*> records[] = {
      {"seasonRewardsData", &data.SeasonRewardsData},
      {"grindingEventRewardsData", &data.GrindingEventRewardsData},
      {"arcaneChestContentData", &data.ArcaneChestContentData},
      {"shopData", &data.ShopData}};
  // Here none is stored as well, so an explicit null clears the field. The four records are kept
  // as JSON objects without a check of their contents.
  for (const auto& [name, target] : records)
    ReadMember(object, name, where, [&](const Json& v, const std::string& w) { *target = nested(v, w); });
  return data;
}

// Goes through the table rather than the object's keys, so unknown keys are ignored and the order
// in the JSON does not matter. If a reader throws, no configuration is returned, not even the
// members read before it.
QVExperimentConfig QVExperimentConfig::FromJson(const nlohmann::json& object) {
  if (!object.is_object()) Fail("the configuration", std::string("expected an object, found a ") + object.type_name());
  QVExperimentConfig config;
  for (const Member& member : Members()) {
    const Json* value = Find(object, member.id);
    // A member that is present but null is still passed on, since each reader treats null as none;
    // an absent one leaves the default.
    if (value != nullptr) member.read(config, *value);
  }
  return config;
}

// Gives each listed id a check that runs the real reader, so a check and FromJson cannot drift
// apart. The keys are the exact ids, and a search in this map minds case, unlike Find.
const std::map<std::string, QVExperimentConfig::RecordCheck>& QVExperimentConfig::DeserialisationLookup() {
  static const std::map<std::string, RecordCheck> lookup = [] {
    std::map<std::string, RecordCheck> checks;
    for (const Member& member : Members()) {
      if (!member.inLookup) continue;
      // The check holds its own copy of the reader and fails by throwing what the reader throws.
      checks.emplace(member.id, [read = member.read](const Json& value) {
        // Reading into a fresh configuration that is dropped at the end keeps a check from
        // changing a caller's data; just success or the exception comes out.
        QVExperimentConfig scratch;
        read(scratch, value);
      });
    }
    return checks;
  }();
  return lookup;
}

}  // namespace ashvale
