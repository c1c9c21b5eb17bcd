#include "game/PlayedBoard.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardSite.h"
#include "game/GameBoardContext.h"
#include "InputSessionTestSupport.h"

namespace ashvale {
namespace {

class PlayedBoardTest : public game_test::InputSessionFixture {};

// A handle over the game's board context answers what the game's look-ups answer, as the board
// comes and goes; one over a context of a test's own answers that context, never the game's board.
TEST_F(PlayedBoardTest, AHandleAnswersItsOwnContextAndTheGamesFollowsTheBoardInPlay) {
  const PlayedBoard games;
  auto own = std::make_shared<BoardContext>();
  const PlayedBoard owned(own);

  LoadLevel("Level_Start_1");
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(games.Played(), board);
  EXPECT_EQ(games.Played(), GameBoardContext::CurrentBoard());
  EXPECT_EQ(&games.Context(), &board->Context());
  EXPECT_EQ(&games.Registries(), &board->Context().Registries());
  EXPECT_EQ(games.Site().GetBoard(), board);

  EXPECT_EQ(owned.Played(), nullptr);
  EXPECT_EQ(&owned.Context(), &BoardContext::Defaults());
  EXPECT_EQ(owned.Site().GetBoard(), nullptr);
  EXPECT_EQ(owned.Site().SharedContext(), own);

  // A copy is the same handle.
  const PlayedBoard copy = games;
  EXPECT_EQ(copy.Played(), board);
}

}  // namespace
}  // namespace ashvale
