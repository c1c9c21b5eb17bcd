#pragma once

// A board in a running engine for the merge tests: definitions with recipes read from a small combo
// sheet, templates that make their drawn objects, objects put straight onto cells, and the merge
// services and board actions recorded.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DrawnObjectTestSupport.h"
#include "MatchDataTestSheets.h"
#include "board/BoardActionSink.h"
#include "board/BoardContext.h"
#include "board/ChainMatchInfo.h"
#include "board/MergeServices.h"
#include "board/MetaCell.h"
#include "board/data/Data_Combos.h"
#include "core/DebugSwitches.h"
#include "support/OwnSlot.h"

namespace ashvale::board_test {

// What merging told the game, as text lines.
class RecordingMergeServices : public MergeServices {
 public:
  std::vector<std::string> calls;
  int mergeCount = 0;
  int comboCount = 0;
  bool mergeComboLive = false;
  bool wishingWell = false;
  bool canCelebrate = false;
  bool dragonHouseOverlap = false;

  void IncrementMergeCount() override { ++mergeCount; }
  void IncrementComboCount() override { ++comboCount; }
  void PlaySound(std::string_view clip) override { calls.push_back("Sound " + std::string(clip)); }
  void CreateChainText(std::string_view term, int count, const platform::Vector3& at) override {
    calls.push_back("ChainText " + std::string(term) + " " + std::to_string(count));
    chainTextAt = at;
  }
  void CreateBonusInfoText(DrawnObject& object) override { bonusLabelled.emplace_back(&object); }
  void ThrowPointsDeltaFloatingText(DrawnObject&, int delta, std::string_view textTemplate) override {
    calls.push_back("Delta " + std::string(textTemplate) + " " + std::to_string(delta));
  }
  bool IsMergeComboEventLive() const override { return mergeComboLive; }
  bool IsInWishingWellEventLevel() const override { return wishingWell; }
  bool CanCelebrate() const override { return canCelebrate; }
  bool DragonHouseMergeRequiresOverlap() const override { return dragonHouseOverlap; }
  void CinematicZoom(float zoom, float, float) override { calls.push_back("Zoom " + std::to_string(zoom)); }

  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }

  std::vector<platform::Handle<DrawnObject>> bonusLabelled;
  platform::Vector3 chainTextAt;
};

// One board action as the game's hub would hear it.
struct RecordedAction {
  BoardActionID action;
  std::string target;
  int count;
};

// The drawn-object game, with board actions going through the sink the game's hub installs.
class MergeGameServices : public ObjectGameServices {
 public:
  void RegisterGameAction(BoardActionID action, DrawnObject& object, int count) override {
    BoardServices::RegisterGameAction(action, object, count);
  }
};

class MergeFixture : public DrawnObjectFixture {
 protected:
  void SetUp() override {
    DrawnObjectFixture::SetUp();
    game = std::make_shared<MergeGameServices>();
    services = game;
    InstallServices(game);
    merge = std::make_shared<RecordingMergeServices>();
    ChangeContext(*board, [this](BoardContext& context) { context.merge = merge; });
    ChainMatchInfo::ClearAll();
    // Objects made while the level is loaded take no cells by themselves.
    game->loadComplete = true;
  }

  void TearDown() override {
    ChainMatchInfo::ClearAll();
    actionSink.reset();
    MatchRecipe::CleanUp();
    DEBUG::DisableMatching = false;
    for (const auto& [name, definition] : definitions) definition->MatchRecipe.reset();
    DrawnObjectFixture::TearDown();
  }

  // A definition with a template that makes its drawn object.
  std::shared_ptr<MatchObjectDefinition> DefineObject(const std::string& prefab, int width = 1, int height = 1,
                                                      bool cellPlacement = true) {
    auto definition = Define(prefab, width, height, true, cellPlacement);
    std::shared_ptr<const MatchObjectDefinition> bound = definition;
    engine.RegisterTemplate(prefab, [bound](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
    return definition;
  }

  // Recipes from combo rows (input, output, ...); each input's definition gets its recipe (a new row
  // for an input replaces the recipe it had).
  void LoadRecipes(const std::vector<match_test::Cells>& rows) {
    MatchRecipe::CleanUp();
    const auto sheet = match_test::Sheet<_Data_Combos>("_Data_Combos", rows);
    ASSERT_TRUE(MatchRecipe::LoadRecipes(sheet.get(), "").Ok());
    for (const auto& row : rows) {
      const std::string input = row.at("Match_Input_Item");
      const auto* recipe = MatchRecipe::MatchRecipes->Find(input);
      ASSERT_NE(recipe, nullptr) << input;
      DefineObject(input)->MatchRecipe = *recipe;
    }
  }

  // A plain chain a -> b -> c of 1 x 1 objects with recipes (the last one does not merge).
  void DefineChain(const std::vector<std::string>& names) {
    for (const auto& name : names) DefineObject(name);
    std::vector<match_test::Cells> rows;
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
      rows.push_back({{"Match_Input_Item", names[i]}, {"Default_Output", names[i + 1]}});
    LoadRecipes(rows);
  }

  // An initialised object of the definition on the cells with that lower-left corner.
  DrawnObject* Put(const std::string& prefab, int x, int y) {
    auto definition = definitions.at(prefab);
    const MetaCell cells(*board, x, y, *definition);
    EXPECT_TRUE(cells.HasCell()) << prefab << " at " << x << "," << y;
    DrawnObject* object = Create(definition, cells.Center());
    object->OccupyMetaCell(cells);
    object->MainInitialization();
    return object;
  }

  // The live objects of a template in the scene (also those made this frame, which join the
  // registries when they initialise), in creation order.
  std::vector<DrawnObject*> Live(const std::string& prefab) {
    std::vector<DrawnObject*> out;
    for (DrawnObject* object : engine.FindObjectsOfType<DrawnObject>())
      if (!object->IsDying() && object->PrefabName() == prefab) out.push_back(object);
    return out;
  }

  // The board actions the game's hub hears through the installed sink.
  void RecordActions() {
    actionSink.emplace([this](BoardActionID action, DrawnObject* target, int count) {
      actions.push_back({action, target ? target->PrefabName() : std::string("none"), count});
    });
  }

  std::vector<BoardActionID> ActionKinds() const {
    std::vector<BoardActionID> kinds;
    for (const auto& action : actions) kinds.push_back(action.action);
    return kinds;
  }

  // Frames until the predicate holds (at most `limit`); the number of frames stepped, or none.
  template <class Predicate>
  std::optional<int> FramesUntil(Predicate&& done, int limit = 600) {
    for (int frame = 1; frame <= limit; ++frame) {
      engine.Advance(1.0 / 60.0);
      if (done()) return frame;
    }
    return std::nullopt;
  }

  std::shared_ptr<RecordingMergeServices> merge;
  std::vector<RecordedAction> actions;
  // The board's action sink of the test's own, once it records actions.
  std::optional<testing_support::OwnSlot<BoardActionSink>> actionSink;
};

}  // namespace ashvale::board_test
