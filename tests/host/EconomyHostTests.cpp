// The economy reached in play through the host's own start-up: a coin of the camp tapped through the
// touch input reaches the wallet and the saved player file; a coin worth more than the wallet's room
// leaves the rest as an overflow object, which a touch where it is drawn collects once the wallet
// has room; and a lost level, the world map and another level leave no stale object behind in the
// game's lists, while the objects restored from the second level's save keep their GUIDs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "TipReader.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/Cell.h"
#include "board/CellList.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "board/Tween.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameBoardHooks.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::Currencies;
using ashvale::CurrencyID;
using ashvale::DrawnObject;
using host_test::Count;

// The first live, resting object of the template on the board.
DrawnObject* RestingOne(const std::string& prefab) {
  for (const auto& handle : ashvale::GameBoardContext::CurrentBoard()->Registries().GetAllDrawnObjects()) {
    DrawnObject* object = handle.Get();
    if (object && object->IsInitialized() && !object->IsDying() && object->PrefabName() == prefab &&
        (object->GetMetaCell() || !object->RequiresCellPlacement()) &&
        object->MatchState() == ashvale::MatchStateID::Idle)
      return object;
  }
  return nullptr;
}

bool LevelPlaying(const std::string& id) {
  const ashvale::Game* game = ashvale::Game::Instance();
  const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  return ashvale::Game::GameState() == ashvale::GameStateID::InLevel && level && level->ID() == id &&
         level->State() == ashvale::LevelStateID::Playing;
}

// A finger pressed on the object through the engine's touch input: on its cell, or where it is drawn
// for an object off the grid; false when there is no screen point for it.
bool PressOn(const DrawnObject& object) {
  std::optional<platform::Vector2> point;
  if (const ashvale::Cell* anchor = object.GetMetaCell() ? object.GetMetaCell()->Anchor() : nullptr) {
    const ashvale::Game* game = ashvale::Game::Instance();
    const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    if (level) point = level->ScreenPointOfCell(anchor->XIndex(), anchor->YIndex());
  } else if (const platform::Camera* camera = platform::Camera::Main()) {
    const platform::Vector3 screen = camera->WorldToScreenPoint(object.DrawnObjectPosition());
    point = platform::Vector2{screen.x, screen.y};
  }
  if (!point) return false;
  platform::Engine::Current()->input().PressAt(0, *point);
  return true;
}

// A scratch folder removed when the test ends, however it ends.
struct RemovedAtEnd {
  std::filesystem::path dir;
  ~RemovedAtEnd() { std::filesystem::remove_all(dir); }
};

std::string ProgramRun(const std::filesystem::path& dir, const std::string& name, const std::string& arguments) {
  host_test::StoreTermsAccepted(dir / "data");
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --dt 0.1 --data-dir '" +
                              (dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR + "' " + arguments +
                              " > '" + (dir / (name + ".log")).string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << name;
  return testing_support::ReadFileText(dir / (name + ".log"));
}

// The camp's coin (a one-coin piece at cell 7,3) tapped by the content's touch script: the wallet
// takes the coin at once, the camp's save no longer holds it, and the next start loads the wallet with
// the coin from the saved player file.
TEST(EconomyHost, ACoinTappedInTheCampReachesTheWalletAndTheSavedPlayerFileKeepsItAfterARestart) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-economy-coin");
  std::filesystem::create_directories(dir);
  const std::filesystem::path script = dir / "coin.touch";
  std::ofstream(script) << "0.50 press 0 7 3\n0.60 release 0\n";

  const std::string first = ProgramRun(dir, "first", "--frames 300 --level Level_Home --script '" + script.string() + "'");
  EXPECT_EQ(Count(first, "Touch script: started"), 1u) << first;
  EXPECT_EQ(Count(first, "Session: wallet in Level_Home: Emblems 96,"), 1u) << "the new player's 95 coins and the one tapped\n"
                                                                            << first;
  EXPECT_EQ(Count(first, "[Error]"), 0u) << first;
  const nlohmann::json player = host_test::SavedFile(dir / "data", dir, "_playerData");
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(player["8"], 96) << "the saved coins";

  const std::string second = ProgramRun(dir, "second", "--frames 100 --level Level_Home");
  EXPECT_EQ(Count(second, "PlayerGameDataLoadModule: loaded the saved player data"), 1u) << second;
  EXPECT_EQ(Count(second, "Session: wallet Emblems 96,"), 1u) << "the summary's wallet\n" << second;
  EXPECT_EQ(host_test::SavedFile(dir / "data", dir, "_playerData")["8"], 96);
  std::filesystem::remove_all(dir);
}

// A five-coin piece tapped with room for two in the wallet: two reach the wallet, the other three come
// back as an overflow object on the camp's board (off the grid, dropped from the coin bar), which the
// camp's save keeps with its amount.
TEST(EconomyHost, ACoinWorthMoreThanTheWalletsRoomLeavesTheRestAsAnOverflowObject) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-economy-overflow");
  const std::filesystem::path content = host_test::CopyContent(dir);
  // Magic_Coin_2_Root (gid 30, worth 5) on a free land cell of the camp: map row 9, column 8 (cell 8,2).
  ASSERT_TRUE(host_test::PutOnEntityCell(content / "Levels/Level_Home.xml", 30, 9 * 14 + 8));
  ASSERT_TRUE(host_test::PackContent(dir, content));

  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 400;
  options.dataDir = dir / "data";
  options.contentDir = content;
  options.packagedDir = dir / "packaged";
  options.echoLog = false;
  options.level = "Level_Home";

  enum class Step { Coin, CoinPressed, Overflow, Done } step = Step::Coin;
  std::int64_t cap = -1, afterCoin = -1;
  float overflowStrength = 0.0f;
  options.beforeFrame = [&](int) {
    if (!platform::Engine::Current() || !LevelPlaying("Level_Home")) return;
    switch (step) {
      case Step::Coin: {
        DrawnObject* coin = RestingOne("Magic_Coin_2_Root");
        if (!coin) return;
        // The wallet two coins short of its cap.
        cap = Currencies::GetCurrencyCapWithBoost(CurrencyID::Emblems);
        Currencies::SetCurrencyAmount(CurrencyID::Emblems, cap - 2, false);
        if (PressOn(*coin)) step = Step::CoinPressed;
        return;
      }
      case Step::CoinPressed:
        platform::Engine::Current()->input().Release(0);
        step = Step::Overflow;
        return;
      case Step::Overflow:
        if (DrawnObject* overflow = RestingOne("Magic_Coin_Overflow")) {
          afterCoin = Currencies::GetCurrencyAmount(CurrencyID::Emblems);
          overflowStrength = overflow->Strength();
          step = Step::Done;
        }
        return;
      case Step::Done:
        return;
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  const nlohmann::json player = host_test::SavedFile(dir / "data", dir, "_playerData");
  const nlohmann::json camp = host_test::SavedFile(dir / "data", dir, "Level_Home");
  std::filesystem::remove_all(dir);

  ASSERT_EQ(step, Step::Done) << "the overflow object was made";
  EXPECT_EQ(afterCoin, cap) << "two of the five coins fit";
  EXPECT_FLOAT_EQ(overflowStrength, 3.0f) << "the other three came back";
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(player["8"], cap) << "the saved wallet";
  ASSERT_TRUE(camp.is_object());
  EXPECT_EQ(Count(camp["2"].dump(), "\"Magic_Coin_Overflow\""), 1u) << "the camp keeps the overflow object";
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The new player's 30 stones with a stone storage of 32 (the copied content's base storage): a
// ten-stone piece tapped in the camp fills the wallet and leaves the other eight as an overflow
// object off the grid. Three five-stone pieces merged into a stone storage make room, and a touch
// where the overflow object is drawn collects it: the wallet takes the eight, the object is gone
// from the camp's save, and the next start loads the wallet with them.
TEST(EconomyHost, AnOverflowObjectTappedWhereItIsDrawnCreditsTheWalletOnceThereIsRoom) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-economy-collect");
  const RemovedAtEnd removed{dir};
  const std::filesystem::path content = host_test::CopyContent(dir);
  const std::filesystem::path globals = content / "Data/_Data_Globals.txt";
  std::string sheet = testing_support::ReadFileText(globals);
  const std::string stoneStorage = "d:Base Stone Storage\nd:400\n";
  ASSERT_NE(sheet.find(stoneStorage), std::string::npos);
  sheet.replace(sheet.find(stoneStorage), stoneStorage.size(), "d:Base Stone Storage\nd:32\n");
  host_test::WriteText(globals, sheet);
  // On free land cells of the camp (map row r, column c is cell c, 11 - r): Stone_3 (gid 25, worth
  // 10) at cell 8,2; Stone_5 (gid 27) at cells 0,6 and 1,6, and a third at 1,4, one cell away.
  const std::filesystem::path camp = content / "Levels/Level_Home.xml";
  ASSERT_TRUE(host_test::PutOnEntityCell(camp, 25, 9 * 14 + 8));
  ASSERT_TRUE(host_test::PutOnEntityCell(camp, 27, 5 * 14 + 0));
  ASSERT_TRUE(host_test::PutOnEntityCell(camp, 27, 5 * 14 + 1));
  ASSERT_TRUE(host_test::PutOnEntityCell(camp, 27, 7 * 14 + 1));
  ASSERT_TRUE(host_test::PackContent(dir, content));

  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 500;
  options.dataDir = dir / "data";
  options.contentDir = content;
  options.packagedDir = dir / "packaged";
  options.echoLog = false;
  options.level = "Level_Home";

  enum class Step { Piece, PiecePressed, Overflow, Drag, Storage, Collect, CollectPressed, Gone, Done };
  Step step = Step::Piece;
  std::int64_t startStone = -1, startCap = -1, full = -1, roomyCap = -1, collected = -1;
  float overflowStrength = 0.0f;
  int dragFrame = 0;
  platform::Handle<DrawnObject> overflow;
  options.beforeFrame = [&](int) {
    // The tip of the first stone collected is read as it comes up; the player goes on once it has gone
    // (a finger down on the board is lifted first).
    host_test::ConfirmShownTip();
    const bool fingerDown =
        step == Step::PiecePressed || step == Step::CollectPressed || (step == Step::Drag && dragFrame > 0);
    if (!fingerDown && host_test::TipOrDialogUp()) return;
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !LevelPlaying("Level_Home")) return;
    platform::Input& input = engine->input();
    switch (step) {
      case Step::Piece: {
        DrawnObject* piece = RestingOne("Stone_3");
        if (!piece) return;
        startStone = Currencies::GetCurrencyAmount(CurrencyID::Stone);
        startCap = Currencies::GetCurrencyCapWithBoost(CurrencyID::Stone);
        if (PressOn(*piece)) step = Step::PiecePressed;
        return;
      }
      case Step::PiecePressed:
        input.Release(0);
        step = Step::Overflow;
        return;
      case Step::Overflow:
        if (DrawnObject* made = RestingOne("Stone_Overflow")) {
          overflow = made;
          overflowStrength = made->Strength();
          full = Currencies::GetCurrencyAmount(CurrencyID::Stone);
          step = Step::Drag;
        }
        return;
      case Step::Drag: {
        // The third five-stone piece dragged from cell 1,4 to 1,5, beside the other two.
        const ashvale::Level* level = ashvale::Game::Instance()->CurrentLevel();
        const auto from = level->ScreenPointOfCell(1, 4);
        const auto to = level->ScreenPointOfCell(1, 5);
        if (!from || !to) return;
        const int frame = dragFrame++;
        if (frame == 0) {
          input.PressAt(0, *from);
        } else if (frame == 1) {
          input.MoveTo(0, *from);
        } else if (frame == 2) {
          input.MoveTo(0, (*from + *to) * 0.5f);
        } else if (frame <= 4) {
          input.MoveTo(0, *to);
        } else {
          input.Release(0);
          step = Step::Storage;
        }
        return;
      }
      case Step::Storage:
        if (RestingOne("Stone_6")) {
          roomyCap = Currencies::GetCurrencyCapWithBoost(CurrencyID::Stone);
          step = Step::Collect;
        }
        return;
      case Step::Collect: {
        DrawnObject* made = overflow.Get();
        if (!made) return;
        if (PressOn(*made)) step = Step::CollectPressed;
        return;
      }
      case Step::CollectPressed:
        input.Release(0);
        step = Step::Gone;
        return;
      case Step::Gone:
        if (!overflow.Get() || overflow->IsDying()) {
          collected = Currencies::GetCurrencyAmount(CurrencyID::Stone);
          step = Step::Done;
        }
        return;
      case Step::Done:
        return;
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  const nlohmann::json player = host_test::SavedFile(dir / "data", dir, "_playerData");
  const nlohmann::json savedCamp = host_test::SavedFile(dir / "data", dir, "Level_Home");

  EXPECT_EQ(startStone, 30) << "the new player's stones";
  EXPECT_EQ(startCap, 32) << "the content's base stone storage";
  ASSERT_GE(static_cast<int>(step), static_cast<int>(Step::Drag)) << "the overflow object was made";
  EXPECT_EQ(full, 32) << "two of the ten stones fit";
  EXPECT_FLOAT_EQ(overflowStrength, 8.0f);
  ASSERT_GE(static_cast<int>(step), static_cast<int>(Step::Collect)) << "the merge made a stone storage";
  EXPECT_GT(roomyCap, 40);
  ASSERT_EQ(step, Step::Done) << "the touch where the overflow object is drawn collected it";
  EXPECT_EQ(collected, 40);
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(player["9"], 40) << "the saved stones";
  ASSERT_TRUE(savedCamp.is_object());
  EXPECT_EQ(Count(savedCamp["2"].dump(), "\"Stone_Overflow\""), 0u) << "the camp's save no longer holds it";
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

  host_test::StoreTermsAccepted(dir / "data");
  // The next start loads the wallet from the saved player file.
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --dt 0.1 --frames 100 --data-dir '" +
                              (dir / "data").string() + "' --content '" + content.string() + "' --packaged '" +
                              (dir / "packaged").string() + "' --level Level_Home > '" + (dir / "second.log").string() +
                              "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  const std::string second = testing_support::ReadFileText(dir / "second.log");
  EXPECT_EQ(Count(second, "PlayerGameDataLoadModule: loaded the saved player data"), 1u) << second;
  EXPECT_EQ(Count(second, ", Stone 40,"), 2u) << "the wallet when the camp is entered and at the end\n" << second;
  EXPECT_EQ(host_test::SavedFile(dir / "data", dir, "_playerData")["9"], 40);
}

// Every handle in the game's object lists and GUID map names a live object (of the GUID it is kept
// under): nothing is left of a level that is gone.
::testing::AssertionResult ListsHoldOnlyLiveObjects() {
  int stale = 0;
  std::string names;
  const auto check = [&](const auto& list, const std::string& where) {
    for (const auto& handle : list) {
      if (handle.Get()) continue;
      ++stale;
      names += " " + where;
    }
  };
  for (const auto& [definition, list] : ashvale::GameBoardContext::CurrentBoard()->Registries().drawnObjectLists)
    check(list, definition ? definition->PrefabName : std::string("?"));
  for (const auto& [category, list] : ashvale::GameBoardContext::CurrentBoard()->Registries().categoryObjects) check(list, "category");
  for (const auto& [guid, handle] : ashvale::GameBoardContext::CurrentBoard()->Registries().guidMap) {
    const DrawnObject* object = handle.Get();
    if (object && object->GUID() == guid) continue;
    ++stale;
    names += " guid " + std::to_string(guid);
  }
  if (stale == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << stale << " stale entries:" << names;
}

// A first start plays the first level a little and saves it on quitting. The second start enters the
// zomblin level, which is lost (its land dies, as under the enemies' attacks), goes back to the world
// map, and the auto-play enters the first level again, built from its save.
TEST(EconomyHost, ALostLevelLeavesNoStaleObjectsAndTheNextLevelsObjectsKeepTheirSavedGuids) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-economy-scenes");
  std::filesystem::create_directories(dir);
  const std::string first = ProgramRun(dir, "first", "--frames 150 --level Level_Start_1");
  const nlohmann::json saved = host_test::SavedFile(dir / "data", dir, "Level_Start_1");
  ASSERT_TRUE(saved.is_object()) << first;
  std::set<std::uint64_t> savedGuids;
  for (const auto& [guid, object] : saved["2"].items())
    if (!object.contains("15")) savedGuids.insert(std::stoull(guid));
  ASSERT_FALSE(savedGuids.empty());

  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 1500;
  options.dataDir = dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Zomblin_1";
  options.autoPlay = true;

  bool killed = false, lost = false, backOnMap = false, checked = false;
  float fadedTo = 0.0f;
  std::string diag;
  ::testing::AssertionResult clean = ::testing::AssertionFailure() << "never checked";
  std::set<std::uint64_t> missing;
  options.beforeFrame = [&](int) {
    const ashvale::Game* game = ashvale::Game::Instance();
    if (!platform::Engine::Current() || !game) return;
    const ashvale::Level* level = game->CurrentLevel();
    // One living cell dies a frame, as under the enemies' attacks, until none is left.
    if (!lost && LevelPlaying("Level_Zomblin_1") && level->GetBoard()) {
      const ashvale::CellList& living = level->GetBoard()->LivingCells();
      diag = std::to_string(living.size()) + " living cells";
      if (living.size() > 0) living[0]->MakeDead(1);
      killed = true;
    }
    if (killed && level && level->ID() == "Level_Zomblin_1" && level->State() == ashvale::LevelStateID::Defeat)
      lost = true;
    if (lost && !backOnMap)
      if (const platform::CameraFadeOverlay* fade = ashvale::Tween::CameraFadeObject())
        fadedTo = std::max(fadedTo, fade->Amount());
    if (lost && ashvale::Game::GameState() == ashvale::GameStateID::WorldMap) backOnMap = true;
    if (backOnMap && !checked && LevelPlaying("Level_Start_1")) {
      checked = true;
      clean = ListsHoldOnlyLiveObjects();
      missing = savedGuids;
      for (const auto& handle : ashvale::GameBoardContext::CurrentBoard()->Registries().GetAllDrawnObjects())
        if (const DrawnObject* object = handle.Get()) missing.erase(object->GUID());
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  std::string tail;
  const std::vector<testing_support::LogCapture::Entry> entries = log.Entries();
  for (std::size_t i = entries.size() > 25 ? entries.size() - 25 : 0; i < entries.size(); ++i)
    tail += entries[i].message + "\n";
  ASSERT_TRUE(killed) << "the zomblin level was played:\n" << tail;
  ASSERT_TRUE(lost) << "the zomblin level was lost: " << diag;
  ASSERT_TRUE(backOnMap);
  ASSERT_TRUE(checked) << "the first level was entered again";
  EXPECT_GT(fadedTo, 0.9f) << "the defeat fades the camera out before the world map";
  EXPECT_TRUE(log.Contains("Level Level_Start_1: built from its save"));
  EXPECT_TRUE(clean);
  EXPECT_TRUE(missing.empty()) << missing.size() << " saved objects came back with other GUIDs";
  EXPECT_FALSE(log.Contains("Trying to add dupe GUID to GUID map"));
  EXPECT_FALSE(log.Contains("Found a null drawnObject in DrawnObjectLists.Values"));
}

}  // namespace
