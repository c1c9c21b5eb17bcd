/*
 * Takes the key-value experiment data from request to cache, mostly against a loopback server
 * while the test thread drives the engine. The manager's functions are static and act on the
 * manager in use, so a test begins a new run by filling the fixture's slot again and calling Init.
 * Requests pass through a wrapper around the real client, and its two totals tell the fixture when
 * to stop waiting. Loaded data is read back through the manager, cached texts straight from a
 * store that lasts for the whole test. A second kind of service keeps the callbacks, so that a
 * test can let answers come late.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "KVStoreModule.h"
#include "game/experiments/KvStoreManager.h"
#include "platform/engine/Engine.h"
#include "save/PersistencyService.h"
#include "services/KVStoreService.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using testing_support::LogCapture;
using Answer = loopback::KVStoreModule::ScriptedAnswer;
using Type = KvStoreManager::ExperimentType;
// The server and the clients of these tests must be given the same text, since the answers carry a
// signature that is checked.
constexpr const char* kSecret = "5c7b5c0f0c063ec8079ba397bfff9388";

// The cache set-up and the checks loop over this list, so a type left out would go unchecked. Its
// order is not the sending order: TreasureTower stands before BabyDragonsPack here.
constexpr Type kAll[] = {Type::DailyRewards,         Type::DragonHomes,   Type::BasicCamp,
                         Type::ExclusiveStarterPack, Type::TreasureTower, Type::BabyDragonsPack,
                         Type::DragonShrine,         Type::FlybyShop,     Type::FlybyShopMystic};

std::string ContentFile(const std::string& relative) {
  return (std::filesystem::path(ASHVALE_CONTENT_DIR) / relative).string();
}

// Forwards to the real client and counts the answers, so a test knows when all have come back.
class CountingStore final : public IKVStoreService {
 public:
  explicit CountingStore(IKVStoreService& inner) : m_inner(inner) {}
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // sent goes up before the request is forwarded, so an answer given inside the call cannot put
  // answered ahead of it. Both outcomes count as answers, and an empty callback is skipped. The
  // callbacks hold this, so the wrapper has to live until they have run.
  void GetValueForNamespaceKeyPair(const std::string& ns, const std::string& variantKey, const std::string& key,
                                   SuccessCallback success, ErrorCallback error) override {
    ++sent;
    keys.push_back(key);
    m_inner.GetValueForNamespaceKeyPair(
        ns, variantKey, key,
        [this, success](const KVStoreData& data) {
          ++answered;
          if (success) success(data);
        },
        [this, error](std::int32_t code) {
          ++answered;
          if (error) error(code);
        });
  }
  int sent = 0;
  int answered = 0;
  std::vector<std::string> keys;  // in the order sent

 private:
  // Not owned: the wrapped service must outlive this object.
  IKVStoreService& m_inner;
};

// Holds every request until the test answers them.
class HeldStore final : public IKVStoreService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // Keeps only the success callback, so a held request can be answered with a value but never with
  // an error.
  void GetValueForNamespaceKeyPair(const std::string&, const std::string&, const std::string&, SuccessCallback success,
                                   ErrorCallback) override {
    held.push_back(std::move(success));
  }
  // Hands the same value to each held request. The list is moved out first, so a request made from
  // inside a callback goes into the fresh list and does not disturb the one being walked.
  void AnswerAll(const nlohmann::ordered_json& value) {
    std::vector<SuccessCallback> answering = std::move(held);
    held.clear();
    for (const SuccessCallback& success : answering)
      if (success) success(KVStoreData{std::optional<nlohmann::ordered_json>(value)});
  }
  std::vector<SuccessCallback> held;
};

class KvStoreManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // Port 0 lets the system pick a free port; Url() gives the address actually in use.
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
    engine.Advance(0.02);
  }
  void TearDown() override {
    // The manager leaves use before the server stops, so the end of the server cannot bring it one
    // more failure.
    manager.reset();
    server.Stop();
  }

  // The content's nine entries, each with its own recognisable value.
  void ServeNine() {
    loopback::KVStoreModule::Entries entries;
    manager.emplace();
    // Each entry's value is the name of its type, so BasicCamp answers {"fresh":"BasicCamp"} and a
    // mixed-up answer would show. The server's triple is namespace, key, variant, while
    // GetValueForNamespaceKeyPair takes the variant second.
    for (const auto& [type, entry] : KvStoreManager::RemoteExperiments())
      entries[{entry.Namespace, entry.Key, entry.VariantKey}] = Json{{"fresh", KvStoreManager::TypeName(type)}};
    server.SetEntries(std::move(entries));
  }

  // One start of the manager against `url`; frames run until every request has been answered.
  void StartManager(const std::string& url) {
    KVStoreServiceSettings settings;
    settings.sharedSecret = kSecret;
    settings.urlMappings[Environment::Production] = url;
    service = std::make_unique<KVStoreService>(ChinaRemoteService::Config{"ashvalecna", "player-7", "android", "1.4.2"},
                                               settings, 2.0f);
    counting = std::make_unique<CountingStore>(*service);
    // Ends the run before it: a second call in one test starts with nothing loaded, but over the
    // same store and so with the cache the last run left.
    manager.emplace(counting.get(), store.get());
    KvStoreManager::Init();
    // Init has sent its requests by the time it returns, so equal totals mean that nothing is
    // outstanding. Failures count too, which is why an address that cannot be reached also ends
    // the wait.
    Pump([&] { return counting->answered >= counting->sent; });
  }

  // Steps the engine by hand until done holds. After sixty seconds it returns without failing the
  // test, so the caller's next check has to notice that the condition was not met.
  template <class Done>
  void Pump(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine.Advance(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Starts from an array, which the expected results never are, so a call that left data untouched
  // would show: a type that is not ready must turn it into an empty object. Dumping and parsing
  // brings the manager's JSON type into the one the checks compare with.
  Json Get(Type type) {
    KvStoreManager::Json data = KvStoreManager::Json::array();
    const bool ready = KvStoreManager::TryGetExperimentData(type, data);
    return Json{{"ready", ready}, {"data", Json::parse(data.dump())}};
  }
  static std::string Id(Type type) { return KvStoreManager::RemoteExperiments().at(type).GetID(); }
  std::string Url() const { return server.BaseUrl(); }

  // The manager of the test's run (a new run: emplace again).
  std::optional<testing_support::OwnSlot<KvStoreManager>> manager{std::in_place};
  platform::Engine engine;
  loopback::KVStoreModule server{{{}, kSecret}};
  std::shared_ptr<PersistencyService> store =
      std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
  // Declared above the wrapper that refers to it: members are destroyed in reverse order, so the
  // wrapper goes first.
  std::unique_ptr<KVStoreService> service;
  std::unique_ptr<CountingStore> counting;
};

TEST_F(KvStoreManagerTest, TheNineEntriesKeepTheirCacheIdsAndOrder) {
  manager.emplace();
  // The id is namespace, key and variant in brackets. It is also the key in the store, so a change
  // to its form would leave the texts cached by earlier starts unfound.
  EXPECT_EQ(Id(Type::DailyRewards), "[vireq,av_daily_streak,conservative]");
  EXPECT_EQ(Id(Type::DragonShrine), "[vireq,av_dragonshrine.test,Variant1]");
  ServeNine();
  StartManager(Url());
  // Sent in the table's order (BabyDragonsPack before TreasureTower), with the player's envelope
  // (the server sees them in whatever order they arrive).
  for (const loopback::RecordedRequest& request : server.Record().Entries()) EXPECT_EQ(request.userId, "player-7");
  EXPECT_EQ(server.Record().Count("/get"), 9);
  const std::vector<std::string>& keys = counting->keys;
  EXPECT_EQ(keys,
            (std::vector<std::string>{"av_daily_streak", "av_dragonhouse_test2", "av_basic_camp_test",
                                      "av_limited_time_offer_starter_pack", "av_limited_time_offer_5",
                                      "av_treasure_tower", "av_dragonshrine.test", "av_fbs", "av_fbs_mystic_offer"}));
}

// Starts of the manager, each from its own cache against its own answers.
struct StartCase {
  // Describes the row for the reader; the generated test name uses the row's index, since this
  // text has spaces and punctuation.
  const char* name;
  // When false, the client is pointed at port 1 of the local machine, where the requests are
  // expected to fail.
  bool network;
  // Cached texts before the start, by type.
  std::vector<std::pair<Type, std::string>> cache;
  // Scripted answers, by type.
  std::vector<std::pair<Type, Answer>> answers;
  // After the start: which types are ready, and what the cache then holds by type ("" for none).
  std::vector<Type> ready;
  std::vector<std::pair<Type, std::string>> cacheAfter;
  std::vector<std::string> logged;
  // How many of the nine requests count as loaded. Null data counts, an error code or a wrong
  // signature does not. A nine also decides the expected end state.
  int counted;
};

// Differs from the server's "fresh" values, so the text found afterwards tells whether the cache
// or an answer was used.
const std::string kCached = R"({"cached":true})";

std::vector<std::pair<Type, std::string>> FullCache() {
  std::vector<std::pair<Type, std::string>> cache;
  for (const Type type : kAll) cache.emplace_back(type, kCached);
  return cache;
}

// The cache is written only when all nine requests count. One error or wrong signature leaves the
// count at 8: the types that were answered are ready, but the store stays as it was, empty or with
// the old texts.
std::vector<StartCase> Cases() {
  std::vector<Type> all(std::begin(kAll), std::end(kAll));
  const auto allBut = [](Type left) {
    std::vector<Type> types;
    for (const Type type : kAll)
      if (type != left) types.push_back(type);
    return types;
  };
  // Shared by the two rows whose DragonHomes answer has no usable data. Such an answer still
  // counts, so the total is 9 and caching goes ahead; the text "null" is stored for DragonHomes,
  // which stays not ready.
  const std::vector<Type> allButDragonHomes = allBut(Type::DragonHomes);
  return {
      {"first start without network: nothing ready, nothing cached",
       false,
       {},
       {},
       {},
       {{Type::DailyRewards, ""}, {Type::DragonHomes, ""}, {Type::FlybyShopMystic, ""}},
       {},
       0},
      {"a full cache and one failing fetch: all ready, the cache not rewritten",
       true,
       FullCache(),
       {{Type::DragonShrine, Answer::WithError(10000001)}},
       all,
       {{Type::DailyRewards, kCached}, {Type::DragonShrine, kCached}},
       {"NamespaceOrKeyNotFound (DragonShrine)=> 10000001"},
       8},
      {"a value not found is logged with its code",
       true,
       {},
       {{Type::TreasureTower, Answer::WithError(10000002)}},
       allBut(Type::TreasureTower),
       {{Type::TreasureTower, ""}},
       {"ValueNotFound (TreasureTower)=> 10000002"},
       8},
      {"an answer that fails the check counts as a failure and writes nothing",
       true,
       {},
       {{Type::BasicCamp, Answer::WithData(Json{{"x", 1}}).WrongSignature()}},
       allBut(Type::BasicCamp),
       {{Type::DailyRewards, ""}},
       {},
       8},
      {"a null data is cached as null and is not ready",
       true,
       {},
       {{Type::DragonHomes, Answer::WithNullData()}},
       allButDragonHomes,
       {{Type::DragonHomes, "null"}, {Type::BasicCamp, R"({"fresh":"BasicCamp"})"}},
       {"KVStore remote experiments are cached."},
       9},
      {"an answer whose data is not an object counts as no data and is reported",
       true,
       {},
       {{Type::DragonHomes, Answer::WithData(Json("a text"))}},
       allButDragonHomes,
       {{Type::DragonHomes, "null"}},
       {"is not {\"value\": {\"data\": object}}"},
       9},
  };
}

class KvStoreStartTest : public KvStoreManagerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(KvStoreStartTest, OneStart) {
  const StartCase& c = GetParam();
  ServeNine();
  // The cached texts and the scripted answers have to be in place before StartManager, which loads
  // and fetches in one go. Answers are queued by the entry's key alone and take the place of what
  // ServeNine set for that key.
  for (const auto& [type, text] : c.cache) store->SetString(Id(type), text, PreferenceFlush::Later);
  for (const auto& [type, answer] : c.answers)
    server.QueueAnswer(KvStoreManager::RemoteExperiments().at(type).Key, answer);
  LogCapture log;
  StartManager(c.network ? Url() : "http://127.0.0.1:1");

  for (const Type type : kAll) {
    SCOPED_TRACE(KvStoreManager::TypeName(type));
    const bool expected = std::find(c.ready.begin(), c.ready.end(), type) != c.ready.end();
    const Json got = Get(type);
    EXPECT_EQ(got["ready"], expected) << got;
    if (!expected) EXPECT_EQ(got["data"], Json::object()) << "a type that is not ready leaves an empty map";
  }
  for (const auto& [type, text] : c.cacheAfter) {
    SCOPED_TRACE(KvStoreManager::TypeName(type));
    EXPECT_EQ(store->GetString(Id(type), ""), text);
  }
  for (const std::string& line : c.logged) EXPECT_TRUE(log.Contains(line)) << line;
  EXPECT_EQ(KvStoreManager::LoadedDataCounter(), c.counted);
  // Below nine the state stays Fetching even though every request has been answered by now.
  EXPECT_EQ(KvStoreManager::CurrentState(),
            c.counted == 9 ? KvStoreManager::State::Caching : KvStoreManager::State::Fetching);
  if (c.counted < 9) EXPECT_FALSE(log.Contains("KVStore remote experiments are cached."));
}

INSTANTIATE_TEST_SUITE_P(Table, KvStoreStartTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(KvStoreManagerTest, ANullCachedAtOneStartIsFoundButNotReadyAtTheNext) {
  ServeNine();
  // Null data counts as an answer, so this first start reaches nine and writes the whole cache,
  // with "null" for this one type.
  server.QueueAnswer("av_dragonhouse_test2", Answer::WithNullData());
  StartManager(Url());
  ASSERT_EQ(store->GetString(Id(Type::DragonHomes), ""), "null");

  // Begins after the first start, so the line looked for below can only come from the second.
  LogCapture log;
  // No server can be reached now, so whatever is ready comes from the cache the first start wrote.
  // The stored null is found there but gives no data.
  StartManager("http://127.0.0.1:1");
  EXPECT_TRUE(log.Contains("Cache found for KvStore av_dragonhouse_test2."));
  EXPECT_FALSE(Get(Type::DragonHomes)["ready"]);
  EXPECT_EQ(Get(Type::BasicCamp)["data"], (Json{{"fresh", "BasicCamp"}})) << "the rest comes from the cache";
}

TEST_F(KvStoreManagerTest, ACorruptCacheEntryIsNoDataRemovedAndReported) {
  ServeNine();
  // Two ways of being unreadable: a text cut short, which is not JSON at all, and on the next line
  // a valid array where an object is needed. Each is removed and logged once, hence the count of
  // two.
  store->SetString(Id(Type::DragonHomes), "{\"data\": [1, 2", PreferenceFlush::Later);
  store->SetString(Id(Type::BasicCamp), "[1, 2]", PreferenceFlush::Later);
  store->SetString(Id(Type::DailyRewards), kCached, PreferenceFlush::Later);
  LogCapture log;
  StartManager("http://127.0.0.1:1");
  EXPECT_FALSE(Get(Type::DragonHomes)["ready"]);
  EXPECT_FALSE(Get(Type::BasicCamp)["ready"]);
  EXPECT_FALSE(store->HasKey(Id(Type::DragonHomes)));
  EXPECT_FALSE(store->HasKey(Id(Type::BasicCamp)));
  EXPECT_EQ(log.Count("is unreadable"), 2);
  EXPECT_EQ(Get(Type::DailyRewards)["data"], (Json{{"cached", true}})) << "the start goes on with the rest";
}

TEST_F(KvStoreManagerTest, AForcedFetchAnswersTheCallerAndChangesNothingStored) {
  ServeNine();
  store->SetString(Id(Type::FlybyShop), kCached, PreferenceFlush::Later);
  // Without a server the cached text is what gets loaded, which the next line confirms before the
  // fetch is tried.
  StartManager("http://127.0.0.1:1");
  ASSERT_EQ(Get(Type::FlybyShop)["data"], (Json{{"cached", true}}));

  // The same store now reachable: a feature's own fetch.
  KVStoreServiceSettings settings;
  settings.sharedSecret = kSecret;
  settings.urlMappings[Environment::Production] = Url();
  KVStoreService reachable(ChinaRemoteService::Config{"ashvalecna", "player-7", "android", "1.4.2"}, settings, 2.0f);
  // Init is not called on this new manager, so nothing is loaded in it. The forced fetch hands its
  // answer to the callback alone, which is why the type is still not ready afterwards.
  manager.emplace(&reachable, store.get());
  store->SetString(Id(Type::FlybyShop), kCached, PreferenceFlush::Later);
  std::optional<Json> fresh;
  // The data may be empty; turning that into a JSON null gives fresh a value in that case too, so
  // the wait ends and the comparison fails at once.
  KvStoreManager::ForceFetchExperimentData(
      Type::FlybyShop, [&](const KvStoreManager::Data& data) { fresh = Json::parse(data ? data->dump() : "null"); },
      nullptr);
  Pump([&] { return fresh.has_value(); });
  EXPECT_EQ(fresh, (Json{{"fresh", "FlybyShop"}}));
  EXPECT_FALSE(Get(Type::FlybyShop)["ready"]) << "nothing loaded in this (reset) run";
  // The stored text is still the cached one, although a fresh value has come back for the same
  // type.
  EXPECT_EQ(store->GetString(Id(Type::FlybyShop), ""), kCached);
}

TEST_F(KvStoreManagerTest, AnAnswerReachesOnlyTheManagerThatAskedAndOnlyWhileItIsInUse) {
  HeldStore held;
  manager.emplace(&held, store.get());
  KvStoreManager::Init();
  // The requests are held inside Init itself, so all nine are there without running a frame.
  ASSERT_EQ(held.held.size(), 9u);
  {
    // Another manager in use (another game context's): the first one's answers change neither.
    testing_support::OwnSlot<KvStoreManager> other(&held, store.get());
    // The answers belong to the first manager, but the static queries now act on the other one:
    // the count and the ready flag read here are the other's. Once the block ends the first is in
    // use again, and its own count is checked after it.
    held.AnswerAll({{"late", true}});
    EXPECT_EQ(KvStoreManager::LoadedDataCounter(), 0);
    EXPECT_FALSE(Get(Type::DailyRewards)["ready"]);
  }
  EXPECT_EQ(KvStoreManager::LoadedDataCounter(), 0) << "the answers that came while it was not in use are gone";
  EXPECT_EQ(KvStoreManager::CurrentState(), KvStoreManager::State::Fetching);

  // Asked again while in use, its answers land and all nine are cached.
  KvStoreManager::Init();
  // The earlier callbacks are used up, so only the nine of this second Init are held. They run
  // directly in this call, with no frames needed, and take the count from 0 to 9, which sets off
  // the caching.
  held.AnswerAll({{"fresh", true}});
  EXPECT_EQ(KvStoreManager::LoadedDataCounter(), 9);
  EXPECT_EQ(Get(Type::DailyRewards)["data"], (Json{{"fresh", true}}));
  EXPECT_EQ(KvStoreManager::CurrentState(), KvStoreManager::State::Caching);
  EXPECT_EQ(store->GetString(Id(Type::DailyRewards), ""), R"({"fresh":true})");
}

TEST_F(KvStoreManagerTest, WithoutAServiceTheStoreFailsAndAnswersFalse) {
  // Built without a service or a store, so Init has nothing to send through and ends in Failed,
  // unlike a start whose requests go out and fail, which stays in Fetching.
  manager.emplace();
  LogCapture log;
  KvStoreManager::Init();
  EXPECT_EQ(KvStoreManager::CurrentState(), KvStoreManager::State::Failed);
  EXPECT_TRUE(log.Contains("KvStoreService is not ready to use."));
  EXPECT_FALSE(Get(Type::DailyRewards)["ready"]);
}

TEST_F(KvStoreManagerTest, TheContentEntriesServeAllNineAndTheDragonHouseDocument) {
  loopback::KVStoreModule::Entries entries;
  std::string problem;
  // The checks below depend on these entries, so a file that cannot be read ends the test here
  // with the reason.
  ASSERT_TRUE(loopback::KVStoreModule::ReadEntries(ContentFile("config/kvstore.json"), entries, problem)) << problem;
  server.SetEntries(std::move(entries));
  LogCapture log;
  StartManager(Url());
  EXPECT_EQ(KvStoreManager::LoadedDataCounter(), 9);
  EXPECT_EQ(log.Count("KVStore remote experiments are cached."), 1);
  const Json house = Get(Type::DragonHomes);
  ASSERT_TRUE(house["ready"]);
  // The first "data" is the wrapper added by Get, the second belongs to the document itself.
  EXPECT_EQ(house["data"]["data"]["DragonHouseId"], "Level_MonsterHouse_1");
  // A key the store does not know answers its code.
  server.QueueAnswer("none", Answer::WithError(0));
  std::optional<int> code;
  KVStoreServiceSettings settings;
  settings.sharedSecret = kSecret;
  settings.urlMappings[Environment::Production] = Url();
  KVStoreService client(ChinaRemoteService::Config{"ashvalecna", "player-7", "android", "1.4.2"}, settings, 2.0f);
  // A known key with an unknown variant gives 10000002, and the unknown key further down gives
  // 10000001: the codes the manager logs as ValueNotFound and NamespaceOrKeyNotFound. No success
  // callback is passed, so a success would leave code empty and fail the check after the wait.
  client.GetValueForNamespaceKeyPair("vireq", "Variant9", "av_fbs", nullptr, [&](std::int32_t c) { code = c; });
  Pump([&] { return code.has_value(); });
  EXPECT_EQ(code, 10000002);
  // Without this the second wait would end at once on the code left by the first request.
  code.reset();
  client.GetValueForNamespaceKeyPair("vireq", "x", "av_unknown", nullptr, [&](std::int32_t c) { code = c; });
  Pump([&] { return code.has_value(); });
  EXPECT_EQ(code, 10000001);
}

}  // namespace
}  // namespace ashvale
