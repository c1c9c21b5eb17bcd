#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/NameTable.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SerialEvent.h"
#include "platform/engine/TextArena.h"
#include "support/FileText.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

platform::EngineOptions InDir(const fs::path& dir) {
  platform::EngineOptions options;
  options.dataDir = dir;
  return options;
}

struct TempDir {
  fs::path path;
  TempDir() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("ashvale-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

TEST(Preferences, SurviveARestartWithTheirTypes) {
  TempDir dir;
  {
    platform::Engine engine(InDir(dir.path));
    auto& prefs = engine.preferences();
    prefs.SetInt("count", 42);
    prefs.SetFloat("volume", 0.75f);
    prefs.SetString("name", "Dragon \u9f99");
    prefs.SetString("gone", "x");
    prefs.DeleteKey("gone");
    ASSERT_TRUE(prefs.Save());
  }
  platform::Engine engine(InDir(dir.path));
  auto& prefs = engine.preferences();
  EXPECT_EQ(prefs.GetInt("count"), 42);
  EXPECT_FLOAT_EQ(prefs.GetFloat("volume"), 0.75f);
  EXPECT_EQ(prefs.GetString("name"), "Dragon \u9f99");
  EXPECT_FALSE(prefs.HasKey("gone"));
  // A value read as another type reads as the default.
  EXPECT_EQ(prefs.GetInt("volume", -1), -1);
  EXPECT_EQ(prefs.GetString("count", "d"), "d");
  EXPECT_FALSE(fs::exists(dir.path / "preferences.json.tmp")) << "the first save renames its temporary file";
}

// Every save after the first swaps the new text in and keeps the temporary file for the next one.
// After a save that follows the removal of a key not set again since (a token, the player's data
// after a deletion) it is emptied, so the removed value stays in no file; the credentials' is
// emptied after every save. Otherwise the shared store's holds the text before, which names no key
// the file does not (its value may be older), until the next save overwrites it whole. A value
// changed, deleted or set again is written as it is.
TEST(Preferences, LaterSavesLeaveNoRemovedValueInTheTemporaryFileAndWriteEveryChange) {
  TempDir dir;
  for (const auto access : {platform::Preferences::Access::Shared, platform::Preferences::Access::Private}) {
    const bool shared = access == platform::Preferences::Access::Shared;
    SCOPED_TRACE(shared ? "shared" : "private");
    const fs::path file = dir.path / (shared ? "shared.json" : "private.json");
    fs::path temporary = file;
    temporary += ".tmp";
    {
      platform::Preferences prefs(file, access);
      prefs.SetString("token", "secret-1");
      prefs.SetString("gone", "x");
      prefs.SetInt("count", 1);
      ASSERT_TRUE(prefs.Save());
      prefs.DeleteKey("token");
      prefs.DeleteKey("gone");
      prefs.SetInt("count", 2);
      ASSERT_TRUE(prefs.Save());
      ASSERT_TRUE(fs::exists(temporary));
      EXPECT_EQ(testing_support::ReadFileText(temporary), "") << "the save after a removal";
      const std::string afterRemoval = testing_support::ReadFileText(file);
      prefs.SetString("gone", "back");
      ASSERT_TRUE(prefs.Save());
      EXPECT_EQ(testing_support::ReadFileText(temporary), shared ? afterRemoval : "");
      // A key removed and set again before the save is no removal. The shorter text written over
      // the longer one kept leaves nothing of it behind.
      prefs.SetString("gone", "");
      ASSERT_TRUE(prefs.Save());
      const std::string before = testing_support::ReadFileText(file);
      prefs.DeleteKey("count");
      prefs.SetInt("count", 3);
      ASSERT_TRUE(prefs.Save());
      EXPECT_EQ(testing_support::ReadFileText(temporary), shared ? before : "");
      const platform::Preferences written(file, access);
      EXPECT_EQ(written.Entries().size(), 2u);
      EXPECT_EQ(written.GetInt("count"), 3);
      EXPECT_EQ(written.GetString("gone", "missing"), "");
      // Emptying the store is a removal too.
      prefs.DeleteAll();
      ASSERT_TRUE(prefs.Save());
      EXPECT_EQ(testing_support::ReadFileText(temporary), "") << "the save after emptying the store";
      EXPECT_EQ(testing_support::ReadFileText(file), "{}");
      prefs.SetString("gone", "back");
      prefs.SetInt("count", 2);
      ASSERT_TRUE(prefs.Save());
    }
    const platform::Preferences reread(file, access);
    EXPECT_FALSE(reread.HasKey("token"));
    EXPECT_EQ(reread.GetString("gone"), "back");
    EXPECT_EQ(reread.GetInt("count"), 2);
  }
}

// A save that fails after a removal leaves the emptying to the next save that writes.
TEST(Preferences, TheSaveAfterAFailedOneStillEmptiesTheTemporaryFileOfARemovedValue) {
  TempDir dir;
  const fs::path file = dir.path / "shared.json";
  const fs::path temporary = dir.path / "shared.json.tmp";
  platform::Preferences prefs(file);
  prefs.SetString("token", "secret-1");
  ASSERT_TRUE(prefs.Save());
  prefs.DeleteKey("token");
  fs::create_directory(temporary);  // the temporary file cannot be opened
  EXPECT_FALSE(prefs.Save());
  fs::remove(temporary);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(testing_support::ReadFileText(temporary), "");
  EXPECT_EQ(testing_support::ReadFileText(file), "{}");
}

TEST(Preferences, UnsavedChangesAreSavedWhenTheEngineEnds) {
  TempDir dir;
  { platform::Engine(InDir(dir.path)).preferences().SetInt("k", 5); }
  platform::Engine engine(InDir(dir.path));
  EXPECT_EQ(engine.preferences().GetInt("k"), 5);
  engine.preferences().DeleteAll();
  EXPECT_FALSE(engine.preferences().HasKey("k"));
}

// Texts kept as the bytes they came as (an id from a stored file, a value from a download) need not
// be UTF-8. They never stop a save: each malformed sequence is written as U+FFFD, every other text
// and value is kept, and the engine's own saves (pause, quit, its end) go through as well.
TEST(Preferences, TextsThatAreNotUtf8AreSavedWithReplacementCharacters) {
  struct Case {
    const char* label;
    std::string value;
    std::string saved;
  };
  const Case cases[] = {
      {"a lone byte FF", "\xff", "\xef\xbf\xbd"},
      {"a cut sequence inside a word", "lb_\xe9\x99_id", "lb_\xef\xbf\xbd_id"},
      {"an overlong encoding", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"good UTF-8 is unchanged", "Dragon \u9f99", "Dragon \u9f99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    testing_support::LogCapture log;
    {
      platform::Engine engine(InDir(dir.path));
      engine.preferences().SetInt("count", 3);
      engine.preferences().SetString("stored", c.value);
      EXPECT_TRUE(engine.preferences().Save());
      engine.preferences().SetString("stored_later", c.value);
      engine.SetApplicationPaused(true);
      engine.preferences().SetString("stored_at_quit", c.value);
      engine.Quit();
      engine.preferences().SetString("stored_at_end", c.value);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    platform::Engine engine(InDir(dir.path));
    EXPECT_FALSE(fs::exists(dir.path / "preferences.json.corrupt"));
    EXPECT_EQ(engine.preferences().GetInt("count"), 3);
    for (const char* key : {"stored", "stored_later", "stored_at_quit", "stored_at_end"})
      EXPECT_EQ(engine.preferences().GetString(key), c.saved) << key;
  }
}

// Every save is a synced write of the whole file: one that would write what the file already holds
// (a value set to what it was, changes that came back) writes nothing. The file is taken away after
// each save here, so a write shows as the file being back.
TEST(Preferences, ASaveWritesTheFileOnlyWhenItsTextChanges) {
  TempDir dir;
  platform::Engine engine(InDir(dir.path));
  auto& prefs = engine.preferences();
  const fs::path file = dir.path / "preferences.json";
  const auto saveWrote = [&] {
    EXPECT_TRUE(prefs.Save());
    const bool wrote = fs::exists(file);
    fs::remove(file);
    return wrote;
  };
  prefs.SetInt("count", 1);
  prefs.SetFloat("volume", 0.5f);
  prefs.SetString("name", "a");
  EXPECT_TRUE(saveWrote());
  prefs.SetInt("count", 1);
  prefs.SetFloat("volume", 0.5f);
  prefs.SetString("name", "a");
  EXPECT_FALSE(saveWrote()) << "the same values";
  prefs.SetInt("count", 2);
  prefs.SetInt("count", 1);
  prefs.SetString("extra", "x");
  prefs.DeleteKey("extra");
  EXPECT_FALSE(saveWrote()) << "changes that came back";
  prefs.SetFloat("count", 1.0f);
  EXPECT_TRUE(saveWrote()) << "the same number as another type";
  prefs.SetString("name", "b");
  ASSERT_TRUE(prefs.Save());
  const platform::Preferences reread(file);
  EXPECT_EQ(reread.GetString("name"), "b");
  EXPECT_FLOAT_EQ(reread.GetFloat("count"), 1.0f);
}

// Saves asked for without waiting for an answer (SaveSoon) during a frame make one write at its end:
// none of them writes while the frame runs, the write holds every value set before the frame ended,
// and one asked for outside a frame writes at once. The file is taken away to see a write.
TEST(Preferences, SavesAskedForDuringAFrameMakeOneWriteAtItsEnd) {
  TempDir dir;
  platform::Engine engine(InDir(dir.path));
  const fs::path file = dir.path / "preferences.json";
  struct Saver final : platform::Component {
    fs::path file;
    int frameSaves = 3;
    std::vector<bool> fileThereAfterSave;
    void Update() override {
      for (int i = 0; i < frameSaves; ++i) {
        engine().preferences().SetInt("step" + std::to_string(i), i);
        engine().preferences().SaveSoon();
        fileThereAfterSave.push_back(fs::exists(file));
      }
    }
  };
  auto* saver = engine.CreateGameObject("Saver")->AddComponent<Saver>();
  saver->file = file;
  engine.Advance(0.1);
  EXPECT_EQ(saver->fileThereAfterSave, std::vector<bool>(3, false)) << "no save writes during the frame";
  ASSERT_TRUE(fs::exists(file)) << "the frame's end writes";
  {
    const platform::Preferences written(file);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(written.GetInt("step" + std::to_string(i), -1), i);
  }
  fs::remove(file);
  saver->frameSaves = 0;
  engine.Advance(0.1);
  EXPECT_FALSE(fs::exists(file)) << "a frame without saves writes nothing";
  engine.preferences().SetInt("outside", 1);
  engine.preferences().SaveSoon();
  EXPECT_TRUE(fs::exists(file)) << "outside a frame the save writes at once";
}

TEST(Preferences, CorruptFileIsKeptAsideAndReported) {
  TempDir dir;
  std::ofstream(dir.path / "preferences.json") << "{not json";
  testing_support::LogCapture log;
  platform::Engine engine(InDir(dir.path));
  EXPECT_FALSE(engine.preferences().HasKey("anything"));
  EXPECT_TRUE(fs::exists(dir.path / "preferences.json.corrupt"));
  EXPECT_EQ(log.Errors().size(), 1u);
}

// A float preference is read only as a finite number within the range of float; any other value
// keeps the file aside, reported, as a corrupt one is.
TEST(Preferences, AFloatOutsideTheRangeOfFloatKeepsTheFileAside) {
  struct Case {
    const char* value;
    bool reads;
  };
  const Case cases[] = {
      {"1.5", true}, {"-2", true}, {"1e300", false}, {"-1e39", false}, {"\"1.5\"", false}, {"null", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TempDir dir;
    const fs::path file = dir.path / "preferences.json";
    std::ofstream(file) << R"({"volume":{"t":"f","v":)" << c.value << R"(},"name":{"t":"s","v":"Ember"}})";
    testing_support::LogCapture log;
    const platform::Preferences read(file);
    EXPECT_EQ(read.HasKey("volume"), c.reads);
    EXPECT_EQ(read.HasKey("name"), c.reads);
    EXPECT_EQ(fs::exists(dir.path / "preferences.json.corrupt"), !c.reads);
    EXPECT_EQ(log.Errors().size(), c.reads ? 0u : 1u);
    if (c.reads) EXPECT_FLOAT_EQ(read.GetFloat("volume"), static_cast<float>(std::stod(c.value)));
  }
}

// Kept texts stay as they were however many come after them, across blocks, with texts longer than
// a block between them, and the arena keeps texts again after it is cleared.
TEST(TextArena, KeptTextsStayWhileMoreAreKept) {
  platform::TextArena arena(16);
  std::vector<std::pair<std::string, std::string_view>> kept;
  for (int i = 0; i < 200; ++i) {
    const std::string text =
        i % 17 == 0 ? std::string(40 + i, static_cast<char>('a' + i % 26)) : "name_" + std::to_string(i);
    kept.emplace_back(text, arena.Keep(text));
  }
  for (const auto& [text, view] : kept) EXPECT_EQ(view, text);
  EXPECT_TRUE(arena.Keep("").empty());
  arena.Clear();
  EXPECT_EQ(arena.Keep("again"), "again");
}

// A name keeps its id while the table lives, however many come after it (past the room made too);
// the empty name is id 0, and a name never interned is not found.
TEST(NameTable, ANameKeepsItsIdAndItsText) {
  platform::NameTable table(4);
  std::vector<std::uint32_t> ids;
  for (int i = 0; i < 40; ++i) ids.push_back(table.Intern("name_" + std::to_string(i % 20)));
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(ids[i], ids[i % 20]) << i;
    EXPECT_EQ(table.Text(ids[i]), "name_" + std::to_string(i % 20));
    EXPECT_EQ(table.Find("name_" + std::to_string(i % 20)), ids[i]);
  }
  EXPECT_EQ(table.size(), 21u);
  EXPECT_EQ(table.Intern(""), platform::NameTable::kEmpty);
  EXPECT_EQ(table.Find("name_"), platform::NameTable::kEmpty);
  table.Clear();
  EXPECT_EQ(table.Find("name_3"), platform::NameTable::kEmpty);
  EXPECT_EQ(table.Intern("again"), 1u);
}

TEST(Resources, LoadsByKeyWithOrWithoutExtensionAndRefusesEscapes) {
  TempDir dir;
  fs::create_directories(dir.path / "Levels");
  std::ofstream(dir.path / "Levels" / "camp.xml") << "<map/>";
  std::ofstream(dir.path / "secret.txt") << "no";
  platform::Resources res;
  res.SetRoot(dir.path / "Levels");
  auto camp = res.LoadText("camp");
  ASSERT_TRUE(camp);
  EXPECT_EQ(camp->name, "camp");
  EXPECT_EQ(camp->text, "<map/>");
  EXPECT_TRUE(res.LoadText("camp.xml"));

  for (const char* key : {"../secret", "../secret.txt", "/etc/passwd", "a//b", "", "./camp", "a\\b"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(platform::Resources::IsValidKey(key));
    EXPECT_FALSE(res.LoadText(key));
  }
  res.AddText("Levels/memory", "in memory");
  EXPECT_EQ(res.LoadText("Levels/memory")->text, "in memory");
  EXPECT_EQ(res.LoadText("Levels/memory")->name, "memory");
}

TEST(SerialEvent, CallsInOrderAndRemovesByIdentity) {
  struct Target {
    std::vector<int>* seen;
    void OnValue(int v) { seen->push_back(v * 10); }
  };
  std::vector<int> seen;
  Target target{&seen};
  platform::SerialEvent<int> event;
  platform::Delegate<void(int)> lambda = [&seen](int v) { seen.push_back(v); };
  event.AddListener(lambda);
  event.AddListener(platform::Delegate<void(int)>::Bind<&Target::OnValue>(&target));
  event.Invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 10}));

  event.RemoveListener(platform::Delegate<void(int)>::Bind<&Target::OnValue>(&target));
  event.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
  event.RemoveListener([](int) {});  // a different lambda is not the listener
  EXPECT_EQ(event.GetListenerCount(), 1);
  event.RemoveListener(lambda);
  EXPECT_EQ(event.GetListenerCount(), 0);

  platform::SerialEvent<int, float, std::string, bool> four;
  int calls = 0;
  four.AddListener([&](int, float, std::string s, bool b) { calls += (s == "x" && b) ? 1 : 0; });
  four.Invoke(1, 2.0f, "x", true);
  EXPECT_EQ(calls, 1);
}

TEST(Clock, DeviceTimeFollowsRealTimeAndOffset) {
  platform::EngineOptions options;
  options.utcStart = 1'700'000'000.0;
  options.utcOffsetSeconds = 8 * 3600;
  platform::Engine engine(options);
  engine.clock().SetTimeScale(0.0f);
  engine.RunFrames(4, 0.5);
  EXPECT_DOUBLE_EQ(engine.clock().UtcNowSeconds(), 1'700'000'002.0);
  EXPECT_DOUBLE_EQ(engine.clock().LocalNowSeconds(), 1'700'000'002.0 + 28800.0);
  EXPECT_DOUBLE_EQ(engine.clock().time(), 0.0);
  EXPECT_DOUBLE_EQ(engine.clock().realtimeSinceStartup(), 2.0);
  EXPECT_EQ(engine.clock().frameCount(), 4);
  EXPECT_FLOAT_EQ(engine.clock().deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(engine.clock().unscaledDeltaTime(), 0.5f);
}

}  // namespace
