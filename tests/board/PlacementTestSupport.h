/*
 * Stands in for the services the board calls during placement and sets up a board that uses them.
 * The recorder answers queries from plain maps and flags that a test fills in, and appends effects
 * to string lists that the test reads back. The fixture puts the recorder into the board's context
 * and registers a manager in the board's registries for the length of one test. Its helpers then
 * define prefabs, crowd the board with rocks and read where an object landed.
 */
#pragma once

// Creation and placement tests: a board with a game around it, templates for the definitions a test
// makes, and recorded placement services (asset bundles, bring-home rewards, HUD, camera).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DrawnObjectTestSupport.h"
#include "board/BoardContext.h"
#include "board/DrawnObjectManager.h"
#include "board/LootOrb.h"
#include "board/MetaCell.h"
#include "board/ObjectPlacement.h"
#include "board/PlacementServices.h"

namespace ashvale::board_test {

// Nothing here acts by itself: a query with no entry gives an empty answer, and effects are only
// written down in call order, so tests can compare exact strings in calls.
class RecordingPlacementServices : public PlacementServices {
 public:
  // Asset name -> bundle; bundles loaded; pending loads with their callbacks.
  std::map<std::string, std::string> bundles;
  std::set<std::string> loadedBundles;
  std::vector<std::pair<std::string, std::function<void(bool)>>> loads;
  float retryCooldown = 10.0f;
  bool inHomeCamp = false;
  bool bringHomeTakes = true;
  std::vector<std::string> bringHome;  // "<level> <orb's first item>"
  std::map<CurrencyID, platform::Vector3> barPositions;
  std::vector<std::string> calls;
  std::map<std::string, std::string> defaultLoot;  // loot table -> its default drop

  std::string DefaultLootPrefab(std::string_view table) const override {
    const auto it = defaultLoot.find(std::string(table));
    return it == defaultLoot.end() ? std::string() : it->second;
  }
  std::optional<std::string> GetBundleNameForAsset(std::string_view asset) const override {
    const auto it = bundles.find(std::string(asset));
    if (it == bundles.end()) return std::nullopt;
    return it->second;
  }
  bool IsBundleLoaded(std::string_view bundle) const override { return loadedBundles.count(std::string(bundle)) != 0; }
  void LoadBundleAsync(std::string_view bundle, std::function<void(bool)> done) override {
    // The callback is kept, not run, so a load stays pending until the test calls loads[i].second
    // with true or false. The bundle also counts as unloaded until the test adds it to
    // loadedBundles.
    loads.emplace_back(std::string(bundle), std::move(done));
  }
  float DrawnObjectBundleRetryCooldownInS() const override { return retryCooldown; }
  void ShowOneButtonDialog(std::string_view title, std::string_view body, std::string_view button,
                           const MatchObjectDefinition* focus) override {
    // The last word is the focus prefab, or "-" when there is no focus.
    calls.push_back("Dialog " + std::string(title) + " " + std::string(body) + " " + std::string(button) + " " +
                    (focus ? focus->PrefabName : std::string("-")));
  }
  void ShakeCameraVerticalImpact() override { calls.push_back("Shake"); }
  bool InHomeCamp() const override { return inHomeCamp; }
  bool AddItemToSavedBringHomeRewards(std::string_view level, DrawnObject& orb) override {
    // A refusal records nothing, so bringHome lists accepted orbs only.
    if (!bringHomeTakes) return false;
    const LootOrb* lootOrb = orb.gameObject().GetComponent<LootOrb>();
    // An object without a LootOrb, or an orb with no items, is written as "<level> ?".
    bringHome.push_back(std::string(level) + " " +
                        (lootOrb && !lootOrb->Items().empty() ? lootOrb->Items()[0].PrefabName : std::string("?")));
    return true;
  }
  std::optional<platform::Vector3> CurrencyBarIconWorldPosition(CurrencyID currency) const override {
    const auto it = barPositions.find(currency);
    if (it == barPositions.end()) return std::nullopt;
    return it->second;
  }
  void RegisterBuildAction(DrawnObject& object, int count) override {
    calls.push_back("Build " + object.PrefabName() + " x" + std::to_string(count));
  }
  void PlayMergeParticlesAndSound(DrawnObject& object) override { calls.push_back("MergeFx " + object.PrefabName()); }
};

class PlacementFixture : public DrawnObjectFixture {
 protected:
  void SetUp() override {
    DrawnObjectFixture::SetUp();
    placement = std::make_shared<RecordingPlacementServices>();
    // The context shares ownership of the recorder, so the fixture's pointer sees every call the
    // board makes.
    ChangeContext(*board, [this](BoardContext& context) { context.placement = placement; });
    manager = std::make_unique<DrawnObjectManager>();
    board->Registries().installedManager = manager.get();
  }

  void TearDown() override {
    // The registries hold a plain pointer while the fixture owns the manager, so it is cleared
    // before the base tears down.
    board->Registries().installedManager = nullptr;
    DrawnObjectFixture::TearDown();
  }

  // A definition with a template of the same name that makes its drawn object.
  std::shared_ptr<MatchObjectDefinition> DefineWithTemplate(const std::string& prefab, int width = 1, int height = 1,
                                                            bool cellPlacement = true) {
    auto definition = Define(prefab, width, height, true, cellPlacement);
    // The check lets a test define the same prefab twice, and keeps a template the test registered
    // earlier under that name.
    if (!engine.HasTemplate(prefab))
      engine.RegisterTemplate(prefab, [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
    return definition;
  }

  // Fills every cell except the listed ones with initialised 1 x 1 rocks.
  void FillAllBut(const std::set<std::pair<int, int>>& free) {
    auto rock = Define("Rock");
    for (int x = 0; x < board->WidthInCells(); ++x) {
      for (int y = 0; y < board->HeightInCells(); ++y) {
        Cell* cell = board->GetCell(x, y);
        // Positions without a cell and cells already taken are skipped, so rocks never stack. An
        // empty 4 x 4 board with {0, 0} listed gets 15 rocks.
        if (!cell || cell->Occupied() || free.count({x, y})) continue;
        Spawn(rock, cell->Center())->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));
      }
    }
  }

  std::vector<LootOrb*> Orbs() { return engine.FindObjectsOfType<LootOrb>(); }

  static std::pair<int, int> Corner(const DrawnObject& object) {
    const auto& metaCell = object.GetMetaCell();
    // An object on no cell gives {-1, -1}, which no real corner can equal.
    if (!metaCell) return {-1, -1};
    return {metaCell->XCellIndexLowerLeft(), metaCell->YCellIndexLowerLeft()};
  }

  std::shared_ptr<RecordingPlacementServices> placement;
  std::unique_ptr<DrawnObjectManager> manager;
};

}  // namespace ashvale::board_test
