// The game-data load framework: modules run one after the other, one test per frame; frame waits,
// promise timers, the weighted bar, the funnel text and the stop at the first failure.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/APromiseScriptLoadModule.h"
#include "app/IGameLoaderScreen.h"
#include "app/PromiseGameModuleLoader.h"
#include "app/PromiseUtility.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::LogCapture;

// Records what the load shows on the loader screen.
class RecordingLoaderScreen final : public IGameLoaderScreen {
 public:
  // Becomes the current loader screen for as long as it lives. The tests declare it ahead of the
  // loader, so it is still there when the loader is destroyed.
  RecordingLoaderScreen() { IGameLoaderScreen::SetInstance(this); }
  ~RecordingLoaderScreen() override { IGameLoaderScreen::ClearInstance(this); }
  void SetGameLoaderState(GameLoaderState state) override { states.push_back(state); }
  void SetLoadProgressTo(float progress) override { bar.push_back(progress); }
  std::vector<GameLoaderState> states;
  std::vector<float> bar;
};

// Says at which point a step fails, or how its promise gets settled. Reject fails through the
// returned promise, while ThrowInRun throws before there is one.
enum class Outcome { Resolve, Reject, ThrowInRun, ThrowInAnalytics, ThrowInFinish, WaitForSeconds, External };

// The defaults describe a required step of weight 1 that resolves at once. Tests name just the
// fields that differ, and designated initialisers must follow the order of declaration here.
struct StepSpec {
  Outcome outcome = Outcome::Resolve;
  bool waitFrame = false;
  float weight = 1.0f;
  OptionalModule optional = OptionalModule::No;
  // Read only when the outcome is WaitForSeconds.
  double seconds = 0.0;
};

// What every step does, in order, with the frame it happened in.
struct Journal {
  // Set by RunToEnd before each tick. A test that calls Tick itself leaves it at 0, and its events
  // end in "@0".
  int frame = 0;
  std::vector<std::string> events;
  void Add(const std::string& what) { events.push_back(what + "@" + std::to_string(frame)); }
};

class StepModule : public APromiseScriptLoadModule {
 public:
  StepModule(Journal& journal, StepSpec spec)
      : APromiseScriptLoadModule(nullptr, spec.optional), m_journal(journal), m_spec(spec) {}

  // The type is written with its namespace because inside the class this method's name hides it.
  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return m_spec.waitFrame; }
  float LoadScriptWeight() const override { return m_spec.weight; }
  void SendAnalytics() override {
    // Journalled before the throw, so the journal shows that analytics was reached even when it
    // fails.
    m_journal.Add("analytics " + ModuleName());
    if (m_spec.outcome == Outcome::ThrowInAnalytics) throw std::runtime_error("analytics broke");
  }

  // A test copies this promise out before it drops the module, so that it can settle it
  // afterwards.
  platform::Promise external;  // settled by the test for Outcome::External

 protected:
  platform::Promise ProtectedRun() override {
    m_journal.Add("run " + ModuleName());
    switch (m_spec.outcome) {
      case Outcome::Reject:
        return platform::Promise::Rejected(std::make_exception_ptr(std::runtime_error("rejected")));
      case Outcome::ThrowInRun:
        throw std::runtime_error("thrown");
      case Outcome::WaitForSeconds:
        // The timer comes from the module's own list, which moves on with the loader's ticks and
        // not with real time.
        return GetTimerAndAddToList().WaitFor(m_spec.seconds);
      case Outcome::External:
        return external;
      // Also covers the steps that throw in analytics or finish: their run has to succeed for
      // those stages to be reached.
      default:
        return platform::Promise::Resolved();
    }
  }
  void ProtectedFinish() override {
    // Recorded before the throw, so a step that breaks here still counts as having entered its
    // finish.
    m_journal.Add("finish " + ModuleName());
    if (m_spec.outcome == Outcome::ThrowInFinish) throw std::runtime_error("finish broke");
  }

 private:
  Journal& m_journal;
  StepSpec m_spec;
};

// Distinct class names, as the funnel names modules by class.
template <int N>
class Step final : public StepModule {
 public:
  using StepModule::StepModule;
};

// A plain (non-script) module.
class PlainStep final : public APromiseGameLoadModule {
 public:
  explicit PlainStep(Journal& journal) : m_journal(journal) {}
  // Differs from the Loading state of the script steps, so the recorded states show when this
  // module had its turn.
  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Done; }

 protected:
  platform::Promise ProtectedRun() override {
    m_journal.Add("run PlainStep");
    return platform::Promise::Resolved();
  }

 private:
  Journal& m_journal;
};

class LoaderTest : public testing::Test {
 protected:
  // The script modules' totals of the test's own, all 0 at first.
  testing_support::OwnSlot<APromiseScriptLoadModule::ScriptTotals> scriptTotals;

  // Ticks until the load ends (at most `limit` frames); answers the number of frames.
  int RunToEnd(PromiseGameModuleLoader& loader, double deltaTime = 1.0 / 30.0, int limit = 1000) {
    int frames = 0;
    while (frames < limit) {
      // Numbered before the tick, so the first frame is 1 and events raised inside Tick carry the
      // right frame.
      journal.frame = ++frames;
      if (!loader.Tick(deltaTime)) break;
    }
    // The frame in which Tick answered false is included. A load that never ends gives the limit,
    // so comparing the count also catches a hang.
    return frames;
  }

  // Each N makes a class of its own, so a module's name in the journal and funnel is, say,
  // Step<2>. With no argument the step resolves at once.
  template <int N>
  std::shared_ptr<Step<N>> Make(StepSpec spec = {}) {
    return std::make_shared<Step<N>>(journal, spec);
  }

  // Belongs to the fixture, so it outlives the modules created in a test body, which hold a
  // reference to it.
  Journal journal;
};

TEST_F(LoaderTest, ModulesThatResolveAtOnceShareAFrameAndEachFrameWaitAddsExactlyOne) {
  RecordingLoaderScreen screen;
  PromiseGameModuleLoader loader;
  loader.AddScriptModule(Make<1>());
  loader.AddScriptModule(Make<2>({.waitFrame = true}));
  loader.AddScriptModule(Make<3>());
  loader.AddScriptModule(Make<4>({.waitFrame = true}));
  loader.AddScriptModule(Make<5>({.waitFrame = true}));
  loader.AddScriptModule(Make<6>());

  // Frame 1 runs steps 1 and 2, frame 2 runs 3 and 4, frame 3 runs 5 and frame 4 runs 6: one frame
  // plus three waits.
  EXPECT_EQ(RunToEnd(loader), 4);
  EXPECT_EQ(loader.State(), PromiseGameModuleLoader::RunState::Completed);
  std::vector<std::string> runs;
  for (const std::string& event : journal.events)
    if (event.starts_with("run ")) runs.push_back(event);
  EXPECT_THAT(runs, ElementsAre("run Step<1>@1", "run Step<2>@1", "run Step<3>@2", "run Step<4>@2", "run Step<5>@3",
                                "run Step<6>@4"));
  // Each module finishes in the frame it runs: its promise resolved inside Run.
  EXPECT_THAT(std::vector<std::string>(journal.events.begin(), journal.events.begin() + 3),
              ElementsAre("run Step<1>@1", "analytics Step<1>@1", "finish Step<1>@1"));
}

TEST_F(LoaderTest, TheBarIsTheSumOfFinishedWeightsOverTheTotalAndEndsAtOne) {
  RecordingLoaderScreen screen;
  PromiseGameModuleLoader loader;
  loader.AddPreLoadModule(std::make_shared<PlainStep>(journal));
  loader.AddPreLoadModule(Make<1>({.weight = 12.0f}));  // a script module as a pre-load module
  loader.AddScriptModule(Make<2>({.weight = 0.5f}));
  loader.AddScriptModule(Make<3>({.weight = 2.0f}));
  loader.AddScriptModule(Make<4>({.weight = 0.5f}));
  // The plain module adds neither to the count nor to the weight, and Step<1> adds only its
  // weight: 12 + 0.5 + 2 + 0.5 = 15, with three modules counted.
  EXPECT_EQ(APromiseScriptLoadModule::Totals().count, 3);  // pre-load modules are weighed, not counted
  EXPECT_FLOAT_EQ(APromiseScriptLoadModule::Totals().weights, 15.0f);

  RunToEnd(loader);
  // One value for each of the four weighted steps and a last one at the end of the load; the plain
  // module moves the bar not at all.
  ASSERT_EQ(screen.bar.size(), 5u);
  EXPECT_FLOAT_EQ(screen.bar[0], 12.0f / 15.0f);
  EXPECT_FLOAT_EQ(screen.bar[1], 12.5f / 15.0f);
  EXPECT_FLOAT_EQ(screen.bar[2], 14.5f / 15.0f);
  // This value is a sum of float fractions and may be off by rounding, whereas the final one is
  // compared exactly.
  EXPECT_NEAR(screen.bar[3], 1.0f, 1e-6f);
  EXPECT_EQ(screen.bar[4], 1.0f);  // set exactly once the list has run
  EXPECT_THAT(screen.states, ElementsAre(GameLoaderState::Done, GameLoaderState::Loading, GameLoaderState::Loading,
                                         GameLoaderState::Loading, GameLoaderState::Loading));
}

TEST_F(LoaderTest, PromiseTimersAdvanceOnlyWithTheFrameTicks) {
  RecordingLoaderScreen screen;
  PromiseGameModuleLoader loader;
  loader.AddScriptModule(Make<1>({.outcome = Outcome::WaitForSeconds, .seconds = 1.0}));
  loader.AddScriptModule(Make<2>());
  // 0.25 s a frame: the wait started in frame 1 and ticked in the same test reaches 1 s in frame 4,
  // and the next module starts in that frame.
  EXPECT_EQ(RunToEnd(loader, 0.25), 4);
  EXPECT_THAT(journal.events, testing::Contains("run Step<2>@4"));
  EXPECT_TRUE(loader.ScriptModules()[0]->Successful());
}

TEST_F(LoaderTest, TheFunnelTextHasOneResultLinePerModule) {
  RecordingLoaderScreen screen;
  PromiseGameModuleLoader loader;
  loader.AddScriptModule(Make<1>());
  loader.AddPostLoadModule(std::make_shared<PlainStep>(journal));
  RunToEnd(loader);
  // The whole text is compared, so spacing and colour tags are part of what is checked. The
  // post-load module is listed after the script module.
  EXPECT_EQ(loader.FunnelText(),
            "[LOADING FUNNEL] Game module processing result...:\n"
            "Step: Step<1> Optional: False  Result: <color=green>Success</color>\n"
            "Step: PlainStep Optional: False  Result: <color=green>Success</color>\n");
}

struct FailureCase {
  // Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
  // underscores, with no duplicates.
  const char* name;
  Outcome outcome;
  const char* reason;
  // True only where the failure comes from the finish stage itself; an earlier failure must keep
  // the step from reaching it.
  bool finishRan;
};

// Built on LoaderTest, so the parameterised test has the same journal, Make and RunToEnd.
class LoaderFailureTest : public LoaderTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(LoaderFailureTest, AFailingModuleStopsTheLoadWithTheFunnelReport) {
  const FailureCase& c = GetParam();
  RecordingLoaderScreen screen;
  LogCapture log;
  PromiseGameModuleLoader loader;
  loader.AddScriptModule(Make<1>());
  loader.AddScriptModule(Make<2>({.outcome = c.outcome}));
  loader.AddScriptModule(Make<3>());

  // Step<1> resolves at once, so Step<2> runs and fails within the same tick, and that first tick
  // already answers false.
  EXPECT_EQ(RunToEnd(loader), 1);
  EXPECT_EQ(loader.State(), PromiseGameModuleLoader::RunState::Stopped);
  ASSERT_NE(loader.FailedModule(), nullptr);
  EXPECT_EQ(loader.FailedModule()->ModuleName(), "Step<2>");
  EXPECT_FALSE(loader.FailedModule()->Successful());
  EXPECT_EQ(PromiseGameModuleLoader::MessageOf(loader.FailedModule()->Exception()), c.reason);
  // Step<3> must leave no trace at all: neither run, analytics nor finish.
  for (const std::string& event : journal.events) EXPECT_THAT(event, testing::Not(HasSubstr("Step<3>")));
  EXPECT_EQ(std::count(journal.events.begin(), journal.events.end(), "finish Step<2>@1"), c.finishRan ? 1 : 0);

  // Wrapped in std::string because the reason is a plain character pointer, and two of those
  // cannot be joined with +.
  const std::string line = std::string(
                               "Step: Step<2> Optional: False  Result: <color=red>Failure</color> Reason "
                               "<color=red>") +
                           c.reason + "</color>";
  // The report replaces the funnel text; the result line follows it again when the load stops.
  EXPECT_EQ(loader.FunnelText(), "Loading exited early due to failure in [Step<2>]\n" + line + "\n" + line + "\n");
  const std::vector<std::string> errors = log.Errors();
  ASSERT_FALSE(errors.empty());
  // The first logged error has to carry the report itself, with the result line directly below its
  // heading.
  EXPECT_THAT(errors.front(), HasSubstr("Loading exited early due to failure in [Step<2>]\n" + line));
  EXPECT_TRUE(log.Contains(c.reason));
  // The bar never reaches the end.
  EXPECT_THAT(screen.bar, testing::Each(testing::Lt(1.0f)));
  // A stopped loader stays stopped: another tick answers false and does not move on to Step<3>.
  EXPECT_FALSE(loader.Tick(0.1));
}

// One case for each failing outcome. The expected reason is the message of the exception that
// StepModule raises for it.
INSTANTIATE_TEST_SUITE_P(Outcomes, LoaderFailureTest,
                         testing::Values(FailureCase{"Rejected", Outcome::Reject, "rejected", false},
                                         FailureCase{"ThrownInRun", Outcome::ThrowInRun, "thrown", false},
                                         FailureCase{"ThrownInAnalytics", Outcome::ThrowInAnalytics, "analytics broke",
                                                     false},
                                         FailureCase{"ThrownInFinish", Outcome::ThrowInFinish, "finish broke", true}),
                         [](const testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

TEST_F(LoaderTest, AnOptionalModuleThatFailsIsReportedAndTheLoadGoesOn) {
  RecordingLoaderScreen screen;
  LogCapture log;
  PromiseGameModuleLoader loader;
  // The same rejection that stops a required module; only the optional mark differs.
  loader.AddScriptModule(Make<1>({.outcome = Outcome::Reject, .optional = OptionalModule::Yes}));
  loader.AddScriptModule(Make<2>());
  RunToEnd(loader);
  EXPECT_EQ(loader.State(), PromiseGameModuleLoader::RunState::Completed);
  // The failure stays visible in the funnel even though the load completes.
  EXPECT_THAT(loader.FunnelText(), HasSubstr("Step: Step<1> Optional: True  Result: <color=red>Failure</color>"));
  EXPECT_THAT(loader.FunnelText(), HasSubstr("Step: Step<2> Optional: False  Result: <color=green>Success</color>"));
  // The log uses the early-exit wording for an optional module too, so that message alone does not
  // prove that the load stopped.
  EXPECT_TRUE(log.Contains("Loading exited early due to failure in [Step<1>]"));
}

TEST_F(LoaderTest, WithoutALoaderScreenScriptModulesRunAndAPlainModuleFailsAtItsStatus) {
  // No screen is created in this test, and that is the condition being checked.
  PromiseGameModuleLoader loader;
  loader.AddScriptModule(Make<1>());
  loader.AddPostLoadModule(std::make_shared<PlainStep>(journal));
  RunToEnd(loader);
  EXPECT_TRUE(loader.ScriptModules()[0]->Successful());
  EXPECT_EQ(loader.State(), PromiseGameModuleLoader::RunState::Stopped);
  EXPECT_EQ(loader.FailedModule()->ModuleName(), "PlainStep");
  // The plain module fails before its ProtectedRun is entered. The entry would have carried frame
  // 1, since Step<1> resolves without a frame wait.
  EXPECT_THAT(journal.events, testing::Not(testing::Contains("run PlainStep@1")));
}

TEST_F(LoaderTest, AModuleWaitsForAnOutsideSettlementAndALateOneAfterTheLoadIsGoneTouchesNothing) {
  RecordingLoaderScreen screen;
  auto waiting = Make<1>({.outcome = Outcome::External});
  // Taken while the module still exists; the test settles this copy once the module is gone.
  platform::Promise external = waiting->external;
  {
    PromiseGameModuleLoader loader;
    loader.AddScriptModule(waiting);
    EXPECT_TRUE(loader.Tick(0.1));
    // The second tick shows that an unsettled promise keeps the load running and does not start
    // the module again, as the journal holds a single run entry.
    EXPECT_TRUE(loader.Tick(0.1));
    EXPECT_EQ(loader.CurrentModule(), waiting.get());
  }
  // The loader ended with the block above, so dropping this pointer leaves neither loader nor
  // module for a callback to reach.
  waiting.reset();
  EXPECT_TRUE(external.Resolve());  // the module and the loader are gone
  // Neither analytics nor finish follows the late settlement. The frame is 0 because the test
  // ticks the loader directly.
  EXPECT_THAT(journal.events, ElementsAre("run Step<1>@0"));
}

// TaskToPromise: a completed task settles the promise at once; a pending one on the main thread.
TEST(PromiseUtilityTest, TaskToPromiseFollowsTheTask) {
  {
    // No engine exists yet at this point, so a finished task has to settle its promise without
    // waiting for a frame.
    auto value = PromiseUtility::TaskToPromise(platform::Task<int>::FromResult(7));
    ASSERT_EQ(value.State(), platform::PromiseState::Resolved);
    int seen = 0;
    value.Then([&](const int& v) { seen = v; });
    EXPECT_EQ(seen, 7);
  }
  {
    auto failed = PromiseUtility::TaskToPromise(
        platform::Task<void>::FromException(std::make_exception_ptr(std::runtime_error("task broke"))));
    ASSERT_EQ(failed.State(), platform::PromiseState::Rejected);
    std::string reason;
    // The exception passes through unchanged, so the promise's reason is the task's own message.
    failed.Catch([&](std::exception_ptr e) { reason = PromiseGameModuleLoader::MessageOf(e); });
    EXPECT_EQ(reason, "task broke");
  }
  // A cancelled task counts as a failure: it ends in the rejected state.
  EXPECT_EQ(PromiseUtility::TaskToPromise(platform::Task<int>::FromCanceled()).State(),
            platform::PromiseState::Rejected);

  platform::Engine engine;
  platform::TaskCompletionSource<int> source;
  auto later = PromiseUtility::TaskToPromise(source.GetTask());
  // The thread works on a copy of the source, and completing the copy completes the task taken
  // from the original. The lambda is mutable because captured copies are const otherwise.
  std::thread worker([source]() mutable { source.SetResult(3); });
  // Joining first guarantees that the result is set, so the pending check below does not depend on
  // thread timing.
  worker.join();
  EXPECT_TRUE(later.IsPending());  // resumes on the main thread, in the next frame
  engine.Advance(0.1);
  EXPECT_EQ(later.State(), platform::PromiseState::Resolved);
}

// A module waiting on a faulted task fails like any other.
class TaskStep final : public APromiseScriptLoadModule {
 public:
  TaskStep() : APromiseScriptLoadModule(nullptr) {}
  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }

 protected:
  platform::Promise ProtectedRun() override {
    // The failure arrives through the returned promise, as nothing is thrown from the run itself.
    return PromiseUtility::TaskToPromise(
        platform::Task<void>::FromException(std::make_exception_ptr(std::runtime_error("save failed"))));
  }
};

TEST_F(LoaderTest, AModuleOnAFaultedTaskFails) {
  RecordingLoaderScreen screen;
  LogCapture log;
  PromiseGameModuleLoader loader;
  loader.AddScriptModule(std::make_shared<TaskStep>());
  RunToEnd(loader);
  ASSERT_NE(loader.FailedModule(), nullptr);
  // The task's message has to survive the way from task to promise to module, so that the report
  // names the real cause.
  EXPECT_EQ(PromiseGameModuleLoader::MessageOf(loader.FailedModule()->Exception()), "save failed");
}

}  // namespace
}  // namespace ashvale
