// Dead land frame by frame: healing by life particles and its overheal, the heal meter from the
// interface's bar pool, the tint and the flash, immune and fake-dead land, revival, life particles
// finding their targets and the neighbour healer's countdown.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PlacementTestSupport.h"
#include "board/Component_BurstToTarget.h"
#include "board/Component_FilledWithDeath.h"
#include "board/Component_LifeParticle.h"
#include "board/Component_NeighborHealer.h"
#include "board/DeadLevel.h"
#include "board/MetaCell.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIWidget.h"
#include "ui/ProgressBarPool.h"

namespace ashvale::board_test {
namespace {

// The game around dead land: the in-level interface with its bar pool, the game state, the heal
// statistics and the enemy life particles may aim at.
class DeadLandServices : public ObjectGameServices {
 public:
  // Down by default, so most tests here run without a heal meter, and land healed to 0 HP lives
  // again as soon as its HP has run down. A test that needs the bar sets this before the first hit
  // or touch.
  bool interfaceUp = false;
  bool inLevel = true;
  int tilesHealedByHearts = 0;
  DrawnObject* enemy = nullptr;
  std::unique_ptr<ProgressBarPool> pool;

  bool InLevelInterfaceExists() const override { return interfaceUp; }
  // Without a pool there is no bar to give and the answer is null. With one, the bar is only lent
  // and comes back through ReturnHealMeterBar.
  platform::GameObject* TakeHealMeterBar() override { return pool ? pool->Take() : nullptr; }
  void ReturnHealMeterBar(platform::GameObject& bar) override {
    if (pool) pool->Return(bar);
  }
  bool GameStateIsInLevel() const override { return inLevel; }
  void CountTileHealedByHearts() override { ++tilesHealedByHearts; }
  void ShowDeathHealedPointsText(int shown, const platform::Vector3&) override {
    // The texts go into the shared call list together with their number, so a test can check with
    // one Count both that the text was shown and the amount it showed.
    calls.push_back("HealedPointsText " + std::to_string(shown));
  }
  void ShowPointsTextAt(int shown, const platform::Vector3&) override {
    calls.push_back("PointsTextAt " + std::to_string(shown));
  }
  DrawnObject* EnemyWithLeastLife() override { return enemy; }
  void PlayNeighborHealerSound(DrawnObject&, bool healedDeadLand) override {
    calls.push_back(healedDeadLand ? "HealerSound heal" : "HealerSound woosh");
  }
};

// At this step the 0.75 s a heal takes is 45 frames. The frame counts in the tests stay a frame or
// more to either side of such limits, so float rounding in the summed time does not decide a
// result.
constexpr float k_frame = 1.0f / 60.0f;

class DeadLandTest : public PlacementFixture {
 protected:
  // The base fixture runs first, and its services are then replaced by the dead land ones. The
  // heal meter template is registered before the pool that takes its bars from it.
  void SetUp() override {
    PlacementFixture::SetUp();
    dead = std::make_shared<DeadLandServices>();
    game = dead;
    services = dead;
    InstallServices(dead);
    ProgressBarPool::RegisterHealMeterTemplate(engine);
    dead->pool = std::make_unique<ProgressBarPool>(engine, ProgressBarPool::k_healMeterTemplate, nullptr);
    // The effect templates carry nothing but a particle system. That is enough to find the clone
    // by name and to read its emission rate.
    for (const char* name : {Component_FilledWithDeath::k_hitEffect, Component_FilledWithDeath::k_restoredEffect,
                             Component_FilledWithDeath::k_immuneLabelTemplate,
                             Component_FilledWithDeath::k_immunePopupTemplate, Component_LifeParticle::k_hitEnemyEffect,
                             Component_NeighborHealer::k_pulseEffect})
      engine.RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<platform::ParticleSystem>(); });
  }

  // The life particles of strength 1, 3, 9, 27 and 81 and the dynamic one; with flight the templates
  // carry the burst flight and the particle's own component.
  void DefineLifeParticles(bool withFlight) {
    // Each strength is three times the one before, and the item level is the place in the row plus
    // one: strength 9 has level 3. The order must match that of the template names.
    const float strengths[] = {1.0f, 3.0f, 9.0f, 27.0f, 81.0f};
    for (int i = 0; i < 5; ++i) DefineParticle(Component_FilledWithDeath::k_lifeParticleTemplates[i], strengths[i],
                                               i + 1, withFlight);
    // The dynamic particle's definition has strength 0 because the strength belongs to the single
    // object made from it, such as the 30 one particle carries in the overheal test.
    DefineParticle(Component_FilledWithDeath::k_dynamicLifeParticleTemplate, 0.0f, 5, withFlight)->UsesDynamicStrength =
        true;
  }

  // Registers the definition and, if the name is new to the engine, a template for it. A template
  // already there is kept, so the first call for a name decides whether its objects fly.
  std::shared_ptr<MatchObjectDefinition> DefineParticle(const std::string& name, float strength, int itemLevel,
                                                        bool withFlight) {
    auto definition = Define(name, 1, 1, false, false);
    definition->Strength = strength;
    definition->ItemLevel = itemLevel;
    definition->Categories = std::vector<CategoryID>{CategoryID::LifeParticles};
    if (!engine.HasTemplate(name))
      engine.RegisterTemplate(name, [withFlight](platform::GameObject& go) {
        // Without flight the particle stays a plain board object that neither seeks a target nor
        // dies, which lets the overheal test count what the land released.
        go.AddComponent<DrawnObject>();
        if (!withFlight) return;
        go.AddComponent<Component_BurstToTarget>();
        go.AddComponent<Component_LifeParticle>();
      });
    return definition;
  }

  // The cell must be dead when this is called, since the component is reached through it. Tests
  // that look at a cell after its revival ask the cell itself.
  Component_FilledWithDeath& Death(int x, int y) {
    Component_FilledWithDeath* death = At(x, y).DeathComponent();
    EXPECT_NE(death, nullptr);
    return *death;
  }

  // The board objects made since the given ones, by template name.
  std::vector<DrawnObject*> MadeSince(const std::set<const DrawnObject*>& before) const {
    // Compares by address with a snapshot taken earlier, and includes inactive objects on both
    // sides so that one merely switched on in between does not count as new.
    std::vector<DrawnObject*> made;
    for (DrawnObject* object : engine.FindObjectsOfType<DrawnObject>(platform::IncludeInactive::Yes))
      if (!before.count(object)) made.push_back(object);
    return made;
  }

  // The same object as game and services, kept under its own type so that tests can reach the
  // fields and the bar pool added here.
  std::shared_ptr<DeadLandServices> dead;
};

// A hit moves only the target at once. The HP then follows at a speed set so that the whole way
// takes 0.75 s: from 12 to 7 that is 5 / 0.75 = 6.6667 per second.
TEST_F(DeadLandTest, ParticleHitsMoveHPToTheTargetIn0_75sAndHealingPastZeroIsOverheal) {
  BuildFullBoard(2, 1);
  At(0, 0).MakeDead(3);  // HP 12
  Component_FilledWithDeath& death = Death(0, 0);
  ASSERT_FLOAT_EQ(death.HP(), 12.0f);

  death.HitByLifeParticle(5.0f, 1);
  EXPECT_FLOAT_EQ(death.HPTarget(), 7.0f);
  EXPECT_NEAR(death.HPDeltaPerSec(), 6.6667f, 1e-3f);
  EXPECT_FLOAT_EQ(death.HP(), 12.0f);  // the HP follows in the frames
  // The count goes up when the target reaches 0, so a hit that leaves 7 HP to heal does not add to
  // it.
  EXPECT_EQ(dead->tilesHealedByHearts, 0);

  Frames(22, k_frame);
  EXPECT_NEAR(death.HP(), 12.0f - 6.6667f * 22.0f * k_frame, 1e-3f);
  EXPECT_EQ(death.Level(), 2);  // the highest level whose HP lies below the HP now (8 < 9.6)
  // 44 frames are 0.733 s, just short of the 0.75 s the heal takes, so the HP is still about 7.11.
  Frames(22, k_frame);
  EXPECT_GT(death.HP(), 7.0f);
  // The 46th frame lies past 0.75 s. The HP stops exactly at the target instead of running below
  // it.
  Frames(2, k_frame);
  EXPECT_FLOAT_EQ(death.HP(), 7.0f);
  EXPECT_EQ(death.Level(), 1);
  ASSERT_TRUE(death.MeterTimeLeft().has_value());  // the target reached restarts the meter's time-out
  // The time-out may already have lost the rest of the frame in which the target was reached,
  // hence a tolerance of one frame.
  EXPECT_NEAR(*death.MeterTimeLeft(), 0.75f, k_frame + 1e-4f);

  // Only 7 of the 9 points are needed. The other 2 are kept as overheal and do not speed up the
  // heal, which runs at 7 / 0.75.
  death.HitByLifeParticle(9.0f, 2);
  EXPECT_FLOAT_EQ(death.HPTarget(), 0.0f);
  EXPECT_FLOAT_EQ(death.HPOverheal(), 2.0f);
  EXPECT_NEAR(death.HPDeltaPerSec(), 7.0f / 0.75f, 1e-3f);
  EXPECT_EQ(dead->tilesHealedByHearts, 1);
  // The land counts as healed by now, yet it stays dead until the HP itself has run down. 50
  // frames are 0.83 s, enough for the 0.75 s run and too few for a meter's time-out after it.
  EXPECT_TRUE(At(0, 0).Dead());
  Frames(50, k_frame);
  EXPECT_FALSE(At(0, 0).Dead());
}

TEST_F(DeadLandTest, HitsShowTheHitEffectScaledByItemLevelAndFlash) {
  BuildFullBoard(1, 1);
  At(0, 0).MakeDead(3);
  // Item level 3 gives an emission multiplier of 2 * 3 - 1 = 5. The strength of 1 plays no part in
  // it.
  Death(0, 0).HitByLifeParticle(1.0f, 3);
  platform::GameObject* effect = engine.Find(std::string(Component_FilledWithDeath::k_hitEffect) + "(Clone)");
  ASSERT_NE(effect, nullptr);
  EXPECT_FLOAT_EQ(effect->GetComponent<platform::ParticleSystem>()->emissionRateMultiplier(), 5.0f);  // 2n - 1

  // The neighbour healer's heal plays the effect of item level 8.
  engine.Destroy(effect);
  // The next lookup goes by name, so a frame passes after the destroy to make sure that the effect
  // found is the new one and not the first hit's.
  Frames(1);
  ASSERT_TRUE(At(0, 0).TryInfiniteHeal());
  effect = engine.Find(std::string(Component_FilledWithDeath::k_hitEffect) + "(Clone)");
  ASSERT_NE(effect, nullptr);
  // Level 8 gives 2 * 8 - 1 = 15. The heal takes the target to 0 whatever was left, here from 11.
  EXPECT_FLOAT_EQ(effect->GetComponent<platform::ParticleSystem>()->emissionRateMultiplier(), 15.0f);
  EXPECT_FLOAT_EQ(Death(0, 0).HPTarget(), 0.0f);
}

TEST_F(DeadLandTest, SavedTargetHPIsTruncated) {
  struct Case {
    float target;
    std::int32_t saved;
    bool deadEnough;
  };
  // The fraction is cut off and not rounded, so 7.9 is saved as 7. A target of 0.6 would be saved
  // as 0, which is no longer dead land, and so it is not dead enough to save; 1.0 is the smallest
  // target tried that is.
  const Case cases[] = {{7.9f, 7, true}, {0.6f, 0, false}, {1.0f, 1, true}, {12.0f, 12, true}};
  BuildFullBoard(1, 1);
  At(0, 0).MakeDead(3);
  Component_FilledWithDeath& death = Death(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // One component is set up again for each case, so every value a case depends on has to be
    // passed in here.
    death.InitDeadLevel(3, At(0, 0).gameObject(), c.target, 12.5f, 30, 0.5f);
    const SaveData_DeathComponent record = death.GetSaveDataObject();
    EXPECT_EQ(record.m_HP_Target, c.saved);
    // The maximum in the record is a whole number too: 12, with 12.5 handed in.
    EXPECT_EQ(record.m_maxHP, 12);
    EXPECT_EQ(death.DeadEnoughToSave(), c.deadEnough);
  }
}

TEST_F(DeadLandTest, HealMeterWidthGrowsWithTheStartingLevel) {
  struct Case {
    int barWidth;
    int highestLevel;
    int startingLevel;
    int expectedWidth;
  };
  // The width starts at 100 and gains the share of the rest that the starting level has of the
  // highest one. 250 at level 4 of 10 gives 100 + 150 * 4 / 10 = 160, and 130 at 3 of 7 gives
  // 112.86, cut to 112. A bar 100 wide has nothing to gain and stays at 100.
  const Case cases[] = {
      {250, 10, 4, 160}, {250, 10, 1, 115}, {250, 10, 9, 235}, {130, 7, 3, 112}, {100, 5, 5, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.barWidth) + " / " + std::to_string(c.highestLevel) + " x " +
                 std::to_string(c.startingLevel));
    // The levels are kept in a static registry. It is emptied for each case because the width
    // depends on the highest level registered, and one left from an earlier case would change the
    // result.
    DeadLevel::ClearDeadLevels();
    for (int level = 1; level <= c.highestLevel; ++level) DeadLevel::AddDeadLevel(level, level * 4, 0.5f, 0.5f, 0);
    const std::string barTemplate = "Bar" + std::to_string(c.barWidth);
    // The first three cases share the 250 wide bar, so its template is registered only once.
    if (!engine.HasTemplate(barTemplate))
      engine.RegisterTemplate(barTemplate, [this, width = c.barWidth](platform::GameObject& bar) {
        bar.AddComponent<platform::UIWidget>()->SetWidth(width);
        bar.AddComponent<platform::ProgressBar>();
        // The label sits on a child of the bar, where GetComponentInChildren finds it below.
        engine.CreateGameObject("Label", &bar.transform())->AddComponent<platform::TextLabel>();
      });
    // Replaces the pool made in SetUp, so that the land takes a bar of this case's width.
    dead->pool = std::make_unique<ProgressBarPool>(engine, barTemplate, nullptr);
    dead->interfaceUp = true;
    BuildFullBoard(1, 1);
    At(0, 0).MakeDead(c.startingLevel);
    Component_FilledWithDeath& death = Death(0, 0);
    death.TryShowMeter();
    platform::GameObject* bar = death.MeterBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetComponent<platform::UIWidget>()->width(), c.expectedWidth);
    // The label counts healed points out of the starting HP, not the HP left. Untouched land of
    // level 4 reads 0/16.
    EXPECT_EQ(bar->GetComponentInChildren<platform::TextLabel>()->text(),
              "Script/HealingLandLabel 0/" + std::to_string(c.startingLevel * 4));
    EXPECT_FALSE(death.MeterTimeLeft().has_value());  // shown until a heal or a touch starts its time-out

    // Given back, the bar has its own width again for the next land.
    death.TryDestroyMeter();
    // The bar is returned to the pool and not destroyed, so the pointer can still be read. Its
    // width has to be reset on the way, or the next land would start from a bar already narrowed.
    EXPECT_EQ(dead->pool->TakenCount(), 0u);
    EXPECT_EQ(bar->GetComponent<platform::UIWidget>()->width(), c.barWidth);
    EXPECT_FALSE(bar->activeSelf());
  }
}

TEST_F(DeadLandTest, LandHealedToZeroWhileItsMeterShowsLivesAgainWhenTheMeterTimesOut) {
  // The interface must be up before the hit. With a bar on show, the revival waits for the meter's
  // time-out and not only for the HP.
  dead->interfaceUp = true;
  BuildFullBoard(2, 1);
  At(0, 0).MakeDead(1);  // HP 4, revival score 10
  Component_FilledWithDeath& death = Death(0, 0);
  death.HitByLifeParticle(4.0f, 1);
  ASSERT_NE(death.MeterBar(), nullptr);
  // The bar is remembered here to be read during the wait. It belongs to the pool, and the land
  // gives it back when it revives.
  platform::GameObject* bar = death.MeterBar();
  EXPECT_EQ(dead->tilesHealedByHearts, 1);  // the target landed between 0 and 1

  Frames(46, k_frame);  // the HP runs down to 0 over 0.75 s
  ASSERT_FLOAT_EQ(death.HP(), 0.0f);
  // The progress bar shows the healed share, so it is full when the HP is 0.
  EXPECT_FLOAT_EQ(bar->GetComponent<platform::ProgressBar>()->value(), 1.0f);
  EXPECT_EQ(bar->GetComponentInChildren<platform::TextLabel>()->text(), "Script/HealingLandLabel 4/4");
  // 88 frames in all are 1.47 s. The 0.75 s time-out began when the HP reached 0 at about 0.75 s,
  // so it ends at about 1.5 s.
  Frames(42, k_frame);
  EXPECT_TRUE(At(0, 0).Dead()) << "the meter still shows";
  EXPECT_EQ(dead->Count("HealLandCell"), 0);
  // 93 frames are 1.55 s, past both periods. The bar goes back, the cell lives, and the revival
  // score is paid together.
  Frames(5, k_frame);
  EXPECT_FALSE(At(0, 0).Dead());
  EXPECT_EQ(dead->Count("HealLandCell"), 1);
  EXPECT_EQ(dead->pool->FreeCount(), 1u);
  EXPECT_EQ(dead->points, 10);
  EXPECT_EQ(dead->Count("HealedPointsText 10"), 1);
  EXPECT_NE(engine.Find(std::string(Component_FilledWithDeath::k_restoredEffect) + "(Clone)"), nullptr);
}

TEST_F(DeadLandTest, RevivalPaysItsPointsTimesTheMultiplier) {
  struct Case {
    float multiplier;
    bool hasLevel;
    int expectedPoints;
  };
  // The product is cut to a whole number: 30 * 0.33 = 9.9 pays 9. Without a level nothing is paid,
  // whatever the multiplier.
  const Case cases[] = {{1.0f, true, 30}, {0.5f, true, 15}, {0.0f, true, 0}, {0.33f, true, 9}, {1.0f, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiplier);
    // The services outlive the cases, so points and calls are cleared for each one.
    dead->points = 0;
    dead->calls.clear();
    dead->hasLevel = c.hasLevel;
    BuildFullBoard(1, 1);
    At(0, 0).MakeDead(3);  // revival score 30
    Death(0, 0).InstantHeal(c.multiplier);
    Frames(1);
    ASSERT_FALSE(At(0, 0).Dead());
    EXPECT_EQ(dead->points, c.expectedPoints);
    // A revival that pays 0 shows no text at all, not a text reading 0.
    EXPECT_EQ(dead->Count("HealedPointsText " + std::to_string(c.expectedPoints)), c.expectedPoints > 0 ? 1 : 0);
  }
}

TEST_F(DeadLandTest, OverhealLeavesAsTheStrongestParticlesThatFitThenOneDynamicParticle) {
  struct Case {
    const char* name;
    float overheal;
    int particlesOnBoard;
    bool inLevel;
    std::vector<std::string> expected;  // "<template> <strength>"
  };
  // The board holds at most 40 life particles here, so 37 leave room for 3. Overheal 13 then goes
  // out as 9 and 3, and the last place takes the remaining 1 as a dynamic particle. With 39 on the
  // board the only place left takes all 30. With room to spare, 3.5 gives one particle of 3, and
  // the 0.5 below strength 1 is dropped.
  const Case cases[] = {
      {"30 in 27 and 3", 30.0f, 0, true, {"Life_Particle_4_Root 27", "Life_Particle_2_Root 3"}},
      {"39 on the board: one dynamic with all", 30.0f, 39, true, {"Life_Particle_Dynamic_Root 30"}},
      {"a budget of 3", 13.0f, 37, true,
       {"Life_Particle_3_Root 9", "Life_Particle_2_Root 3", "Life_Particle_Dynamic_Root 1"}},
      {"a fraction below the weakest is lost", 3.5f, 0, true, {"Life_Particle_2_Root 3"}},
      {"outside a level with dead land left", 30.0f, 0, false, {}},
  };
  // The particles are made without flight. With it they could reach the second dead cell or die
  // before they are counted.
  DefineLifeParticles(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left in the board's registries, so that particles from an
    // earlier case do not use up this one's budget.
    DrawnObject::SceneChangeCleanup(board->Registries());
    dead->inLevel = c.inLevel;
    BuildFullBoard(2, 1);
    At(0, 0).MakeDead(1);  // HP 4
    At(1, 0).MakeDead(1);  // keeps dead land on the board
    auto weakest = Define(Component_FilledWithDeath::k_lifeParticleTemplates[0]);
    // These only have to exist to fill the budget. They are placed off the board, away from the
    // cells under test.
    for (int i = 0; i < c.particlesOnBoard; ++i) Spawn(weakest, {-5.0f, -5.0f});
    // Taken after the fillers are spawned and before the hit, so that only what the land releases
    // counts as made.
    std::set<const DrawnObject*> before;
    for (DrawnObject* object : engine.FindObjectsOfType<DrawnObject>(platform::IncludeInactive::Yes))
      before.insert(object);

    // The first 4 points bring the HP to 0 and the rest is overheal. The fourth case hits with 7.5
    // and keeps 3.5.
    Death(0, 0).HitByLifeParticle(4.0f + c.overheal, 1);
    EXPECT_FLOAT_EQ(Death(0, 0).HPOverheal(), c.overheal);
    // Steps one frame at a time and stops as soon as the land lives, so the particles are looked
    // at when they come out. 60 frames are 1 s, more than the 0.75 s the heal needs.
    for (int frame = 0; frame < 60 && At(0, 0).Dead(); ++frame) Frames(1, k_frame);
    ASSERT_FALSE(At(0, 0).Dead());

    std::vector<std::string> made;
    for (DrawnObject* object : MadeSince(before)) {
      made.push_back(object->PrefabName() + " " + std::to_string(static_cast<int>(object->Strength())));
      // A dynamic particle grows with the logarithm of its strength: strength 1 gives a scale of
      // 3.5, strength 30 about 4.98.
      if (object->PrefabName() == Component_FilledWithDeath::k_dynamicLifeParticleTemplate)
        EXPECT_NEAR(object->RestingScale().x, std::log10(object->Strength()) + 3.5f, 1e-4f);
    }
    // The order in which the engine lists its objects does not matter here, but the number of each
    // kind does, so a multiset is compared and not a set.
    std::multiset<std::string> madeSet(made.begin(), made.end());
    EXPECT_EQ(madeSet, std::multiset<std::string>(c.expected.begin(), c.expected.end()));
    for (DrawnObject* object : engine.FindObjectsOfType<DrawnObject>(platform::IncludeInactive::Yes))
      object->DestroyDrawnObject_Immediate(DeathReasonID::Replaced);
    Frames(1);
  }
}

TEST_F(DeadLandTest, ImmuneLandShowsItsPopupOnATouchAndNeverAHealMeter) {
  // The interface is up so that the lack of a bar below is due to the immunity and not to a hidden
  // interface.
  dead->interfaceUp = true;
  BuildFullBoard(1, 1);
  At(0, 0).MakeDead(10);
  Component_FilledWithDeath& death = Death(0, 0);
  ASSERT_TRUE(death.IsImmune());

  death.TryShowMeterFromPlayerTouch();
  EXPECT_NE(engine.Find(std::string(Component_FilledWithDeath::k_immunePopupTemplate) + "(Clone)"), nullptr);
  EXPECT_FALSE(death.isShowingInfoPopup());  // the touch popup is not the land's popup
  EXPECT_EQ(dead->pool->TakenCount(), 0u);

  death.HitByLifeParticle(5.0f, 1);
  // Immunity changes what is shown, not the sum: level 10 has 40 HP, and the hit still lowers the
  // target to 35. The land shows its label where other land would show the bar.
  EXPECT_FLOAT_EQ(death.HPTarget(), 35.0f);
  EXPECT_NE(death.ImmuneLabel(), nullptr);
  EXPECT_EQ(death.MeterBar(), nullptr);
  EXPECT_EQ(dead->pool->TakenCount(), 0u);
  // A second touch takes the label away and shows the popup again.
  death.TryShowMeterFromPlayerTouch();
  EXPECT_EQ(death.ImmuneLabel(), nullptr);
}

TEST_F(DeadLandTest, TouchedLandShowsItsMeterForTwoSeconds) {
  dead->interfaceUp = true;
  BuildFullBoard(1, 1);
  At(0, 0).MakeDead(4);
  Component_FilledWithDeath& death = Death(0, 0);
  death.TryShowMeterFromPlayerTouch();
  ASSERT_NE(death.MeterBar(), nullptr);
  // 110 frames are 1.83 s and the 12 after them bring the total to 2.03 s, either side of the two
  // seconds.
  Frames(110, k_frame);
  EXPECT_NE(death.MeterBar(), nullptr);
  Frames(12, k_frame);
  EXPECT_EQ(death.MeterBar(), nullptr);
  // A meter that times out revives land only when its HP is down to 0. A touch heals nothing, so
  // this cell stays dead.
  EXPECT_TRUE(At(0, 0).Dead());

  // Without the in-level interface nothing shows.
  dead->interfaceUp = false;
  death.TryShowMeterFromPlayerTouch();
  EXPECT_EQ(death.MeterBar(), nullptr);
}

class DeadLandLooksTest : public DeadLandTest {
 protected:
  void SetUp() override {
    DeadLandTest::SetUp();
    // The usual levels are replaced by three whose saturation and brightness all differ, so the
    // colour of a sprite tells which level tinted it.
    DeadLevel::ClearDeadLevels();
    DeadLevel::AddDeadLevel(1, 4, 0.8f, 0.9f, 10);
    DeadLevel::AddDeadLevel(2, 8, 0.6f, 0.7f, 20);
    DeadLevel::AddDeadLevel(3, 12, 0.4f, 0.5f, 30);
    hsv = std::make_shared<platform::Material>("HSV");
    hsv->SetFloat("_Hue", 0.25f);
    hsv->SetFloat("_Saturation", 1.0f);
    hsv->SetFloat("_Value", 1.0f);
    // The cell is on the root and the sprite on a child, so the tint has to search the children.
    // Sprites of this land share the hsv material with its hue of 0.25.
    engine.RegisterTemplate("Land_Sprite", [this](platform::GameObject& go) {
      go.AddComponent<Cell>();
      auto* renderer = engine.CreateGameObject("Sprite", &go.transform())->AddComponent<platform::SpriteRenderer>();
      renderer->SetColor({1.0f, 0.5f, 1.0f, 1.0f});
      renderer->SetSharedMaterial(hsv);
    });
    BuildFullBoard(1, 1, "Land_Sprite");
    sprite = At(0, 0).gameObject().GetComponentInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes);
  }

  // The expected tint of the land's own sprite: red times 1 - hue, here 0.75, green times the
  // saturation, blue times the brightness, and alpha unchanged. Level 3 gives (0.75, 0.2, 0.5, 1).
  static platform::Color Tint(float saturation, float brightness) {
    return {1.0f * 0.75f, 0.5f * saturation, 1.0f * brightness, 1.0f};
  }

  std::shared_ptr<platform::Material> hsv;
  platform::SpriteRenderer* sprite = nullptr;
};

TEST_F(DeadLandLooksTest, TheLevelTintsTheSpritesByHueSaturationAndBrightnessAndAFlashDarkensBackStepByStep) {
  At(0, 0).MakeDead(3);
  Component_FilledWithDeath& death = Death(0, 0);
  EXPECT_FLOAT_EQ(death.Hue(), 0.25f);
  EXPECT_EQ(sprite->color(), Tint(0.4f, 0.5f));

  // Frames of 0.125 s: the flash steps every 0.25 s from alive through each level to the one shown.
  Frames(12, 0.125);  // the flash of the land's death runs out first
  death.Flash();
  // Each step of the flash lasts two frames: alive, level 1, level 2, level 3. The ninth entry
  // checks that the colour rests at the land's level after the flash is over.
  const platform::Color expected[] = {
      {1.0f, 0.5f, 1.0f, 1.0f}, {1.0f, 0.5f, 1.0f, 1.0f}, Tint(0.8f, 0.9f), Tint(0.8f, 0.9f),
      Tint(0.6f, 0.7f),         Tint(0.6f, 0.7f),         Tint(0.4f, 0.5f), Tint(0.4f, 0.5f),
      Tint(0.4f, 0.5f),
  };
  for (std::size_t frame = 0; frame < std::size(expected); ++frame) {
    SCOPED_TRACE(frame);
    // 0.125 is exact in binary, so the steps fall on the same frames each time and the colours can
    // be compared frame by frame.
    Frames(1, 0.125);
    EXPECT_EQ(sprite->color(), expected[frame]);
  }
  // Revival gives the sprite its own colour back.
  death.RemoveAllDeathComponents();
  EXPECT_FALSE(At(0, 0).Dead());
  EXPECT_EQ(sprite->color(), (platform::Color{1.0f, 0.5f, 1.0f, 1.0f}));
}

TEST_F(DeadLandLooksTest, SpritesWithoutTheTintMaterialUseTheRememberedHueAndNewPiecesAreTintedToo) {
  // The material is changed before the land dies, because the hue is read from the sprite's
  // material at death. This one has no HSV properties, so the hue is 0 and red keeps its full
  // value.
  sprite->SetSharedMaterial(std::make_shared<platform::Material>("Plain"));
  At(0, 0).MakeDead(2);
  Component_FilledWithDeath& death = Death(0, 0);
  EXPECT_FLOAT_EQ(death.Hue(), 0.0f);
  EXPECT_EQ(sprite->color(), (platform::Color{1.0f, 0.5f * 0.6f, 1.0f * 0.7f, 1.0f}));

  // This sprite joins the land after its death. It is tinted once the renderer set is updated,
  // from its own default colour: (0.5, 0.5, 0.5) at level 2 becomes (0.5, 0.3, 0.35).
  auto* tuft = engine.CreateGameObject("Tuft", &At(0, 0).transform())->AddComponent<platform::SpriteRenderer>();
  tuft->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
  death.UpdateRendererSetAndAlignVisuals();
  EXPECT_EQ(death.RendererCount(), 2u);
  EXPECT_EQ(tuft->color(), (platform::Color{0.5f, 0.5f * 0.6f, 0.5f * 0.7f, 1.0f}));
  death.UpdateRendererSetAndAlignVisuals();  // the default colour is remembered once, not re-tinted
  EXPECT_EQ(tuft->color(), (platform::Color{0.5f, 0.5f * 0.6f, 0.5f * 0.7f, 1.0f}));
}

TEST_F(DeadLandLooksTest, ASpriteDrawnWithTheLevelsOwnTintMaterialKeepsItsColour) {
  At(0, 0).MakeDead(2);
  Component_FilledWithDeath& death = Death(0, 0);
  auto* tinted = engine.CreateGameObject("Tinted", &At(0, 0).transform())->AddComponent<platform::SpriteRenderer>();
  tinted->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
  // The material already carries level 2's saturation and brightness, so colouring the sprite as
  // well would tint it twice. It counts as the level's own although its hue of 0 differs from the
  // land's 0.25.
  tinted->SetSharedMaterial(DeadLevel::GetSharedMaterialForHSV(2, 0.0f));
  auto* other = engine.CreateGameObject("OtherLevel", &At(0, 0).transform())->AddComponent<platform::SpriteRenderer>();
  other->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
  // Level 1's material does not match this land of level 2, so the sprite gets the usual tint:
  // (0.375, 0.3, 0.35).
  other->SetSharedMaterial(DeadLevel::GetSharedMaterialForHSV(1, 0.0f));
  death.UpdateRendererSetAndAlignVisuals();
  EXPECT_EQ(tinted->color(), (platform::Color{0.5f, 0.5f, 0.5f, 1.0f})) << "the material tints it already";
  // The hue is the first sprite's (0.25).
  EXPECT_EQ(other->color(), (platform::Color{0.5f * 0.75f, 0.5f * 0.6f, 0.5f * 0.7f, 1.0f})) << "another level's material";
}

TEST_F(DeadLandLooksTest, FakeDeadLandKeepsItsLookAndNeverHealsOrFlashes) {
  // Fake-dead land has a death component, HP and tint like real dead land, so it is the component
  // that must ignore the hit.
  At(0, 0).FakeDead(3);
  Component_FilledWithDeath* death = At(0, 0).DeathComponent();
  ASSERT_NE(death, nullptr);
  EXPECT_EQ(sprite->color(), Tint(0.4f, 0.5f));
  death->HitByLifeParticle(20.0f, 1);
  // Five seconds, far longer than any heal or flash takes. 20 points would have healed the 12 HP
  // completely.
  Frames(40, 0.125);
  EXPECT_FLOAT_EQ(death->HP(), 12.0f);
  EXPECT_FALSE(death->Destroyed());
  EXPECT_EQ(sprite->color(), Tint(0.4f, 0.5f));
}

TEST_F(DeadLandTest, ALifeParticleWithNothingToHealDiesAtOnceAndPaysItsStrength) {
  DefineLifeParticles(true);
  BuildFullBoard(3, 1);
  DrawnObject* particle = DrawnObject::Create(*board, Component_FilledWithDeath::k_lifeParticleTemplates[2], ItemSource::Untracked);
  ASSERT_NE(particle, nullptr);
  // In its first frame the particle looks for a target. With neither dead land nor an enemy it
  // pays its strength of 9 at once and loses its burst flight.
  Frames(1);
  EXPECT_EQ(dead->points, 9);
  EXPECT_EQ(dead->Count("PointsTextAt 9"), 1);
  EXPECT_EQ(particle->gameObject().GetComponent<Component_BurstToTarget>(), nullptr);
  // Another second passes to show that the dying particle does not pay again.
  Frames(60, k_frame);
  EXPECT_EQ(dead->points, 9);  // paid once
}

TEST_F(DeadLandTest, ALifeParticleFliesToTheDeadCellAndHealsItByItsStrength) {
  DefineLifeParticles(true);
  BuildFullBoard(6, 1);
  At(5, 0).MakeDead(3);  // HP 12
  DrawnObject* particle = DrawnObject::Create(*board, Component_FilledWithDeath::k_lifeParticleTemplates[2], ItemSource::Untracked);
  ASSERT_NE(particle, nullptr);
  // Placed at the far end before its first frame, so that it has five cells to fly and does not
  // arrive at once.
  particle->SetRootPosition(At(0, 0).Center());
  Frames(1, k_frame);
  auto* component = particle->gameObject().GetComponent<Component_LifeParticle>();
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->TargetTile(), &At(5, 0));
  // Aiming does not heal. The target HP stays at 12 until the particle arrives, and then drops by
  // its strength to 3.
  EXPECT_FLOAT_EQ(Death(5, 0).HPTarget(), 12.0f);
  // The length of the flight is left open. The loop only sets a limit of 300 frames, or 5 s, so
  // that a particle that never arrives fails the test and does not hang it.
  for (int frame = 0; frame < 300 && !component->Dying(); ++frame) Frames(1, k_frame);
  ASSERT_TRUE(component->Dying());
  EXPECT_FLOAT_EQ(Death(5, 0).HPTarget(), 3.0f);
  EXPECT_EQ(dead->points, 0);  // a particle that heals pays nothing itself
}

TEST_F(DeadLandTest, ALifeParticleAimsAtALivingEnemyAndHurtsIt) {
  DefineLifeParticles(true);
  BuildFullBoard(3, 1);
  DrawnObject* enemy = Spawn(Define("Goblin", 1, 1, false, false), {2.0f, 2.0f});
  enemy->HP = 20.0f;
  // The services name the enemy to aim at. No land is dead here, so the enemy is the only target.
  dead->enemy = enemy;
  DrawnObject* particle = DrawnObject::Create(*board, Component_FilledWithDeath::k_lifeParticleTemplates[1], ItemSource::Untracked);
  ASSERT_NE(particle, nullptr);
  Frames(1, k_frame);
  auto* component = particle->gameObject().GetComponent<Component_LifeParticle>();
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->TargetEnemy(), enemy);
  for (int frame = 0; frame < 300 && !component->Dying(); ++frame) Frames(1, k_frame);
  ASSERT_TRUE(component->Dying());
  // The strength of 3 comes straight off the enemy's HP of 20.
  EXPECT_FLOAT_EQ(enemy->HP, 17.0f);
}

TEST_F(DeadLandTest, TileWeightsFavourNearAndShallowLand) {
  struct Case {
    float largest;
    float distance;
    int level;
    float weight;
  };
  // The weight is (largest - distance + 1) divided by the square of the level, with level 0 taken
  // as 1. Largest 3, distance 1 and level 2 give 3 / 4 = 0.75. The added 1 keeps the farthest tile
  // above zero, so it can still be chosen.
  const Case cases[] = {{3.0f, 1.0f, 2, 0.75f}, {3.0f, 3.0f, 1, 1.0f}, {3.0f, 0.0f, 0, 4.0f}, {2.0f, 2.0f, 3, 1.0f / 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_FLOAT_EQ(Component_LifeParticle::TileWeight(c.largest, c.distance, c.level), c.weight);
  }
}

class NeighborHealerTest : public DeadLandTest {
 protected:
  // A 3 x 3 board with the four edge neighbours of the centre dead and a healer on the centre.
  void SetUp() override {
    DeadLandTest::SetUp();
    BuildFullBoard(3, 3);
    for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {2, 1}, {1, 2}}) At(x, y).MakeDead(1);
    At(0, 0).MakeDead(1);  // a corner, never healed by the healer
    auto definition = Define("Healer");
    healer = Create(definition, At(1, 1).Center());
    // The component is added before the object is initialised and put on its cell, so it is in
    // place when the healer takes the centre.
    component = healer->gameObject().AddComponent<Component_NeighborHealer>();
    healer->MainInitialization();
    healer->OccupyMetaCell(MetaCell(*board, 1, 1, 1, 1));
  }

  // Looks at two of the four neighbours. It turns true as soon as their target HP is 0, while they
  // are still dead, and must be asked before they revive because Death needs their component.
  bool NeighboursHealing() { return !Death(1, 0).NeedsMoreHealing() && !Death(0, 1).NeedsMoreHealing(); }

  DrawnObject* healer = nullptr;
  Component_NeighborHealer* component = nullptr;
};

TEST_F(NeighborHealerTest, TappedAfterThreeSecondsItPulsesAtOnceAndHealsItsNeighboursThreeQuartersLater) {
  Frames(30, 0.1);
  EXPECT_EQ(component->State(), NeighborHealStateID::CountDownBeforeVFX);
  component->Tapped();
  EXPECT_EQ(component->State(), NeighborHealStateID::PlayVFX);
  // One frame plays the pulse and its sound and moves on to the second countdown of 0.75 s.
  Frames(1, 0.05);
  EXPECT_EQ(component->State(), NeighborHealStateID::CountDownToHeal);
  EXPECT_NE(engine.Find(std::string(Component_NeighborHealer::k_pulseEffect) + "(Clone)"), nullptr);
  EXPECT_EQ(dead->Count("HealerSound woosh"), 1);
  Frames(14, 0.05);  // 0.7 s
  EXPECT_TRUE(Death(1, 0).NeedsMoreHealing());
  // 16 frames of 0.05 s make 0.8 s, past the 0.75 s. The healer has done its work and dies, while
  // the neighbours only begin to run down their HP.
  Frames(2, 0.05);
  EXPECT_EQ(component->State(), NeighborHealStateID::Done);
  EXPECT_TRUE(NeighboursHealing());
  EXPECT_TRUE(healer->IsDying());
  EXPECT_EQ(dead->Count("HealerSound heal"), 1);
  // One second covers the 0.75 s in which the HP runs to 0. The corner touches the centre only
  // diagonally and stays dead.
  Frames(20, 0.05);
  for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {2, 1}, {1, 2}}) EXPECT_FALSE(At(x, y).Dead()) << x << "," << y;
  EXPECT_TRUE(At(0, 0).Dead());
}

TEST_F(NeighborHealerTest, UntouchedItWaitsTenSecondsFromCreation) {
  Frames(99, 0.1);
  EXPECT_EQ(component->State(), NeighborHealStateID::CountDownBeforeVFX);
  // 9.9 s have passed before this. The three frames reach the 10 s and play the pulse, but are too
  // short for the 0.75 s countdown to the heal to end.
  Frames(3, 0.1);
  EXPECT_EQ(component->State(), NeighborHealStateID::CountDownToHeal);
}

TEST_F(NeighborHealerTest, AHealerOnDeadLandWaitsAndHealsItsOwnCellWhenANeighbourLives) {
  At(1, 1).MakeDead(2);
  ASSERT_TRUE(healer->Dead());
  // Three seconds on dead land do not start the healer or use up any of its delay. The healing of
  // a neighbour starts it.
  Frames(30, 0.1);
  EXPECT_EQ(component->State(), NeighborHealStateID::NotStarted);
  component->NeighborWasHealed();
  EXPECT_EQ(component->State(), NeighborHealStateID::CountDownBeforeVFX);
  // The healer's own cell lives within 0.1 s, without the pulse countdown that the neighbours have
  // to wait for.
  Frames(2, 0.05);
  EXPECT_FALSE(At(1, 1).Dead());
  // The delay timer kept the time it had left: 10 s from creation, less the 0.1 s just counted.
  EXPECT_NEAR(component->DelayLeft(), 10.0f - 0.1f, 0.06f);
}

}  // namespace
}  // namespace ashvale::board_test
