/*
 * Turns the JSON season record into typed data and works out which reward a quest gives.
 * ReadRoyalPassExperimentData walks the record with a Reader, which leaves a default in place of a
 * bad member and adds its path to a problem list, so one bad member does not cost the whole
 * season. On the reward side, the quest methods go through Resolve, which weighs the test group,
 * replacement rewards and the plain reward, and through ByLevel, which picks from a per-level
 * list. The callbacks in SeasonRewardLevels may be unset, and the code tests them before calling.
 */
#include "features/royal_pass/RoyalPassData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "core/JsonInteger.h"

namespace ashvale {

const char* RoyalPassConfigStatusName(RoyalPassConfigStatus status) {
  switch (status) {
    case RoyalPassConfigStatus::WaitingToFetchConfig: return "WaitingToFetchConfig";
    case RoyalPassConfigStatus::FetchingConfig: return "FetchingConfig";
    case RoyalPassConfigStatus::FetchingAssets: return "FetchingAssets";
    case RoyalPassConfigStatus::ConfigLoaded: return "ConfigLoaded";
    case RoyalPassConfigStatus::Error: return "Error";
    case RoyalPassConfigStatus::Disabled: return "Disabled";
    case RoyalPassConfigStatus::AssetsError: return "AssetsError";
  }
  // Reached by a number outside the enumerators, such as a cast 7. With no default case above, a
  // compiler can warn when a new status lacks a name.
  return "Unknown";
}

// With the translation "Save {0} or {0}" and ReplaceWith "5" the result is "Save 5 or 5". Without
// a translation the raw Text comes back with its placeholders untouched.
std::string SeasonPurchaseInfoTextData::GetFormattedText(const std::function<std::string(const std::string&)>& translate) const {
  const std::string translated = translate ? translate(Text) : std::string();
  if (translated.empty()) return Text;
  if (ReplaceWith.empty()) return translated;
  std::string out = translated;
  // The search resumes behind the inserted text. A ReplaceWith that itself contains {0} would
  // otherwise be found again and the loop would not end.
  for (std::size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + ReplaceWith.size()))
    out.replace(at, 3, ReplaceWith);
  return out;
}

namespace {

// Levels outside the list take the nearest end: with three entries, level 7 gives index 2 and
// level -1 gives index 0.
SeasonQuestRewardData ByLevel(const std::vector<SeasonQuestRewardData>& list, std::int32_t level) {
  // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
  // bound of 0, which std::clamp does not allow.
  if (list.empty()) return {};
  const auto last = static_cast<std::int32_t>(list.size()) - 1;
  return list[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

// Picks the reward that applies now. A player in the test gets the reward of a level; others get a
// replacement if there is one, else the quest's plain reward.
SeasonQuestRewardData Resolve(const SeasonQuestData& quest, const SeasonRewardLevels& levels, bool gold) {
  const auto& perLevel = gold ? quest.RoyalRewardPerLevel : quest.FreeRewardPerLevel;
  if (levels.isPlayerInTest && levels.isPlayerInTest()) {
    // The highest index of the list, handed to levelFor as its upper limit: 2 for three entries,
    // -1 for an empty list.
    const auto clamp = static_cast<std::int32_t>(perLevel.size()) - 1;
    // levelFor asks whether the track is the free one, the opposite sense of gold, hence the
    // negation.
    const std::int32_t level = levels.levelFor ? levels.levelFor(!gold, quest.Id, clamp) : 0;
    return gold ? quest.GetRoyalRewardByLevel(levels, level) : quest.GetFreeRewardByLevel(levels, level);
  }
  // Outside the test there is no level, which -1 tells the replacement callback. The level path
  // above asks for a replacement too, inside the ByLevel methods.
  if (levels.replacement)
    if (std::optional<SeasonQuestRewardData> other = levels.replacement(quest.Id, -1, gold)) return *other;
  return gold ? quest.RoyalReward : quest.FreeReward;
}

// A reader that defaults a member of the wrong kind and names it.
class Reader {
 public:
  // Keeps a reference, so the problem list must outlive the reader.
  explicit Reader(std::vector<std::string>& problems) : m_problems(problems) {}

  // The type of out selects the accepted JSON kind at compile time. A missing or null member is
  // not a problem and leaves out as it was, so the field defaults in the structs serve as the
  // defaults of the record.
  template <class T>
  void Get(const nlohmann::json& object, const char* key, const std::string& where, T& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    if constexpr (std::is_same_v<T, std::string>) {
      if (it->is_string()) { out = it->template get<std::string>(); return; }
    } else if constexpr (std::is_same_v<T, float>) {
      // A double past the float range would be undefined as a float: such a number is a problem.
      if (it->is_number()) {
        if (const std::optional<float> number = FloatOfDouble(it->template get<double>())) {
          out = *number;
          return;
        }
      }
    } else {
      // Whole numbers written as 5.0 are floating-point values in the JSON library, so they are
      // refused here and not rounded. A number that does not convert to T falls through to the
      // problem below.
      if (it->is_number_integer()) {
        if (const std::optional<T> number = JsonIntegerOf<T>(*it)) {
          out = *number;
          return;
        }
      }
    }
    // Reached when the kind or the range was wrong; the successful branches have already returned.
    // The value of out is unchanged.
    Problem(where + "." + key);
  }

  // A null result covers both a missing member and one of the wrong kind, but the second is also
  // recorded. The pointer refers into parent, which must stay alive and unchanged while it is
  // used.
  const nlohmann::json* Object(const nlohmann::json& parent, const char* key, const std::string& where) {
    const auto it = parent.find(key);
    if (it == parent.end() || it->is_null()) return nullptr;
    if (it->is_object()) return &*it;
    Problem(where + "." + key);
    return nullptr;
  }

  const nlohmann::json* Array(const nlohmann::json& parent, const char* key, const std::string& where) {
    const auto it = parent.find(key);
    if (it == parent.end() || it->is_null()) return nullptr;
    if (it->is_array()) return &*it;
    Problem(where + "." + key);
    return nullptr;
  }

  void Problem(const std::string& what) { m_problems.push_back("bad member " + what); }

  // Accepts null so that the result of Object can be passed straight in; a missing object then
  // gives an empty text.
  SeasonPurchaseInfoTextData Text(const nlohmann::json* json, const std::string& where) {
    SeasonPurchaseInfoTextData text;
    if (!json) return text;
    Get(*json, "Text", where, text.Text);
    Get(*json, "ReplaceWith", where, text.ReplaceWith);
    return text;
  }

  SeasonQuestRewardData Reward(const nlohmann::json* json, const std::string& where) {
    SeasonQuestRewardData reward;
    if (!json) return reward;
    Get(*json, "Id", where, reward.Id);
    Get(*json, "Description", where, reward.Description);
    std::int32_t type = 0;
    Get(*json, "Type", where, type);
    // The number is checked before the cast, so an unknown type from the record cannot become an
    // enumerator that does not exist. It is recorded and replaced by 0. A type of the wrong kind
    // is recorded by Get and stays 0, so it passes here without a second entry.
    if (type < 0 || type > static_cast<std::int32_t>(SeasonQuestRewardType::Arcadia)) {
      Problem(where + ".Type");
      type = 0;
    }
    reward.Type = static_cast<SeasonQuestRewardType>(type);
    Get(*json, "Amount", where, reward.Amount);
    return reward;
  }

  // Entries that are not objects are left out, and later ones move up: an object, a number and an
  // object give two rewards, at levels 0 and 1. The problem names the index in the JSON, here [1].
  std::vector<SeasonQuestRewardData> Rewards(const nlohmann::json& quest, const char* key, const std::string& where) {
    std::vector<SeasonQuestRewardData> out;
    if (const nlohmann::json* list = Array(quest, key, where)) {
      for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
        if ((*list)[i].is_object()) out.push_back(Reward(&(*list)[i], at));
        else Problem(at);
      }
    }
    return out;
  }

 private:
  std::vector<std::string>& m_problems;
};

}  // namespace

SeasonQuestRewardData SeasonQuestData::GetFreeReward(const SeasonRewardLevels& levels) const { return Resolve(*this, levels, false); }
SeasonQuestRewardData SeasonQuestData::GetRoyalReward(const SeasonRewardLevels& levels) const { return Resolve(*this, levels, true); }

// A replacement wins over the quest's own list. The callback gets the level as passed in; clamping
// to the list happens afterwards in ByLevel.
SeasonQuestRewardData SeasonQuestData::GetFreeRewardByLevel(const SeasonRewardLevels& levels, std::int32_t level) const {
  if (levels.replacement)
    if (std::optional<SeasonQuestRewardData> other = levels.replacement(Id, level, false)) return *other;
  return ByLevel(FreeRewardPerLevel, level);
}

SeasonQuestRewardData SeasonQuestData::GetRoyalRewardByLevel(const SeasonRewardLevels& levels, std::int32_t level) const {
  if (levels.replacement)
    if (std::optional<SeasonQuestRewardData> other = levels.replacement(Id, level, true)) return *other;
  return ByLevel(RoyalRewardPerLevel, level);
}

// A null record gives neither data nor a problem, another non-object gives a problem, and an
// object gives data even if it is empty. Such an empty record has no quests, so the config manager
// ends it in Disabled.
RoyalPassRecordRead ReadRoyalPassExperimentData(const nlohmann::json& json) {
  RoyalPassRecordRead read;
  if (!json.is_object()) {
    if (!json.is_null()) read.problems.emplace_back("the record is no object");
    return read;
  }
  // The reader writes into read.problems directly, so the problems are already in the result when
  // data is added at the end.
  Reader r(read.problems);
  RoyalPassExperimentData data;
  if (const nlohmann::json* config = r.Object(json, "Config", "")) {
    RoyalPassConfig& c = data.Config;
    const std::string at = "Config";
    r.Get(*config, "Id", at, c.Id);
    r.Get(*config, "Name", at, c.Name);
    r.Get(*config, "Start", at, c.Start);
    r.Get(*config, "End", at, c.End);
    r.Get(*config, "DragonPowerThreshold", at, c.DragonPowerThreshold);
    r.Get(*config, "DragonPowerTeaserThreshold", at, c.DragonPowerTeaserThreshold);
    r.Get(*config, "DragonPowerIconThreshold", at, c.DragonPowerIconThreshold);
    r.Get(*config, "GoldIcon", at, c.GoldIcon);
    r.Get(*config, "FreeIcon", at, c.FreeIcon);
    r.Get(*config, "BigImage", at, c.BigImage);
    r.Get(*config, "SmallImage", at, c.SmallImage);
    r.Get(*config, "SeasonDragon", at, c.SeasonDragon);
    r.Get(*config, "SeasonDragonImage", at, c.SeasonDragonImage);
    r.Get(*config, "MainBackgroundImage", at, c.MainBackgroundImage);
    // Without a purchase block the info keeps its defaults: empty texts and boosts of 0.
    if (const nlohmann::json* info = r.Object(*config, "PurchaseInfo", at)) {
      SeasonPurchaseInfoData& p = c.PurchaseInfo;
      const std::string pat = at + ".PurchaseInfo";
      p.Header = r.Text(r.Object(*info, "Header", pat), pat + ".Header");
      p.Description = r.Text(r.Object(*info, "Description", pat), pat + ".Description");
      r.Get(*info, "QuestPurchaseDetails", pat, p.QuestPurchaseDetails);
      r.Get(*info, "ImagePrefab", pat, p.ImagePrefab);
      r.Get(*info, "BaseSpeedBoost", pat, p.BaseSpeedBoost);
      r.Get(*info, "BaseChaliceBoost", pat, p.BaseChaliceBoost);
      r.Get(*info, "BaseStorageBoost", pat, p.BaseStorageBoost);
    }
  }
  if (const nlohmann::json* quests = r.Array(json, "Quests", "")) {
    for (std::size_t i = 0; i < quests->size(); ++i) {
      const std::string at = "Quests[" + std::to_string(i) + "]";
      const nlohmann::json& q = (*quests)[i];
      // A broken quest is skipped and the others are kept in their order, which matters because
      // the last one counts as the end of the chain.
      if (!q.is_object()) {
        r.Problem(at);
        continue;
      }
      SeasonQuestData quest;
      r.Get(q, "Id", at, quest.Id);
      r.Get(q, "Name", at, quest.Name);
      r.Get(q, "Description", at, quest.Description);
      r.Get(q, "Target", at, quest.Target);
      r.Get(q, "Type", at, quest.Type);
      r.Get(q, "Category", at, quest.Category);
      quest.FreeReward = r.Reward(r.Object(q, "FreeReward", at), at + ".FreeReward");
      quest.RoyalReward = r.Reward(r.Object(q, "RoyalReward", at), at + ".RoyalReward");
      quest.FreeRewardPerLevel = r.Rewards(q, "FreeRewardPerLevel", at);
      quest.RoyalRewardPerLevel = r.Rewards(q, "RoyalRewardPerLevel", at);
      // Without this object the cost and the largest discount stay 0.
      if (const nlohmann::json* fast = r.Object(q, "FastFinish", at)) {
        r.Get(*fast, "Cost", at + ".FastFinish", quest.FastFinish.Cost);
        r.Get(*fast, "MaxDiscount", at + ".FastFinish", quest.FastFinish.MaxDiscount);
      }
      r.Get(q, "UnlockTimestamp", at, quest.UnlockTimestamp);
      r.Get(q, "GoldPassUnlockTimestamp", at, quest.GoldPassUnlockTimestamp);
      data.Quests.push_back(std::move(quest));
    }
  }
  // Kept as raw JSON, since its content is not examined here; it has to be an object, though. The
  // member stays unset when absent, null or of another kind, and the shop is then not called.
  if (const auto it = json.find("ShopOrderOverride"); it != json.end() && !it->is_null()) {
    if (it->is_object()) data.ShopOrderOverride = *it;
    else r.Problem(".ShopOrderOverride");
  }
  read.data = std::move(data);
  return read;
}

}  // namespace ashvale
