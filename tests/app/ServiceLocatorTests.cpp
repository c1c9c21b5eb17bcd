/*
 * Checks how ServiceLocator boots batches of services, injects dependencies, reports failures,
 * serves waiting callbacks and tears everything down. RecordingService is the main double: it
 * writes each life-cycle step to a Recorder, can fail at a chosen step and declares dependencies
 * from a string of letters. A test offers such services in a ServiceBatch, loads it, and compares
 * the recorded order, the service states and the captured log. Expected messages contain full type
 * names, so renaming or moving a type in this code changes the expected text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "core/QVException.h"
#include "net/Logger.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using platform::LogType;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing_support::LogCapture;

// The three interfaces are empty; they exist to give the locator distinct types to register and
// look up.
class IA : public IService {};
class IB : public IService {};
class IC : public IService {};

// One list shared by all services of a test, so it shows the order between services and not just
// within one.
struct Recorder {
  std::vector<std::string> events;
};

// Selects the life-cycle step at which a RecordingService throws.
enum class Fail { Never, InAwake, InStart };

// A service that records its life cycle and declares the dependencies it is given ('A', 'B', 'C').
template <class Interface>
class RecordingService : public Interface, public AbstractService {
 public:
  // The letters in needs become the declared dependencies, so "C" means that IC must be supplied.
  // The recorder is kept by reference and has to outlive the service.
  RecordingService(std::string name, Recorder& recorder, std::string needs = "", Fail fail = Fail::Never,
                   std::unique_ptr<ISubContextDef> contextDef = nullptr)
      : AbstractService(std::move(contextDef)),
        m_name(std::move(name)),
        m_recorder(recorder),
        m_needs(std::move(needs)),
        m_fail(fail) {}

  void Awake() override {
    // Recorded before the throw, so a failed attempt also leaves its entry.
    m_recorder.events.push_back("awake " + m_name);
    if (m_fail == Fail::InAwake) throw std::runtime_error(m_name + " cannot wake");
  }
  void Start() override {
    m_recorder.events.push_back("start " + m_name);
    if (m_fail == Fail::InStart) throw std::runtime_error(m_name + " cannot start");
  }
  void Destroy() override { m_recorder.events.push_back("destroy " + m_name); }

  // Ties each letter to one of the pointers a, b and c, which the locator then fills in. Letters
  // other than these three are ignored, and the order of the string is kept.
  std::vector<ServiceDependency> Dependencies() override {
    std::vector<ServiceDependency> dependencies;
    for (char need : m_needs) {
      if (need == 'A') dependencies.push_back(ServiceDependency::Of<IA>(a));
      if (need == 'B') dependencies.push_back(ServiceDependency::Of<IB>(b));
      if (need == 'C') dependencies.push_back(ServiceDependency::Of<IC>(c));
    }
    return dependencies;
  }

  // These stay null until the locator injects a service, so a test can compare them with the
  // object it offered.
  IA* a = nullptr;
  IB* b = nullptr;
  IC* c = nullptr;

 private:
  std::string m_name;
  Recorder& m_recorder;
  std::string m_needs;
  Fail m_fail;
};

using ServiceA = RecordingService<IA>;
using ServiceB = RecordingService<IB>;
using ServiceC = RecordingService<IC>;

// Implements IService but not AbstractService.
class BareService : public IA {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
};

// A configuration that always refuses. Its message has to turn up again as the details of the
// 60400006 error.
class RefusingContext : public ISubContextDef {
 public:
  void Init() override {}
  bool Validate(std::string& message) override {
    message = "missing app id";
    return false;
  }
};

// The prefix that type names from this anonymous namespace have in the locator's messages.
const std::string kNs = "ashvale.(anonymous namespace).";

// Joins code and text as "code|text", so one comparison covers both. Exceptions of other types
// pass through, and a call that raises nothing gives "no exception".
std::string QVMessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const QVException& e) {
    return std::to_string(e.ErrorCode()) + "|" + e.what();
  }
  return "no exception";
}

// Each test has a locator of its own instead of the shared instance, so nothing carries over
// between tests. The recorder is declared first and is therefore destroyed after the locator.
class ServiceLocatorTest : public testing::Test {
 protected:
  Recorder recorder;
  ServiceLocator locator;
};

// A is offered first but needs C, so C is both awakened and started before A wakes. B follows, and
// C is not booted again when its own turn in the batch comes.
TEST_F(ServiceLocatorTest, BootsADependencyOfferedLaterInTheBatchFirst) {
  auto a = std::make_shared<ServiceA>("A", recorder, "C");
  auto b = std::make_shared<ServiceB>("B", recorder);
  auto c = std::make_shared<ServiceC>("C", recorder);
  EXPECT_FALSE(locator.IsBooted());
  EXPECT_TRUE(locator.LoadServices(ServiceBatch().Add<IA>(a).Add<IB>(b).Add<IC>(c)));

  EXPECT_THAT(recorder.events, ElementsAre("awake C", "start C", "awake A", "start A", "awake B", "start B"));
  EXPECT_EQ(a->c, c.get());
  EXPECT_TRUE(locator.IsBooted());
  EXPECT_EQ(&locator.GetService<IC>(), c.get());
  EXPECT_EQ(locator.GetServiceStatus(TypeKey::Of<IA>()), ServiceStatus::Started);
  EXPECT_TRUE(locator.IsServiceStarted(TypeKey::Of<IB>()));
  EXPECT_EQ(a->Status(), ServiceStatus::Started);
}

TEST_F(ServiceLocatorTest, InjectsIntoLaterBatchesAndLogsTheInjectionAtInfo) {
  auto c = std::make_shared<ServiceC>("C", recorder);
  ASSERT_TRUE(locator.LoadServices(ServiceBatch().Add<IC>(c)));
  Logger& logger = Logger::Factory::Create<ServiceLocator>();
  // The injection and life-cycle lines are logged at Info, so the level is lowered to that for the
  // one load below.
  logger.SetLevel(LogLevel::Info);
  LogCapture capture;
  auto a = std::make_shared<ServiceA>("A", recorder, "C");
  // The second argument is asked once the services are up. Its false becomes the result of
  // LoadServices, but the services stay started and injected.
  const bool loaded = locator.LoadServices(ServiceBatch().Add<IA>(a), [] { return false; });
  // The logger can be shared with other tests, so its level is set to Warn before any assertion
  // could leave the test early.
  logger.SetLevel(LogLevel::Warn);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(a->c, c.get());
  const auto lines = capture.Messages(LogType::Log);
  // One injection, one awake, one started and one final failure line. The injection line names the
  // concrete classes, while the awake and started lines name the interface the service was offered
  // under.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_THAT(lines[0], EndsWith("[ashvale.ServiceLocator] Injecting service \"" + kNs +
                                 "RecordingService<ashvale.(anonymous namespace).IC>\" as dependency to \"" + kNs +
                                 "RecordingService<ashvale.(anonymous namespace).IA>\""));
  EXPECT_THAT(lines[1], EndsWith("] Service '" + kNs + "IA' is awake!"));
  EXPECT_THAT(lines[2], EndsWith("] Service '" + kNs + "IA' is started!"));
  EXPECT_THAT(lines[3], EndsWith("] Loading services failed!"));
}

TEST_F(ServiceLocatorTest, AMissingServiceLogsAndRaises60400003) {
  LogCapture capture;
  EXPECT_EQ(QVMessageOf([&] { locator.GetService<IB>(); }),
            "60400003|[60400003] Somebody is trying to access \"" + kNs +
                "IB\" but service key not found or service is not ready yet. [source:" + kNs + "IB]");
  // An empty key has no type to name, so the text falls back to "UNKNOWN" and the source to
  // "undefined_source".
  EXPECT_EQ(QVMessageOf([&] { locator.GetService(TypeKey::None()); }),
            "60400003|[60400003] Somebody is trying to access \"UNKNOWN\" but service key not found or service is not "
            "ready yet. [source:undefined_source]");
  const auto errors = capture.Messages(LogType::Error);
  // Each refused access logs one line in addition to raising.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(
      errors[0],
      testing::MatchesRegex(
          R"(\[QV\] \[E\] \[.*\] \[ashvale\.ServiceLocator\] Somebody is trying to access ".*IB" but service key not found or service is not ready yet\.)"));
  // Asking whether a service exists, or for its status, does not raise for an unknown key, unlike
  // GetService.
  EXPECT_FALSE(locator.HasService<IB>());
  EXPECT_FALSE(locator.HasService(TypeKey::None()));
  EXPECT_EQ(locator.GetServiceStatus(TypeKey::Of<IB>()), ServiceStatus::NotStarted);
}

TEST_F(ServiceLocatorTest, TwoServicesNeedingEachOtherRaise60400015) {
  auto a = std::make_shared<ServiceA>("A", recorder, "B");
  auto b = std::make_shared<ServiceB>("B", recorder, "A");
  // A needs B and B needs A. The message names the class whose dependency closes the ring, here
  // B's, and the interface it leads back to, IA.
  EXPECT_EQ(QVMessageOf([&] { locator.LoadServices(ServiceBatch().Add<IA>(a).Add<IB>(b)); }),
            "60400015|[60400015] Circular dependency found between " + kNs +
                "RecordingService<ashvale.(anonymous namespace).IB> and " + kNs + "IA");
  // The ring is found while dependencies are followed, before any service is awakened, so nothing
  // has to be undone.
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_FALSE(locator.HasService<IA>());
}

TEST_F(ServiceLocatorTest, ADependencyNeverOfferedRaises60400004) {
  auto a = std::make_shared<ServiceA>("A", recorder, "C");
  // 60400004 is for a dependency that was not offered at all. One that was offered but failed to
  // boot gives 60400003 instead, as the next test shows.
  EXPECT_EQ(QVMessageOf([&] { locator.LoadServices(ServiceBatch().Add<IA>(a)); }),
            "60400004|[60400004] Service has dependency to \"" + kNs +
                "IC\" but cannot dependent service is null or not initialized. [source:" + kNs +
                "RecordingService<ashvale.(anonymous namespace).IA>]");
}

TEST_F(ServiceLocatorTest, AServiceThatFailsToBootStaysUnregisteredAndTheBatchGoesOn) {
  struct Case {
    const char* name;
    Fail fail;
    // A function that makes the configuration, not the configuration itself: the vector copies its
    // rows from an initializer list, and a unique_ptr cannot be copied.
    std::unique_ptr<ISubContextDef> (*contextDef)();
    const char* exceptionText;
    // The state the service object itself is left in, which tells how far it got: Starting if
    // Start threw, Awaking if Awake threw or the configuration was refused.
    ServiceStatus statusLeft;
  };
  const std::vector<Case> cases = {
      {"start throws", Fail::InStart, [] { return std::unique_ptr<ISubContextDef>(); },
       "std::runtime_error: B cannot start", ServiceStatus::Starting},
      {"awake throws", Fail::InAwake, [] { return std::unique_ptr<ISubContextDef>(); },
       "std::runtime_error: B cannot wake", ServiceStatus::Awaking},
      {"configuration refused", Fail::Never,
       [] { return std::unique_ptr<ISubContextDef>(std::make_unique<RefusingContext>()); },
       "ashvale::QVException: [60400006] Service SDK sub context cannot be validated. Details: missing app id "
       "[source:ashvale.(anonymous namespace).RecordingService<ashvale.(anonymous namespace).IB>]",
       ServiceStatus::Awaking},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new locator for each row, since a service type offered once cannot be offered again to the
    // same one.
    ServiceLocator fresh;
    LogCapture capture;
    auto b = std::make_shared<ServiceB>("B", recorder, "", c.fail, c.contextDef());
    auto other = std::make_shared<ServiceC>("C", recorder);
    // A service that fails does not make the load fail, so callers have to ask for the service
    // itself to learn whether it came up.
    EXPECT_TRUE(fresh.LoadServices(ServiceBatch().Add<IB>(b).Add<IC>(other)));
    EXPECT_FALSE(fresh.HasService<IB>());
    // The locator reports NotStarted because it did not keep the service, while the object still
    // holds the state it stopped in.
    EXPECT_EQ(fresh.GetServiceStatus(TypeKey::Of<IB>()), ServiceStatus::NotStarted);
    EXPECT_EQ(b->Status(), c.statusLeft);
    EXPECT_TRUE(fresh.IsServiceStarted(TypeKey::Of<IC>()));
    const auto errors = capture.Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], EndsWith("[ashvale.ServiceLocator] Unable to initialize service " + kNs +
                                    "RecordingService<ashvale.(anonymous namespace).IB>"));
    // The cause is logged as a separate exception entry with its type name, next to the single
    // error line that names the service.
    EXPECT_THAT(capture.Messages(LogType::Exception), ElementsAre(c.exceptionText));

    // A service depending on it then finds no registered service.
    auto a = std::make_shared<ServiceA>("A", recorder, "B");
    EXPECT_THAT(QVMessageOf([&] { fresh.LoadServices(ServiceBatch().Add<IA>(a)); }), testing::StartsWith("60400003|"));
    // Offering it again is a duplicate.
    EXPECT_THROW(fresh.LoadServices(ServiceBatch().Add<IB>(b)), std::invalid_argument);
  }
}

TEST_F(ServiceLocatorTest, InvalidDeclarationsRaise60400016) {
  // A type that no service here implements, with a virtual destructor to make it polymorphic.
  struct Unrelated {
    virtual ~Unrelated() = default;
  };
  auto a = std::make_shared<ServiceA>("A", recorder);
  EXPECT_EQ(QVMessageOf([&] { locator.LoadServices(ServiceBatch().Add<Unrelated>(a)); }),
            "60400016|[60400016] Invalid interface declared for Service, " + kNs +
                "RecordingService<ashvale.(anonymous namespace).IA> (" + kNs +
                "RecordingService<ashvale.(anonymous namespace).IA>)");
  // The remaining declarations go to new locators, so an earlier refused batch has no influence on
  // them.
  ServiceLocator second;
  EXPECT_EQ(QVMessageOf([&] { second.LoadServices(ServiceBatch().Add<IB>(a)); }),
            "60400016|[60400016] Invalid interface declared for Service, " + kNs +
                "RecordingService<ashvale.(anonymous namespace).IA> (" + kNs +
                "RecordingService<ashvale.(anonymous namespace).IA>)");
  ServiceLocator third;
  EXPECT_EQ(QVMessageOf([&] { third.LoadServices(ServiceBatch().Add<IA>(std::make_shared<BareService>())); }),
            "60400016|[60400016] Service '" + kNs + "BareService' is not extending from AbstractService");
  // The decorator makes the same check by itself when it is built directly. The space at the end
  // belongs to the expected message.
  EXPECT_EQ(QVMessageOf([&] { ServiceDecorator decorator(std::make_shared<BareService>()); }),
            "60400016|[60400016] Invalid service passed to ServiceDecorator: " + kNs + "BareService ");
  // A duplicate inside one batch is already refused by Add, before any locator sees it.
  EXPECT_THROW(ServiceBatch().Add<IA>(a).Add<IA>(a), std::invalid_argument);
}

TEST_F(ServiceLocatorTest, WaitingCallbacksRunOnceAtTheEndOfTheBatchAndAThrowingOneDoesNotStopTheOthers) {
  std::vector<std::string> calls;
  // IA is not there yet, so these callbacks and the task further down are queued until a batch
  // brings it.
  locator.GetServiceAsync<IA>([&](IA&) { calls.push_back("first"); });
  locator.GetServiceAsync<IA>([&](IA&) {
    calls.push_back("throwing");
    throw std::runtime_error("callback failed");
  });
  locator.GetServiceAsync<IA>([&](IA& service) {
    calls.push_back("third");
    // Asking for another service from a callback waits for a later batch.
    locator.GetServiceAsync<IB>([&](IB&) { calls.push_back("nested B"); });
    EXPECT_EQ(&service, &locator.GetService<IA>());
  });
  auto task = locator.GetServiceAsync<IA>();
  EXPECT_FALSE(task.IsCompleted());

  LogCapture capture;
  ASSERT_TRUE(locator.LoadServices(ServiceBatch().Add<IC>(std::make_shared<ServiceC>("C", recorder))));
  // A batch without IA leaves its waiting callbacks queued.
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(locator.LoadServices(ServiceBatch().Add<IA>(std::make_shared<ServiceA>("A", recorder))));
  // They run in the order they were added. The second one throws, yet the third still runs and the
  // waiting task completes.
  EXPECT_THAT(calls, ElementsAre("first", "throwing", "third"));
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(task.Result(), &locator.GetService<IA>());
  EXPECT_THAT(capture.Messages(LogType::Error),
              ElementsAre(EndsWith("] Executing a callback for non-loaded yet services throws an exception: {0}")));
  EXPECT_THAT(capture.Messages(LogType::Exception), ElementsAre("std::runtime_error: callback failed"));

  ASSERT_TRUE(locator.LoadServices(ServiceBatch().Add<IB>(std::make_shared<ServiceB>("B", recorder))));
  EXPECT_THAT(calls, ElementsAre("first", "throwing", "third", "nested B"));

  // Already started: at once, and only once.
  locator.GetServiceAsync<IA>([&](IA&) { calls.push_back("at once"); });
  EXPECT_EQ(calls.back(), "at once");
  EXPECT_TRUE(locator.GetServiceAsync<IB>().IsCompletedSuccessfully());
  // Offered under its class ServiceC because IC is already taken. Another batch must not run old
  // callbacks again, so the five calls stay five: first, throwing, third, nested B and at once.
  ASSERT_TRUE(locator.LoadServices(ServiceBatch().Add<ServiceC>(std::make_shared<ServiceC>("C2", recorder))));
  EXPECT_EQ(calls.size(), 5u);
}

TEST_F(ServiceLocatorTest, DestroyTearsDownEveryServiceInRegistrationOrder) {
  auto a = std::make_shared<ServiceA>("A", recorder, "C");
  auto c = std::make_shared<ServiceC>("C", recorder);
  ASSERT_TRUE(locator.LoadServices(ServiceBatch().Add<IA>(a).Add<IC>(c)));
  // Drops the boot entries, so only the teardown is compared.
  recorder.events.clear();
  locator.Destroy();
  // A was offered first, but C was registered before it as its dependency, so C is destroyed
  // first. A service therefore cannot count on its dependencies still being up in its own Destroy.
  EXPECT_THAT(recorder.events, ElementsAre("destroy C", "destroy A"));
  EXPECT_EQ(a->Status(), ServiceStatus::Destroyed);
  EXPECT_FALSE(locator.HasService<IA>());
  EXPECT_FALSE(locator.IsBooted());
  // Offered services are forgotten too, so they can be offered again.
  EXPECT_TRUE(locator.LoadServices(ServiceBatch().Add<IC>(c)));
  // After Destroy a later batch loads and returns true, but IsBooted stays false.
  EXPECT_FALSE(locator.IsBooted());
}

}  // namespace
}  // namespace ashvale
