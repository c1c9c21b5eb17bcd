// The developer tools, none of which a player ever reaches: each removes or hides itself when made;
// and the pieces that still answer when called directly: the item spawner's filter, the event
// inspector's tabs, the key-value probe, the level registry, the memory allocator, the command
// attributes and the downloaded metadata's parser.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LevelFlowTestSupport.h"
#include "app/IKVStoreService.h"
#include "board/data/DiscoveryChain.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/debug/DebugCommandAttribute.h"
#include "game/debug/DebugInventoryUI.h"
#include "game/debug/DebugPanels.h"
#include "game/debug/DebugPlayerDataRecords.h"
#include "game/debug/EventManagerDebugWindow.h"
#include "game/debug/MemoryAllocator.h"
#include "game/debug/QVLevelDBService.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale::game_test {
namespace {

// Builds the developer tools in a bare engine, runs a frame so they can remove or hide themselves,
// and then calls the remaining helpers directly. Captured log lines serve as evidence where a tool
// leaves nothing else to look at. Several helpers keep static state (the discovery chains, the
// event inspector's source, a logger's level, the allocator's blocks), and the tests that change
// it put it back at their end.
TEST(DeveloperTools, EveryToolRemovesOrHidesItselfAndTheMainPanelSaysSo) {
  testing_support::LogCapture log;
  platform::Engine engine;
  platform::GameObject* hud = engine.CreateGameObject("HUD");
  hud->AddComponent<platform::UIRoot>();
  DeveloperTools::Build(engine, *hud);
  platform::GameObject* inspector = engine.CreateGameObject("Inspector", &hud->transform());
  inspector->AddComponent<UIDebugEventManager>();
  platform::GameObject* spawnerButton = engine.CreateGameObject("SpawnerButton", &hud->transform());
  spawnerButton->AddComponent<UIDebugInventoryManager>();
  engine.RunFrames(1, 1.0 / 60.0);

  EXPECT_EQ(log.Count("disabling test toolS"), 1);
  EXPECT_EQ(engine.FindObjectOfType<DebugMainPanel>(platform::IncludeInactive::Yes), nullptr)
      << "the main panel is gone";
  EXPECT_EQ(engine.FindObjectOfType<UIDebugDragonHouse>(platform::IncludeInactive::Yes), nullptr)
      << "the dragon house's tool goes with it";
  EXPECT_EQ(engine.FindObjectOfType<UIDebugClanTestTool>(platform::IncludeInactive::Yes), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<UIDebugDisplayPanel>(platform::IncludeInactive::Yes), nullptr);
  // The inspector and the spawner's button stay, hidden.
  EXPECT_FALSE(inspector->activeSelf());
  EXPECT_FALSE(spawnerButton->activeSelf());
  EXPECT_EQ(platform::UIDump::Text(engine).find("Debug"), std::string::npos) << platform::UIDump::Text(engine);
  // The level test tool says so too.
  engine.CreateGameObject("LevelTool")->AddComponent<UIDebugLevelTestTool>();
  engine.RunFrames(1, 1.0 / 60.0);
  EXPECT_EQ(log.Count("disabling level test tool"), 1);
  EXPECT_EQ(engine.FindObjectOfType<UIDebugLevelTestTool>(platform::IncludeInactive::Yes), nullptr);
  // Asked for when it is not in the scene, the information window says so.
  EXPECT_EQ(UIDebugDisplayPanel::Instance(), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Should not be calling UIDebugDisplayPanel when it's not in the scene"),
            std::string::npos);
}

// The item spawner over the content's chains.
class ItemSpawnerTest : public LevelFlowFixture {
 protected:
  // Builds the spawner with the three roots it shows and hides; the filter and navigation calls of
  // the test work on these without any scene.
  DebugInventoryUI* Spawner() {
    platform::GameObject* root = engine.CreateGameObject("DebugInventoryUI");
    auto* spawner = root->AddComponent<DebugInventoryUI>();
    spawner->ContainerRoot = engine.CreateGameObject("ContainerRoot", &root->transform());
    spawner->ScrollViewRoot = engine.CreateGameObject("ScrollViewRoot", &root->transform());
    spawner->SearchRoot = engine.CreateGameObject("SearchRoot", &root->transform());
    return spawner;
  }
};

TEST_F(ItemSpawnerTest, TheFilterIgnoresLetterCaseAndTheDragonsToggleKeepsSingleItemChains) {
  // A chain of one member of the test's own, with a category.
  auto single = Define("Solo_1");
  single->HasChain = true;
  // Position 1 with no further member makes this a chain of length one, the case that the dragons
  // toggle treats differently.
  single->ChainPosition = 1;
  single->m_locKey_Chain = "Obj/Chain/Solo";
  single->Categories = std::vector<CategoryID>{CategoryID::CoinStorage};
  // Enters the definition in the static chain table under its m_locKey_Chain text, which is the
  // key the spawner lists and the one removed at the end of the test.
  DiscoveryChain::AddToChain(single);

  DebugInventoryUI* spawner = Spawner();
  // Opening the window is what fills ItemSetChains, so it comes after the test's own chain is
  // registered; added later, the chain would not be among those just collected.
  spawner->OpenUI();
  ASSERT_FALSE(spawner->ItemSetChains().empty());
  const std::vector<std::string> all = spawner->ShownChainKeys();
  ASSERT_FALSE(all.empty());
  // All three spellings must find the key "Obj/Chain/Solo" and nothing else, so the comparison is
  // with the complete list and not just a search in it.
  for (const char* filter : {"SOLO", "solo", "SoLo"}) {
    SCOPED_TRACE(filter);
    spawner->InputFilter = filter;
    // The filter text and the toggle are plain fields that the test sets by hand; Filter() has to
    // run after each change before the shown keys are read.
    spawner->Filter();
    EXPECT_EQ(spawner->ShownChainKeys(), std::vector<std::string>{"Obj/Chain/Solo"});
  }
  // With the dragons toggle on, a chain of two or more shows only when it ends in a dragon; the
  // single-item chain still shows.
  spawner->InputFilter.clear();
  spawner->ToggleDragons = true;
  spawner->Filter();
  const std::vector<std::string> dragons = spawner->ShownChainKeys();
  EXPECT_NE(std::find(dragons.begin(), dragons.end(), "Obj/Chain/Solo"), dragons.end());
  for (const std::string& key : dragons) {
    // A chain of two or more is judged by its last member, at index ChainSize - 1: for a chain of
    // three that is Chain[2]. Shorter chains are left out of the check because the toggle lets
    // them through.
    const DiscoveryChain* chain = spawner->ItemSetChains().at(key);
    if (chain->ChainSize >= 2)
      EXPECT_TRUE(chain->Chain[static_cast<std::size_t>(chain->ChainSize - 1)]->IsAMonsterDef()) << key;
  }
  // A chain's items, then back.
  spawner->ListItems("Obj/Chain/Solo");
  // Listing one chain's items hides the search view, and the back button brings it back, so the
  // two calls are checked as a pair.
  EXPECT_FALSE(spawner->SearchRoot.Get()->activeSelf());
  spawner->OnClick_BackButton();
  EXPECT_TRUE(spawner->SearchRoot.Get()->activeSelf());
  spawner->CloseUI();
  EXPECT_FALSE(spawner->ContainerRoot.Get()->activeSelf());
  // The chain table is static and outlives the fixture, so the test's own chain is taken out
  // again.
  DiscoveryChain::DiscoveryChains.Remove("Obj/Chain/Solo");
}

TEST(EventInspector, TheStatusTabNamesTheEventAndItsNextMomentAndTheCompetitionArrowsStopAtTheEnds) {
  platform::Engine engine;
  // The panel is a plain local object and only its labels live in the engine, so the test calls
  // Show() itself instead of running frames.
  UIDebugStatusPanel status;
  status._textEventId = engine.CreateGameObject("Id")->AddComponent<platform::UILabel>();
  status._textStatus = engine.CreateGameObject("Status")->AddComponent<platform::UILabel>();
  using S = EventInspectorSource;
  const struct {
    std::optional<S::Event> event;
    const char* id;
    const char* line;
  } cases[] = {
      {std::nullopt, "(no active event)", "Status: fetching"},
      {S::Event{"E1", false, S::State::Live, 0.0}, "E1", "Status: fetching"},
      {S::Event{"E1", true, S::State::Teaser, 65.0}, "E1", "Teaser in "},
      {S::Event{"E1", true, S::State::Scheduled, 65.0}, "E1", "Starts in "},
      {S::Event{"E1", true, S::State::Live, 65.0}, "E1", "Ends in "},
      {S::Event{"E1", true, S::State::Ended, 0.0}, "E1", "Event ended."},
      {S::Event{"E1", true, S::State::Unknown, 0.0}, "E1", "(unknown state)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    S source;
    // The source is installed statically but this function refers to the loop's current case, so
    // it must not be called after the loop has moved on. Each round installs a new source, and the
    // empty Install after the loop drops the last one.
    source.currentEvent = [&c] { return c.event; };
    source.fetchStatus = [] { return std::string("fetching"); };
    S::Install(source);
    status.Show(true);
    EXPECT_EQ(status._textEventId.Get()->text(), c.id);
    // rfind with position 0 tests only the start of the text, since the three timed lines go on
    // with the time left, here 65 seconds. The second case is live yet shows the fetched status:
    // with its flag false, the state is not looked at.
    EXPECT_EQ(status._textStatus.Get()->text().rfind(c.line, 0), 0u) << status._textStatus.Get()->text();
  }

  UIDebugCompetitionPanel competition;
  competition._textTournamentName = engine.CreateGameObject("Name")->AddComponent<platform::UILabel>();
  S::Install({});
  competition.Refresh();
  EXPECT_EQ(competition._textTournamentName.Get()->text(), "No active competition.");
  // The label puts the last three fields in reverse order, so {"t2", "Event", "Den", "Points"}
  // reads "Points Den Event".
  competition._tournamentIds = {{"t1", "Event", "Solo", "Points"}, {"t2", "Event", "Den", "Points"}};
  competition.ShowTournament();
  competition.PrevLeaderboard();
  EXPECT_EQ(competition._tournamentIndex, 0) << "not before the first";
  competition.NextLeaderboard();
  EXPECT_EQ(competition._tournamentIndex, 1);
  EXPECT_EQ(competition._textTournamentName.Get()->text(), "Points Den Event");
  competition.NextLeaderboard();
  EXPECT_EQ(competition._tournamentIndex, 1) << "not past the last";
  // The index is 1 here, so a step back would be possible; only the loading flag can be what holds
  // it.
  competition._isLoading = true;
  competition.PrevLeaderboard();
  EXPECT_EQ(competition._tournamentIndex, 1) << "nothing while a fetch runs";
  S::Install({});

  UIDebugEventPanel events;
  // The whole text has to be a number: "12x" gives 0 and not 12, and empty or non-numeric input
  // gives 0 as well.
  for (const auto& [typed, amount] :
       {std::pair{"250", 250}, std::pair{"abc", 0}, std::pair{"", 0}, std::pair{"12x", 0}}) {
    events._inputAddCurrency = typed;
    EXPECT_EQ(events.CurrencyAmount(), amount) << typed;
  }
}

// Answers inside the call itself, so the probe's log lines can be checked right after the click.
// With errorCode set it reports that code; otherwise it hands over two fixed entries.
class FakeKVStore final : public IKVStoreService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void GetValueForNamespaceKeyPair(const std::string& contextNamespace, const std::string& variantKey,
                                   const std::string& key, SuccessCallback success, ErrorCallback error) override {
    // Keeps the three parts of the request as one path, which lets the test check in a single
    // comparison what the panel asked for.
    asked = contextNamespace + "/" + variantKey + "/" + key;
    if (errorCode) {
      if (error) error(*errorCode);
    } else if (success) {
      success(KVStoreData{nlohmann::ordered_json{{"days", 7}, {"mode", "on"}}});
    }
  }
  std::optional<std::int32_t> errorCode;
  std::string asked;
};

TEST(DeveloperTools, TheKeyValueProbeLogsTheEntriesOrTheKnownErrors) {
  testing_support::LogCapture log;
  platform::Engine engine;
  platform::GameObject* holder = engine.CreateGameObject("Holder");
  holder->SetActive(false);  // kept from waking, so the panel stays to be asked
  auto* panel = holder->AddComponent<DebugMainPanel>();
  // The success lines are debug lines.
  Logger& panelLog = Logger::Factory::Create("ashvale.DebugMainPanel");
  panelLog.SetLevel(LogLevel::Debug);
  FakeKVStore store;
  panel->OnClickVireqChinaDebug(store);
  EXPECT_EQ(store.asked, "vireq/conservative/av_daily_streak");
  EXPECT_TRUE(log.Contains("Vireq-CN::It's success. Key : days , value : 7 Key : mode , value : on"));
  // Each of the two known codes must give exactly one error line; any other, here 5, must give
  // none, which the empty text stands for.
  const struct {
    std::int32_t code;
    const char* line;
  } errors[] = {{10000002, "ValueNotFound => 10000002"}, {10000001, "NamespaceOrKeyNotFound => 10000001"}, {5, ""}};
  for (const auto& e : errors) {
    // The log is emptied in each round, because the error count below would otherwise include the
    // earlier codes.
    log.Clear();
    store.errorCode = e.code;
    panel->OnClickVireqChinaDebug(store);
    EXPECT_EQ(log.Errors().size(), std::string(e.line).empty() ? 0u : 1u) << e.code;
    // Tests the first character: for the empty text it is the terminator, so no search is made.
    if (*e.line) EXPECT_TRUE(log.Contains(e.line)) << e.code;
  }
  log.Clear();
  panelLog.SetLevel(Logger::DefaultLogLevel);
}

TEST_F(ItemSpawnerTest, TheLevelRegistryFollowsItsMarksAndReportsAnUnknownLevelWithoutMarking) {
  testing_support::OwnSlot<QVLevelDBService> registry;  // the test's, empty
  // The content's levels, held by the level table.
  const auto held = [](const std::string& id) {
    // Builds a shared pointer with no owner behind it: it points at the level table's entry but
    // never deletes it. The table stays the owner, so these pointers are valid only as long as its
    // entry is.
    return std::shared_ptr<LevelData>(std::shared_ptr<void>(), LevelDataManager::Item(id));
  };
  ASSERT_NE(LevelDataManager::Item("Level_Start_1"), nullptr);
  ASSERT_NE(LevelDataManager::Item("Level_MonsterHouse_1"), nullptr);
  QVLevelDBService::AddLevelData("Level_Start_1", held("Level_Start_1"));
  QVLevelDBService::AddLevelData("Level_MonsterHouse_1", held("Level_MonsterHouse_1"));
  // An unknown id must not turn the registry into an initialised one. That changes only with the
  // first mark that succeeds, on Level_Start_1 below.
  QVLevelDBService::SetLevelIsOnWorldMap("Nowhere");
  EXPECT_FALSE(QVLevelDBService::IsWorldMapLevelsInitialised());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(
      log.Errors()[0].find("[QVLevelTestToolService] Level Nowhere is not in the list, couldn't mark as on world map"),
      std::string::npos);
  log.Clear();
  QVLevelDBService::SetLevelIsOnWorldMap("Level_Start_1");
  EXPECT_TRUE(QVLevelDBService::IsWorldMapLevelsInitialised());
  EXPECT_EQ(QVLevelDBService::GetAllLevels().size(), 2u);
  ASSERT_EQ(QVLevelDBService::GetWorldMapLevels().size(), 1u);
  // Compares addresses: the registry must hand back the very object it was given, not a copy.
  EXPECT_EQ(QVLevelDBService::GetWorldMapLevels()[0].get(), LevelDataManager::Item("Level_Start_1"));
  ASSERT_EQ(QVLevelDBService::GetNonWorldMapLevels().size(), 1u);
  ASSERT_EQ(QVLevelDBService::GetHomeLevels().size(), 1u);
  EXPECT_EQ(QVLevelDBService::GetHomeLevels()[0].get(), LevelDataManager::Item("Level_MonsterHouse_1"));
  EXPECT_TRUE(QVLevelDBService::GetEventLevels().empty());
  EXPECT_TRUE(QVLevelDBService::GetTestLevels().empty());
  // A second entry of an id replaces the first, unmarked.
  QVLevelDBService::AddLevelData("Level_Start_1", held("Level_Start_1"));
  // The count stays at 2 because the id is replaced and not added. The world map list is empty
  // again, so the mark belongs to the entry and is lost with it.
  EXPECT_EQ(QVLevelDBService::GetAllLevels().size(), 2u);
  EXPECT_TRUE(QVLevelDBService::GetWorldMapLevels().empty());
}

TEST(MemoryAllocatorTest, ThreeMegabytesHold786432IntegersAndLargeSizesDoNotWrap) {
  // The allocator's blocks are static, so anything held from before is released first; the total
  // of 3 and the single block below depend on it.
  MemoryAllocator::Release();
  MemoryAllocator::Allocate(3);
  EXPECT_EQ(MemoryAllocator::Allocated(), 3);
  ASSERT_EQ(MemoryAllocator::References().size(), 1u);
  // 3 MB are 3 * 1,048,576 = 3,145,728 bytes, and at four bytes an integer that makes 786,432.
  EXPECT_EQ(MemoryAllocator::References()[0].size(), 786432u);
  MemoryAllocator::Release();
  EXPECT_EQ(MemoryAllocator::Allocated(), 0);
  EXPECT_TRUE(MemoryAllocator::References().empty());
  // 2,048 MB and more: in 32 bits the byte count would wrap to zero or below.
  EXPECT_EQ(MemoryAllocator::ElementCountFor(2048), 536870912);
  // 4096 MB are 4,294,967,296 bytes, exactly 2 to the power of 32, which would wrap to 0 in 32
  // bits. Divided by four the count is 1,073,741,824, which fits a 32-bit integer again.
  EXPECT_EQ(MemoryAllocator::ElementCountFor(4096), 1073741824);
  EXPECT_EQ(MemoryAllocator::ElementCountFor(0), 0);
  // A negative size counts as nothing, so no negative count can reach an allocation.
  EXPECT_EQ(MemoryAllocator::ElementCountFor(-1), 0);
}

TEST(DebugCommandAttributes, TheSourcePathStartsAtItsAssetsFolder) {
  // The cut is made at "/Assets/" and drops the slash in front of it. A path without that part is
  // kept whole, which covers both a path with no such folder and one that already begins with
  // "Assets/".
  const struct {
    const char* path;
    const char* file;
  } cases[] = {
      {"/home/build/game/Assets/Scripts/Debug/Cheats.cs", "Assets/Scripts/Debug/Cheats.cs"},
      {"C:/work/Assets/A.cs", "Assets/A.cs"},
      {"/src/game/debug/Tools.cpp", "/src/game/debug/Tools.cpp"},
      {"Assets/NoLeadingSlash.cs", "Assets/NoLeadingSlash.cs"},
  };
  for (const auto& c : cases) {
    const DebugCommandAttribute attribute("Cheats", 3, c.path, 42);
    EXPECT_EQ(attribute.File, c.file) << c.path;
    EXPECT_EQ(attribute.Line, 42);
    EXPECT_EQ(attribute.InnerSort, 3);
  }
  const DebugCommandCategoryAttribute category("Cheats", 7);
  EXPECT_EQ(category.OuterSort, 7);
}

TEST(DownloadedPlayerData, TheMetadataReadsAsEmptyWhenMissingOrNotJson) {
  using player_data_debug::GameData;
  GameData data;
  // Metadata that was never set reads as default values, so a caller gets 0 stars and not an
  // error.
  EXPECT_EQ(data.GetMetadata().stars, 0);
  data.metadata = "not json";
  EXPECT_EQ(data.GetMetadata().date, "");
  data.metadata = R"({"date":"2026-12-01","stars":12,"dragonPower":340})";
  // The same object gave empty values just before, so the text must be parsed anew on each call
  // and no earlier result may be kept.
  const auto parsed = data.GetMetadata();
  EXPECT_EQ(parsed.date, "2026-12-01");
  EXPECT_EQ(parsed.stars, 12);
  EXPECT_EQ(parsed.dragonPower, 340);
}

}  // namespace
}  // namespace ashvale::game_test
