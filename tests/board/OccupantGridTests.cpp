// The board's occupant grid, the copy of its cells, their occupants and their links that the match
// flood reads instead of the cells: it must stay in step with the board through every public path
// that places, moves, removes or relinks, and a flood over links the grid cannot describe must still
// follow the cells' own links.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MergeTestSupport.h"

namespace ashvale::board_test {
namespace {

class OccupantGridTest : public MergeFixture {
 protected:
  void SetUp() override {
    MergeFixture::SetUp();
    BuildBoard({"#####",  //
                "##.##",  //
                "#####",  //
                "###.#"});
    DefineChain({"Plant_1", "Plant_2"});
    DefineObject("Tree_1", 2, 2);
  }

  // Every slot holds the board's cell at that position, that cell's occupant, and a link bit for
  // each link that leads to the cell beside (irregular when a link leads anywhere else).
  void ExpectInStepWithTheBoard() {
    const OccupantGrid& grid = board->Occupants();
    ASSERT_EQ(grid.Width(), board->WidthInCells());
    ASSERT_EQ(grid.Height(), board->HeightInCells());
    for (int x = 0; x < grid.Width(); ++x) {
      for (int y = 0; y < grid.Height(); ++y) {
        SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
        const OccupantGrid::Slot* slot = grid.At(x, y);
        ASSERT_NE(slot, nullptr);
        const Cell* cell = board->GetCell(x, y);
        EXPECT_EQ(slot->cell, cell);
        if (!cell) {
          EXPECT_EQ(slot->occupant, nullptr);
          EXPECT_EQ(slot->links, 0);
          continue;
        }
        EXPECT_EQ(slot->occupant, cell->Occupant());
        std::uint8_t links = 0;
        const auto side = [&](const Cell* link, int nx, int ny, std::uint8_t bit) {
          if (link) links |= link == board->GetCell(nx, ny) ? bit : OccupantGrid::kIrregular;
        };
        side(cell->Up(), x, y + 1, OccupantGrid::kUp);
        side(cell->Down(), x, y - 1, OccupantGrid::kDown);
        side(cell->Right(), x + 1, y, OccupantGrid::kRight);
        side(cell->Left(), x - 1, y, OccupantGrid::kLeft);
        EXPECT_EQ(slot->links, links);
      }
    }
  }
};

TEST_F(OccupantGridTest, StaysInStepWithCellsOccupantsAndLinks) {
  DrawnObject* plant = nullptr;
  DrawnObject* tree = nullptr;
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"a board with holes, nothing on it", [] {}},
      {"a plant put down", [&] { plant = Put("Plant_1", 1, 1); }},
      {"a tree over four cells", [&] { tree = Put("Tree_1", 3, 2); }},
      {"the plant moved", [&] { plant->OccupyMetaCell(MetaCell(*board, 0, 3, 1, 1)); }},
      {"the tree moved onto the plant's old cell", [&] { tree->OccupyMetaCell(MetaCell(*board, 0, 0, 2, 2)); }},
      {"the plant destroyed",
       [&] {
         plant->DestroyDrawnObject(DeathReasonID::None);
         Frames(1);
       }},
      {"a cell under the tree made anew and relinked",
       [&] {
         board->CreateCell(land, 1, 1, CellDecor::FromTile);
         board->SetCellDirectionalLinks_PlusNeighbors(1, 1);
       }},
      {"a hole filled and relinked",
       [&] {
         board->CreateCell(land, 2, 2, CellDecor::FromTile);
         board->SetCellDirectionalLinks_PlusNeighbors(2, 2);
       }},
      {"a cell linked across the board", [&] { At(4, 0).SetConnections(&At(0, 3), nullptr, nullptr, &At(4, 1)); }},
      {"the tree destroyed",
       [&] {
         tree->DestroyDrawnObject(DeathReasonID::None);
         Frames(1);
       }},
      {"the board rebuilt smaller", [&] { BuildFullBoard(3, 2); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    ExpectInStepWithTheBoard();
  }
}

// A link the grid cannot describe (to a cell that is not beside) is followed as the cell has it,
// and so are the links of the cells reached through it.
TEST_F(OccupantGridTest, TheFloodFollowsLinksThatLeadAwayFromTheCellBeside) {
  DrawnObject* requester = Put("Plant_1", 0, 0);
  DrawnObject* beside = Put("Plant_1", 1, 0);
  DrawnObject* far = Put("Plant_1", 4, 3);
  DrawnObject* pastFar = Put("Plant_1", 4, 2);
  Put("Plant_1", 2, 0);  // beside the cell whose right link now leads away: not reached
  At(1, 0).SetConnections(&At(4, 3), &At(0, 0), nullptr, nullptr);
  requester->CheckForMatchPartners();
  std::vector<const DrawnObject*> found;
  for (const auto& handle : requester->MatchPartners()) found.push_back(handle.Get());
  EXPECT_EQ(found, (std::vector<const DrawnObject*>{beside, far, pastFar}));
  // The board's own links back, so that its teardown finds each cell's neighbours linked to it.
  requester->ClearMatchPartners();
  board->SetCellDirectionalLinks(1, 0);
}

}  // namespace
}  // namespace ashvale::board_test
