/*
 * Runs the preference store against a real engine and a real JSON file, checking values through
 * the store, through the engine's preferences and on disk. The fixture boots an engine and then a
 * store over it, and a restart tears both down and boots them again on the same folder, so what
 * reads back afterwards came from the file. Writes marked Later stay pending until a Now write, an
 * explicit persist or the end of the application. A scripted in-memory adapter stands beside the
 * real one where a test needs failing writes or differing answers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "save/PersistencyService.h"
#include "save/PlayerPrefsAdapter.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;

// The store over the stored-preferences adapter, as the app builds it, on an engine whose
// preferences live in a real file under a fresh data folder.
class PreferenceStoreTest : public testing::Test {
 protected:
  // Stays the same for the whole test, so an engine booted by Restart finds the file that the
  // previous one left.
  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-prefs");
  // Declared before the store, so default destruction also takes the store down first and the
  // engine after it.
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<PersistencyService> store;

  void SetUp() override { Boot(); }
  void TearDown() override {
    // The folder is removed last because an engine going down can still write its preferences file
    // into it.
    store.reset();
    engine.reset();
    std::filesystem::remove_all(m_dir);
  }

  void Boot() {
    // The new engine is built before the assignment releases an old one, so callers reset the old
    // engine first. Otherwise the new engine could load the file before the old one had written
    // its last values.
    engine = std::make_unique<platform::Engine>(platform::EngineOptions{.dataDir = m_dir, .contentDir = {}});
    store = std::make_unique<PersistencyService>(
        std::vector<std::shared_ptr<IDataStoreAdapter>>{std::make_shared<PlayerPrefsAdapter>(OnlyUseStrings::No, "")});
    // The store is a plain object here, so the fixture makes the lifecycle calls itself, Awake
    // before Start.
    store->Awake();
    store->Start();
  }

  // The engine goes down first, as when the process ends; then a new engine and store come up.
  void Restart() {
    // The reverse of the order in TearDown: the store is still alive while the engine shuts down,
    // so its pending writes and key lists can reach the file. With the store gone first, this path
    // would not be exercised.
    engine.reset();
    store.reset();
    Boot();
  }

  std::filesystem::path File() const { return m_dir / "preferences.json"; }

  // The stored preferences file as it is on disk now.
  nlohmann::json OnDisk() const {
    // A file that does not exist reads as an empty object, so lookups report a missing entry. A
    // file that exists but is not valid JSON makes the parse throw and fails the test.
    std::ifstream in(File());
    if (!in) return nlohmann::json::object();
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
  }
  // Each entry is an object with its value under "v". This suits text entries such as the key
  // lists; a numeric "v" would make get throw, so numbers are compared through OnDisk instead. The
  // contains check comes first because indexing a const document with an absent key is not
  // allowed.
  std::optional<std::string> StoredText(const char* entry) const {
    const nlohmann::json doc = OnDisk();
    if (!doc.contains(entry)) return std::nullopt;
    return doc[entry].at("v").get<std::string>();
  }
};

TEST_F(PreferenceStoreTest, WritesSurviveARestartWithTheirKeyListsOnDisk) {
  store->SetInt("a", 1, PreferenceFlush::Later);
  // The Now write flushes the pending "a" along with "b", which is why both names stand in the
  // list, joined as "a||b".
  store->SetInt("b", 2, PreferenceFlush::Now);
  EXPECT_EQ(StoredText(PlayerPrefsAdapter::DbIntKeys), "a||b");
  EXPECT_EQ(OnDisk()["a"]["v"], 1);
  EXPECT_EQ(OnDisk()["b"]["v"], 2);

  Restart();
  EXPECT_EQ(store->GetInt("a", 0), 1);
  EXPECT_EQ(store->GetInt("b", 0), 2);
  EXPECT_EQ(store->GetKeys(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(PreferenceStoreTest, EveryTypeReadsBackAfterARestart) {
  store->SetLong("t", 42, PreferenceFlush::Now);
  EXPECT_EQ(store->GetLong("t", 0), 42);
  // A long is kept as text: the number, the type name and the assembly name, separated by "#T#".
  // The tag lets a reload tell it from an ordinary string, since both are filed in the string key
  // list.
  EXPECT_EQ(StoredText("t"),
            "42#T#System.Int64#T#mscorlib, Version=4.0.0.0, Culture=neutral, "
            "PublicKeyToken=b77a5c561934e089");
  EXPECT_EQ(StoredText(PlayerPrefsAdapter::DbStringKeys), "t");

  store->SetLong("big", -9000000000123LL, PreferenceFlush::Later);
  store->SetFloat("volume", 0.25f, PreferenceFlush::Later);
  store->SetString("name", "ash", PreferenceFlush::Later);
  store->SetBool("f", true, PreferenceFlush::Now);
  // A true bool has the same stored value as the int 1, so its name goes into a key list of its
  // own.
  EXPECT_EQ(OnDisk()["f"]["v"], 1);
  EXPECT_EQ(StoredText(PlayerPrefsAdapter::DbBoolKeys), "f");
  // Even with two longs stored, no list of long keys is written.
  EXPECT_FALSE(StoredText(PlayerPrefsAdapter::DbLongKeys).has_value());

  Restart();
  EXPECT_EQ(store->GetLong("t", 0), 42);
  EXPECT_EQ(store->GetLong("big", 0), -9000000000123LL);
  EXPECT_FLOAT_EQ(store->GetFloat("volume", 0.0f), 0.25f);
  EXPECT_EQ(store->GetString("name", ""), "ash");
  EXPECT_TRUE(store->GetBool("f", false));
}

TEST_F(PreferenceStoreTest, TheOlderFileFormIsRead) {
  // The engine is shut down before the fixture file is put in place, so nothing it writes on the
  // way out can replace that file.
  engine.reset();
  store.reset();
  std::filesystem::create_directories(m_dir);
  // copy_file without options throws if the target exists, so this also relies on the first boot
  // having left no preferences file behind.
  std::filesystem::copy_file(std::filesystem::path(ASHVALE_FIXTURES_DIR) / "save" / "preferences_older_form.json",
                             File());
  // Capturing starts before Boot because the rebuild error is logged while the store loads.
  LogCapture log;
  Boot();

  EXPECT_EQ(store->GetInt("coins", 0), 7);
  EXPECT_EQ(store->GetInt("level", 0), 3);  // "coins||gone||||level": the empty piece is dropped
  EXPECT_EQ(store->GetLong("stamp", 0), 5000000000LL);
  EXPECT_EQ(store->GetString("name", ""), "ash");
  EXPECT_TRUE(store->GetBool("sound", false));
  EXPECT_FLOAT_EQ(store->GetFloat("volume", 0.0f), 0.5f);
  // A listed key whose entry is gone, and a tagged text of a type that is not rebuilt, are skipped.
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_FALSE(store->HasKey("odd"));
  // The one message comes from "odd"; the listed key "gone", which has no entry, does not produce
  // it.
  EXPECT_EQ(log.Count("Something went wrong rebuilding our object!"), 1);

  // The lists are written again in this version's form: long values are filed as strings, and
  // "name", listed as a bool over a text entry, stays a string.
  store->PersistData();
  EXPECT_EQ(StoredText(PlayerPrefsAdapter::DbIntKeys), "coins||level");
  EXPECT_FALSE(StoredText(PlayerPrefsAdapter::DbLongKeys).has_value());
  EXPECT_EQ(StoredText(PlayerPrefsAdapter::DbBoolKeys), "sound");
  EXPECT_EQ(StoredText(PlayerPrefsAdapter::DbFloatKeys), "volume");
  // "odd" stays in the list although HasKey denies it, so persisting does not drop a key whose
  // text could not be rebuilt.
  EXPECT_EQ(StoredText(PlayerPrefsAdapter::DbStringKeys), "name||odd||stamp");

  // A second load goes through the rewritten lists, showing that the converted form reads back to
  // the same values.
  Restart();
  EXPECT_EQ(store->GetLong("stamp", 0), 5000000000LL);
  EXPECT_EQ(store->GetString("name", ""), "ash");
}

// How the application lets go of the store's unflushed writes.
enum class Ending { Pause, Quit, EngineShutdown };

// Adds the ending as a test parameter; each ending runs on its own fixture instance and therefore
// its own data folder.
class UnflushedWritesTest : public PreferenceStoreTest, public testing::WithParamInterface<Ending> {};

TEST_P(UnflushedWritesTest, ArePersistedWhenTheApplicationLetsGo) {
  // Flushing one key first puts an int list on disk, so the check below can tell a list that is
  // out of date from one that was never written.
  store->SetInt("kept", 1, PreferenceFlush::Now);
  store->SetInt("c", 3, PreferenceFlush::Later);
  // An engine save of its own writes the value, but the key lists still lack the key.
  ASSERT_TRUE(engine->preferences().Save());
  EXPECT_EQ(StoredText(PlayerPrefsAdapter::DbIntKeys), "kept");

  // Pause and Quit leave the engine object in place, while the shutdown case destroys it. From
  // here on the test therefore looks at the file and the store and leaves the engine pointer alone
  // until Restart.
  switch (GetParam()) {
    case Ending::Pause:
      engine->SetApplicationPaused(true);
      break;
    case Ending::Quit:
      engine->Quit();
      break;
    case Ending::EngineShutdown:
      engine.reset();
      break;
  }
  // Checked before Restart, whose own engine shutdown could otherwise be what wrote the list.
  EXPECT_EQ(StoredText(PlayerPrefsAdapter::DbIntKeys), "kept||c");
  EXPECT_FALSE(store->HasUnflushedWrites());

  Restart();
  EXPECT_EQ(store->GetInt("c", 0), 3);
}

INSTANTIATE_TEST_SUITE_P(Endings, UnflushedWritesTest,
                         testing::Values(Ending::Pause, Ending::Quit, Ending::EngineShutdown));

TEST_F(PreferenceStoreTest, AKeyHoldsTheTypeOfItsLastWrite) {
  LogCapture log;
  // Reading an absent key returns the caller's default and logs nothing, unlike the type mismatch
  // below.
  EXPECT_EQ(store->GetInt("k", 3), 3);
  EXPECT_TRUE(log.Entries().empty());

  store->SetInt("k", 5, PreferenceFlush::Later);
  EXPECT_EQ(store->GetInt("k", 0), 5);
  EXPECT_TRUE(store->HasKey("k"));
  // A read of the wrong type returns the caller's default rather than converting the 5 to text,
  // and logs the two types.
  EXPECT_EQ(store->GetString("k", "x"), "x");
  EXPECT_TRUE(log.Contains("Key Type verification failed for k. Actual Type: int Wanted Type: string"));

  store->SetString("k", "text", PreferenceFlush::Now);
  EXPECT_EQ(store->GetString("k", "x"), "text");
  EXPECT_EQ(store->GetInt("k", 7), 7);
  EXPECT_EQ(store->GetKeys(), std::vector<std::string>{"k"});
  // When the last int key changes type, the int list entry is removed altogether, not stored as an
  // empty text.
  EXPECT_FALSE(StoredText(PlayerPrefsAdapter::DbIntKeys).has_value());
  EXPECT_EQ(StoredText(PlayerPrefsAdapter::DbStringKeys), "k");

  Restart();
  EXPECT_EQ(store->GetString("k", "x"), "text");
}

TEST_F(PreferenceStoreTest, RemoveForgetsTheKeyAndItsListEntryFollowsAtTheNextPersist) {
  int calls = 0;
  store->AddListener("a", OnKeyChangedEvent([&calls](const std::string&, const PreferenceValue&) { ++calls; }));
  store->SetInt("a", 1, PreferenceFlush::Later);
  store->SetInt("b", 2, PreferenceFlush::Now);

  store->Remove("a");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", 7), 7);
  // The one call is from SetInt on "a": Remove does not notify, and "b" has no listener.
  EXPECT_EQ(calls, 1);
  store->PersistData();
  EXPECT_EQ(StoredText(PlayerPrefsAdapter::DbIntKeys), "b");
  store->Remove("b");
  store->PersistData();
  EXPECT_FALSE(StoredText(PlayerPrefsAdapter::DbIntKeys).has_value());

  Restart();
  EXPECT_TRUE(store->GetKeys().empty());
}

TEST_F(PreferenceStoreTest, DeleteAllEmptiesTheEnginePreferencesAndKeepsTheListeners) {
  // Written past the store, so it is in none of the key lists, and DeleteAll still has to clear
  // it.
  engine->preferences().SetString("written_by_other_code", "x");
  std::vector<PreferenceValue> seen;
  store->AddListener("sound",
                     OnKeyChangedEvent([&seen](const std::string&, const PreferenceValue& v) { seen.push_back(v); }));
  store->SetBool("sound", true, PreferenceFlush::Now);

  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("sound"));
  EXPECT_FALSE(engine->preferences().HasKey("written_by_other_code"));
  EXPECT_FALSE(engine->preferences().HasKey(PlayerPrefsAdapter::DbBoolKeys));
  store->SetBool("sound", false, PreferenceFlush::Now);
  // Two values for two writes: the listener outlives DeleteAll, and DeleteAll itself does not call
  // it.
  EXPECT_EQ(seen, (std::vector<PreferenceValue>{true, false}));
}

TEST_F(PreferenceStoreTest, ListenersRunAfterTheAdaptersHaveTheValue) {
  std::vector<std::string> calls;
  // The check sits inside the callback because order is the point: the engine must already hold
  // the new value when the listener runs, even for a Later write.
  const OnKeyChangedEvent listener([&](const std::string& key, const PreferenceValue& value) {
    calls.push_back(key + "=" + PreferenceValueText(value));
    EXPECT_EQ(engine->preferences().GetString("token"), "t-1");
  });
  store->AddListener("token", listener);
  // Adding the same listener again registers it a second time, so one write gives two calls.
  store->AddListener("token", listener);
  store->SetString("token", "t-1", PreferenceFlush::Later);
  EXPECT_EQ(calls, (std::vector<std::string>{"token=t-1", "token=t-1"}));

  // Removes one of the two registrations, so the next write still gives one call.
  store->RemoveListener("token", listener);
  calls.clear();
  store->SetString("token", "t-1", PreferenceFlush::Later);
  EXPECT_EQ(calls.size(), 1u);

  // A listener that throws: the value is already stored, and the writer gets the exception.
  store->AddListener("fails", OnKeyChangedEvent([](const std::string&, const PreferenceValue&) {
                       throw std::runtime_error("listener failed");
                     }));
  EXPECT_THROW(store->SetInt("fails", 4, PreferenceFlush::Later), std::runtime_error);
  EXPECT_EQ(store->GetInt("fails", 0), 4);
  EXPECT_EQ(engine->preferences().GetInt("fails"), 4);
}

// An in-memory adapter that can fail its writes or answer other values than the store holds.
class ScriptedAdapter final : public IDataStoreAdapter, public IDataStoreAdapterFuture {
 public:
  bool failWrites = false;
  // While unset, GetInt hands back the default it was given; once set, it gives this answer for
  // every key.
  std::optional<int> intAnswer;
  // Holds the key of each successful write in call order, with "*" for DeleteAll and "persist" for
  // PersistData.
  std::vector<std::string> writes;

  void Set(std::string_view key, const PreferenceValue&) override { Write(key); }
  void SetFloat(std::string_view key, float, PreferenceFlush) override { Write(key); }
  void SetLong(std::string_view key, std::int64_t, PreferenceFlush) override { Write(key); }
  void SetInt(std::string_view key, int, PreferenceFlush) override { Write(key); }
  void SetString(std::string_view key, std::string_view, PreferenceFlush) override { Write(key); }
  void SetBool(std::string_view key, bool, PreferenceFlush) override { Write(key); }
  void Remove(std::string_view key) override { Write(key); }
  void DeleteAll() override { Write("*"); }
  // No keys here and false from HasKey: the adapter presents itself as empty, whatever was written
  // to it.
  std::vector<std::string> GetKeys() const override { return {}; }
  void PersistData() override { Write("persist"); }
  std::optional<PreferenceValue> Get(std::string_view, const std::optional<PreferenceValue>& d) const override {
    return d;
  }
  bool HasKey(std::string_view) const override { return false; }
  float GetFloat(std::string_view, float d) const override { return d; }
  std::int64_t GetLong(std::string_view, std::int64_t d) const override { return d; }
  int GetInt(std::string_view, int d) const override { return intAnswer.value_or(d); }
  std::string GetString(std::string_view, std::string_view d) const override { return std::string(d); }
  bool GetBool(std::string_view, bool d) const override { return d; }

  std::string Name() const override { return "scripted"; }
  // Adds a marker entry, by which a test can see that the adapter's own details reach the failure
  // report.
  void FillPayloadForKey(std::string_view, std::map<std::string, PreferenceValue>& payload) const override {
    payload["reads"] = 1;
  }

 private:
  void Write(std::string_view key) {
    // Thrown before the key is recorded, so a failed call leaves no trace in writes.
    if (failWrites) throw std::runtime_error("storage is read-only");
    writes.emplace_back(key);
  }
};

TEST_F(PreferenceStoreTest, AFailingAdapterIsWarnedAboutAndTheOthersStillRun) {
  auto failing = std::make_shared<ScriptedAdapter>();
  auto second = std::make_shared<ScriptedAdapter>();
  store->AddDatabase(failing);
  store->AddDatabase(second);
  // Drops whatever was written while the adapters were being added, leaving the list to the two
  // calls made below.
  second->writes.clear();
  // Failing from now on: a failure while adapters are added ends the synchronisation instead.
  failing->failWrites = true;
  int calls = 0;
  store->AddListener("k", OnKeyChangedEvent([&calls](const std::string&, const PreferenceValue&) { ++calls; }));

  LogCapture log;
  store->SetInt("k", 1, PreferenceFlush::Later);
  store->PersistData();
  EXPECT_EQ(store->GetInt("k", 0), 1);
  EXPECT_EQ(calls, 1);
  // This adapter was added after the failing one and still gets both calls.
  EXPECT_EQ(second->writes, (std::vector<std::string>{"k", "persist"}));
  EXPECT_EQ(engine->preferences().GetInt("k"), 1);
  // Counted twice because both SetInt and PersistData reach the failing adapter, and each failure
  // is logged.
  EXPECT_EQ(log.Count("Future adapter got exception while writing: 'storage is read-only' when execution a "
                      "command. Adapter: scripted"),
            2);
}

TEST_F(PreferenceStoreTest, AFutureAdapterThatDisagreesIsReportedOncePerKey) {
  auto future = std::make_shared<ScriptedAdapter>();
  future->intAnswer = 9;
  store->AddDatabase(future);
  std::vector<std::map<std::string, PreferenceValue>> reports;
  const auto handler = AdapterFailedHandler(
      [&reports](IPersistencyService*, const AdapterFailedEventArgs& args) { reports.push_back(args.Payload); });
  store->AddOnAdapterFailed(handler);
  store->SetInt("k", 5, PreferenceFlush::Later);

  // The store's 5 is returned although the future adapter answers 9. The second read disagrees
  // just the same but adds no report.
  EXPECT_EQ(store->GetInt("k", 0), 5);
  EXPECT_EQ(store->GetInt("k", 0), 5);
  ASSERT_EQ(reports.size(), 1u);
  // The actual data is the store's value, 5, not the adapter's 9, and "reads" comes from
  // FillPayloadForKey.
  EXPECT_EQ(reports[0], (std::map<std::string, PreferenceValue>{{"adapter", std::string("scripted")},
                                                                {"storage_key", std::string("k")},
                                                                {"actual_data", std::string("5")},
                                                                {"actual_data_type", std::string("int")},
                                                                {"reads", 1}}));
  // An agreeing answer raises nothing for another key.
  future->intAnswer = 6;
  // A fresh key is used because "k" has been reported already and would stay silent whatever the
  // answer.
  store->SetInt("m", 6, PreferenceFlush::Later);
  EXPECT_EQ(store->GetInt("m", 0), 6);
  EXPECT_EQ(reports.size(), 1u);
  // The handler refers to the local reports vector, which is gone by the time TearDown destroys
  // the store.
  store->RemoveOnAdapterFailed(handler);
}

TEST_F(PreferenceStoreTest, TheStringsOnlyAdapterKeepsEveryValueAsTextWithAPrefix) {
  // Used directly, not added to the store, though it writes to the same engine preferences.
  PlayerPrefsAdapter adapter(OnlyUseStrings::Yes, "p/");
  adapter.SetInt("i", -12, PreferenceFlush::Later);
  adapter.SetFloat("f", 0.75f, PreferenceFlush::Later);
  adapter.SetBool("b", true, PreferenceFlush::Later);
  adapter.SetLong("l", 7000000000LL, PreferenceFlush::Now);
  const platform::Preferences& preferences = engine->preferences();
  EXPECT_EQ(preferences.GetString("p/i"), "-12");
  EXPECT_EQ(preferences.GetString("p/f"), "0.75");
  EXPECT_EQ(preferences.GetString("p/b"), "True");
  // The list entry's own name carries the prefix while the keys inside it do not. All four types
  // share the string list, in the order they were written.
  EXPECT_EQ(preferences.GetString("p/database_string_Keys"), "i||f||b||l");
  EXPECT_EQ(adapter.GetInt("i", 0), -12);
  EXPECT_FLOAT_EQ(adapter.GetFloat("f", 0.0f), 0.75f);
  EXPECT_TRUE(adapter.GetBool("b", false));
  EXPECT_EQ(adapter.GetLong("l", 0), 7000000000LL);
  adapter.SetString("i", "not a number", PreferenceFlush::Later);
  // Text that is no number makes the int read throw; the default of 0 is not used as a fallback.
  EXPECT_THROW((void)adapter.GetInt("i", 0), std::invalid_argument);
}

TEST_F(PreferenceStoreTest, NoLogLineHoldsAPreferenceValue) {
  Logger& storeLogger = Logger::Factory::Create<PersistencyService>();
  Logger& adapterLogger = Logger::Factory::Create<PlayerPrefsAdapter>();
  // The levels are saved because the loggers outlive this test; left at All, they would change the
  // output of later ones.
  const LogLevel storeLevel = storeLogger.Level();
  const LogLevel adapterLevel = adapterLogger.Level();
  storeLogger.SetLevel(LogLevel::All);
  adapterLogger.SetLevel(LogLevel::All);
  LogCapture log;

  // The texts to search for, in the form a logged value would take, such as "0.125" for the float.
  const std::vector<std::string> values = {"device-token-5f3a", "4242", "31337", "0.125", "8800000000"};
  store->SetString("push_token", values[0], PreferenceFlush::Later);
  store->SetInt("counter", 4242, PreferenceFlush::Later);
  store->SetBool("flag", true, PreferenceFlush::Later);
  store->SetString("account", values[2], PreferenceFlush::Later);
  store->SetFloat("ratio", 0.125f, PreferenceFlush::Later);
  store->SetLong("stamp", 8800000000LL, PreferenceFlush::Now);
  // A deliberate type mismatch, so the warning it logs is among the lines searched for the value
  // 4242.
  EXPECT_EQ(store->GetString("counter", "fallback"), "fallback");
  // Done while the levels are still raised, so the lines logged during shutdown and loading are
  // searched as well.
  Restart();
  EXPECT_EQ(store->GetString("push_token", ""), values[0]);

  storeLogger.SetLevel(storeLevel);
  adapterLogger.SetLevel(adapterLevel);
  // These two lines show that detailed messages were captured; without them the loop below would
  // also pass on an empty log.
  EXPECT_TRUE(log.Contains("Syncing databases!"));
  EXPECT_TRUE(log.Contains("[MultiBackendDatabase] Reading in key from foreign DB: push_token"));
  for (const LogCapture::Entry& entry : log.Entries())
    for (const std::string& value : values) EXPECT_EQ(entry.message.find(value), std::string::npos) << entry.message;
}

}  // namespace
}  // namespace ashvale
