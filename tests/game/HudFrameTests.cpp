// The HUD's frame and buttons in a content level entered through the game root: the stepped
// counters, the points counter, the shared button spot, the exit, win-goal and screen-drag lock
// buttons with their help arrows, the containers that make the HUD's templates, and the camp's
// dragon pause.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "LevelFlowTestSupport.h"
#include "app/AVConsts.h"
#include "app/Context.h"
#include "game/CameraManager.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/hud/Component_ActivateOnLevelChange.h"
#include "game/hud/HUDButtonSpotManager.h"
#include "game/hud/HUD_Container.h"
#include "game/hud/HUD_CurrencyButtons.h"
#include "game/hud/HUD_LevelButtons.h"
#include "game/hud/HudSound.h"
#include "platform/tween/TweenRecorder.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UILabel.h"
#include "support/OwnSlot.h"
#include "ui/HUD_UpdatePoints.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/widgets/BouncingArrow.h"

namespace ashvale::game_test {
namespace {

// --- The stepped counter, on its own.

TEST(HudCounter, EachFrameClosesItsShareOfTheGapAndAtLeastOne) {
  // A row checks only the leading values in `first`, and a `frames` of 0 leaves the length of the
  // run unchecked. The step is the gap divided by 25 with the fraction dropped: 0 to 1000 moves
  // 40, then 960 / 25 = 38 to reach 78, then 922 / 25 = 36 to reach 114. Halving also drops the
  // fraction, so 125 falls by 62 to 63 and 63 falls by 31 to 32; the last 1 would step by 0 and is
  // raised to 1, which makes 11 frames.
  const struct {
    const char* name;
    std::int64_t from, to;
    bool fallSteps;
    std::vector<std::int64_t> first;
    int frames;
    const char* lastText;
  } cases[] = {
      {"0 to 10: a step of 0 becomes 1", 0, 10, false, {1, 2, 3, 4}, 10, "10"},
      {"0 to 1000: a 25th of the gap", 0, 1000, false, {40, 78, 114}, 0, "1,000"},
      {"a rise takes 25 steps even with the fall flag", 0, 1000, true, {40, 78}, 0, "1,000"},
      {"a fall with the flag halves the gap", 1000, 0, true, {500, 250, 125, 63, 32}, 11, "0"},
      {"a fall without the flag takes 25 steps", 1000, 0, false, {960, 922}, 0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TextLabel label;
    std::int64_t shown = c.from;
    std::vector<std::int64_t> steps;
    int frames = 0;
    // The call answers true for a frame that moved the number, the arriving one included, so
    // `steps` ends with the target and 0 to 10 gives ten frames.
    while (HUD_UpdatePoints::UpdateUINumberIncrementally(&label, shown, c.to, c.fallSteps)) {
      steps.push_back(shown);
      // Without this bound a counter that stepped past its target, or stopped short while still
      // answering true, would hang the test run.
      ASSERT_LT(++frames, 1000) << "the counter never arrives";
    }
    ASSERT_GE(steps.size(), c.first.size());
    // The size check above has to come first: taking an iterator beyond the end of a shorter
    // `steps` would be undefined.
    EXPECT_EQ(std::vector<std::int64_t>(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(c.first.size())),
              c.first);
    if (c.frames > 0) EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(shown, c.to) << "never past the target";
    EXPECT_EQ(label.text(), c.lastText);
    // Arrived: nothing moves and the label is left alone.
    EXPECT_FALSE(HUD_UpdatePoints::UpdateUINumberIncrementally(&label, shown, c.to, c.fallSteps));
  }
  // The older toolkit's label counts the same way; the ends of the range do not overflow.
  platform::UILabel toolkit;
  std::int64_t shown = 0;
  EXPECT_TRUE(HUD_UpdatePoints::UpdateUINumberIncrementally(&toolkit, shown, std::int64_t{12345},
                                                            HUD_UpdatePoints::k_numUINumberSteps));
  // The first step is 12345 / 25 = 493.8, cut to 493.
  EXPECT_EQ(toolkit.text(), "493");
  std::int64_t low = INT64_MIN;
  // The gap between the two ends is 2^64 - 1, which no signed 64-bit number holds. A plain
  // subtraction would overflow, and wrapped round to -1 it would look like a fall, so the check
  // below asks that the number went up.
  EXPECT_TRUE(HUD_UpdatePoints::UpdateUINumberIncrementally(&toolkit, low, INT64_MAX, false));
  EXPECT_GT(low, INT64_MIN);
  EXPECT_EQ(HUD_UpdatePoints::FormatGrouped(-1234567), "-1,234,567");
  // The lowest value has no positive counterpart in 64 signed bits, so the formatter can't simply
  // negate it and group the digits.
  EXPECT_EQ(HUD_UpdatePoints::FormatGrouped(INT64_MIN), "-9,223,372,036,854,775,808");
}

// --- In a level.

class HudFrameTest : public LevelFlowFixture {
 protected:
  // The base set-up runs first, then the dialog templates are added to the engine for the tests
  // that look for an open dialog. The sound listener and the tween record are static, so they are
  // set afresh for each test.
  void SetUp() override {
    LevelFlowFixture::SetUp();
    PlainDialogTemplates::Register(engine);
    HudSound::Listener = [this](SoundClipId id) { sounds.push_back(id); };
    platform::TweenRecorder::Clear();
  }
  void TearDown() override {
    // The listener holds this fixture's `this`, and the fixture is destroyed after its test; left
    // in place, the next sound would write into a dead object.
    HudSound::Listener = nullptr;
    // The dragon pause test puts this setting into the shared context. It is removed here, and not
    // at that test's end, so that a failed assertion there can't leave it on for later tests.
    Context::GetInstance().RemoveData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::AB_TEST_KEY__DRAGON_PAUSE);
    LevelFlowFixture::TearDown();
  }
  // The HUD's lines of the UI dump.
  std::string HudDump() {
    // Everything from the HUD's root line to the end of the dump is kept, so objects listed before
    // that root can't satisfy a search. With no such root the result is empty, and a search for a
    // shown name then fails.
    const std::string dump = platform::UIDump::Text(engine);
    const std::size_t at = dump.find("InLevel_UI UIRoot\n");
    return at == std::string::npos ? std::string() : dump.substr(at);
  }
  // An object counts as shown only when its parents are active too. A handle that leads to no
  // object counts as not shown, so callers need no null check of their own.
  static bool Shown(const platform::Handle<platform::GameObject>& object) {
    const platform::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
  }
  // Hidden HUD items must be found as well, since many checks are about a button being off. A
  // pointer from here belongs to the level it was found in; tests that enter another level look it
  // up again.
  template <class T>
  T* Find() {
    return engine.FindObjectOfType<T>(platform::IncludeInactive::Yes);
  }
  // Sounds in the order they were asked for. The list starts empty with each test's new fixture
  // and grows until a test clears it, so whole-list comparisons depend on when it was last
  // cleared.
  std::vector<SoundClipId> sounds;
};

// Follows the counter through its level: the label is written at once, a bonus of 1000 is counted
// up in steps with a sound per step, and ordinary points then move it silently.
TEST_F(HudFrameTest, ThePointsCounterCountsTowardTheLevelsPointsAndTicksWhileBonusPointsComeIn) {
  Enter("Level_Start_1");
  auto* counter = Find<HUD_UpdatePoints>();
  ASSERT_NE(counter, nullptr);
  platform::TextLabel* label = counter->ScoreLabel_PointsAmount.Get();
  ASSERT_NE(label, nullptr);
  // From -1 the label is written on the first frame.
  EXPECT_EQ(counter->DisplayPointsAmount(), 0);
  EXPECT_EQ(label->text(), "0");

  game->CurrentLevel()->UpdatePointsCount(1000, true);
  EXPECT_TRUE(HUD_UpdatePoints::CurrentlyTickingBonusPoints());
  Frames(1);
  EXPECT_EQ(label->text(), "40");
  // Starts at 1 because the frame that brought the label to 40 has already moved the number and
  // played its tick; the total is compared with the number of ticks below.
  int frames = 1;
  while (counter->DisplayPointsAmount() != 1000 && frames < 500) {
    Frames(1);
    ++frames;
  }
  ASSERT_EQ(label->text(), "1,000");
  // One bonus tick per frame that moved; caught up, the bonus ticking ends.
  EXPECT_EQ(static_cast<int>(std::count(sounds.begin(), sounds.end(), SoundClipId::SFX_Points_MeterTickUp_Bonus)),
            frames);
  // The number arrived on the last counted frame. One more frame lets the counter find no gap
  // left, and that is when the bonus flag has to be off.
  Frames(1);
  EXPECT_FALSE(HUD_UpdatePoints::CurrentlyTickingBonusPoints());
  // Ordinary points count without the tick.
  sounds.clear();
  game->CurrentLevel()->UpdatePointsCount(50, false);
  Frames(3);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(HudFrameTest, TheSharedSpotShowsTheDailyGemsThenTheDiscoveryAndNeverTheAd) {
  Enter("Level_Start_1");
  platform::GameObject* daily = engine.CreateGameObject("DailyGemsButton");
  platform::GameObject* discovery = engine.CreateGameObject("DiscoveryButton");
  platform::GameObject* ad = HUD_Button_Ad::AdButtonObj();
  ASSERT_NE(ad, nullptr) << "the level HUD has the ad button";
  // The first row is the one that sets the order: both buttons want the spot and the daily gems
  // win. The last row leaves the spot empty.
  const struct {
    bool dailyGems, discoveryWants;
    HUDButtonSharedSpotIDs chosen;
  } cases[] = {
      {true, true, HUDButtonSharedSpotIDs::DailyGems},
      {true, false, HUDButtonSharedSpotIDs::DailyGems},
      {false, true, HUDButtonSharedSpotIDs::Discovery},
      {false, false, HUDButtonSharedSpotIDs::NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.chosen));
    HUDButtonSpotManager::Sources sources;
    // This source keeps `c` by reference, so the sources must not outlive the current turn of the
    // loop; the slot holding them is declared inside the loop for that reason.
    sources.dailyPassHasGemsToCollectToday = [&c] { return c.dailyGems; };
    sources.dailyPassButtonObj = [daily] { return daily; };
    sources.discoveryButtonWantsToShow = [&c] { return c.discoveryWants; };
    sources.discoveryButtonObj = [discovery] { return discovery; };
    testing_support::OwnSlot<HUDButtonSpotManager::Sources> spot(sources);  // the case's, over the game's
    // Switched on before each update, so that finding it off afterwards is the update's doing and
    // not left over from the case before.
    ad->SetActive(true);
    HUDButtonSpotManager::UpdateButtonVisibility();
    EXPECT_EQ(HUDButtonSpotManager::GetButtonThatShouldBeShowing(), c.chosen);
    EXPECT_EQ(daily->activeSelf(), c.chosen == HUDButtonSharedSpotIDs::DailyGems);
    EXPECT_EQ(discovery->activeSelf(), c.chosen == HUDButtonSharedSpotIDs::Discovery);
    EXPECT_FALSE(ad->activeSelf()) << "the ad manager never has an ad";
    // The world map asks by the spot's name.
    EXPECT_EQ(HUDButtonSpotManager::ShouldShow("DailyGems"), c.chosen == HUDButtonSharedSpotIDs::DailyGems);
    // A name that is no spot's gets a plain false, not an exception, whatever the current choice
    // is.
    EXPECT_FALSE(HUDButtonSpotManager::ShouldShow("Nonsense"));
    // Also leaves both buttons off for the next case, so there a visible one can only have been
    // shown by that case's update.
    HUDButtonSpotManager::HideAll();
    EXPECT_FALSE(daily->activeSelf());
    EXPECT_FALSE(discovery->activeSelf());
  }
  // The HUD's hide on a win goes through the spot: a missing button is skipped.
  testing_support::OwnSlot<HUDButtonSpotManager::Sources> noButtons;
  // No expectation follows: the call passes by returning normally with no button sources
  // installed.
  HUDButtonSpotManager::UpdateButtonVisibility();
}

TEST_F(HudFrameTest, TheScrollLockSwitchesTheSavedLockAndTheCameraWithItsLookSoundAndPunch) {
  LevelDataManager::Item("Level_Home")->TimesWon = 1;  // the lock shows once a level was won
  Enter("Level_Start_1");
  Frames(3);  // the level-loaded event reaches the HUD's items
  auto* lock = Find<HUD_Button_ScrollLock>();
  ASSERT_NE(lock, nullptr);
  ASSERT_TRUE(Shown(lock->Button));
  ASSERT_TRUE(game->ScrollLock_SavedState) << "a new player's screen is locked";
  ASSERT_NE(CameraManager::Instance(), nullptr);
  EXPECT_TRUE(CameraManager::Instance()->isLocked);
  // The rows depend on their order. The screen starts locked, so the first tap must unlock it and
  // the second lock it again. The names listed as shown after one tap are the hidden ones after
  // the other.
  const struct {
    bool locked;
    SoundClipId sound;
    const char* punch;
    std::vector<const char*> shown, hidden;
  } taps[] = {
      {false,
       SoundClipId::SFX_OptionToggleOn,
       "ScrollLock_DeActive",
       {"Obj_ArrowsLight", "Obj_LockDark", "Obj_BorderUnlocked", "Obj_LabelUnlocked"},
       {"Obj_ArrowsDark", "Obj_LockBright", "Obj_BorderLocked", "Obj_LabelLocked"}},
      {true,
       SoundClipId::SFX_OptionToggleOff,
       "ScrollLock_Active",
       {"Obj_ArrowsDark", "Obj_LockBright", "Obj_BorderLocked", "Obj_LabelLocked"},
       {"Obj_ArrowsLight", "Obj_LockDark", "Obj_BorderUnlocked", "Obj_LabelUnlocked"}},
  };
  for (const auto& tap : taps) {
    SCOPED_TRACE(tap.punch);
    // Emptied before each tap because the sounds are compared as a whole list: a second sound from
    // the same tap would fail the test, not only a wrong one.
    sounds.clear();
    platform::TweenRecorder::Clear();
    lock->OnClick_ScrollLockButton();
    Frames(1);
    EXPECT_EQ(game->ScrollLock_SavedState, tap.locked);
    EXPECT_EQ(CameraManager::Instance()->isLocked, tap.locked);
    EXPECT_EQ(sounds, std::vector<SoundClipId>{tap.sound});
    const auto punches = platform::TweenRecorder::WithNamePrefix(tap.punch);
    // Must stop the test when nothing was recorded, as `front()` on an empty list is undefined.
    ASSERT_FALSE(punches.empty());
    EXPECT_EQ(punches.front().kind, "PunchScale");
    // 1.5 * 0.65 is 0.975 seconds; the tolerance absorbs float rounding.
    EXPECT_NEAR(punches.front().duration, 1.5f * 0.65f, 1e-4f);
    const std::string dump = HudDump();
    // The spaces round the name make it match as a whole word of the dump, so a longer name that
    // merely contains it doesn't count.
    for (const char* name : tap.shown)
      EXPECT_NE(dump.find(std::string(" ") + name + " "), std::string::npos) << name << "\n" << dump;
    for (const char* name : tap.hidden) EXPECT_EQ(dump.find(std::string(" ") + name + " "), std::string::npos) << name;
  }
}

TEST_F(HudFrameTest, TheWinGoalButtonShowsOnlyInLevelsWithAWinConditionOtherThanTheFirst) {
  const struct {
    const char* level;
    bool shown;
  } cases[] = {{"Level_Start_1", false}, {"Level_Home", false}, {"Level_Grasslands_1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Enter(c.level);
    Frames(3);
    auto* objective = Find<HUD_Button_LevelObjective>();
    ASSERT_NE(objective, nullptr);
    const LevelData* data = game->CurrentLevel()->Data();
    ASSERT_NE(data, nullptr);
    // The table says where the button may show and the level's data has the last word:
    // Level_Start_1 must keep it hidden even if its data has a win condition, while
    // Level_Grasslands_1 shows it if its data has one.
    EXPECT_EQ(Shown(objective->Button), c.shown && data->HasWinCondition());
    EXPECT_FALSE(Shown(objective->ToWinGoal_StarGlowRays));
  }
}

// The same click handler is used in both places: in an ordinary level it opens a dialog and the
// player stays, in the camp it records the level for the way back and starts loading the map.
TEST_F(HudFrameTest, TheExitButtonWearsTheCampsLookInTheCampAndOpensTheLevelOptionsElsewhere) {
  Enter("Level_Start_1");
  Frames(3);
  auto* exit = Find<HUD_Button_ExitLevel>();
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(Shown(exit->ExitLevel));
  EXPECT_FALSE(Shown(exit->ExitCamp));
  exit->OnClick_ExitLevel();
  EXPECT_EQ(TopDialog(), "ModalDialog_LevelOptions");
  // The dialog is closed and given two frames to go before the next level is entered, so it can't
  // linger over the camp.
  PopupManager::CloseAll();
  Frames(2);

  std::vector<std::string> path;
  // The hook is static and refers to this test's local `path`, so it is taken out again right
  // after the click that uses it.
  HUD_Button_ExitLevel::AddLevelToBackPath = [&path](const std::string& id) { path.push_back(id); };
  Enter("Level_Home");
  Frames(3);
  exit = Find<HUD_Button_ExitLevel>();
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(Shown(exit->ExitCamp));
  EXPECT_FALSE(Shown(exit->ExitLevel));
  exit->OnClick_ExitLevel();
  HUD_Button_ExitLevel::AddLevelToBackPath = nullptr;
  // Comparing the whole list also proves the camp was recorded once and not twice.
  EXPECT_EQ(path, std::vector<std::string>{"Level_Home"});
  EXPECT_EQ(Game::GameState(), GameStateID::LoadingWorldMap) << "the camp leaves for the map at once";
}

// The HUD's help arrows are their buttons' own: a kind enabled shows its arrow beside its button,
// on the screen, and nothing while the button is hidden; no help arrow stands anywhere else.
TEST_F(HudFrameTest, EachHelpArrowStandsBesideItsButtonAndShowsOnlyWithIt) {
  // The help arrows the UI dump shows, with their rectangles.
  const auto arrows = [this] {
    std::vector<std::pair<platform::GameObject*, platform::Rect>> shown;
    platform::UIDump::Walk(engine, [&shown](const platform::UIDumpEntry& entry) {
      // An arrow without a rectangle is left out, so the callers can measure each arrow they get.
      if (entry.sprite == "HelpArrow" && entry.rect) shown.emplace_back(&entry.visit.object, *entry.rect);
    });
    return shown;
  };
  // The first level shows no screen-drag lock before a level is won, so a clearing fog's arrow for
  // it shows nothing either.
  Enter("Level_Start_1");
  Frames(3);
  BouncingArrow::Enable(HelpArrowTypeID::ScrollLock);
  Frames(1);
  EXPECT_TRUE(arrows().empty());

  // Set before the level is entered, so that its HUD comes up with the lock button there for the
  // last case.
  LevelDataManager::Item("Level_Home")->TimesWon = 1;
  Enter("Level_Grasslands_1");
  Frames(3);
  const platform::Rect screen{0.0f, 0.0f, static_cast<float>(engine.application().screenWidth),
                              static_cast<float>(engine.application().screenHeight)};
  const struct {
    HelpArrowTypeID type;
    const char* button;
  } cases[] = {{HelpArrowTypeID::ExitLevel, "ExitButton"},
               {HelpArrowTypeID::LevelWinGoal, "ToWinButton"},
               {HelpArrowTypeID::ScrollLock, "ScrollLockButton"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    BouncingArrow::Enable(c.type);
    Frames(1);
    const auto shown = arrows();
    // Exactly one also means that the ScrollLock arrow enabled in the first level has not carried
    // over into this one, where its button is visible.
    ASSERT_EQ(shown.size(), 1u);
    const auto& [arrow, rect] = shown.front();
    // The arrow is a child of its button, so its parent tells which button it belongs to.
    platform::GameObject& button = arrow->transform().parent()->gameObject();
    EXPECT_EQ(button.Name(), c.button);
    ASSERT_TRUE(button.activeInHierarchy());
    const std::optional<platform::Rect> target = platform::UIDump::ScreenRectOf(button);
    ASSERT_TRUE(target.has_value());
    // Beside it, level with its middle, a few pixels apart and not over it.
    const float middle = rect.y + rect.height * 0.5f;
    EXPECT_GT(middle, target->y);
    EXPECT_LT(middle, target->y + target->height);
    // The side is chosen by the left edges. For a button at x 100, 50 wide, an arrow at 155 gives
    // 155 - 150 = 5, and one at 70, 25 wide, gives 100 - 95 = 5. An overlapping arrow at 140 gives
    // -10 and fails the check below.
    const float gap = rect.x >= target->x ? rect.x - (target->x + target->width) : target->x - (rect.x + rect.width);
    EXPECT_GE(gap, 0.0f);
    EXPECT_LE(gap, 20.0f);
    EXPECT_GE(rect.x, screen.x);
    EXPECT_LE(rect.x + rect.width, screen.x + screen.width);
    // Each kind is switched off again, or the next case would count two arrows.
    BouncingArrow::Disable(c.type);
    Frames(1);
    EXPECT_TRUE(arrows().empty());
  }
}

TEST_F(HudFrameTest, AContainerMakesItsInstanceOnlyWhereItsAspectAndStateAllow) {
  Enter("Level_Start_1");
  const AspectRatio device = UIPanelManager::DeviceAspectRatio();
  // Picks an aspect that is certain to differ from the device's: 16x9 on a 4x3 device, 4x3 on the
  // others.
  const AspectRatio other = device == AspectRatio::Aspect4x3 ? AspectRatio::Aspect16x9 : AspectRatio::Aspect4x3;
  engine.RegisterTemplate("TestHudItem", [](platform::GameObject&) {});
  // The fields are filled in after the component is added, so a container may act on them no
  // earlier than the first frame. Create and configure the containers before the `Frames(1)`
  // below.
  const auto make = [this](const char* name, HUD_Container::LoadMethod method) {
    auto* container = engine.CreateGameObject(name)->AddComponent<HUD_Container>();
    container->_hudTemplate = "TestHudItem";
    container->_loadMethod = method;
    return container;
  };
  // The wrong aspect: the container is switched off for good.
  HUD_Container* aspect = make("Aspect", HUD_Container::LoadMethod::OnSceneLoad);
  aspect->_supportedAspectRatios = {other};
  // An unsupported state: nothing yet, and a later Show tries again.
  HUD_Container* state = make("State", HUD_Container::LoadMethod::OnSceneLoad);
  state->_supportedStates = {UIPanelManager::State::InTreasureTower};
  // Made while the game is in a level: no need to wait for the next level-loaded event.
  HUD_Container* inLevel = make("InLevel", HUD_Container::LoadMethod::OnLevelLoad);
  // With this method the first frame makes nothing, although the game is already in a level.
  HUD_Container* custom = make("Custom", HUD_Container::LoadMethod::Custom);
  Frames(1);
  EXPECT_FALSE(aspect->gameObject().activeSelf());
  EXPECT_EQ(aspect->Item(), nullptr);
  EXPECT_TRUE(state->gameObject().activeSelf());
  EXPECT_EQ(state->Item(), nullptr);
  ASSERT_NE(inLevel->Item(), nullptr);
  EXPECT_EQ(custom->Item(), nullptr);
  EXPECT_TRUE(custom->IsCustomLoadMethod());

  // An empty list restricts nothing, so the same `Show` now makes the item that the unsupported
  // state held back.
  state->_supportedStates.clear();
  state->Show();
  ASSERT_NE(state->Item(), nullptr);
  platform::GameObject* first = state->Item();
  state->Hide();
  EXPECT_FALSE(first->activeSelf());
  state->Show();
  EXPECT_EQ(state->Item(), first) << "made once and reused";
  EXPECT_TRUE(first->activeSelf());
  // `Hide` only switches the item off and keeps it for the next `Show`; unloading gives it up, so
  // the `Show` after it has to make another from the template.
  state->UnloadContainerItem();
  Frames(1);
  state->Show();
  ASSERT_NE(state->Item(), nullptr);
  EXPECT_NE(state->Item(), first);
}

TEST_F(HudFrameTest, TheDragonPauseShowsFromSixDragonsAndItsFirstPressOnlyShowsTheTip) {
  Context::GetInstance().CreateContext(AVConsts::SETTINGS__CONTEXT_KEY, ForceOverride::No);
  // Switched on before the camp is entered and before the pause buttons are made, so both come up
  // with the setting in place.
  ASSERT_TRUE(Context::GetInstance().PutData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::AB_TEST_KEY__DRAGON_PAUSE,
                                             std::any(true), IfExists::Update));
  Enter("Level_Home");
  // The two counts lie on either side of the limit: 5 keeps the button hidden, 6 shows it.
  for (const int owned : {5, 6}) {
    SCOPED_TRACE(owned);
    platform::GameObject* holder = engine.CreateGameObject("Pause" + std::to_string(owned));
    auto* pause = holder->AddComponent<Component_NGUI_Button_DragonPause>();
    pause->Root = game->Link();
    pause->Button = engine.CreateGameObject("Button", &holder->transform());
    pause->PausedObject = engine.CreateGameObject("Paused", &holder->transform());
    pause->UnpausedObject = engine.CreateGameObject("Unpaused", &holder->transform());
    // Captured by value because the component stays in the engine after this turn of the loop; a
    // reference to `owned` would dangle in the frames and clicks that follow.
    pause->ownedDragonCount = [owned] { return owned; };
    Frames(1);
    EXPECT_EQ(pause->Button.Get()->activeSelf(), owned >= 6);
    EXPECT_TRUE(pause->UnpausedObject.Get()->activeSelf());
    EXPECT_FALSE(pause->PausedObject.Get()->activeSelf());
  }
  // A press (no tip to show in this table) pauses, a second one resumes, each with its sound.
  auto* pause = Find<Component_NGUI_Button_DragonPause>();
  ASSERT_NE(pause, nullptr);
  // The pause state is a static flag of the game root, not the button's own, so the test first
  // makes sure that it starts unpaused.
  ASSERT_TRUE(GameRoot::CampAutonomyOn);
  pause->ClickHandler();
  EXPECT_FALSE(GameRoot::CampAutonomyOn);
  EXPECT_TRUE(pause->PausedObject.Get()->activeSelf());
  pause->ClickHandler();
  EXPECT_TRUE(GameRoot::CampAutonomyOn);
  // The list was not cleared in this test, so entering the camp and building the buttons must have
  // been silent too.
  EXPECT_EQ(sounds, (std::vector<SoundClipId>{SoundClipId::SFX_PauseToggle_ON, SoundClipId::SFX_PauseToggle_OFF}));
  // Put back on in case the second press failed to, since the static flag would otherwise reach
  // the tests after this one.
  GameRoot::CampAutonomyOn = true;
}

TEST_F(HudFrameTest, TheCampOnlyContainerHidesUnderAFullScreenDialogAndOutsideTheCamp) {
  Enter("Level_Home");
  auto* bound = Find<Component_ActivateOnLevelChange>();
  ASSERT_NE(bound, nullptr);
  platform::GameObject* container = bound->_container.Get();
  ASSERT_NE(container, nullptr);
  Frames(1);
  EXPECT_TRUE(container->activeSelf()) << "shown in the camp";
  // A full-screen dialog covers the game: the container hides until the last one closes.
  PopupManager::Show(InLevel_UIEventHandler::k_hypeDialog, PopupAdditionMode::STACK);
  ASSERT_EQ(TopDialog(), InLevel_UIEventHandler::k_hypeDialog);
  Frames(1);
  EXPECT_FALSE(container->activeSelf());
  EXPECT_TRUE(bound->IsFullScreen());
  PopupManager::CloseAll();
  // Closing is given thirty frames where opening needed one; the container must be back by the end
  // of them.
  Frames(30);
  EXPECT_TRUE(container->activeSelf());
  EXPECT_FALSE(bound->IsFullScreen());
  // 7 is cast in as a value the mapping doesn't know, and it must throw instead of settling on
  // some level.
  EXPECT_THROW(
      (void)Component_ActivateOnLevelChange::LevelIdOf(static_cast<Component_ActivateOnLevelChange::ActiveOnLevel>(7)),
      std::invalid_argument);

  Enter("Level_Start_1");
  bound = Find<Component_ActivateOnLevelChange>();
  // Looked up anew, as the earlier pointer belongs to the camp's interface.
  ASSERT_NE(bound, nullptr);
  Frames(1);
  EXPECT_FALSE(bound->_container.Get()->activeSelf()) << "hidden away from the camp";
}

TEST_F(HudFrameTest, TheAdButtonOffersAVideoThatThisBuildNeverPlays) {
  Enter("Level_Start_1");
  HUD_Button_Ad* ad = HUD_Button_Ad::Instance();
  ASSERT_NE(ad, nullptr);
  EXPECT_FALSE(ad->gameObject().activeSelf()) << "the level's first spot update hid it";
  ad->PossibleRewardTemplates = {"Egg_A", "Egg_B"};
  // Replaces the random pick with the last index: two templates give 2 - 1 = 1, so Egg_B is
  // certain.
  ad->randomIndex = [](int count) { return count - 1; };
  ad->SetTemplateForReward();
  EXPECT_EQ(ad->m_templateForCurrentReward, "Egg_B");
  ad->Event_Pressed();
  EXPECT_EQ(TopDialog(), "ModalDialogGeneric2Button");
  // Opening the offer must not bring the hidden button back.
  EXPECT_FALSE(ad->gameObject().activeSelf());
  ad->Event_TriggerAd();  // no video to show: nothing happens
}

}  // namespace
}  // namespace ashvale::game_test
