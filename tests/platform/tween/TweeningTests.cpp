// The tweening library as its callers use it: sequences stepped by the frame loop (append, join,
// delay, eases, endless yo-yo, completion, kill without completing, kill all on a target), tweens
// known by an int id, the older toolkit's scale tween, and the recorder that tests read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenRecorder.h"
#include "platform/tween/TweenScale.h"
#include "platform/tween/Tweening.h"
#include "platform/tween/ValueTween.h"
#include "platform/ui/RectTransform.h"

namespace {

using platform::Ease;
using platform::Sequence;
using platform::TweenRecorder;
using platform::Tweening;
using platform::Vector3;

// Quarter seconds add up exactly, so a tween of whole seconds ends on a frame.
constexpr double kStep = 0.25;

// SetEase returns something to chain on with a dot, while Append and Join are given the shared
// pointer. This hands the same pointer back, so a tween can be made linear inside the call that
// adds it.
std::shared_ptr<platform::Tweener> Linear(std::shared_ptr<platform::Tweener> tween) {
  tween->SetEase(Ease::Linear);
  return tween;
}

// Each test gets an engine of its own and moves time on through Seconds(); tweens are made through
// the static Tweening calls and checked by the state they leave on the objects.
class TweeningTest : public ::testing::Test {
 protected:
  // The recorder is static and outlives a test's engine. Without this, entries of an earlier test
  // would enter the counts of the recorder tests.
  void SetUp() override { TweenRecorder::Clear(); }

  platform::GameObject& Object(const char* name = "Target") { return *engine.CreateGameObject(name); }
  // Runs whole steps of kStep: 0.5 gives two, at t = 0 and 0.25. The small slack keeps a rounding
  // error from adding a step at the end. A time that is no multiple of kStep is rounded up, so 0.3
  // also runs two.
  void Seconds(double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += kStep) engine.Advance(kStep);
  }

  platform::Engine engine;
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExceptPunchWhichComesBack) {
  // Walks the enum by its numbers, so the curves from Linear to Spring must stay contiguous. Punch
  // has to lie outside that range, because it ends at 0. A curve added after Spring is not covered
  // until the bound moves.
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::Spring); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(platform::Evaluate(static_cast<Ease>(i), 0.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(platform::Evaluate(static_cast<Ease>(i), 1.0f), 1.0f, 1e-4f);
  }
  EXPECT_NEAR(platform::Evaluate(Ease::Punch, 1.0f), 0.0f, 1e-4f);
  // Out is the mirror of in: 1 - 0.5 * 0.5 = 0.75 here, against 0.5 * 0.5 = 0.25 below.
  EXPECT_FLOAT_EQ(platform::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(platform::Evaluate(Ease::InQuad, 0.5f), 0.25f);
  // An eased value is therefore not confined to 0..1, and whatever interpolates with it must
  // accept a factor below zero.
  EXPECT_LT(platform::Evaluate(Ease::InBack, 0.2f), 0.0f) << "back overshoots below the start";
}

TEST_F(TweeningTest, AppendPlaysOneAfterTheOtherAndJoinAlongsideTheLastAppended) {
  platform::GameObject& a = Object("A");
  platform::GameObject& b = Object("B");
  int completions = 0;
  auto sequence = Tweening::NewSequence();
  sequence->Append(Linear(Tweening::ScaleTo(a, {2.0f, 2.0f, 2.0f}, 1.0f)));
  sequence->Append(Linear(Tweening::ScaleTo(a, {1.0f, 1.0f, 1.0f}, 1.0f)));
  // Join takes the start of the second scale, at 1 s, and runs beside it to 2 s. The duration
  // stays 2; a third Append would have made it 3.
  sequence->Join(Linear(Tweening::MoveTo(b, {4.0f, 0.0f, 0.0f}, 1.0f)));
  sequence->SetOnComplete([&completions] { ++completions; });
  EXPECT_FLOAT_EQ(sequence->Duration(), 2.0f);

  Seconds(0.5);
  EXPECT_FLOAT_EQ(a.transform().localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(b.transform().position().x, 0.0f) << "the joined move waits for the second scale";
  // Now at 1.5 s, both second-half tweens are half done: the scale from 2 to 1 reads 1.5 and the
  // move from 0 to 4 reads 2.
  Seconds(1.0);
  EXPECT_FLOAT_EQ(a.transform().localScale().x, 1.5f) << "on its way back";
  EXPECT_FLOAT_EQ(b.transform().position().x, 2.0f);
  EXPECT_EQ(completions, 0);
  Seconds(0.5);
  EXPECT_EQ(a.transform().localScale(), Vector3::One());
  EXPECT_FLOAT_EQ(b.transform().position().x, 4.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(sequence->IsComplete());
  // Frames after the end must neither repeat the completion nor leave the sequence among the
  // playing ones.
  Seconds(1.0);
  EXPECT_EQ(completions, 1) << "once";
  EXPECT_EQ(Tweening::PlayingCount(), 0);
}

TEST_F(TweeningTest, ADelayedTweenStartsFromWhereTheEarlierOneLeftItsTarget) {
  platform::GameObject& a = Object();
  auto sequence = Tweening::NewSequence();
  sequence->Append(Linear(Tweening::ScaleTo(a, {3.0f, 3.0f, 3.0f}, 0.5f)));
  auto back = Tweening::ScaleTo(a, {1.0f, 1.0f, 1.0f}, 0.5f);
  // The delay counts from the start of the appended tween, which Join shares. The way back thus
  // runs from 1.0 to 1.5 s, and the sequence lasts as long as its latest end.
  back->SetEase(Ease::Linear).SetDelay(1.0f);
  sequence->Join(back);
  EXPECT_FLOAT_EQ(sequence->Duration(), 1.5f);
  Seconds(0.75);
  EXPECT_FLOAT_EQ(a.transform().localScale().x, 3.0f) << "held between the two";
  // At 1.25 s. The start value has to be read when the delay is over: taken at creation it would
  // be 1, and the tween would run from 1 to 1 instead of passing 2.
  Seconds(0.5);
  EXPECT_FLOAT_EQ(a.transform().localScale().x, 2.0f) << "half way back from 3";
  Seconds(0.25);
  EXPECT_TRUE(sequence->IsComplete());
}

TEST_F(TweeningTest, AnEndlessYoyoGoesBackAndForthAndNeverCompletes) {
  platform::GameObject& a = Object();
  bool completed = false;
  auto bounce = Tweening::ScaleTo(a, {2.0f, 2.0f, 2.0f}, 1.0f);
  // A loop count of -1 repeats without end, and Yoyo plays each second pass backwards, so one
  // round trip takes two seconds.
  bounce->SetEase(Ease::Linear).SetLoops(-1, platform::TweenLoop::Yoyo);
  auto sequence = Tweening::NewSequence();
  // With nothing appended before it, a joined tween begins at the sequence's own start.
  sequence->Join(bounce);
  sequence->SetOnComplete([&completed] { completed = true; });
  EXPECT_TRUE(sequence->NeverCompletes());
  Seconds(1.0);
  EXPECT_FLOAT_EQ(a.transform().localScale().x, 2.0f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(a.transform().localScale().x, 1.5f) << "on the way back";
  Seconds(0.5);
  EXPECT_FLOAT_EQ(a.transform().localScale().x, 1.0f);
  // Thirty more round trips, to show that finishing a pass is not taken for a completion.
  Seconds(60.0);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(sequence->IsPlaying());
}

TEST_F(TweeningTest, KillStopsWithoutTheCompletionAndKillOnATargetEndsWhatHoldsIt) {
  platform::GameObject& a = Object("A");
  platform::GameObject& b = Object("B");
  int completions = 0;
  auto onA = Tweening::NewSequence();
  // No ease is set here, so the half-way scale is read from the object below instead of being
  // worked out.
  onA->Append(Tweening::ScaleTo(a, {2.0f, 2.0f, 2.0f}, 1.0f));
  onA->SetOnComplete([&completions] { ++completions; });
  auto onB = Tweening::MoveTo(b, {1.0f, 1.0f, 0.0f}, 1.0f);
  onB->SetOnComplete([&completions] { ++completions; });
  Seconds(0.5);
  const float midway = a.transform().localScale().x;
  // The result counts what was ended. The sequence and the scale inside it count as one, and B's
  // tween is not touched.
  EXPECT_EQ(Tweening::Kill(a), 1) << "the sequence holding a tween of A";
  EXPECT_FALSE(onA->IsActive());
  // A tween outside any sequence plays by itself and is stopped through its own handle.
  onB->Kill();
  Seconds(1.0);
  EXPECT_EQ(completions, 0);
  EXPECT_FLOAT_EQ(a.transform().localScale().x, midway) << "left where it was";
  EXPECT_FALSE(onA->IsComplete());
  // The killed sequence no longer holds A, so a second call finds nothing.
  EXPECT_EQ(Tweening::Kill(a), 0);
}

TEST_F(TweeningTest, ATweenWhoseObjectIsDestroyedEndsWithoutItsCompletion) {
  platform::GameObject* a = engine.CreateGameObject("Doomed");
  bool completed = false;
  auto tween = Tweening::ScaleTo(*a, {2.0f, 2.0f, 2.0f}, 1.0f);
  tween->SetOnComplete([&completed] { completed = true; });
  // The object pointer is not used after this, but the shared pointer keeps the tween itself alive
  // to be asked about its state.
  engine.Destroy(a);
  // Twice the tween's length, so a completion would have had time to run.
  Seconds(2.0);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_FALSE(completed);
}

TEST_F(TweeningTest, AColourTweenMovesTheMaterialsNamedColour) {
  platform::GameObject& a = Object();
  auto material = std::make_shared<platform::Material>();
  material->SetColor("_BaseColor", {0.0f, 0.0f, 0.0f, 1.0f});
  // The channels move independently: red rises to 1 and green to 0.5 while alpha falls from 1 to
  // 0, which gives 0.5, 0.25 and 0.5 half way.
  auto tween = Tweening::ColorTo(a, material, "_BaseColor", {1.0f, 0.5f, 0.0f, 0.0f}, 1.0f);
  tween->SetEase(Ease::Linear);
  Seconds(0.5);
  const platform::Color half = material->GetColor("_BaseColor");
  EXPECT_FLOAT_EQ(half.r, 0.5f);
  EXPECT_FLOAT_EQ(half.g, 0.25f);
  EXPECT_FLOAT_EQ(half.a, 0.5f);
  Seconds(0.5);
  EXPECT_TRUE(tween->IsComplete());
  EXPECT_FLOAT_EQ(material->GetColor("_BaseColor").r, 1.0f);
}

TEST_F(TweeningTest, IdTweensAreFoundByTheirIdAndACancelledOneStaysWhereItWas) {
  platform::GameObject& panel = Object("Panel");
  auto* rect = panel.AddComponent<platform::RectTransform>();
  platform::GameObject& icon = Object("Icon");
  // These calls return a plain int instead of a handle. Ids are shared by all kinds of id tween,
  // so a move and a scale running together must differ.
  const int move = Tweening::MoveAnchored(*rect, {100.0f, 50.0f, 0.0f}, 1.0f, Ease::Linear);
  const int scale = Tweening::Scale(icon, {3.0f, 3.0f, 3.0f}, 1.0f, Ease::Linear);
  EXPECT_NE(move, scale);
  EXPECT_TRUE(Tweening::IsTweening(move));
  Seconds(0.5);
  // Cancelled at half its time, the move leaves the panel at (50, 25) while the icon's scale runs
  // on to its end.
  Tweening::Cancel(move);
  EXPECT_FALSE(Tweening::IsTweening(move));
  EXPECT_TRUE(Tweening::IsTweening(scale));
  Seconds(0.5);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 50.0f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 25.0f);
  EXPECT_EQ(icon.transform().localScale(), (Vector3{3.0f, 3.0f, 3.0f}));
  EXPECT_FALSE(Tweening::IsTweening(scale));
  // Callers may keep an id longer than its tween lives, so both calls must simply return.
  Tweening::Cancel(scale);  // an ended id
  Tweening::Cancel(12345);  // an unknown one
}

TEST_F(TweeningTest, TheToolkitsScaleTweenReusesItsComponentAndRestartsFromTheCurrentScale) {
  platform::GameObject& label = Object("Label");
  platform::TweenScale* first = platform::TweenScale::Begin(label, 1.0f, {2.0f, 2.0f, 2.0f});
  Seconds(0.5);
  EXPECT_FLOAT_EQ(first->tweenFactor(), 0.5f);
  EXPECT_FLOAT_EQ(label.transform().localScale().x, 1.5f);
  // The component is taken over in mid-flight: its from becomes the current 1.5, so the label does
  // not jump. Both pointers name the same component, and the first target of 2 is given up.
  platform::TweenScale* again = platform::TweenScale::Begin(label, 0.5f, {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(again, first);
  EXPECT_FLOAT_EQ(again->from.x, 1.5f);
  Seconds(0.5);
  EXPECT_EQ(label.transform().localScale(), Vector3::One());
  EXPECT_FALSE(again->enabled()) << "done";
  // The scale is written inside Begin; no frame runs before the check.
  platform::TweenScale::Begin(label, 0.0f, {4.0f, 4.0f, 4.0f});
  EXPECT_FLOAT_EQ(label.transform().localScale().x, 4.0f) << "no duration: at once";
}

TEST_F(TweeningTest, TheRecorderKeepsStartsCompletionsAndKillsOfEveryUse) {
  platform::GameObject& a = Object("A");
  auto sequence = Tweening::NewSequence();
  sequence->SetName("Grow");
  sequence->Append(Tweening::ScaleTo(a, {2.0f, 2.0f, 2.0f}, 0.5f));
  // Cancelled below before a frame has run, yet it must still count as a start and as a kill.
  const int id = Tweening::Scale(a, {1.0f, 1.0f, 1.0f}, 5.0f, Ease::Linear);
  platform::TweenScale::Begin(a, 0.25f, {1.0f, 1.0f, 1.0f});
  Tweening::Cancel(id);
  Seconds(1.0);
  int started = 0, completed = 0, killed = 0;
  bool toolkit = false;
  for (const TweenRecorder::Entry& entry : TweenRecorder::Entries()) {
    started += entry.event == TweenRecorder::Event::Started;
    completed += entry.event == TweenRecorder::Event::Completed;
    // Limited to id tweens, so that kills recorded for other uses do not enter the count.
    killed += entry.event == TweenRecorder::Event::Killed && entry.usage == TweenRecorder::Usage::IdTween;
    toolkit |= entry.usage == TweenRecorder::Usage::ToolkitScale && entry.kind == "TweenScale";
  }
  EXPECT_EQ(started, 3) << "the sequence's scale, the id tween and the toolkit's scale";
  // A lower bound, because the scale inside the sequence may record a completion of its own.
  EXPECT_GE(completed, 2) << "the named sequence and the toolkit's scale";
  EXPECT_EQ(killed, 1);
  EXPECT_TRUE(toolkit);
  // A single entry shows that the sequence's start is not recorded under its name.
  EXPECT_EQ(TweenRecorder::WithNamePrefix("Grow").size(), 1u) << "the sequence's completion, by its name";
}

// The recorder keeps the latest entries, oldest first, however often its window has rolled over and
// whenever it is read; the starts are counted for the whole run.
TEST_F(TweeningTest, TheRecordersWindowKeepsTheLatestEntriesInOrderAcrossItsRollOver) {
  // The name and the duration carry the same number, so an entry mixing the fields of two records
  // would show. The event is left at its default, which counts as a start.
  const auto record = [](int i) {
    const std::string name = "tween_" + std::to_string(i);
    TweenRecorder::Fields fields;
    fields.name = name;
    fields.target = "object";
    fields.kind = "MoveTo";
    fields.duration = static_cast<float>(i);
    TweenRecorder::Record(fields);
  };
  const int kept = static_cast<int>(TweenRecorder::k_kept);
  // Ten more than the window holds: tween_0 to tween_9 drop out, and tween_10 becomes the oldest.
  for (int i = 0; i < kept + 10; ++i) record(i);
  ASSERT_EQ(TweenRecorder::Entries().size(), TweenRecorder::k_kept);
  EXPECT_EQ(TweenRecorder::Entries().front().name, "tween_10");
  EXPECT_EQ(TweenRecorder::Entries().back().name, "tween_" + std::to_string(kept + 9));
  EXPECT_EQ(TweenRecorder::StartedCount("tween_0"), 1) << "counted though it left the window";
  // Read in the middle of a roll-over and recorded on: still in order, each entry its own.
  for (int i = kept + 10; i < 2 * kept + 3; ++i) record(i);
  const auto& entries = TweenRecorder::Entries();
  ASSERT_EQ(entries.size(), TweenRecorder::k_kept);
  for (std::size_t at = 0; at < entries.size(); ++at) {
    // The last number recorded is 2 * kept + 2, so the oldest of the kept entries is kept + 3.
    const int i = kept + 3 + static_cast<int>(at);
    ASSERT_EQ(entries[at].name, "tween_" + std::to_string(i)) << at;
    EXPECT_EQ(entries[at].duration, static_cast<float>(i));
    EXPECT_EQ(entries[at].target, "object");
  }
  // Every name's starts, counted apart from every other's (the names are kept sorted).
  record(7);
  // With its first record, long gone from the window, that makes three starts for tween_7.
  record(7);
  for (const int i : {1, 7, 100, kept - 1, kept + 9, 2 * kept + 2})
    EXPECT_EQ(TweenRecorder::StartedCount("tween_" + std::to_string(i)), i == 7 ? 3 : 1) << i;
  // Every recorded name begins with this text, so a lookup that matched prefixes would not give 0.
  EXPECT_EQ(TweenRecorder::StartedCount("tween_"), 0) << "a name's start is not another's";
  // Clear drops the counts as well as the window: tween_0 had one start before it and has none
  // after. Recording then begins again with a single entry.
  TweenRecorder::Clear();
  EXPECT_TRUE(TweenRecorder::Entries().empty());
  record(1);
  EXPECT_EQ(TweenRecorder::Entries().size(), 1u);
  EXPECT_EQ(TweenRecorder::StartedCount("tween_0"), 0);
}

}  // namespace

namespace {

TEST_F(TweeningTest, AKeptValueTweenWaitsItsDelayIsHeardAsItStartsAndAKillEndsItWithoutItsCompletion) {
  platform::GameObject* owner = engine.CreateGameObject("Bar");
  std::vector<std::string> heard;
  // Start hands back the tween before any frame has run, so the delay and the callbacks set below
  // still apply to its whole run. Values are logged cut to four characters, 0.25 as "value 0.25".
  auto fill = platform::ValueTween::Start(*owner, 0.0f, 1.0f, 1.0f, Ease::Linear,
                                          [&heard](float value) { heard.push_back("value " + std::to_string(value).substr(0, 4)); });
  fill->SetDelay(0.5f);
  fill->SetOnPlay([&heard] { heard.push_back("play"); });
  fill->SetOnComplete([&heard] { heard.push_back("complete"); });
  Seconds(0.25);  // half its delay
  EXPECT_TRUE(heard.empty());
  // The delay ends on this step. The play callback must come before the first value, and that
  // value is the start, 0, not a step into the tween.
  Seconds(0.25);
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard[0], "play");
  EXPECT_EQ(heard[1], "value 0.00") << "heard before its first step";
  Seconds(1.5);
  EXPECT_EQ(heard.back(), "complete");
  // Heard once, although the tween runs over several frames.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "play"), 1);

  // The first tween has completed by now, so anything heard from here on would come from the
  // second.
  heard.clear();
  auto killed = platform::ValueTween::Start(*owner, 0.0f, 1.0f, 1.0f, Ease::Linear, [](float) {});
  killed->SetOnComplete([&heard] { heard.push_back("complete"); });
  // Three quarters through. The wait after the kill is long enough for the tween to have completed
  // had it gone on.
  Seconds(0.75);
  killed->Kill();
  Seconds(2.0);
  EXPECT_TRUE(heard.empty()) << "a kill runs no completion";
  EXPECT_FALSE(killed->IsActive());
}

}  // namespace
