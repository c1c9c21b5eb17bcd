// Dead land of a content level reached through the host's own start-up: the level's board is built
// with its dead cells from the map's Death layer; stones on land that dies wear the dead look and a
// merge of them heals the land under them; a life particle made over the map's dead area flies to a
// dead cell, heals it through its heal meter (a bar of the HUD's pool) and the healing beyond what
// the cell needed flies on as new particles to the land around.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "TermsAccepted.h"
#include "TipReader.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "board/Component_FilledWithDeath.h"
#include "board/Component_LifeParticle.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameBoardHooks.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/ProgressBarPool.h"

namespace {

using ashvale::Cell;
using ashvale::DrawnObject;
using ashvale::MetaCell;

TEST(DeadLandHost, AMergeOnDeadLandAndALifeParticleHealTheGrasslandsDeadArea) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-deadland");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 300;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Grasslands_1";
  options.seed = 7;

  int startedAt = -1;
  int deadAtStart = -1;
  bool stonesLookDead = false;
  int stonesHealedAt = -1;
  int deadBeforeParticle = -1;
  int particleAt = -1;
  float particleTargetBefore = -1.0f;
  bool particleAimed = false;
  bool meterShown = false;
  int deadAtEnd = -1;
  int particlesSeen = 0;
  std::set<const DrawnObject*> particles;
  options.beforeFrame = [&](int frame) {
    // The level's tips are read as they come up, before the player touches the board.
    host_test::ConfirmShownTip();
    if (startedAt < 0 && host_test::TipOrDialogUp()) return;
    ashvale::Game* game = ashvale::Game::Instance();
    if (!game || !ashvale::Game::IsLoaded() || !game->CurrentLevel()) return;
    const ashvale::Level& level = *game->CurrentLevel();
    ashvale::Board* board = level.GetBoard();
    if (level.State() != ashvale::LevelStateID::Playing || !board) return;
    Cell* left = board->GetCell(2, 5);
    Cell* right = board->GetCell(4, 5);
    ASSERT_TRUE(left && right);
    if (startedAt < 0) {
      startedAt = frame;
      deadAtStart = static_cast<int>(board->DeadCells().size());
      // The land under the two stones of the map dies, as deadening land does: the stones wear the dead
      // look. A third stone dropped between them merges the three.
      ASSERT_TRUE(left->Occupant() && right->Occupant());
      ASSERT_EQ(left->Occupant()->PrefabName(), "Stone_1");
      ASSERT_EQ(right->Occupant()->PrefabName(), "Stone_1");
      left->MakeDead(1);
      right->MakeDead(2);
      stonesLookDead = left->Occupant()->Dead() && right->Occupant()->Dead();
      const auto* definition = ashvale::MatchObjectDefinition::Definitions.Find("Stone_1");
      ASSERT_NE(definition, nullptr);
      DrawnObject* leader = nullptr;
      for (std::int32_t x = board->WidthInCells() - 1; x >= 0 && !leader; --x)
        for (std::int32_t y = 0; y < 3 && !leader; ++y)
          if (Cell* cell = board->GetCell(x, y); cell && cell->EmptyAndAlive())
            leader = DrawnObject::CreateInMetaCell(*ashvale::GameBoardContext::CurrentBoard(), **definition, MetaCell(*ashvale::GameBoardContext::CurrentBoard(), x, y, 1, 1), ashvale::ItemSource::Untracked);
      ASSERT_NE(leader, nullptr);
      leader->SetTargetMetaCell(MetaCell(*ashvale::GameBoardContext::CurrentBoard(), 3, 5, 1, 1));
      leader->CheckForMatchPartners();
      ASSERT_EQ(leader->MatchPartners().size(), 2u);
      leader->TrySwitchToSwooping();
      return;
    }
    if (stonesHealedAt < 0 && !left->Dead() && !right->Dead()) stonesHealedAt = frame;
    if (stonesHealedAt >= 0 && particleAt < 0) {
      // A life particle of strength 9 over the map's dead area; its cells need 3 to 10.
      DrawnObject* particle = DrawnObject::Create(*ashvale::GameBoardContext::CurrentBoard(), ashvale::Component_FilledWithDeath::k_lifeParticleTemplates[2],
                                                  ashvale::ItemSource::Untracked);
      ASSERT_NE(particle, nullptr);
      particle->SetRootPosition(board->GetCell(7, 3)->Center());
      particleAt = frame;
      deadBeforeParticle = static_cast<int>(board->DeadCells().size());
      return;
    }
    for (DrawnObject* object : board->engine().FindObjectsOfType<DrawnObject>()) {
      auto* component = object->gameObject().GetComponent<ashvale::Component_LifeParticle>();
      if (!component) continue;
      if (particles.insert(object).second) ++particlesSeen;
      if (object->PrefabName() == ashvale::Component_FilledWithDeath::k_lifeParticleTemplates[2] && !particleAimed &&
          component->TargetTile()) {
        particleAimed = true;
        particleTargetBefore = component->TargetTile()->DeathComponent()->HPTarget();
      }
    }
    if (const ashvale::InLevel_UIEventHandler* hud = ashvale::InLevel_UIEventHandler::Instance();
        hud && hud->HealMeterBars && hud->HealMeterBars->TakenCount() > 0)
      meterShown = true;
    deadAtEnd = static_cast<int>(board->DeadCells().size());
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_GE(startedAt, 0) << "the level was played";
  EXPECT_EQ(deadAtStart, 6) << "the Death layer's cells outside the fog";
  EXPECT_TRUE(stonesLookDead) << "objects on dead land wear the dead look";
  EXPECT_TRUE(log.Contains("Level Level_Grasslands_1: Stone_1 merged"));
  ASSERT_GE(stonesHealedAt, 0) << "the merge healed the land under the stones";
  ASSERT_GE(particleAt, 0);
  EXPECT_EQ(deadBeforeParticle, deadAtStart);
  EXPECT_TRUE(particleAimed) << "the particle chose a dead cell";
  EXPECT_GT(particleTargetBefore, 0.0f);
  EXPECT_TRUE(meterShown) << "the hit showed a heal meter from the HUD's pool";
  EXPECT_LT(deadAtEnd, deadBeforeParticle) << "the particle healed dead land";
  EXPECT_GT(particlesSeen, 1) << "the overheal flew on as new particles";
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
