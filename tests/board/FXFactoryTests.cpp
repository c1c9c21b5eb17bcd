// The effect factory: score results find their steps through the switch of each step; a sequence
// plays its steps now or after their delays, with trail copies at Delay + k x TrailsInterval; steps
// due in the same frame play in reverse order of queuing; messages go into the pooled effect or a
// floating text; the configuration asset loads once at a time and is read from its JSON text.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "platform/ui/TextLabel.h"

namespace ashvale::board_test {
namespace {

// Reads the times from the list that all RecordingEffect instances share, in order of play. They
// are absolute clock times, so a caller that cares about offsets subtracts its own start.
std::vector<double> PlayTimes() {
  std::vector<double> times;
  for (const auto& play : RecordingEffect::Plays()) times.push_back(play.time);
  return times;
}

// The messages come from the config each effect was started with, so a "POINTS" step is listed as
// "POINTS" here. The text a player would see has to be read from the TextLabel instead.
std::vector<std::string> PlayMessages() {
  std::vector<std::string> messages;
  for (const auto& play : RecordingEffect::Plays()) messages.push_back(play.message);
  return messages;
}

// With only a message given, the step has zero delay and no trails, so a sequence plays it at
// once. The template name matches the one registered in SetUp; a test that needs a step without a
// pooled effect builds its FXConfig by hand.
FXConfig Step(std::string message, float delay = 0.0f, int trails = 0, float interval = 0.0f) {
  FXConfig step;
  step.fxPrefabName = "FX_Recorded";
  step.message = std::move(message);
  step.delay = delay;
  step.numTrails = trails;
  step.trailsInterval = interval;
  return step;
}

class FXFactoryTest : public EffectsFixture {
 protected:
  // The base SetUp runs first because it clears the prefab cache and the recorded plays; the
  // templates are then registered for each test anew.
  void SetUp() override {
    EffectsFixture::SetUp();
    engine.RegisterTemplate("FX_Recorded", [](platform::GameObject& go) {
      go.AddComponent<RecordingEffect>();
      // The factory writes the step's message into this label, which is where the tests read the
      // shown text.
      go.AddComponent<platform::TextLabel>();
    });
    // An empty template is enough: a floating text needs its template to exist, while the text
    // itself is made by the createFloatingText hook that the test supplies.
    engine.RegisterTemplate("FloatingText_Points", [](platform::GameObject&) {});
  }
  // The clock starts at 0: a frame of k_step before anything is queued, then play times are exact
  // multiples of the step.
  void StartClock() { Frames(1); }
};

TEST(SwitchConfigTest, MatchesAScoreTypeOfItsListWithinItsInclusiveRange) {
  struct Case {
    const char* name;
    SwitchType type;
    int min, max;
    std::vector<EventScoreType> types;
    EventScoreResult result;
    bool matches;
  };
  // The second value is the points and the fourth the item level: 50 lies in 10..100 but not in
  // 10..49, and level 4 lies in 4..4 but not in 5..9.
  const EventScoreResult merge3{EventScoreType::Merge3Base, 50, 2, 4};
  const Case cases[] = {
      {"points inside", SwitchType::Points, 10, 100, {EventScoreType::Merge3Base}, merge3, true},
      {"points at both bounds", SwitchType::Points, 50, 50, {EventScoreType::Merge3Base}, merge3, true},
      {"points above", SwitchType::Points, 10, 49, {EventScoreType::Merge3Base}, merge3, false},
      {"item level inside", SwitchType::ItemLevel, 4, 4, {EventScoreType::Merge3Base}, merge3, true},
      {"item level below", SwitchType::ItemLevel, 5, 9, {EventScoreType::Merge3Base}, merge3, false},
      {"another score type", SwitchType::Points, 0, 100, {EventScoreType::Merge5Base}, merge3, false},
      {"one of several types", SwitchType::Points, 0, 100,
       {EventScoreType::Default, EventScoreType::Merge3Base}, merge3, true},
      {"undefined never matches", SwitchType::Undefined, 0, 100, {EventScoreType::Merge3Base}, merge3, false},
      {"no types", SwitchType::Points, 0, 100, {}, merge3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SwitchConfig sw{c.type, c.min, c.max, c.types};
    EXPECT_EQ(sw.IsMatch(c.result), c.matches);
  }
}

// Enum values may be given as names or numbers: score type 5 reads as Merge5Goal and target type 2
// as WISHINGWELL. The second entry leaves out nearly everything, which shows that an absent
// SwitchConfig yields Undefined rather than a parse error.
TEST(FXConfigAssetTest, ReadsItsStepsFromJsonByNameOrNumber) {
  const auto parsed = FXConfigAsset::Parse("FX_Event", R"({"FXConfigs": [
      {"SwitchConfig": {"SwitchType": "Points", "MinRange": 1, "MaxRange": 9, "ScoreTypes": ["Merge3Base", 5]},
       "FxPrefabName": "FX_Orb", "FloatingTextPrefabName": "FT", "Message": "POINTS", "Delay": 0.5,
       "MoveX": 1, "MoveY": 2, "Scale": 1.5, "Duration": 3, "FxTargetType": "POINTS_HUD", "NumTrails": 3,
       "TrailsInterval": 0.25},
      {"FxTargetType": 2}]})");
  // A failed parse leaves the asset null, so the test must stop here with the parser's error text
  // instead of reading through the pointer below.
  ASSERT_NE(parsed.asset, nullptr) << parsed.error;
  ASSERT_EQ(parsed.asset->FXConfigs().size(), 2u);
  const FXConfig& first = parsed.asset->FXConfigs()[0];
  EXPECT_EQ(first.switchConfig.switchType, SwitchType::Points);
  EXPECT_EQ(first.switchConfig.maxRange, 9);
  EXPECT_EQ(first.switchConfig.scoreTypes,
            (std::vector<EventScoreType>{EventScoreType::Merge3Base, EventScoreType::Merge5Goal}));
  EXPECT_EQ(first.fxPrefabName, "FX_Orb");
  EXPECT_EQ(first.message, "POINTS");
  EXPECT_FLOAT_EQ(first.delay, 0.5f);
  EXPECT_FLOAT_EQ(first.scale, 1.5f);
  EXPECT_EQ(first.fxTargetType, FXTargetType::POINTS_HUD);
  EXPECT_EQ(first.numTrails, 3);
  EXPECT_EQ(parsed.asset->FXConfigs()[1].fxTargetType, FXTargetType::WISHINGWELL);
  EXPECT_EQ(parsed.asset->FXConfigs()[1].switchConfig.switchType, SwitchType::Undefined);

  // Five points fall in the first step's 1..9, while the second step has an Undefined switch and
  // matches nothing, so exactly one step is found. Ten points lie just above the inclusive
  // maximum, so none is.
  const EventScoreResult five{EventScoreType::Merge3Base, 5, 1, 1};
  EXPECT_EQ(parsed.asset->FindConfigs(five).size(), 1u);
  EXPECT_TRUE(parsed.asset->FindConfigs({EventScoreType::Merge3Base, 10, 1, 1}).empty());

  // One input for each level at which reading can fail: the JSON syntax, the root's type, the type
  // of FXConfigs, an unknown enum name and a string where a number belongs. A single bad step
  // rejects the whole asset; no partial list is returned.
  for (const char* bad : {"not json", "[]", R"({"FXConfigs": {}})", R"({"FXConfigs": [{"FxTargetType": "Moon"}]})",
                          R"({"FXConfigs": [{"Delay": "soon"}]})"}) {
    SCOPED_TRACE(bad);
    const auto failed = FXConfigAsset::Parse("Bad", bad);
    EXPECT_EQ(failed.asset, nullptr);
    EXPECT_FALSE(failed.error.empty());
  }
}

// The trail count is the total number of plays, not extra copies: 0 and 1 both give one play. With
// delay 0.5, three trails and interval 0.25 the plays fall at 0.5, 0.75 and 1.0, which are frames
// 8, 12 and 16 after the start.
TEST_F(FXFactoryTest, TrailsPlayAtTheDelayPlusWholeIntervals) {
  struct Case {
    const char* name;
    float delay;
    int trails;
    float interval;
    std::vector<double> playsAfterStart;  // seconds after the sequence started
  };
  const Case cases[] = {
      {"no trails", 0.5f, 0, 0.25f, {0.5}},
      {"one play", 0.5f, 1, 0.25f, {0.5}},
      {"three plays", 0.5f, 3, 0.25f, {0.5, 0.75, 1.0}},
      {"at once with trails", 0.0f, 3, 0.5f, {0.0, 0.5, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases run on the same engine, so the plays of the previous case must go, and the times
    // are measured from a start taken anew for each case.
    RecordingEffect::Plays().clear();
    StartClock();
    const double start = engine.clock().time();
    FXFactory::PlayFXSequence({Step("x", c.delay, c.trails, c.interval)}, {});
    // Thirty frames make 1.875 s, well past the latest expected play at 1.0 s, so a surplus play
    // would be recorded too and fail the count below.
    Frames(30);
    std::vector<double> offsets;
    for (double t : PlayTimes()) offsets.push_back(t - start);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(offsets.size(), c.playsAfterStart.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) EXPECT_NEAR(offsets[i], c.playsAfterStart[i], 1e-6);
  }
}

// The returned value covers only steps played inside the call. Delayed steps have made nothing
// yet, so a sequence of delayed steps alone gives an empty optional, and in a mixed one the last
// zero-delay step wins even when a delayed step stands between.
TEST_F(FXFactoryTest, ASequenceAnswersWhatItsLastImmediateStepMade) {
  StartClock();
  const auto allDelayed = FXFactory::PlayFXSequence({Step("a", 0.2f), Step("b", 0.4f)}, {});
  EXPECT_FALSE(allDelayed.has_value());

  const auto mixed = FXFactory::PlayFXSequence({Step("now"), Step("later", 0.3f), Step("also now")}, {});
  ASSERT_TRUE(mixed.has_value());
  ASSERT_NE(mixed->effect, nullptr);
  EXPECT_EQ(mixed->floatingText, nullptr);
  EXPECT_EQ(mixed->effect->gameObject().GetComponent<platform::TextLabel>()->text(), "also now");
  // No frame has run since the sequences were started, so the queued "a", "b" and "later" are
  // still absent.
  EXPECT_EQ(PlayMessages(), (std::vector<std::string>{"now", "also now"}));
}

TEST_F(FXFactoryTest, StepsDueInTheSameFramePlayInReverseOrderOfQueuing) {
  StartClock();
  // Delays of 0.01 and 0.02 both end within the next frame of 0.0625 s, so one pass finds both
  // due. The third, at 0.2 s, becomes due only on the fourth frame, at 0.25 s.
  FXFactory::PlayFXDelayed(Step("first"), {}, 0.01f);
  FXFactory::PlayFXDelayed(Step("second"), {}, 0.02f);
  FXFactory::PlayFXDelayed(Step("third"), {}, 0.2f);
  // Queuing needs a live factory object to count the delays, so the instance must exist by now.
  ASSERT_NE(FXFactory::Instance(), nullptr);
  EXPECT_EQ(FXFactory::Instance()->gameObject().Name(), "FXFactory");
  Frames(1);
  // The step queued last plays first, although its delay is the longer one. Code that needs an
  // order between two steps has to place them in different frames.
  EXPECT_EQ(PlayMessages(), (std::vector<std::string>{"second", "first"}));
  Frames(4);
  EXPECT_EQ(PlayMessages(), (std::vector<std::string>{"second", "first", "third"}));
  EXPECT_TRUE(FXFactory::Instance()->Pending().empty());
}

// PlayFXDelayed queues even a step whose delay has already run out; it does not play inside the
// call. That differs from PlayFXSequence, which plays a zero-delay step before it returns.
TEST_F(FXFactoryTest, AStepDueAtOnceFromTheQueuePlaysOnTheNextPass) {
  StartClock();
  FXFactory::PlayFXDelayed(Step("now-ish"), {}, -1.0f);
  EXPECT_TRUE(RecordingEffect::Plays().empty());
  Frames(1);
  EXPECT_EQ(PlayMessages(), std::vector<std::string>{"now-ish"});
}

TEST_F(FXFactoryTest, MessagesShowPointsKeysAndPlainText) {
  FXServices services;
  // The brackets mark text that went through localization, so the cases can tell a translated key
  // from text shown as written: "Script/Bonus" gains them and "Nice!" does not.
  services.localize = [](std::string_view term) { return "<" + std::string(term) + ">"; };
  *fx = std::move(services);

  const EventScoreResult score{EventScoreType::Merge3Base, 25, 1, 3};
  struct Case {
    const char* message;
    std::optional<EventScoreResult> result;
    const char* shown;
  };
  // "POINTS" is replaced by a plus sign and the score, so 25 gives "+25"; without a result only
  // the plus sign remains.
  const Case cases[] = {
      {"POINTS", score, "+25"},
      {"POINTS", std::nullopt, "+"},
      {"Script/Bonus", score, "<Script/Bonus>"},
      {"Nice!", score, "Nice!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const auto played = FXFactory::PlayFXImmediately(Step(c.message), {}, c.result);
    ASSERT_NE(played.effect, nullptr);
    EXPECT_EQ(played.effect->gameObject().GetComponent<platform::TextLabel>()->text(), c.shown);
  }
}

// The score result reaches only the first play; the trail copy is queued without it. The step with
// 7 points therefore shows "+7" at once and a bare "+" after 0.125 s, the second of the three
// frames.
TEST_F(FXFactoryTest, TrailsOfAPointsStepShowNoScore) {
  StartClock();
  FXFactory::PlayFXSequence({Step("POINTS", 0.0f, 2, 0.125f)}, {}, EventScoreResult{EventScoreType::Default, 7, 1, 1});
  Frames(3);
  std::vector<std::string> shown;
  for (auto* label : engine.FindObjectsOfType<platform::TextLabel>()) shown.push_back(label->text());
  // Sorting makes the check independent of the order in which the engine finds the labels. Both
  // are still there because a RecordingEffect ends only when told.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"+", "+7"}));
}

TEST_F(FXFactoryTest, FloatingTextsAreMadeOnlyWithoutAPooledEffectAndFlyToAnActiveEventBar) {
  std::vector<FloatingTextRequest> made;
  std::vector<std::string> flights;
  platform::GameObject* bar = engine.CreateGameObject("EventBar");
  platform::GameObject* text = engine.CreateGameObject("Text");
  FXPoolObject* textEffect = text->AddComponent<RecordingEffect>();
  FXServices services;
  services.eventBar = [bar] { return bar; };
  // The hook stands in for the creation of the text: it keeps the request for the checks below and
  // hands back a known effect, so the test can see that the factory passes that same pointer on.
  services.createFloatingText = [&made, textEffect](const FloatingTextRequest& request) {
    made.push_back(request);
    return textEffect;
  };
  services.flyToUIElement = [&flights](FXPoolObject&, platform::GameObject& target, float extra) {
    // std::to_string writes six decimals, so 0.5 becomes "0.500000" and its first three characters
    // are "0.5".
    flights.push_back(target.Name() + " +" + std::to_string(extra).substr(0, 3));
  };
  *fx = services;

  // This step names both a pooled effect and a floating text. The pooled effect takes the message,
  // so no text is requested.
  FXConfig both = Step("Hi");
  both.floatingTextPrefabName = "FloatingText_Points";
  EXPECT_EQ(FXFactory::PlayFXImmediately(both, {}).floatingText, nullptr);

  FXConfig silent;
  silent.floatingTextPrefabName = "FloatingText_Points";
  EXPECT_EQ(FXFactory::PlayFXImmediately(silent, {}).floatingText, nullptr) << "no message, no text";

  FXConfig missingTemplate;
  missingTemplate.message = "Hi";
  missingTemplate.floatingTextPrefabName = "FloatingText_Missing";
  EXPECT_EQ(FXFactory::PlayFXImmediately(missingTemplate, {}).floatingText, nullptr);
  // None of the three steps above reached the hook. As errorsExpected is still false, TearDown
  // would also fail the test if one of them had logged an error.
  EXPECT_TRUE(made.empty());

  // With no pooled effect, a message and an existing template, the text is made. moveY becomes the
  // rise and moveX the horizontal movement, and the POINTS_HUD target sends the text on to the
  // event bar.
  FXConfig textOnly;
  textOnly.message = "POINTS";
  textOnly.floatingTextPrefabName = "FloatingText_Points";
  textOnly.moveX = 0.5f;
  textOnly.moveY = 2.0f;
  textOnly.scale = 1.25f;
  textOnly.duration = 1.5f;
  textOnly.fxTargetType = FXTargetType::POINTS_HUD;
  const auto played = FXFactory::PlayFXImmediately(textOnly, {3.0f, 4.0f, 0.0f}, EventScoreResult{EventScoreType::Default, 9, 1, 1});
  EXPECT_EQ(played.effect, nullptr);
  EXPECT_EQ(played.floatingText, textEffect);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].text, "+9");
  EXPECT_EQ(made[0].templateName, "FloatingText_Points");
  EXPECT_EQ(made[0].position, (platform::Vector3{3.0f, 4.0f, 0.0f}));
  EXPECT_FLOAT_EQ(made[0].riseDistance, 2.0f);
  EXPECT_FLOAT_EQ(made[0].randomHorizontalMovement, 0.5f);
  EXPECT_FLOAT_EQ(made[0].growToScale, 1.25f);
  EXPECT_FLOAT_EQ(made[0].lifetime, 1.5f);
  EXPECT_FALSE(made[0].randomiseHorizontalMovement);
  EXPECT_EQ(flights, std::vector<std::string>{"EventBar +0.5"});

  bar->SetActive(false);
  FXFactory::PlayFXImmediately(textOnly, {});
  // The text is still made for an inactive bar; only the flight is left out, so the count stays at
  // the one from before.
  EXPECT_EQ(flights.size(), 1u) << "an inactive bar takes no text";
}

TEST_F(FXFactoryTest, TheConfigurationLoadsOnceAtATimeAndAnswersScoreResults) {
  errorsExpected = true;
  engine.resources().AddText("Data/FX_Event",
                             R"({"FXConfigs": [{"SwitchConfig": {"SwitchType": "Points", "MinRange": 0,
                                 "MaxRange": 10, "ScoreTypes": ["Default"]}, "Message": "POINTS"}]})");
  const EventScoreResult result{EventScoreType::Default, 5, 1, 1};
  // An empty optional means that no configuration is loaded. Once one is, a result without a match
  // gives an optional holding an empty list, so callers must tell the two apart.
  EXPECT_FALSE(FXFactory::FindScoreResultFX(result).has_value()) << "nothing loaded";

  // Holding back the fetch keeps the first load under way while the second load and the unload are
  // tried.
  DeferFetches();
  std::vector<bool> answers;
  const auto record = [&answers](bool loaded) { answers.push_back(loaded); };
  FXFactory::LoadConfigAsync("FX_Event", record);
  FXFactory::LoadConfigAsync("FX_Event", record);
  EXPECT_TRUE(log.Contains("Tried to load FX Config while another config was already loading!"));
  FXFactory::UnloadConfig();
  EXPECT_TRUE(log.Contains("Tried to unload FX config while its still loading!"));
  // This false belongs to the second request, refused at once. The first has not been answered,
  // and the unload neither cancels it nor calls its callback, so its true arrives with the
  // release.
  EXPECT_EQ(answers, std::vector<bool>{false});
  ReleaseFetches();
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  ASSERT_TRUE(FXFactory::IsConfigLoaded());

  // A loaded configuration blocks further loads, even of another name, and the refusal comes
  // without a fetch. The log names the asset that is already loaded, not the one asked for.
  FXFactory::LoadConfigAsync("FX_Other", record);
  EXPECT_TRUE(log.Contains("FXConfig 'FX_Event' already loaded! Unload it first before loading a new config."));
  EXPECT_EQ(answers.back(), false);

  ASSERT_TRUE(FXFactory::FindScoreResultFX(result).has_value());
  EXPECT_EQ(FXFactory::FindScoreResultFX(result)->size(), 1u);
  EXPECT_TRUE(FXFactory::FindScoreResultFX({EventScoreType::Merge5Goal, 5, 1, 1})->empty());

  FXFactory::UnloadConfig();
  EXPECT_FALSE(FXFactory::IsConfigLoaded());
  engine.resources().AddText("Data/FX_Broken", "{broken");
  FXFactory::LoadConfigAsync("FX_Missing", record);
  ReleaseFetches();
  EXPECT_EQ(answers.back(), false) << "a missing asset";
  // A failed load must also end the loading state; otherwise this request would be refused as a
  // second load and the message about unreadable text would not appear.
  FXFactory::LoadConfigAsync("FX_Broken", record);
  ReleaseFetches();
  EXPECT_EQ(answers.back(), false) << "an unreadable asset";
  EXPECT_TRUE(log.Contains("FXConfig 'FX_Broken' could not be read"));
  EXPECT_FALSE(FXFactory::IsConfigLoaded());
}

}  // namespace
}  // namespace ashvale::board_test
