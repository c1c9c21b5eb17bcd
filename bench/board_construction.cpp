// Building a 40 x 40 board with 1,000 objects from its map document and a save record (parsing the
// map, its layer arrays, the board record read from its sync object, then cells, dead land, fog and
// objects from their save records, and the frame after the load in which the new objects initialise
// and join the list of drawn objects), against parsing the same map document alone. Decoding the save
// file's text into the sync objects is the save layer's work and stays outside, as does taking the
// board down again. The tilesets are the process's cache, loaded by the first board as in the game.
// The "objects" counter shows how many of the 1,000 objects the board made, "registered" how many of
// them joined the list of drawn objects (the board's context answers that a level is being played, as
// in the game).

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchRatio.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardLevel.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/DeadLevel.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/MapData.h"
#include "board/TilesetManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/LoadedXmlData.h"
#include "core/XmlDataItem.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kSide = 40;
constexpr int kObjectKinds = 8;
constexpr int kObjects = 1000;

class BenchLevel : public ashvale::BoardLevel {
 public:
  const std::string& LevelId() const override { return m_id; }

 private:
  std::string m_id = "Level_Bench";
};

// The map: land everywhere (gid 1, Land_Grass of the content Land tileset), dead land of levels 1 to
// 5 on every 7th cell, fog A over the top three rows, and 1,000 one-cell objects of 8 kinds (gids
// 100..107 of the in-memory tileset BenchObjects) on the other cells, row by row from the bottom.
std::string MapText() {
  std::vector<int> ground(kSide * kSide, 1), death(kSide * kSide, 0), fog(kSide * kSide, 0), entities(kSide * kSide, 0);
  int placed = 0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int index = (kSide - 1 - y) * kSide + x;  // top row first
      if ((x + y * kSide) % 7 == 0) death[index] = 9 + (x + y) % 5;
      if (y >= kSide - 3) fog[index] = 81;
      if (y < kSide - 3 && (x + y) % 7 != 3 && placed < kObjects) entities[index] = 100 + (placed++ % kObjectKinds);
    }
  }
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.2\" width=\"" << kSide << "\" height=\"" << kSide
      << "\">\n";
  out << " <tileset firstgid=\"1\" source=\"Land.tsx\"/>\n <tileset firstgid=\"81\" source=\"Fog.tsx\"/>\n";
  out << " <tileset firstgid=\"100\" source=\"BenchObjects.tsx\"/>\n";
  const auto layer = [&](const char* name, const std::vector<int>& gids) {
    out << " <layer name=\"" << name << "\" width=\"" << kSide << "\" height=\"" << kSide << "\">\n  <data>\n";
    for (const int gid : gids) out << (gid ? "   <tile gid=\"" + std::to_string(gid) + "\"/>\n" : "   <tile/>\n");
    out << "  </data>\n </layer>\n";
  };
  layer("Ground", ground);
  layer("Death", death);
  layer("Fog", fog);
  layer("Entities", entities);
  out << "</map>\n";
  return out.str();
}

std::string ObjectTilesetText() {
  std::ostringstream out;
  out << "<tileset tilewidth=\"64\" tileheight=\"64\"><image width=\"512\" height=\"64\"/>\n";
  for (int i = 0; i < kObjectKinds; ++i)
    out << " <tile id=\"" << i << "\"><properties><property name=\"prefab\" value=\"Bench_Object_" << i
        << "\"/></properties></tile>\n";
  out << "</tileset>\n";
  return out.str();
}

// The game's side as a level plays: there is a current level, so the objects made join the lists of
// drawn objects.
class PlayingLevelServices : public ashvale::BoardServices {
 public:
  bool HasCurrentLevel() const override { return true; }
};

struct Scene {
  platform::Engine engine;
  std::string mapText = MapText();
  ashvale::QVSyncObject saveRecord;
  std::shared_ptr<BenchLevel> level = std::make_shared<BenchLevel>();
  std::vector<std::shared_ptr<ashvale::MatchObjectDefinition>> definitions;
  std::vector<ashvale::SaveData_DrawnObject> objectRecords;
  std::shared_ptr<const ashvale::BoardContext> context = [] {
    auto filled = std::make_shared<ashvale::BoardContext>();
    filled->services = std::make_shared<PlayingLevelServices>();
    return filled;
  }();

  Scene() : engine(Options()) {
    engine.RegisterTemplate("Land_Grass", [](platform::GameObject& go) { go.AddComponent<ashvale::Cell>(); });
    for (int i = 0; i < kObjectKinds; ++i) {
      auto definition = std::make_shared<ashvale::MatchObjectDefinition>();
      definition->PrefabName = "Bench_Object_" + std::to_string(i);
      definition->Draggable = true;
      definition->Saves = true;
      ashvale::MatchObjectDefinition::AddDefinitionToDictionary(definition);
      definitions.push_back(definition);
      std::shared_ptr<const ashvale::MatchObjectDefinition> bound = definition;
      engine.RegisterTemplate(definition->PrefabName, [bound](platform::GameObject& go) {
        go.AddComponent<ashvale::DrawnObject>()->SetDefinition(bound);
      });
    }
    engine.resources().AddText("Levels/BenchObjects", ObjectTilesetText());
    engine.resources().AddText("Levels/Level_Bench", mapText);
    // The save of the freshly built board: every cell saved, with its dead land and the fog.
    ashvale::Board* board = NewBoard();
    board->LoadNewBoard(level, Map());
    engine.Advance(1.0 / 60.0);  // the new objects join the list of drawn objects
    saveRecord = board->GetSaveDataObject().Export();
    objectRecords = ashvale::DrawnObject::GetSaveDataForAllDrawnObjects(board->Context());
    Leave(*board);
  }

  ashvale::Board* NewBoard() {
    ashvale::Board* board = engine.CreateGameObject("Board")->AddComponent<ashvale::Board>();
    board->SetContext(context);
    return board;
  }

  ashvale::BoardLoadSource Save() const {
    ashvale::BoardLoadSource save;
    save.board = ashvale::SaveData_Board(saveRecord);
    save.objects = objectRecords;
    return save;
  }

  // The board and its objects go, as on leaving the level.
  void Leave(ashvale::Board& board) {
    for (const auto& handle : board.Registries().GetAllDrawnObjects())
      if (ashvale::DrawnObject* object = handle.Get()) object->DestroyDrawnObject_Immediate(ashvale::DeathReasonID::None);
    engine.Advance(1.0 / 60.0);
    engine.DestroyImmediate(&board.gameObject());
  }

  static platform::EngineOptions Options() {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    return options;
  }

  std::shared_ptr<ashvale::MapData> Map() const {
    ashvale::XmlDataItem root;
    if (!ashvale::LoadedXmlData::BuildLoadedXmlData(mapText, root)) return nullptr;
    ashvale::MapLoadResult result =
        ashvale::MapData::Create("Levels/Level_Bench", root, {}, ashvale::EventTypeID::NONE);
    return result.map;
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_ParseMapXml(benchmark::State& state) {
  const Scene& scene = TheScene();
  for (auto _ : state) {
    ashvale::XmlDataItem root;
    const bool ok = static_cast<bool>(ashvale::LoadedXmlData::BuildLoadedXmlData(scene.mapText, root));
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_ParseMapXml)->Unit(benchmark::kMillisecond);

void BM_BuildBoardFromMapAndSave(benchmark::State& state) {
  Scene& scene = TheScene();
  std::size_t cells = 0;
  std::size_t objects = 0;
  std::size_t registered = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ashvale::BoardLoadSource save;
    save.objects = scene.objectRecords;
    state.ResumeTiming();
    save.board = ashvale::SaveData_Board(scene.saveRecord);
    const auto map = scene.Map();
    ashvale::Board* board = scene.NewBoard();
    board->LoadNewBoard(scene.level, map, &save);
    // The frame after the load: the new objects initialise and join the list of drawn objects.
    scene.engine.Advance(1.0 / 60.0);
    state.PauseTiming();
    cells = static_cast<std::size_t>(board->AllCells().Count());
    objects = 0;
    for (const ashvale::Cell* cell : board->AllCells()) objects += cell->Occupied() ? 1 : 0;
    registered = board->Registries().GetAllDrawnObjects().size();
    scene.Leave(*board);
    state.ResumeTiming();
  }
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["registered"] = static_cast<double>(registered);
  if (objects != static_cast<std::size_t>(kObjects) || registered != static_cast<std::size_t>(kObjects))
    state.SkipWithError("the board did not make and register its 1,000 objects");
}
BENCHMARK(BM_BuildBoardFromMapAndSave)->Unit(benchmark::kMillisecond);

// A steady frame of the built level once its objects rest, with its heap allocations per frame
// ("allocs_per_frame", expected 0).
void BM_SteadyFrameInRestingLevel(benchmark::State& state) {
  Scene& scene = TheScene();
  ashvale::BoardLoadSource save = scene.Save();
  ashvale::Board* board = scene.NewBoard();
  board->LoadNewBoard(scene.level, scene.Map(), &save);
  scene.engine.RunFrames(10, 1.0 / 60.0);
  const bench_support::AllocationScope allocations;
  for (auto _ : state) scene.engine.Advance(1.0 / 60.0);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
  state.counters["objects"] = static_cast<double>(scene.engine.ObjectCount());
  scene.Leave(*board);
}
BENCHMARK(BM_SteadyFrameInRestingLevel);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_BuildBoardFromMapAndSave", "BM_ParseMapXml"}});
}
