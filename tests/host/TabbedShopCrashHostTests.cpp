// The tabbed shop's basket against a kill: before every start two eggs are put into the camp's basket
// of the saved player record; the host hands the basket out as one orb when the camp has loaded and
// saves the camp with the emptied basket, and is killed with SIGKILL at a seeded moment around that
// save. After every kill the database holds each egg ever bought exactly once: in the basket or in
// an orb on the camp.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEgg = "Dragon_Crimson_0";
constexpr const char* kSaveLine = "ShopV2: saving Level_Home with the basket handed out";

class Database {
 public:
  explicit Database(const fs::path& file) {
    if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(m_db);
      m_db = nullptr;
    }
  }
  ~Database() { sqlite3_close(m_db); }
  bool Open() const { return m_db != nullptr; }

  std::string Text(const std::string& sql, const std::string& file) const {
    std::string text;
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &row, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(row, 1, file.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(row) == SQLITE_ROW &&
        sqlite3_column_text(row, 0))
      text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    sqlite3_finalize(row);
    return text;
  }
  std::string Data(const std::string& file) const { return Text("SELECT data FROM storage WHERE file = ?;", file); }
  std::string Integrity() const {
    std::string text;
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(m_db, "PRAGMA integrity_check;", -1, &check, nullptr);
    while (sqlite3_step(check) == SQLITE_ROW) text += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    return text;
  }
  // Appends the items to the camp's basket of the saved player record (a new basket list).
  bool PutIntoBasket(int eggs) const {
    std::string items = "{";
    for (int i = 0; i < eggs; ++i) items += (i ? "," : "") + ("\"" + std::to_string(i) + "\":{\"0\":\"" + kEgg + "\",\"1\":false}");
    items += "}";
    const std::string basket = "{\"0\":{\"0\":\"Level_Home\",\"1\":" + items + "}}";
    sqlite3_stmt* row = nullptr;
    bool done = sqlite3_prepare_v2(m_db, "UPDATE storage SET data = json_set(data, '$.\"64\".\"1\"', json(?)) WHERE file = ?;",
                                   -1, &row, nullptr) == SQLITE_OK;
    done = done && sqlite3_bind_text(row, 1, basket.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
           sqlite3_bind_text(row, 2, "_playerData", -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(row) == SQLITE_DONE;
    sqlite3_finalize(row);
    return done && sqlite3_changes(m_db) == 1;
  }

 private:
  sqlite3* m_db = nullptr;
};

// The eggs in the camp's basket (what is not yet handed out) and in the camp's record (the orbs).
struct Eggs {
  std::size_t basket = 0;
  std::size_t camp = 0;
};

Eggs Count(const Database& db) {
  Eggs eggs;
  eggs.basket = host_test::Count(db.Text("SELECT json_extract(data, '$.\"64\".\"1\"') FROM storage WHERE file = ?;",
                                         "_playerData"),
                                 kEgg);
  eggs.camp = host_test::Count(db.Data("Level_Home"), kEgg);
  return eggs;
}

TEST(TabbedShopCrashHost, KilledAroundTheBasketsSaveEveryEggIsInTheBasketOrOnTheCampOnce) {
  constexpr int kKills = 30;
  constexpr int kEggsPerStart = 2;
  constexpr unsigned kSeed = 20261228;
  const fs::path dir = testing_support::UniqueTempPath("ashvale-basket-crash");
  const fs::path data = dir / "data";
  fs::create_directories(dir);
  host_test::StoreTermsAccepted(data);
  const std::vector<std::string> arguments{ASHVALE_EXECUTABLE, "--frames", "150",      "--dt",          "0.1",
                                           "--seed",           "7",        "--level",  "Level_Home",    "--data-dir",
                                           data.string(),      "--content", ASHVALE_CONTENT_DIR};
  // A first start that quits by itself makes the saves.
  {
    testing_support::ChildProcess first(arguments);
    ASSERT_TRUE(first.Started());
    first.ReadLinesUntil(std::chrono::steady_clock::now() + std::chrono::seconds(120), [](const std::string&) { return false; });
    ASSERT_EQ(first.Wait(), 0);
  }
  std::size_t campBaseline = 0;
  {
    const Database db(data / "files" / "av_db.db");
    ASSERT_TRUE(db.Open());
    campBaseline = Count(db).camp;
  }

  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int> killAfterMicros(0, 60000);
  std::size_t bought = 0;
  int handedOut = 0, stillInBasket = 0, noSaveLine = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    {
      const Database db(data / "files" / "av_db.db");
      ASSERT_TRUE(db.Open());
      const Eggs before = Count(db);
      // What the basket held is kept: the new eggs join it.
      ASSERT_TRUE(db.PutIntoBasket(static_cast<int>(before.basket) + kEggsPerStart));
      bought += kEggsPerStart;
    }
    testing_support::ChildProcess child(arguments);
    ASSERT_TRUE(child.Started());
    bool sawSave = false;
    child.ReadLinesUntil(std::chrono::steady_clock::now() + std::chrono::seconds(120), [&sawSave](const std::string& line) {
      sawSave = line.find(kSaveLine) != std::string::npos;
      return sawSave;
    });
    if (!sawSave) ++noSaveLine;
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(killAfterMicros(random));
    child.ReadLinesUntil(killAt, [](const std::string&) { return false; });
    child.Kill();

    const Database db(data / "files" / "av_db.db");
    ASSERT_TRUE(db.Open());
    ASSERT_EQ(db.Integrity(), "ok");
    const Eggs after = Count(db);
    ASSERT_EQ(after.basket + after.camp - campBaseline, bought) << "basket " << after.basket << ", camp "
                                                                 << after.camp - campBaseline;
    if (after.basket == 0) ++handedOut;
    else ++stillInBasket;
  }
  std::printf("[basket crash test] kills=%d eggs_bought=%zu basket_handed_out=%d basket_kept=%d no_save_line=%d\n",
              kKills, bought, handedOut, stillInBasket, noSaveLine);
  EXPECT_EQ(noSaveLine, 0) << "every start reached the basket's save";
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
