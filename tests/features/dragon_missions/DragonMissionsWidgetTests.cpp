// The dragon missions' widgets from their templates over the test's missions manager, on a canvas,
// frame-stepped: the success meter's fills, pips, needle, looks and tweens; the mastery meter's
// scrolls and slider, set and tweened; the badge counter following the badges earned; and the
// environment background filled once.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DragonMissionsTestSupport.h"
#include "core/TermTable.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/DragonMissionsData.h"
#include "features/dragon_missions/ui/DragonMissionsEnvironmentBackground.h"
#include "features/dragon_missions/ui/ModalDragonMissions_MasteryMeter.h"
#include "features/dragon_missions/ui/ModalDragonMissions_SuccessMeter.h"
#include "game/effects/FloatingText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIDump.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale::dragon_missions_test {
namespace {

using ScrollState = ModalDragonMissions_MasteryMeterScroll::ScrollState;

// Runs the widgets against a manager built from sheets held in memory. The constructor prepares
// the data, the services, the templates and a canvas, and a test then uses Make to put a widget
// under that canvas and drives it by direct calls. Results are read in two ways: from the widget's
// own fields, and from the text dump of the engine's object tree. Tweened and destroyed things
// need engine.Advance before they can be checked, and event-driven ones need events.Update.
class DragonMissionsWidgetTest : public DragonMissionsFixture {
 protected:
  // The order matters here: the sheets are written before Unlocked() makes the manager, the entry
  // services are in place before a widget can ask for it, and the templates are registered before
  // Make instantiates one.
  DragonMissionsWidgetTest() {
    // A mission of three mastery levels (0, 10 and 25 points), its repeatable reward at 20 points.
    sheets[DragonMissionsData::k_MasteryLevelsDataFileName] =
        SheetOf(DragonMissionsData::k_MasteryLevelsDataFileName, kMasteryHeaders,
                {{"L_Two", "0", "3600", "1", "2", "Fire", "Easy", "0.25", "3"},
                 {"L_Two_b", "5", "3600", "1.5", "2", "Fire,Fire", "Hard", "0.25", "3"},
                 {"M_0", "0", "3600", "1", "1", "Fire", "Easy", "0.25", "3"},
                 {"M_10", "10", "3600", "1", "1", "Fire", "Easy", "0.25", "3"},
                 {"M_25", "25", "3600", "1", "1", "Fire", "Easy", "0.25", "3"}});
    Row mastery = MissionRow("Mission_M", "1", "M_0,M_10,M_25", "10");
    // The row helper is not given this value, so the cell is overwritten by index. The 20 comes
    // back later as the single tier of the mastered mission's slider.
    mastery[9] = "20";
    sheets[DragonMissionsData::k_MissionsDataFileName] =
        SheetOf(DragonMissionsData::k_MissionsDataFileName, kMissionHeaders,
                {MissionRow("Mission_01", "5", "L_Two", "10,20,30"), MissionRow("Mission_02", "5", "L_Two_b", "10,20"),
                 mastery});
    manager = Unlocked();
    DragonMissionsEntryServices entry;
    // The lambda reads the member when it is called and holds no pointer of its own, so it follows
    // the manager if a test replaces it.
    entry.manager = [this] { return manager.get(); };
    *ownEntryServices = std::move(entry);
    ModalDragonMissions_SuccessMeter::RegisterTemplate(engine);
    ModalDragonMissions_MasteryMeter::RegisterTemplate(engine);
    DragonMissions_MasteryBadgesWidget::RegisterTemplate(engine);
    DragonMissionsEnvironmentBackground::RegisterTemplates(engine);
    canvas = engine.CreateGameObject("Screen");
    canvas->AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    canvas->AddComponent<platform::Canvas>();
  }

  template <class T>
  T* Make(const char* templateName) {
    // Parenting to the canvas puts the widget in a laid-out UI tree. An unknown template or a
    // missing component gives null, so a test that checks the result fails there and does not
    // crash later.
    platform::GameObject* object = engine.InstantiateTemplate(templateName, &canvas->transform());
    return object ? object->GetComponent<T>() : nullptr;
  }
  std::string Dump() { return platform::UIDump::Text(engine); }
  // Plain substring search, so spaces in the searched text carry meaning: a trailing or leading
  // space keeps a short name from matching inside a longer one.
  static bool Has(const std::string& dump, const std::string& text) { return dump.find(text) != std::string::npos; }

  platform::Engine engine;
  platform::GameObject* canvas = nullptr;
  std::unique_ptr<DragonMissionsManager> manager;
  // Members are destroyed from the bottom up, so this slot goes before the manager its lambda
  // reads, and the engine goes last of these members.
  testing_support::OwnSlot<DragonMissionsEntryServices> ownEntryServices;  // what the missions ask, the test's
};

// Each case sets the meter directly and checks the two bars, the needle and the pips together,
// since all of them come from the same pair of point counts.
TEST_F(DragonMissionsWidgetTest, TheSuccessMetersBarsPipsAndNeedleFollowThePoints) {
  auto* meter = Make<ModalDragonMissions_SuccessMeter>(ModalDragonMissions_SuccessMeter::k_templateName);
  ASSERT_NE(meter, nullptr);
  const DragonMission* mission = manager->GetMissionById("Mission_01");
  meter->Init(mission, manager->GetMasteryLevelConfigById("L_Two", "Mission_01"));
  // Tiers 10, 20 and 30, then the supercharge at 40; the template's fills 0, 0.3, 0.65 and 1.
  ASSERT_EQ(meter->SuccessTiers(), (std::vector<std::int32_t>{10, 20, 30, 40}));
  ASSERT_EQ(meter->RenderedProgressAmounts, (std::vector<float>{0.0f, 0.3f, 0.65f, 1.0f}));
  struct Case {
    const char* name;
    std::int32_t assigned, withSelected;
    // The main bar shows the points already assigned; the booster bar shows the total once the
    // selected boosters are added, so it is level with the main bar or ahead of it.
    float main, booster;
    // One entry per pip. The fourth tier, the supercharge, has no entry here.
    std::vector<bool> lit;
    float needle;  // the needle's rotation
  };
  // Zero points sit at fill 0, and 10, 20 and 30 points at 0.3, 0.65 and 1. So 15 points give 0.3
  // + 0.35 * 5 / 10 = 0.475, and 22 give 0.65 + 0.35 * 2 / 10 = 0.72. The pips and the needle
  // follow the count with boosters: 22 lights two pips although only 15 are assigned. The needle
  // runs from 110 to -110 but not in a straight line over the fill, which would give 5.5 at 0.475
  // where 7 is expected.
  const std::vector<Case> cases = {
      {"halfway from tier 1 to tier 2", 15, 15, 0.475f, 0.475f, {true, false, false}, 7.0f},
      {"nothing yet: entry 0, no minimum", 0, 0, 0.0f, 0.0f, {false, false, false}, 110.0f},
      {"pending boosters reach the next tier", 15, 22, 0.475f, 0.65f + 0.35f * 0.2f, {true, true, false}, -61.6f},
      {"a sliver: the minimum fill", 0, 1, 0.0f, 0.03f, {false, false, false}, 110.0f},
      {"above the last tier: full", 100, 100, 1.0f, 1.0f, {true, true, true}, -110.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With false as the third argument the bars and needle are written at once, so they can be
    // read without advancing the engine.
    meter->SetProgress(c.assigned, c.withSelected, false, false);
    // The value remembered is the assigned count, not the one with boosters.
    EXPECT_EQ(meter->ProgressRendered(), c.assigned);
    EXPECT_NEAR(meter->ProgressBar->fillAmount(), c.main, 1e-4f);
    EXPECT_NEAR(meter->ProgressBarBooster->fillAmount(), c.booster, 1e-4f);
    EXPECT_NEAR(meter->PointerContainer->transform().localRotationZ(), c.needle, 1e-3f);
    const std::string dump = Dump();
    for (std::size_t i = 0; i < c.lit.size(); ++i) {
      EXPECT_EQ(meter->ActivePips[i]->activeSelf(), c.lit[i]) << i;
    }
    // Counts the lit pips a second way, from the dump, where inactive objects do not appear. The
    // space after the sprite name keeps the pip frames, whose sprite name starts the same way, out
    // of the count. Searching on from at + 1 counts each hit once.
    const int litInDump = [&] {
      int n = 0;
      for (std::size_t at = dump.find("sprite=DM_SuccessMeter_Pip "); at != std::string::npos;
           at = dump.find("sprite=DM_SuccessMeter_Pip ", at + 1))
        ++n;
      return n;
    }();
    EXPECT_EQ(litInDump, static_cast<int>(std::count(c.lit.begin(), c.lit.end(), true))) << dump;
  }
  // One point would fill 0.3 / 10 = 0.03, which is below the new minimum of 0.1 and so is lifted
  // to it. Zero points stay at 0, as the second case above shows.
  meter->MinProgress = 0.1f;
  EXPECT_FLOAT_EQ(meter->CalculateFillAmount(0, 1), 0.1f) << "a fill above 0 is raised to the minimum";
}

// Mission_02 has two tiers for a meter with three pips, so the third pip has nothing to stand for.
TEST_F(DragonMissionsWidgetTest, AMissionWithFewerTiersThanPipsHidesTheExtraPips) {
  auto* meter = Make<ModalDragonMissions_SuccessMeter>(ModalDragonMissions_SuccessMeter::k_templateName);
  const DragonMission* mission = manager->GetMissionById("Mission_02");
  meter->Init(mission, manager->GetMasteryLevelConfigById("L_Two_b", "Mission_02"));
  // The level's multiplier of 1.5 turns the mission's 10 and 20 into 15 and 30; the last entry is
  // the supercharge.
  EXPECT_EQ(meter->SuccessTiers(), (std::vector<std::int32_t>{15, 30, 60}));
  // 100 points is above the highest tier, so a pip missing from the dump is missing because it is
  // hidden and not because it is unlit.
  meter->SetProgress(100, 100, false, false);
  const std::string dump = Dump();
  EXPECT_TRUE(Has(dump, "Pip1 Image sprite=DM_SuccessMeter_PipFrame")) << dump;
  // Pips are numbered from 0, so Pip0 and Pip1 serve the two tiers and Pip2 is the first extra
  // one.
  EXPECT_FALSE(Has(dump, "Pip2 ")) << dump;
  // A meter without a mission is left as it is.
  auto* other = Make<ModalDragonMissions_SuccessMeter>(ModalDragonMissions_SuccessMeter::k_templateName);
  // A second meter is needed because the first already holds tiers; an empty list on it shows that
  // Init with null filled nothing in.
  other->Init(nullptr, nullptr);
  EXPECT_TRUE(other->SuccessTiers().empty());
}

// Refresh takes three flags, and the test checks which of them decides the look, the hint and the
// bar's colour.
TEST_F(DragonMissionsWidgetTest, TheSuccessMetersLooksFollowSuperchargeDragonsAndPower) {
  auto* meter = Make<ModalDragonMissions_SuccessMeter>(ModalDragonMissions_SuccessMeter::k_templateName);
  meter->Init(manager->GetMissionById("Mission_01"), manager->GetMasteryLevelConfigById("L_Two", "Mission_01"));
  // Taken before the first Refresh, as the colour the bar has to return to whenever there is
  // enough power.
  const platform::Color plain = meter->ProgressBar->color();
  EXPECT_EQ(meter->SuperchargeStateSwitch->State(), "Default");
  EXPECT_EQ(meter->FailureReasonCTA->State(), "");
  EXPECT_FALSE(meter->TapArrow->activeSelf());
  struct Case {
    bool supercharged, dragons, power;
    const char* look;
    const char* hint;
    bool warned;
  };
  // The order of the cases tests switching back as well: the supercharged look has to go in the
  // second case, and the warning colour and hint in the last. The third case lacks both dragons
  // and power, and there the hint about dragons wins while the bar still turns to the warning
  // colour.
  for (const Case& c :
       {Case{true, true, true, "Supercharged", "", false}, Case{false, false, true, "Default", "AddDragons", false},
        Case{false, false, false, "Default", "AddDragons", true},
        Case{false, true, false, "Default", "NotEnoughPower", true}, Case{false, true, true, "Default", "", false}}) {
    SCOPED_TRACE(std::string(c.look) + "/" + c.hint);
    meter->Refresh(c.supercharged, c.dragons, c.power);
    EXPECT_EQ(meter->SuperchargeStateSwitch->State(), c.look);
    EXPECT_EQ(meter->FailureReasonCTA->State(), c.hint);
    // The colour depends on power alone; missing dragons with enough power, as in the second case,
    // leave it plain.
    EXPECT_EQ(meter->ProgressBar->color(), c.warned ? meter->ProgressBarNotEnoughPowerColor : plain);
    for (const auto& pip : meter->SuperchargedPips) EXPECT_EQ(pip->activeSelf(), c.supercharged);
    const std::string dump = Dump();
    EXPECT_EQ(Has(dump, "sprite=DM_SuccessMeter_FrameSupercharged"), c.supercharged);
    // The hint is turned into a std::string so that the characters are compared and not the two
    // pointers.
    EXPECT_EQ(Has(dump, "sprite=DM_SuccessMeter_HintAddDragons"), std::string(c.hint) == "AddDragons");
    EXPECT_EQ(Has(dump, "sprite=DM_SuccessMeter_HintNotEnoughPower"), std::string(c.hint) == "NotEnoughPower");
  }
  meter->RenderTapArrow(true);
  EXPECT_TRUE(Has(Dump(), "TapArrow Image sprite=TapArrow"));
  // The sound runs one behind the number of pips: 2 pips give Star1 and 3 give Star2, and at 5 it
  // is Star3.
  EXPECT_EQ(ModalDragonMissions_SuccessMeter::SoundForPips(2), SoundClipId::SFX_StarAppearsOnWinScreen_Star1);
  EXPECT_EQ(ModalDragonMissions_SuccessMeter::SoundForPips(3), SoundClipId::SFX_StarAppearsOnWinScreen_Star2);
  EXPECT_EQ(ModalDragonMissions_SuccessMeter::SoundForPips(5), SoundClipId::SFX_StarAppearsOnWinScreen_Star3);
}

TEST_F(DragonMissionsWidgetTest, TheSuccessMetersTweensMoveTheBarsAndNeedleAndStopWhenCancelled) {
  auto* meter = Make<ModalDragonMissions_SuccessMeter>(ModalDragonMissions_SuccessMeter::k_templateName);
  meter->Init(manager->GetMissionById("Mission_01"), manager->GetMasteryLevelConfigById("L_Two", "Mission_01"));
  // With true as the third argument the call only starts the tweens, so the bar still reads 0
  // until the engine advances.
  meter->SetProgress(15, 22, true, false);
  EXPECT_FLOAT_EQ(meter->ProgressBar->fillAmount(), 0.0f) << "tweened, not set";
  for (int i = 0; i < 5; ++i) engine.Advance(0.1);
  EXPECT_NEAR(meter->ProgressBar->fillAmount(), 0.475f, 1e-4f);
  EXPECT_NEAR(meter->ProgressBarBooster->fillAmount(), 0.72f, 1e-4f);
  // The needle ends at the booster bar's fill, 0.72, and not at the main bar's 0.475. PointerAngle
  // gives the angle with the opposite sign to the rotation.
  EXPECT_NEAR(meter->PointerContainer->transform().localRotationZ(), -meter->PointerAngle(0.72f), 1e-3f);

  // Now the bar runs back from 0.475 towards 0. Two frames, 0.2 seconds, leave it part of the way,
  // and the strict bounds below prove that it was caught in motion.
  meter->SetProgress(0, 0, true, false);
  engine.Advance(0.1);
  engine.Advance(0.1);
  meter->CancelTweens();
  const float stopped = meter->ProgressBar->fillAmount();
  EXPECT_GT(stopped, 0.0f);
  EXPECT_LT(stopped, 0.475f);
  // The same half second was enough to finish the first tween, so a bar that has not moved after
  // it shows that the cancel held.
  for (int i = 0; i < 5; ++i) engine.Advance(0.1);
  EXPECT_FLOAT_EQ(meter->ProgressBar->fillAmount(), stopped);
}

// The effect makes a separate floating text object, so the test looks for it in the whole engine
// and not under the meter. Both languages carry the same text, so the expected label does not
// depend on which one is read.
TEST_F(DragonMissionsWidgetTest, TheSuperchargedTextRisesOverItsAnchor) {
  testing_support::OwnTerms ownTerms;
  ASSERT_TRUE(TermTable::LoadFromJson(
      R"({"languages": ["en", "zh-CN"], "terms": {"Dialogs/DragonMissions_MissionDetails_Supercharged": )"
      R"({"en": "Supercharged!", "zh-CN": "Supercharged!"}}})",
      "test"));
  ASSERT_TRUE(TermTable::SetLanguage("zh-CN"));
  platform::LocalizationRuntime::SetCurrentLanguage("Chinese (PRC)", "zh-CN");
  platform::LocalizationRuntime::MarkInitialized();
  auto* meter = Make<ModalDragonMissions_SuccessMeter>(ModalDragonMissions_SuccessMeter::k_templateName);
  meter->PlaySuperchargedTextEffect();
  const std::vector<FloatingText*> texts = engine.FindObjectsOfType<FloatingText>();
  // Exactly one text must exist, and the index below relies on that.
  ASSERT_EQ(texts.size(), 1u);
  const auto* label = texts[0]->gameObject().GetComponent<platform::TextLabel>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Supercharged!");
  // No frame has been advanced since the effect began, so the text must still be exactly at its
  // anchor.
  EXPECT_EQ(texts[0]->gameObject().transform().position(), meter->SuperchargeTextAnchor->transform().position());
}

// The level at 0 points needs no reaching, so levels 0, 10 and 25 give two tiers and two scrolls.
TEST_F(DragonMissionsWidgetTest, MasteryScrollsShowEachLevelToReach) {
  auto* meter = Make<ModalDragonMissions_MasteryMeter>(ModalDragonMissions_MasteryMeter::k_templateName);
  ASSERT_NE(meter, nullptr);
  meter->Init(manager->GetMissionById("Mission_M"));
  EXPECT_EQ(meter->Tiers(), (std::vector<std::int32_t>{10, 25}));
  EXPECT_EQ(meter->MasteredStateSwitch->State(), "NotMastered");
  struct Case {
    std::int32_t points;
    ScrollState first, second;
    float firstFill, secondFill;
  };
  // Each scroll covers the stretch between two tiers. At 15 points the first is complete and the
  // second holds (15 - 10) / (25 - 10) = 5 / 15; at 5 points the first holds 5 / 10 and the second
  // is at 0, yet still counts as in progress. Starting at 15 and then dropping to 0 also checks
  // that a complete scroll goes back.
  for (const Case& c : {Case{15, ScrollState::Complete, ScrollState::InProgress, 0.0f, 5.0f / 15.0f},
                        Case{0, ScrollState::InProgress, ScrollState::InProgress, 0.0f, 0.0f},
                        Case{5, ScrollState::InProgress, ScrollState::InProgress, 0.5f, 0.0f}}) {
    SCOPED_TRACE(c.points);
    meter->SetProgress(c.points);
    EXPECT_EQ(meter->ProgressScrolls[0]->State(), c.first);
    EXPECT_EQ(meter->ProgressScrolls[1]->State(), c.second);
    EXPECT_NEAR(meter->ProgressScrolls[1]->GetProgress(), c.secondFill, 1e-4f);
    // The fill of the first scroll is compared only while it is in progress, so the firstFill of
    // the 15-point case is not read.
    if (c.first == ScrollState::InProgress) EXPECT_NEAR(meter->ProgressScrolls[0]->GetProgress(), c.firstFill, 1e-4f);
  }
  // The loop ended at 5 points, so the meter is set back to 15 before the dump is taken.
  meter->SetProgress(15);
  const std::string dump = Dump();
  // Two scrolls of the template's four, capped at both ends: the first complete, the second filling.
  EXPECT_TRUE(Has(dump, "Scroll0 RectTransform")) << dump;
  EXPECT_TRUE(Has(dump, "Scroll1 RectTransform")) << dump;
  EXPECT_FALSE(Has(dump, "Scroll2 ")) << dump;
  // The leading space matters: NotMasteredLook, which is on show here, contains the same word.
  EXPECT_FALSE(Has(dump, " MasteredLook")) << dump;
  EXPECT_TRUE(meter->ProgressScrolls[0]->LeftNub->activeSelf());
  EXPECT_FALSE(meter->ProgressScrolls[0]->RightNub->activeSelf());
  EXPECT_TRUE(meter->ProgressScrolls[1]->RightNub->activeSelf());
  // The target is that of the first scroll still in progress. At 15 points scroll 0 is complete,
  // so it is scroll 1.
  EXPECT_EQ(meter->GetActiveProgressScrollDooberTarget(), meter->ProgressScrolls[1]->DooberTarget.Get());
  meter->SetProgress(30);
  EXPECT_EQ(meter->GetActiveProgressScrollDooberTarget(), meter->ProgressScrolls[1]->DooberTarget.Get())
      << "none in progress: the last scroll shown";
}

TEST_F(DragonMissionsWidgetTest, ATweenFillsTheReachedScrollFirstThenTheNextOne) {
  auto* meter = Make<ModalDragonMissions_MasteryMeter>(ModalDragonMissions_MasteryMeter::k_templateName);
  meter->Init(manager->GetMissionById("Mission_M"));
  meter->SetProgress(5);
  meter->TweenProgress(20, 1.0f);
  engine.Advance(0.1);
  EXPECT_EQ(meter->ProgressScrolls[0]->State(), ScrollState::InProgress);
  for (int i = 0; i < 5; ++i) engine.Advance(0.1);
  EXPECT_EQ(meter->ProgressScrolls[0]->State(), ScrollState::Complete) << "the first scroll in half a second";
  EXPECT_FLOAT_EQ(meter->ProgressScrolls[0]->GetProgress(), 1.0f);
  EXPECT_LT(meter->ProgressScrolls[1]->GetProgress(), 0.15f);
  for (int i = 0; i < 5; ++i) engine.Advance(0.1);
  EXPECT_GT(meter->ProgressScrolls[1]->GetProgress(), 0.2f);
  EXPECT_LT(meter->ProgressScrolls[1]->GetProgress(), 0.6f);
  for (int i = 0; i < 6; ++i) engine.Advance(0.1);
  EXPECT_NEAR(meter->ProgressScrolls[1]->GetProgress(), 10.0f / 15.0f, 1e-4f) << "the next second";
  EXPECT_EQ(meter->ProgressScrolls[1]->State(), ScrollState::InProgress);
}

TEST_F(DragonMissionsWidgetTest, AMasteredMissionShowsTheSliderTowardsItsRepeatableReward) {
  // The score of 30 passes the last level's 25 and is stored before Init, which picks the slider
  // or the scrolls.
  manager->GetOrCreateMissionProgression("Mission_M").MasteryScore = 30;
  auto* meter = Make<ModalDragonMissions_MasteryMeter>(ModalDragonMissions_MasteryMeter::k_templateName);
  meter->Init(manager->GetMissionById("Mission_M"));
  EXPECT_TRUE(meter->HasMastered());
  EXPECT_EQ(meter->MasteredStateSwitch->State(), "Mastered");
  EXPECT_EQ(meter->Tiers(), (std::vector<std::int32_t>{20}));
  // The slider is the share of the 20 points: 5 / 20 = 0.25. The 25 points below would be 1.25 and
  // are held at 1.
  meter->SetProgress(5);
  EXPECT_FLOAT_EQ(meter->ProgressBar->value(), 0.25f);
  EXPECT_EQ(meter->ProgressScrolls[0]->State(), ScrollState::InProgress) << "the scrolls are not touched";
  meter->SetProgress(25);
  EXPECT_FLOAT_EQ(meter->ProgressBar->value(), 1.0f);
  meter->SetProgress(0);
  meter->TweenProgress(10, 1.0f);
  // Eleven steps make 1.1 seconds, one step more than the tween lasts, so rounding in the summed
  // time cannot leave it short of 10 / 20.
  for (int i = 0; i < 11; ++i) engine.Advance(0.1);
  EXPECT_FLOAT_EQ(meter->ProgressBar->value(), 0.5f);
  const std::string dump = Dump();
  EXPECT_TRUE(Has(dump, " MasteredLook")) << dump;
  EXPECT_FALSE(Has(dump, "NotMasteredLook")) << dump;
}

// The first award comes before the widget exists and must be read when it appears; the second
// reaches it through an event.
TEST_F(DragonMissionsWidgetTest, TheBadgeCounterFollowsTheBadgesEarnedWhileItIsUp) {
  manager->AwardBadges(2);
  auto* badges = Make<DragonMissions_MasteryBadgesWidget>(DragonMissions_MasteryBadgesWidget::k_templateName);
  ASSERT_NE(badges, nullptr);
  EXPECT_EQ(badges->OwnedAmountLabel->text(), "2");
  manager->AwardBadges(3);
  // The event raised by the award is queued, so the bus is run before the label is read.
  events.Update();
  events.Update();
  EXPECT_EQ(badges->OwnedAmountLabel->text(), "5");
  EXPECT_TRUE(Has(Dump(), "OwnedAmountLabel TextLabel \"5\""));
  engine.Destroy(&badges->gameObject());
  // The destruction takes effect as the frame is played, and after that badges must not be used.
  engine.Advance(0.1);
  // There is no check after this award: the test passes if delivering the event does not touch the
  // destroyed widget.
  manager->AwardBadges(1);
  events.Update();
  events.Update();  // nobody listens any more
}

TEST_F(DragonMissionsWidgetTest, TheEnvironmentIsFilledOnceFromItsRecord) {
  auto* background = Make<DragonMissionsEnvironmentBackground>(DragonMissionsEnvironmentBackground::k_templateName);
  ASSERT_NE(background, nullptr);
  EXPECT_TRUE(Has(Dump(), "Placeholder"));
  DragonMissionEnvironmentConfig first;
  first.EnvironmentId = "Env_01";
  first.BackgroundImage = "DragonMissions_Background_01";
  first.TopElements = {"DragonMissions_Cloud_01"};
  // One name has a template and one has none, so the left side must end up with a single child and
  // a single log line.
  first.LeftElements = {"DragonMissions_Tree_01", "DragonMissions_Missing"};
  first.RightElements = {"DragonMissions_Tree_02"};
  first.BottomElements = {"DragonMissions_Rock_01"};
  background->Render(&first);
  // The placeholders leave the tree once a frame has passed, so the dump is taken after it.
  engine.Advance(0.1);
  const std::string dump = Dump();
  EXPECT_FALSE(Has(dump, "Placeholder")) << dump;
  for (const char* expected : {"  BackgroundParent RectTransform", "DragonMissions_Background_01(Clone) Image",
                               "DragonMissions_Cloud_01(Clone) Image", "DragonMissions_Tree_01(Clone) Image",
                               "DragonMissions_Tree_02(Clone) Image", "DragonMissions_Rock_01(Clone) Image"})
    EXPECT_TRUE(Has(dump, expected)) << expected << "\n" << dump;
  EXPECT_EQ(background->LeftParent->transform().childCount(), 1);
  EXPECT_EQ(log.Count("Trying to instantiate Dragon Missions environment prefab, but doesn't exist "
                      "DragonMissions_Missing"),
            1);

  DragonMissionEnvironmentConfig second;
  second.BackgroundImage = "DragonMissions_Rock_01";
  // Neither a different record nor null may alter a background that is already filled; the whole
  // dump is compared so that any added or removed object shows up.
  background->Render(&second);
  background->Render(nullptr);
  engine.Advance(0.1);
  EXPECT_EQ(Dump(), dump) << "a second render changes nothing";

  auto* empty = Make<DragonMissionsEnvironmentBackground>(DragonMissionsEnvironmentBackground::k_templateName);
  const DragonMissionEnvironmentConfig nothing;
  // A record with no names still counts as a render: it clears the placeholders and sets the flag,
  // and no anchor gets a child.
  empty->Render(&nothing);
  engine.Advance(0.1);
  EXPECT_TRUE(empty->IsRendered());
  for (const auto* anchor :
       {&empty->BackgroundParent, &empty->TopParent, &empty->LeftParent, &empty->RightParent, &empty->BottomParent})
    EXPECT_EQ(anchor->Get()->transform().childCount(), 0) << "only the placeholders went";
}

}  // namespace
}  // namespace ashvale::dragon_missions_test
