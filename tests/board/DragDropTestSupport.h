#pragma once

// Board objects being selected, dragged, dropped, pushed and swapped: the game as the drag code sees
// it (every call recorded), the highlight templates, and objects resting on their cells.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawnObjectTestSupport.h"
#include "MatchDataTestSheets.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/MetaCell.h"
#include "board/data/MatchRecipe.h"

namespace ashvale::board_test {

class DragGameServices : public ObjectGameServices {
 public:
  std::uint64_t bunnyGuid = DrawnObject::k_NO_GUID;
  bool homeArea = false;
  bool cloudIsle = false;
  int moves = 0;

  void ClearCameraFollowTarget() override { calls.push_back("ClearFollow"); }
  bool HasDustBunnies(std::uint64_t guid) const override { return guid == bunnyGuid; }
  void ShowObjectInfoBar(DrawnObject& object) override { calls.push_back("InfoBar " + object.PrefabName()); }
  void ObjectInfoBarDeselected() override { calls.push_back("InfoBarDeselected"); }
  void ShowGameTip(std::string_view tip) override { calls.push_back("Tip " + std::string(tip)); }
  void CountMove() override { ++moves; }
  bool IsCloudIsleFeatureEnabled() const override { return cloudIsle; }
};

// Every highlight template the drag code may ask for.
inline std::vector<std::string> HighlightTemplateNames() {
  std::vector<std::string> names{"Highlight_SelectedObject", "Highlight Circle", "Highlight Circle_Yellow1x1",
                                 "Highlight Circle_Brown1x1", "Highlight Circle_Blue1x1"};
  for (const char* size : {"1x1", "1x2", "2x1", "2x2", "3x2", "3x3"}) {
    for (const char* colour : {"Yellow", "Brown", "Blue"}) names.push_back(std::string("Highlight_") + colour + size);
  }
  // The sized green selection exists for the common footprints only.
  for (const char* size : {"1x1", "2x2"}) names.push_back(std::string("Highlight_SelectedObject") + size);
  return names;
}

class DragDropFixture : public DrawnObjectFixture {
 protected:
  void SetUp() override {
    DrawnObjectFixture::SetUp();
    drag = std::make_shared<DragGameServices>();
    game = drag;
    services = drag;
    InstallServices(drag);
    MatchGameContext context;
    context.inAHomeArea = [this] { return drag->homeArea; };
    InstallGameContext(context);
    for (const std::string& name : HighlightTemplateNames())
      engine.RegisterTemplate(name, [](platform::GameObject&) {});
    for (const char* name : {"Loot_Orb_1_Root", "ParticleRoot_OpenChest1"})
      engine.RegisterTemplate(name, [](platform::GameObject&) {});
  }

  void TearDown() override {
    DrawnObjectFixture::TearDown();
    MatchRecipe::CleanUp();
  }

  // Gives the definition a recipe of its own, so that it counts as matchable.
  void MakeMatchable(const std::shared_ptr<MatchObjectDefinition>& definition) {
    auto sheet = match_test::Sheet<_Data_Combos>(
        "_Data_Combos", {{{"Match_Input_Item", definition->PrefabName}, {"Default_Output", "Nothing"}}});
    definition->MatchRecipe = std::make_shared<MatchRecipe>(sheet->Rows.front());
  }

  // An initialised object resting on the W x H cells with that lower-left cell.
  DrawnObject* Place(const std::string& prefab, int x, int y, int width = 1, int height = 1, bool draggable = true) {
    const MetaCell cells(*board, x, y, width, height);
    DrawnObject* object = Create(Define(prefab, width, height, draggable), cells.Center());
    object->OccupyMetaCell(cells);
    object->MainInitialization();
    return object;
  }

  // The template name of the object's highlight, without the clone suffix.
  static std::string HighlightName(const DrawnObject& object) {
    const platform::GameObject* highlight = object.Highlight();
    if (!highlight) return {};
    std::string name = highlight->Name();
    if (const auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at);
    return name;
  }

  bool Holds(const DrawnObject& object, int x, int y, int width = 1, int height = 1) {
    const auto& cells = object.GetMetaCell();
    return cells && *cells == MetaCell(*board, x, y, width, height);
  }

  // The loot orbs made so far.
  std::vector<LootOrb*> Orbs() const { return engine.FindObjectsOfType<LootOrb>(); }

  std::shared_ptr<DragGameServices> drag;
};

}  // namespace ashvale::board_test
