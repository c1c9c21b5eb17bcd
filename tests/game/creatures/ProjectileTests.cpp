// Projectiles on a content board, frame-stepped: the launcher's chamber, shot delay, burst and
// reload, a single-shot kind that ignores its burst delay, the season boost on the delays, the
// launcher turning off with its last target, and a shot that hits and damages its target.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../InputSessionTestSupport.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"
#include "game/creatures/BeingDefinition.h"
#include "game/creatures/Component_Projectile.h"
#include "game/creatures/Component_ProjectileLauncher.h"
#include "game/creatures/ProjectileDefinition.h"

namespace ashvale::game_test {
namespace {

// Sets up a level with a "Bolt" projectile template and a "Dummy" target. A test describes a
// projectile with Kind, has Shooter build the launcher and its target, and then steps the engine
// by kStep, reading the launcher's state and shot count between frames.
class ProjectileSession : public InputSessionFixture {
 protected:
  // Length of one frame in seconds. Shots are noticed only between frames, so the time tolerances
  // below are multiples of this.
  static constexpr double kStep = 0.05;

  void SetUp() override {
    InputSessionFixture::SetUp();
    LoadLevel("Level_Start_1");
    // All the bolts share this one definition through the template's capture. A bolt needs no
    // cell, so it can be anywhere between the shooter and the target.
    auto bolt = Define("Bolt");
    bolt->RequiresCellPlacement = false;
    bolt->Draggable = false;
    bolt->ImmuneToDeathComponent = true;
    engine.RegisterTemplate("Bolt", [bolt](platform::GameObject& go) {
      go.AddComponent<DrawnObject>()->SetDefinition(bolt);
      go.AddComponent<Component_Projectile>();
    });
    auto target = Define("Dummy");
    // Together with the 5 damage per hit in Kind, one hit leaves 95.
    target->StartingHP = 100;
  }
  // The boost function and the projectile definitions are static, so they are reset here to keep
  // them from reaching the next test.
  void TearDown() override {
    BeingDefinition::s_seasonSpeedBoost = nullptr;
    ProjectileDefinition::Clear();
    InputSessionFixture::TearDown();
  }

  // A projectile kind with a fixed shot delay.
  static std::shared_ptr<ProjectileDefinition> Kind(int bullets, float multishotDelay, float reload, float fire) {
    auto kind = std::make_shared<ProjectileDefinition>();
    kind->ID = "Test_Bolt";
    kind->PrefabName = "Bolt";
    kind->MoveSpeed = 20.0f;
    kind->BulletsPerShot = bullets;
    // One bullet means no burst delay, the same result that loading a sheet row gives.
    kind->MultishotDelay = bullets > 1 ? multishotDelay : 0.0f;
    kind->DamagePerHit = 5.0f;
    kind->SetSecondsToReload(reload);
    // A range with equal ends turns the random draw into a fixed delay, which makes the firing
    // times predictable.
    kind->SetSecondsToFireRange(RangeF(fire, fire));
    return kind;
  }

  // A shooter at one cell with a launcher child bound to the kind, and a target three cells away.
  Component_ProjectileLauncher* Shooter(const std::shared_ptr<ProjectileDefinition>& kind) {
    // The counter gives each shooter a definition name of its own, Shooter1 then Shooter2, since
    // one test may build several. The attack is set on the definition before the object is placed
    // and the launcher is initialised.
    auto shooter = Define("Shooter" + std::to_string(++m_shooters));
    shooter->ProjectileDef_BasicAttack = kind;
    const auto [x, y] = FreeCell();
    DrawnObject* owner = Place(shooter->PrefabName, x, y);
    // FreeCell has already checked the cell at x + 3; the other side is used only if that would
    // lie past the board's edge.
    m_target = Place("Dummy", x + 3 < board->WidthInCells() ? x + 3 : x - 3, y);
    if (owner == nullptr || m_target == nullptr) return nullptr;
    platform::GameObject* child = engine.CreateGameObject("Launcher");
    child->transform().SetParent(&owner->gameObject().transform(), platform::Transform::Keep::LocalPosition);
    auto* launcher = child->AddComponent<Component_ProjectileLauncher>();
    launcher->Init(*owner);
    return launcher;
  }
  // Searches row by row for two cells three apart that both exist, are unoccupied and are not
  // dead. The cells between them are not checked. If there is no such pair, the test is marked as
  // failed and 0, 0 is returned.
  std::pair<int, int> FreeCell() const {
    for (int y = 1; y < board->HeightInCells(); ++y)
      for (int x = 1; x + 3 < board->WidthInCells(); ++x) {
        const MetaCell here(*board, x, y, 1, 1);
        const MetaCell there(*board, x + 3, y, 1, 1);
        if (here.HasCell() && !here.Occupied() && there.HasCell() && !there.Occupied() && !board->GetCell(x, y)->Dead() &&
            !board->GetCell(x + 3, y)->Dead())
          return {x, y};
      }
    ADD_FAILURE() << "no free pair of cells";
    return {0, 0};
  }
  // The frame times at which the launcher fired, over that many seconds.
  std::vector<double> FireTimes(Component_ProjectileLauncher& launcher, double seconds) {
    // Times count from the call, not from when shooting started, and shots fired earlier are left
    // out. Each frame adds at most one entry, so two shots within one frame would appear as one.
    std::vector<double> times;
    int fired = launcher.ShotsFired();
    for (int i = 1; i <= static_cast<int>(seconds / kStep); ++i) {
      engine.RunFrames(1, kStep);
      if (launcher.ShotsFired() != fired) {
        fired = launcher.ShotsFired();
        times.push_back(i * kStep);
      }
    }
    return times;
  }

  DrawnObject* m_target = nullptr;
  int m_shooters = 0;
};

TEST_F(ProjectileSession, ALauncherFiresItsBurstsSpacedThenReloadsAndRedrawsTheShotDelay) {
  struct Case {
    const char* name;
    int bullets;
    float multishotDelay;
    std::vector<double> gaps;  // between consecutive shots
  };
  // Fire delay 0.5 s, reload 1.0 s: a burst's shots come 0.2 s apart, bursts 1.5 s apart (the
  // reload, then a new shot delay); a single-shot kind ignores its burst delay.
  for (const Case& c : {Case{"burst of 3", 3, 0.2f, {0.2, 0.2, 1.5, 0.2, 0.2}},
                        Case{"single shot with a burst delay", 1, 0.2f, {1.5, 1.5, 1.5}}}) {
    SCOPED_TRACE(c.name);
    Component_ProjectileLauncher* launcher = Shooter(Kind(c.bullets, c.multishotDelay, 1.0f, 0.5f));
    ASSERT_NE(launcher, nullptr);
    launcher->StartShootingAt(*m_target);
    const std::vector<double> times = FireTimes(*launcher, 6.0);
    ASSERT_GE(times.size(), c.gaps.size() + 1);
    EXPECT_NEAR(times[0], 0.5, 2 * kStep) << "the first shot after the delay drawn at set-up";
    // Each shot is seen at the end of a frame, so a gap can be off by one frame; the tiny extra
    // absorbs rounding.
    for (std::size_t i = 0; i < c.gaps.size(); ++i) EXPECT_NEAR(times[i + 1] - times[i], c.gaps[i], kStep + 1e-6) << i;
    launcher->StopShooting();
  }
}

TEST_F(ProjectileSession, TheLastTargetRemovedDestroysTheChamberedShotAndTurnsTheLauncherOff) {
  Component_ProjectileLauncher* launcher = Shooter(Kind(1, 0.0f, 1.0f, 0.5f));
  ASSERT_NE(launcher, nullptr);
  launcher->StartShootingAt(*m_target);
  launcher->StartShootingAt(*m_target);
  EXPECT_EQ(launcher->Targets().size(), 1u) << "a target is listed once";
  // One frame of 0.05 s is enough to chamber a shot but well short of the 0.5 s delay, so nothing
  // has been fired yet.
  engine.RunFrames(1, kStep);
  ASSERT_EQ(launcher->State(), ProjectileLauncherStateID::RoundChambered);
  const platform::Handle<DrawnObject> chambered(launcher->ChamberedShot());
  ASSERT_NE(chambered.Get(), nullptr);
  // The state and the chambered pointer change at once, while the projectile object is checked
  // only after another frame has run.
  launcher->StopShootingAt(*m_target);
  EXPECT_EQ(launcher->State(), ProjectileLauncherStateID::Off);
  EXPECT_EQ(launcher->ChamberedShot(), nullptr);
  engine.RunFrames(1, kStep);
  EXPECT_EQ(chambered.Get(), nullptr) << "the chambered projectile is gone";
  EXPECT_EQ(launcher->ShotsFired(), 0);
}

TEST_F(ProjectileSession, AShotFliesToItsTargetAndTakesItsDamage) {
  // The 5 s reload outlasts the 60 frames, or 3 s, that the loop may take, so a second shot cannot
  // blur the damage of the first.
  Component_ProjectileLauncher* launcher = Shooter(Kind(1, 0.0f, 5.0f, 0.1f));
  ASSERT_NE(launcher, nullptr);
  const platform::Handle<DrawnObject> target(m_target);
  launcher->StartShootingAt(*m_target);
  // Stops at the first frame in which the target has lost health, or if the target disappears.
  for (int i = 0; i < 60 && target.Get() && target.Get()->HP == 100.0f; ++i) engine.RunFrames(1, kStep);
  ASSERT_NE(target.Get(), nullptr);
  EXPECT_FLOAT_EQ(target.Get()->HP, 95.0f);
  EXPECT_EQ(launcher->ShotsFired(), 1);
}

TEST(ProjectileDefinitionBoost, TheSeasonBoostShortensTheDelaysAndNeverBelowZero) {
  struct Case {
    std::optional<float> boost;
    float reload;
    float fireMin;
    float fireMax;
  };
  ProjectileDefinition kind;
  kind.SetSecondsToReload(4.0f);
  kind.SetSecondsToFireRange(RangeF(1.0f, 2.0f));
  // The delays are scaled by 2 minus the boost: 1.25 leaves 0.75 of them, so 4 s becomes 3 s and 1
  // to 2 s becomes 0.75 to 1.5 s. A boost of 2 gives 0, and 3 would give a negative delay but is
  // held at 0.
  for (const Case& c : {Case{std::nullopt, 4.0f, 1.0f, 2.0f}, Case{1.25f, 3.0f, 0.75f, 1.5f},
                        Case{2.0f, 0.0f, 0.0f, 0.0f}, Case{3.0f, 0.0f, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.boost ? std::to_string(*c.boost) : std::string("none"));
    // The boost is looked up when a delay is read, so the same kind gives new values for each case
    // while its stored delays stay as set.
    BeingDefinition::s_seasonSpeedBoost = [boost = c.boost] { return boost; };
    EXPECT_FLOAT_EQ(kind.SecondsToReload(), c.reload);
    EXPECT_FLOAT_EQ(kind.SecondsToFireRange().Min, c.fireMin);
    EXPECT_FLOAT_EQ(kind.SecondsToFireRange().Max, c.fireMax);
  }
  // These plain tests have no fixture to clean up after them, so the static function is reset by
  // hand.
  BeingDefinition::s_seasonSpeedBoost = nullptr;
}

TEST(ProjectileSheet, ABurstDelayIsReadOnlyForABurstAndRowsWithoutAnIdAreSkipped) {
  ExcelTextDataObject sheet;
  auto row = [](std::vector<std::string> cells) {
    ExcelRowData r;
    for (std::string& cell : cells) r.Data.emplace_back(std::move(cell));
    return r;
  };
  sheet.Rows.push_back(row({"Burst", "Bolt", "6", "2", "0.5", "0.1", "3", "0.2", "4"}));
  sheet.Rows.push_back(row({"Single", "Bolt", "6", "2", "0.5", "0.1", "1", "0.2", "4"}));
  // A row this short is no problem, since it is counted as skipped for its missing id.
  sheet.Rows.push_back(row({"", "Bolt", "6"}));
  const MatchDataLoadResult result = ProjectileDefinition::LoadProjectileDefinitions(&sheet);
  EXPECT_EQ(result.rowsLoaded, 2);
  EXPECT_EQ(result.rowsSkipped, 1);
  const auto burst = ProjectileDefinition::TryGetDef("Burst");
  const auto single = ProjectileDefinition::TryGetDef("Single");
  ASSERT_TRUE(burst && single);
  EXPECT_TRUE(burst->HasMultishot());
  EXPECT_FLOAT_EQ(burst->MultishotDelay, 0.2f);
  EXPECT_FALSE(single->HasMultishot());
  EXPECT_FLOAT_EQ(single->MultishotDelay, 0.0f);
  // The sheet gives the shot delay as a centre and a spread: 0.5 and 0.1 become 0.4 to 0.6. The
  // raw range is read, which leaves any season boost out of it.
  EXPECT_FLOAT_EQ(burst->RawSecondsToFireRange().Min, 0.4f);
  EXPECT_FLOAT_EQ(burst->RawSecondsToFireRange().Max, 0.6f);
  EXPECT_EQ(ProjectileDefinition::TryGetDef(""), nullptr);
  EXPECT_EQ(ProjectileDefinition::TryGetDef("Missing"), nullptr);
  // Loading filled the static definitions, so they are emptied again for the tests that follow.
  ProjectileDefinition::Clear();
}

}  // namespace
}  // namespace ashvale::game_test
