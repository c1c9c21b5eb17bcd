// Entries of the readers whose numbers size, count or price something. Each takes one JSON text
// (the account token's entry any text) and runs the reader and what the game does next with the
// numbers it read: the draws of a chest, the days of a pass, the discount of a fast finish, the
// spacing of the reminders. A number past its range must be refused or held, never wrapped or cast
// undefined; the sanitizers and the fuzzer's memory limit catch the rest.
#include "NumberReaderEntries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "backend/QVAccountToken.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/QVDenUtils.h"
#include "core/Base64.h"
#include "core/JsonInteger.h"
#include "features/arcadia/ArcadiaCallToActionSystem.h"
#include "features/arcadia/ArcadiaGrindingEventRewardsData.h"
#include "features/arcadia/ArcadiaSeasonRewardsData.h"
#include "features/arcadia/ArcadiaShopExperimentData.h"
#include "features/arcadia/ArcaneChestContentData.h"
#include "features/daily/DailyPassManager.h"
#include "features/denchest/DenChestPointSystem.h"
#include "features/denchest/DenChestRewardDraws.h"
#include "features/royal_pass/RoyalPassData.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "game/experiments/DenChestExperimentData.h"
#include "game/notifications/QVNotifications.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "platform/support/LocalNotificationsPackage.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"
#include "save/records/SaveData_DailyQuest.h"
#include "services/ChinaRemoteService.h"

namespace ashvale::fuzz {
namespace {

using Json = nlohmann::json;

// The input as a JSON object; none for anything else.
std::optional<Json> ObjectOf(const std::uint8_t* data, std::size_t size) {
  Json json = Json::parse(Text(data, size), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

// A member as the game's 32-bit float would hold it: past the float range it is infinite, as a
// float the game computed would be; "nan" and "inf" texts stand for those values.
float FloatOf(const Json& object, const char* key, float fallback) {
  const auto found = object.find(key);
  if (found == object.end()) return fallback;
  if (found->is_string()) {
    const std::string& text = found->get_ref<const std::string&>();
    if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<float>::infinity();
    if (text == "-inf") return -std::numeric_limits<float>::infinity();
    return fallback;
  }
  if (!found->is_number()) return fallback;
  const double wide = found->get<double>();
  if (std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max()))
    return wide > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  return static_cast<float>(wide);
}

template <class T>
T IntegerOf(const Json& object, const char* key, T fallback) {
  const auto found = object.find(key);
  return found == object.end() ? fallback : JsonIntegerOf<T>(*found).value_or(fallback);
}

// {"experiment": the den chest record, "factor", "data": the chest set-up data, "powers": dragon
// powers}: the points of each power and every draw of every chest level.
int DenChestData(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const std::optional<Json> input = ObjectOf(data, size);
    if (!input) return;
    float factor = 2.0f;
    if (const auto experiment = input->find("experiment"); experiment != input->end()) {
      try {
        factor = OrderedJson(*experiment).get<DenChestExperimentData>().Config.DragonPowerDivideFactor;
      } catch (const std::exception&) {
      }
    }
    factor = FloatOf(*input, "factor", factor);
    if (const auto powers = input->find("powers"); powers != input->end() && powers->is_array())
      for (const Json& power : *powers)
        (void)DenChestPointSystem::PointsFor(JsonIntegerOf<std::int32_t>(power).value_or(0), factor);

    const auto setup = input->find("data");
    if (setup == input->end()) return;
    ashvale::DenChestData chest;
    try {
      chest = OrderedJson(*setup).get<ashvale::DenChestData>();
    } catch (const std::exception&) {
      return;
    }
    const std::optional<DenChestRewardContent> content = DenChestRewardContent::FromData(chest, nullptr);
    if (!content) return;
    DenChestRewardDraws::Services services;
    services.highestDiscoveredVisibleLevel = [](const std::string& chain) {
      return static_cast<std::int32_t>(chain.size());
    };
    services.eggCandidates = [] { return std::vector<std::string>{"Egg_A0", "Egg_B0", "Egg_C0"}; };
    services.ownedCounts = [](const std::vector<std::string>& names) {
      DenChestRewardDraws::ItemCounts owned;
      for (std::size_t i = 0; i < names.size(); ++i) owned[names[i]] = static_cast<std::int32_t>(i);
      return owned;
    };
    std::mt19937 random(1);
    for (const bool premium : {false, true}) {
      const std::size_t levels = premium ? content->premiumDenChestContents.size() : content->denChestContents.size();
      for (std::size_t level = 1; level <= levels && level <= 16; ++level) {
        const QVDenChestContent* entry = content->Entry(static_cast<std::int32_t>(level), premium);
        if (!entry) continue;
        (void)DenChestRewardDraws::DrawRandomItems(*content, *entry, services, random);
        (void)DenChestRewardDraws::DrawRandomEggs(*content, *entry, services, random);
      }
    }
  });
}

// A daily gem pass row (the sync object's JSON text): imported, written and read back in the binary
// form, then run as the game runs a loaded pass: missed days counted, today paid, a CRM grant added
// and saved again.
int DailyPassRow(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const QVSyncObject row(Text(data, size));
    auto record = std::make_shared<SaveData_DailyPass>(row);
    if (const QVBinaryResult<Bytes> bytes = WriteBinaryRecord(*record))
      (void)ReadBinaryRecord<SaveData_DailyPass>(bytes.Value());
    auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
    pack->NumberOfGems = 25;
    pack->SubscriptionDays = DailyPassManager::kCrmGrantDays;
    DailyPassServices services;
    services.now = [] { return UtcDateTime{std::chrono::sys_days{std::chrono::year{2027} / 1 / 3}}; };
    services.catalogue = [pack] { return std::vector<std::shared_ptr<const PremiumCurrencyPackDefinition>>{pack}; };
    DailyPassManager manager(std::move(services));
    manager.InitFromSaveData(record);
    if (const DailyPass* pass = manager.Running()) (void)pass->DaysMissed();
    (void)manager.TryGiveTodaysGems();
    (void)manager.CRM_CreditDailyGemPack();
    if (const std::shared_ptr<SaveData_DailyPass> saved = manager.GetSaveDataObject())
      (void)saved->Export().WriteToJson();
  });
}

// The season record: read, then each quest's fast finish priced at a few progress shares.
int SeasonRecord(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const Json json = Json::parse(Text(data, size), nullptr, false);
    if (json.is_discarded()) return;
    const RoyalPassRecordRead read = ReadRoyalPassExperimentData(json);
    if (!read.data) return;
    for (const SeasonQuestData& quest : read.data->Quests)
      for (const float progress : {0.0f, 0.5f, 1.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        (void)RoyalPassManager::CalculateDiscount(progress, quest.FastFinish.MaxDiscount, quest.FastFinish.Cost);
  });
}

// A competition notice's content, read as each notice code reads it.
int CompetitionAnswer(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const std::string content(Text(data, size));
    for (std::int32_t code = 1000; code <= 1010; ++code)
      (void)QVNakamaCompetition::GetNotificationPayloadFromContent(code, content);
  });
}

// {"experiment": the notification record, "now", "homes": [{"minutes","sleepers","appointment"}],
// "denChest": {"end","hour"}, "chalices": {"missing","left","each"}}: the batch built and scheduled.
int NotificationsConfig(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const std::optional<Json> input = ObjectOf(data, size);
    if (!input) return;
    NotificationExperimentData experiment;
    if (const auto record = input->find("experiment"); record != input->end()) {
      try {
        experiment = OrderedJson(*record).get<NotificationExperimentData>();
      } catch (const std::exception&) {
      }
    }
    // The device clock, not data: held within the years the clock shows.
    const std::int64_t now =
        std::clamp<std::int64_t>(IntegerOf<std::int64_t>(*input, "now", 1'800'000'000), 0, 253402300799);
    NotificationSources sources;
    sources.localNow = [now] { return now; };
    sources.experiment = [experiment] { return experiment; };
    if (const auto homes = input->find("homes"); homes != input->end() && homes->is_array()) {
      std::vector<SleepingHomeState> read;
      for (const Json& home : *homes) {
        if (!home.is_object()) continue;
        read.push_back({FloatOf(home, "minutes", 0.0f), IntegerOf<int>(home, "sleepers", 1),
                        IntegerOf<std::int64_t>(home, "appointment", now)});
      }
      sources.dragonHomes = [read] { return std::optional<std::vector<SleepingHomeState>>(read); };
    }
    if (const auto chest = input->find("denChest"); chest != input->end() && chest->is_object()) {
      const DenChestState state{IntegerOf<std::int64_t>(*chest, "end", now), FloatOf(*chest, "hour", 17.0f)};
      sources.denChest = [state] { return std::optional<DenChestState>(state); };
    }
    if (const auto chalices = input->find("chalices"); chalices != input->end() && chalices->is_object()) {
      // Bounded as the wallet bounds them: the chalice sum is not one of these readers.
      const ChaliceRefillState state{IntegerOf<int>(*chalices, "missing", 0) % 100,
                                     IntegerOf<std::int64_t>(*chalices, "left", 0) % 86400,
                                     IntegerOf<std::int64_t>(*chalices, "each", 0) % 86400};
      sources.chalices = [state] { return std::optional<ChaliceRefillState>(state); };
    }
    const platform::LocalNotificationsPackage::Own handedOver;
    QVNotifications notifications(QVNotificationsServices{}, std::move(sources));
    std::vector<NotificationData> batch = notifications.BuildBatch();
    notifications.Schedule(batch);
  });
}

// One realm experiment document read as each of the realm's readers; its text also as the stored
// call-to-action state.
int ArcadiaData(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const std::string text(Text(data, size));
    bool failed = false;
    (void)ArcadiaCallToActionState::FromJson(text, failed);
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return;
    std::string error;
    if (const auto chest = ArcaneChestContentExperimentData::FromJson(json, &error))
      (void)chest->GetChestContentsAsList();
    (void)ArcadiaShopExperimentData::FromJson(json, &error);
    (void)ArcadiaGrindingEventRewardsExperimentData::FromJson(json, &error);
    (void)ArcadiaSeasonRewardsExperimentData::FromJson(json, &error);
  });
}

// A China back-end answer body, read as a counter answer.
int ChinaCounters(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const Json json = Json::parse(Text(data, size), nullptr, false);
    if (json.is_discarded()) return;
    GameCounterResponse counter;
    (void)counter.Read(json);
    BaseResponse base;
    (void)base.Read(json);
  });
}

// The input as a whole token, and as the claims of a token.
int AccountToken(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const std::string text(Text(data, size));
    (void)QVAccountToken::JwtToClaims(text);
    (void)QVAccountToken::GetGameAccountId(text);
    std::string claims = Base64::Encode(text);
    for (char& c : claims) c = c == '+' ? '-' : c == '/' ? '_' : c;
    while (!claims.empty() && claims.back() == '=') claims.pop_back();
    const std::string token = "eyJhbGciOiJIUzI1NiJ9." + claims + ".c2ln";
    (void)QVAccountToken::JwtToClaims(token);
    (void)QVAccountToken::GetGameAccountId(token);
  });
}

}  // namespace

const std::array<FuzzEntry, 8>& NumberReaderEntries() {
  static const std::array<FuzzEntry, 8> entries = {{
      {"den_chest_data", &DenChestData},
      {"daily_pass_row", &DailyPassRow},
      {"season_record", &SeasonRecord},
      {"competition_answer", &CompetitionAnswer},
      {"notifications_config", &NotificationsConfig},
      {"arcadia_data", &ArcadiaData},
      {"china_counters", &ChinaCounters},
      {"account_token", &AccountToken},
  }};
  return entries;
}

}  // namespace ashvale::fuzz
