/*
 * Tests the task framework from single tasks through containers and proxies down to the fibers
 * that step their routines. A task hands its routine to a proxy, which runs it at once, over
 * engine frames or on a pool thread; the routine or an outside caller then ends the task, and the
 * end listeners run. Containers are tasks themselves and drive their children through the same
 * calls. StepTask ends by its own routine, while ExternalTask waits for the test, so together they
 * cover both ways to an end. Where frames are involved, an Engine must exist and be advanced for
 * anything to move.
 */
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/BasicTask.h"
#include "core/Fiber.h"
#include "core/MultithreadedSerialTask.h"
#include "core/ParallelTasks.h"
#include "core/QuorHandler.h"
#include "core/RunInMainThread.h"
#include "core/SerialTask.h"
#include "core/TaskProxies.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace {

using namespace ashvale;  // NOLINT: test file

// Finishes with its value after `steps` routine steps, reporting progress on the way.
class StepTask : public BasicTask<int> {
 public:
  // The journal may be null and is not owned; it has to outlive the run of the task.
  StepTask(int value, int steps, std::vector<std::string>* journal = nullptr)
      : m_value(value), m_steps(steps), m_journal(journal) {}
  // Written by the thread that runs the routine, so a test may read it only after the end of the
  // task has been handed over to its own thread.
  std::thread::id ranOn;

 protected:
  TaskRoutine HandleExecute() override {
    ranOn = std::this_thread::get_id();
    if (m_journal) m_journal->push_back("run " + std::to_string(m_value));
    for (int i = 0; i < m_steps; ++i) {
      // Divides by one more than the number of steps, so the steps stop short of full progress:
      // with two steps they report 1/3 and 2/3.
      SendProgress(static_cast<float>(i + 1) / static_cast<float>(m_steps + 1));
      // Gives control back to the proxy, which decides whether the next step follows at once or in
      // a later frame.
      co_yield i;
    }
    FinishTask(m_value);
  }

 private:
  int m_value;
  int m_steps;
  std::vector<std::string>* m_journal;
};

// Ends only when the test says so.
class ExternalTask : public BasicTask<int> {
 public:
  // These calls open the protected ways of ending a task to the test. They still go through the
  // base class, which ignores them when the status does not allow an end.
  void Complete(int value) { FinishTask(value); }
  void Fail(const std::string& message, std::exception_ptr inner = nullptr) { FailTask(message, inner); }
  void FailWith(std::exception_ptr error) { FailTask(std::move(error)); }
  void Progress(float p) { SendProgress(p); }
  int paused = 0;
  int resumed = 0;
  int canceled = 0;

 protected:
  // The routine is over at once, yet the task stays Running: reaching the end of the routine does
  // not finish a task, only an explicit end does.
  TaskRoutine HandleExecute() override { co_return; }
  void OnPaused() override { ++paused; }
  void OnResumed() override { ++resumed; }
  void OnCanceled() override { ++canceled; }
};

// Wraps the error without throwing it, so it can be passed along like any other value.
std::exception_ptr Boom(const char* what = "boom") {
  return std::make_exception_ptr(std::runtime_error(what));
}

TEST(BasicTaskTest, RunsThroughItsLifeAndCallsTheEndListenersInOrder) {
  std::vector<std::string> calls;
  auto task = std::make_shared<StepTask>(7, 2);
  EXPECT_EQ(task->Name(), "StepTask_int");
  task->SetPreStartCallback(TaskPreStartEvent<int>::EventHandlerType([&](ITemplateTask<int>& t) {
    calls.push_back("prestart status " + std::to_string(static_cast<int>(t.Status())));
  }));
  // The reference to calls is captured, so the listeners depend on the vector outliving the task's
  // run.
  task->SetEndCallback(TaskEndEvent<int>::EventHandlerType(
      [&](ITask&, const int& result, const std::exception_ptr& error, const std::any& params) {
        calls.push_back("end " + std::to_string(result) + (error ? " error" : "") + " params " +
                        std::any_cast<std::string>(params));
      }));
  task->SetEndCallbackInternal(TaskEndEventInternal::EventHandlerType(
      [&](ITask&, const std::any& result, const std::exception_ptr&, const std::any&) {
        calls.push_back("internal " + std::to_string(std::any_cast<int>(result)));
      }));
  // Turns thirds back into whole numbers: 1/3 becomes 1, 2/3 becomes 2 and full progress becomes
  // 3.
  task->SetProgressCallback(TaskProgressEvent::EventHandlerType(
      [&](ITask&, float p) { calls.push_back("progress " + std::to_string(static_cast<int>(p * 3 + 0.5f))); }));

  // The parameter has to be a std::string, because the end listener casts the std::any to exactly
  // that type; a bare literal would be stored as a pointer and the cast would throw. The default
  // proxy runs all steps inside this call, so the journal can be compared right after it.
  task->Execute(std::string("client"));
  // The internal listener comes before the client's own, and full progress is reported after both.
  EXPECT_EQ(calls, (std::vector<std::string>{"prestart status 0", "progress 1", "progress 2", "internal 7",
                                             "end 7 params client", "progress 3"}));
  EXPECT_TRUE(task->IsSuccess());
  EXPECT_TRUE(task->IsCompleted());
  EXPECT_EQ(task->GetResult(), 7);
  ASSERT_NE(std::dynamic_pointer_cast<DefaultProxy>(task->Proxy()), nullptr);

  task->Execute();  // a task runs once
  EXPECT_EQ(calls.size(), 6u);
}

TEST(BasicTaskTest, EndingTakesEffectOnlyWhileRunning) {
  auto task = std::make_shared<ExternalTask>();
  task->Complete(1);  // not started yet
  EXPECT_EQ(task->Status(), TaskStatus::Created);
  task->Execute();
  EXPECT_EQ(task->Status(), TaskStatus::Running);

  task->Resume();  // not paused: nothing
  task->Pause();
  EXPECT_EQ(task->Status(), TaskStatus::Paused);
  task->Complete(2);  // ignored while paused
  EXPECT_EQ(task->Status(), TaskStatus::Paused);
  task->Resume();
  EXPECT_EQ(task->Status(), TaskStatus::Resumed);
  EXPECT_TRUE(task->IsRunning());
  task->Complete(3);
  EXPECT_EQ(task->GetResult(), 3);

  // An ended task ignores these calls altogether: the status stays Finished, and the counters
  // below show that no hook ran for them.
  task->Cancel();
  task->Fail("late");
  task->Pause();
  EXPECT_EQ(task->Status(), TaskStatus::Finished);
  EXPECT_EQ(task->paused, 1);
  EXPECT_EQ(task->resumed, 1);
  EXPECT_EQ(task->canceled, 0);

  auto canceled = std::make_shared<ExternalTask>();
  int ends = 0;
  canceled->SetEndCallback(TaskEndEvent<int>::EventHandlerType(
      [&](ITask&, const int&, const std::exception_ptr&, const std::any&) { ++ends; }));
  canceled->Execute();
  canceled->Cancel();
  // The second cancel must have no effect. The first one has already told the end listener, which
  // hears of a cancellation just as it does of a result.
  canceled->Cancel();
  EXPECT_EQ(canceled->Status(), TaskStatus::Canceled);
  EXPECT_EQ(canceled->canceled, 1);
  EXPECT_EQ(ends, 1);
}

// One row of the failure table: how the task is set up, how it is made to fail, and the one log
// line expected from it.
struct FailureCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  bool critical;
  bool enableLogs;
  bool asException;
  // Counts only for failures given as a message; with asException the row's value is not looked
  // at.
  bool withInner;
  platform::LogType expectedType;  // Log: nothing written
  const char* expectedText;
};

class TaskFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TaskFailureTest, WritesTheFailureAsTheTaskIsSetUp) {
  const FailureCase& c = GetParam();
  // Has to exist before the task fails, since the line is written during that call.
  testing_support::LogCapture capture;
  auto task = std::make_shared<ExternalTask>();
  task->SetName("Load");
  task->SetIsCritical(c.critical);
  task->EnableLogs = c.enableLogs;
  task->Execute();
  if (c.asException) {
    task->FailWith(Boom());
  } else {
    task->Fail("bad", c.withInner ? Boom("inner") : nullptr);
  }
  EXPECT_TRUE(task->HasError());
  ASSERT_TRUE(task->Error());

  std::vector<std::string> written;
  // Gathers the lines of all types, so the size check also catches an additional line written
  // under another type.
  for (const auto& entry : capture.Entries()) written.push_back(entry.message);
  if (c.expectedType == platform::LogType::Log) {
    EXPECT_TRUE(written.empty());
  } else {
    EXPECT_EQ(capture.Messages(c.expectedType), (std::vector<std::string>{c.expectedText}));
    EXPECT_EQ(written.size(), 1u);
  }
}

// A failure given as a message is written only with EnableLogs, one given as an exception in
// either case. Being critical raises the line from warning to error and adds the task's name. A
// message with an inner error gets the long form even when the task is not critical.
INSTANTIATE_TEST_SUITE_P(
    Failures, TaskFailureTest,
    ::testing::Values(FailureCase{"MessageQuietWithoutLogs", true, false, false, true, platform::LogType::Log, ""},
                      FailureCase{"MessageWarning", false, true, false, false, platform::LogType::Warning, "bad"},
                      FailureCase{"MessageWithInnerWarning", false, true, false, true, platform::LogType::Warning,
                                  "Task failed name : Load , with error bad and sub messageinner"},
                      FailureCase{"CriticalMessageError", true, true, false, false, platform::LogType::Error,
                                  "Task failed name : Load , with error bad"},
                      FailureCase{"CriticalMessageWithInnerError", true, true, false, true, platform::LogType::Error,
                                  "Task failed name : Load , with error bad and sub messageinner"},
                      FailureCase{"ExceptionAlwaysLogged", false, false, true, false, platform::LogType::Warning,
                                  "std.runtime_error: boom"},
                      FailureCase{"CriticalException", true, false, true, false, platform::LogType::Error,
                                  "Task failed name : Load , with error std.runtime_error: boom"}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

TEST(BasicTaskTest, TheRecordedErrorIsTheExceptionOrWrapsTheMessage) {
  auto withMessage = std::make_shared<ExternalTask>();
  withMessage->Execute();
  withMessage->Fail("bad", Boom("inner"));
  try {
    // Rethrowing is the way to look inside an exception_ptr. An error of another type would leave
    // this block uncaught and fail the test.
    std::rethrow_exception(withMessage->Error());
  } catch (const TaskException& e) {
    EXPECT_STREQ(e.what(), "bad");
    EXPECT_EQ(platform::ExceptionMessage(e.Inner()), "inner");
  }
  auto withException = std::make_shared<ExternalTask>();
  withException->Execute();
  const auto error = Boom();
  withException->FailWith(error);
  // Two exception pointers are equal only when they refer to the same exception object, so this
  // shows that the error is kept as it was given and not wrapped.
  EXPECT_EQ(withException->Error(), error);
}

TEST(BasicTaskTest, TheProxyIsTheTasksOwnElseTheConfiguredDefault) {
  struct CountingProxy : ITaskProxy {
    int runs = 0;
    void Execute(std::function<TaskRoutine()> executeFunc) override {
      // Counts the run and passes the routine on, so the task still completes inside Execute.
      ++runs;
      DefaultProxy().Execute(std::move(executeFunc));
    }
  };
  auto configured = std::make_shared<CountingProxy>();
  // The default is a function asked for a proxy, not a proxy itself. It is shared by the whole
  // program, so it is reset below before other tests run with it.
  TaskDefault::DefaultProxy = [configured] { return configured; };
  auto a = std::make_shared<StepTask>(1, 0);
  a->Execute();
  auto own = std::make_shared<CountingProxy>();
  auto b = std::make_shared<StepTask>(2, 0);
  b->SetProxy(own);
  b->Execute();
  TaskDefault::DefaultProxy = nullptr;
  // One run only: the task with a proxy of its own did not touch the configured one.
  EXPECT_EQ(configured->runs, 1);
  EXPECT_EQ(own->runs, 1);
  EXPECT_TRUE(a->IsSuccess());
  EXPECT_TRUE(b->IsSuccess());
}

// Records step callbacks of a container as "pre <value>" and "end <value>".
void WatchSteps(BasicTaskContainer& container, std::vector<std::string>& journal) {
  // Both listeners keep a reference to the journal, which must therefore live as long as the
  // container can still run. The entries use the child's name, so tests give the children short
  // ones.
  container.SetStepPreStartCallback(TaskPreStartStepEvent<void>::EventHandlerType(
      [&journal](ITaskContainer&, ITask& child) { journal.push_back("pre " + child.Name()); }));
  container.SetStepCallback(TaskEndEventInternal::EventHandlerType(
      [&journal](ITask& child, const std::any&, const std::exception_ptr& error, const std::any&) {
        journal.push_back("end " + child.Name() + (error ? " error" : ""));
      }));
}

std::shared_ptr<StepTask> Named(int value, int steps, std::vector<std::string>* journal = nullptr) {
  auto task = std::make_shared<StepTask>(value, steps, journal);
  task->SetName("t" + std::to_string(value));
  return task;
}

TEST(SerialTaskTest, RunsChildrenInOrderWithProgressAndTheirResults) {
  std::vector<std::string> journal;
  std::vector<float> progress;
  auto serial = std::make_shared<SerialTask>();
  serial->AddTask(Named(1, 1, &journal));
  serial->AddTask(Named(2, 0, &journal));
  WatchSteps(*serial, journal);
  // Collects the container's own progress, not that of its children.
  serial->SetProgressCallback(TaskProgressEvent::EventHandlerType([&](ITask&, float p) { progress.push_back(p); }));
  serial->Execute();

  EXPECT_TRUE(serial->IsSuccess());
  EXPECT_EQ(journal, (std::vector<std::string>{"pre t1", "run 1", "end t1", "pre t2", "run 2", "end t2"}));
  // With two children each is worth one half. The first reports 1/2 on its only step, which makes
  // 0.25, and its end makes 0.5; the end of the second makes 1.0, and the container's own finish
  // reports 1.0 once more.
  EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 1.0f, 1.0f}));
  const TaskResultMap& results = serial->GetResult();
  ASSERT_EQ(results.size(), 2u);
  // Results are keyed by the address of the child and stored as std::any, so the reader has to
  // know the child's result type.
  EXPECT_EQ(std::any_cast<int>(results.at(serial->Children()[0].get())), 1);
  EXPECT_EQ(std::any_cast<int>(results.at(serial->Children()[1].get())), 2);
}

TEST(SerialTaskTest, ACriticalChildFailureStopsTheContainer) {
  for (const bool critical : {true, false}) {
    SCOPED_TRACE(critical ? "critical" : "not critical");
    std::vector<std::string> journal;
    auto failing = std::make_shared<ExternalTask>();
    failing->SetName("failing");
    failing->SetIsCritical(critical);
    auto serial = std::make_shared<SerialTask>();
    // The runner spreads the container's routine over frames. That gives the test a moment between
    // frames in which the waiting child can be made to fail.
    serial->SetProxy(std::make_shared<ProxyWithRunner>());
    serial->AddTask(Named(1, 0, &journal));
    serial->AddTask(failing);
    serial->AddTask(Named(3, 0, &journal));
    WatchSteps(*serial, journal);

    platform::Engine engine;
    serial->Execute();
    // Enough frames for the first child to end and the failing one to start; a failure before its
    // start would be ignored.
    engine.RunFrames(2, 0.1);
    failing->Fail("nope");
    engine.RunFrames(4, 0.1);
    if (critical) {
      EXPECT_TRUE(serial->HasError());
      try {
        std::rethrow_exception(serial->Error());
      } catch (const TaskException& e) {
        EXPECT_STREQ(e.what(), "Critical Task Failed");
      }
      // The failed child still gets its end entry, but t3 is not even started. Without the
      // critical flag the same failure is passed over and t3 runs to its end.
      EXPECT_EQ(journal, (std::vector<std::string>{"pre t1", "run 1", "end t1", "pre failing", "end failing error"}));
    } else {
      EXPECT_TRUE(serial->IsSuccess());
      EXPECT_EQ(journal.back(), "end t3");
    }
  }
}

TEST(TaskContainerTest, ContainersWithoutChildrenFinishAtOnce) {
  // Held by their common base, so one loop can check all four kinds. They run without a frame
  // being advanced, which means an empty container must end within Execute.
  const std::vector<std::shared_ptr<BasicTaskContainer>> containers{
      std::make_shared<SerialTask>(), std::make_shared<ParallelAndTask>(), std::make_shared<ParallelOrTask>(),
      std::make_shared<MultithreadedSerialTask>()};
  for (const auto& container : containers) {
    SCOPED_TRACE(container->Name());
    container->Execute();
    EXPECT_TRUE(container->IsSuccess());
    EXPECT_TRUE(container->GetResult().empty());
  }
}

TEST(TaskContainerTest, ParallelAndWaitsForAllAndAveragesProgress) {
  platform::Engine engine;
  auto a = std::make_shared<ExternalTask>();
  auto b = std::make_shared<ExternalTask>();
  auto all = std::make_shared<ParallelAndTask>();
  all->SetProxy(std::make_shared<ProxyWithRunner>());
  all->AddTask(a);
  all->AddTask(b);
  std::vector<float> progress;
  all->SetProgressCallback(TaskProgressEvent::EventHandlerType([&](ITask&, float p) { progress.push_back(p); }));
  all->Execute();
  // One frame starts both children, so neither waits for the other.
  engine.Advance(0.1);
  EXPECT_EQ(a->Status(), TaskStatus::Running);
  EXPECT_EQ(b->Status(), TaskStatus::Running);
  a->Progress(0.5f);
  b->Complete(2);
  engine.RunFrames(2, 0.1);
  // One finished child is not enough, even after further frames.
  EXPECT_TRUE(all->IsRunning());
  a->Complete(1);
  engine.RunFrames(2, 0.1);
  EXPECT_TRUE(all->IsSuccess());
  EXPECT_EQ(all->GetResult().size(), 2u);
  // The average of both children: 0.5 and 0 give 0.25, 0.5 and 1 give 0.75, then both are done.
  // The last value comes from the container's own finish.
  EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.75f, 1.0f, 1.0f}));
}

TEST(TaskContainerTest, ParallelOrFinishesWithTheFirstChild) {
  platform::Engine engine;
  auto a = std::make_shared<ExternalTask>();
  auto b = std::make_shared<ExternalTask>();
  auto any = std::make_shared<ParallelOrTask>();
  any->SetProxy(std::make_shared<ProxyWithRunner>());
  any->AddTask(a);
  any->AddTask(b);
  any->Execute();
  engine.Advance(0.1);
  b->Complete(5);
  engine.RunFrames(2, 0.1);
  EXPECT_TRUE(any->IsSuccess());
  // Holds only the entry of the child that ended first, so a reader must not expect one for each
  // child.
  EXPECT_EQ(any->GetResult().size(), 1u);
  a->Complete(1);  // a later child end reaches a finished container harmlessly
  EXPECT_EQ(any->GetResult().size(), 1u);
}

TEST(TaskContainerTest, CancellingASerialContainerCancelsItsCurrentChild) {
  platform::Engine engine;
  auto first = std::make_shared<ExternalTask>();
  auto second = std::make_shared<ExternalTask>();
  auto serial = std::make_shared<SerialTask>();
  serial->SetProxy(std::make_shared<ProxyWithRunner>());
  serial->AddTask(first);
  serial->AddTask(second);
  serial->Execute();
  engine.Advance(0.1);
  // Pausing the container reaches the child that is running at that moment; the cancel further
  // down takes the same path.
  serial->Pause();
  EXPECT_EQ(first->paused, 1);
  serial->Resume();
  serial->Cancel();
  // The additional frames give the container the chance to move on. The second child must still be
  // untouched after them.
  engine.RunFrames(3, 0.1);
  EXPECT_EQ(serial->Status(), TaskStatus::Canceled);
  EXPECT_EQ(first->Status(), TaskStatus::Canceled);
  EXPECT_EQ(second->Status(), TaskStatus::Created);
}

TEST(TaskContainerTest, NestedContainersForwardTheirStepsUpward) {
  std::vector<std::string> journal;
  auto inner = std::make_shared<SerialTask>();
  inner->SetName("inner");
  inner->AddTask(Named(1, 0));
  inner->AddTask(Named(2, 0));
  auto outer = std::make_shared<SerialTask>();
  outer->AddTask(inner);
  outer->AddTask(Named(3, 0));
  WatchSteps(*outer, journal);
  outer->Execute();
  EXPECT_TRUE(outer->IsSuccess());
  // The ends of the inner children reach the outer journal, but their starts do not: there is no
  // "pre t1". The entry for the inner container follows those of its children.
  EXPECT_EQ(journal, (std::vector<std::string>{"pre inner", "end t1", "end t2", "end inner", "pre t3", "end t3"}));
}

TEST(ProxyTest, TheRunnerStepsEachTaskOncePerFrameOnTheHostObject) {
  platform::Engine engine;
  // Creates the root object that the runner is expected to sit on, so it has to come before the
  // task is executed.
  QuorHandler::Init();
  auto task = std::make_shared<StepTask>(4, 2);
  task->SetProxy(std::make_shared<ProxyWithRunner>());
  task->Execute();
  int frames = 0;
  // The limit of ten frames turns a stuck task into a failed check instead of an endless loop.
  while (!task->IsCompleted() && frames < 10) {
    engine.Advance(0.1);
    ++frames;
  }
  EXPECT_TRUE(task->IsSuccess());
  // Two frames end at the two yields, and the third runs the rest of the routine and finishes the
  // task.
  EXPECT_EQ(frames, 3);
  ASSERT_NE(ProxyWithRunner::Runner(), nullptr);
  EXPECT_EQ(&ProxyWithRunner::Runner()->gameObject(), QuorHandler::SystemRoot());
  // The runner must let go of a finished fiber, or its list would grow with each task.
  EXPECT_TRUE(ProxyWithRunner::Runner()->Fibers.empty());
  QuorHandler::Destroy();
}

TEST(ProxyTest, TheMultiThreadedProxyRunsTheRoutineOnAPoolThread) {
  // Set from the pool thread, so it has to outlive the task's end callback. The wait below takes
  // care of that.
  std::promise<int> ended;
  auto task = std::make_shared<StepTask>(9, 3);
  task->SetProxy(std::make_shared<MultiThreadedProxy>());
  task->SetEndCallback(TaskEndEvent<int>::EventHandlerType(
      [&](ITask&, const int& result, const std::exception_ptr&, const std::any&) { ended.set_value(result); }));
  task->Execute();
  // May be fetched after Execute even if the task has already ended, because the promise keeps a
  // value that was set earlier.
  auto future = ended.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(future.get(), 9);
  // Reading ranOn needs no lock here: the routine wrote it before the promise was set, and the
  // future has been read.
  EXPECT_NE(task->ranOn, std::this_thread::get_id());
}

TEST(ProxyTest, APooledTaskHandsItsResultToTheMainThread) {
  platform::Engine engine;
  engine.CreateGameObject("dispatcher")->AddComponent<RunInMainThread>();
  std::vector<int> received;  // touched on the main thread only
  auto task = std::make_shared<StepTask>(11, 1);
  task->SetProxy(std::make_shared<MultiThreadedProxy>());
  task->SetEndCallback(
      TaskEndEvent<int>::EventHandlerType([&](ITask&, const int& result, const std::exception_ptr&, const std::any&) {
        // The end callback runs on the pool thread, so it only queues the work. The result is
        // copied because the queued function runs after the callback has returned; the vector is
        // touched later, inside Advance on the test's thread.
        RunInMainThread::ExecuteOnNextUpdate([&received, result] { received.push_back(result); });
      }));
  task->Execute();
  // Polls with a limit: the pool thread needs real time, which the short sleep gives it, and the
  // engine has to advance for the queue to be emptied.
  for (int frame = 0; frame < 1000 && received.empty(); ++frame) {
    engine.Advance(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(received, (std::vector<int>{11}));
}

TEST(ProxyTest, AMultithreadedSerialTaskRunsItsPooledChildrenInOrderAndKeepsItselfAlive) {
  std::promise<std::vector<int>> ended;
  {
    auto serial = std::make_shared<MultithreadedSerialTask>();
    for (int i = 1; i <= 4; ++i) {
      auto child = std::make_shared<StepTask>(i, 2);
      // The children run on the pool while the container keeps its own default proxy.
      child->SetProxy(std::make_shared<MultiThreadedProxy>());
      serial->AddTask(child);
    }
    serial->SetEndCallback(TaskEndEvent<TaskResultMap>::EventHandlerType(
        [&ended](ITask& self, const TaskResultMap& results, const std::exception_ptr&, const std::any&) {
          std::vector<int> values;
          // The cast holds because this listener is set on a container only. Walking the children
          // gives the order in which they were added, which a map keyed by addresses cannot give.
          for (const auto& child : static_cast<BasicTaskContainer&>(self).Children())
            values.push_back(std::any_cast<int>(results.at(child.get())));
          ended.set_value(values);
        }));
    serial->Execute();
  }  // the test lets go of the container while its children run
  auto future = ended.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(future.get(), (std::vector<int>{1, 2, 3, 4}));
}

TaskRoutine Leaf(std::vector<std::string>& log) {
  log.push_back("leaf 1");
  co_yield std::string("a");
  log.push_back("leaf 2");
}

// The fiber pointer comes by reference because the routine is created before the fiber that will
// run it. The test fills the pointer in before the first step, and the routine reads it after
// that.
TaskRoutine Root(std::vector<std::string>& log, Fiber*& fiber) {
  log.push_back("root 1");
  // Yielding a routine makes the fiber run it to its end before this one goes on.
  co_yield Leaf(log);
  log.push_back("root 2");
  // A step asked for from inside a running step must not enter the routine again. It answers true,
  // for a fiber that is still alive, and advances nothing.
  log.push_back(fiber->Step() ? "nested step ignored" : "nested step ran");
  co_yield 42;
}

TEST(FiberTest, StepsNestedRoutinesAndReportsTheLastValue) {
  std::vector<std::string> log;
  Fiber* self = nullptr;
  Fiber fiber(Root(log, self));
  self = &fiber;
  std::any result;
  // Has to be added before the stepping starts, as the event is raised by the step that ends the
  // fiber. The result is the last value yielded, 42, not the "a" from the nested routine.
  fiber.FiberTerminated.AddListener([&](const FiberTerminatedEventArgs& args) { result = args.Result; });
  int steps = 0;
  while (fiber.Step()) ++steps;
  EXPECT_EQ(log, (std::vector<std::string>{"root 1", "leaf 1", "leaf 2", "root 2", "nested step ignored"}));
  // Live steps: root hands over to leaf, leaf yields, leaf ends (root resumes next), root yields.
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(std::any_cast<int>(result), 42);
  EXPECT_FALSE(fiber.Step());
}

TaskRoutine Throwing() {
  co_yield 1;
  throw std::runtime_error("routine failed");
}

TEST(FiberTest, ARoutineThatRaisesEndsTheFiber) {
  Fiber fiber(Throwing());
  EXPECT_TRUE(fiber.Step());
  // The error passes through Step to its caller, and the fiber counts as ended from then on. A
  // further step answers false and does not raise the error again.
  EXPECT_THROW(fiber.Step(), std::runtime_error);
  EXPECT_FALSE(fiber.IsAlive());
  EXPECT_FALSE(fiber.Step());
}

}  // namespace
