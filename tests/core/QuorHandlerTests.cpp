/*
 * Checks how classes are registered and discovered, and how the handler builds, initialises and
 * disposes the systems it discovers. Registration happens once, while the file's static objects
 * are initialised, so all tests see the same set of classes. The test systems write what they do
 * into one shared journal, and a global flag makes one of them throw during initialisation. The
 * fixture gives each test its own engine and an empty journal, and tears the handler down
 * afterwards, since the handler is reached through static calls and would otherwise carry over
 * into the next test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "core/AnalyticModule.h"
#include "core/GameSystem.h"
#include "core/QuorHandler.h"
#include "core/ReflectionUtils.h"
#include "core/ThreadQueueSystem.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace {

using ashvale::AnalyticModule;
using ashvale::ClassInfo;
using ashvale::GameSystem;
using ashvale::QuorHandler;
using ashvale::ReflectionUtils;

// What the test systems did, in order.
std::vector<std::string>& Journal() {
  // Built on first use, so it does not depend on the order in which file-scope objects are
  // constructed. It lives until the program ends, which is why the fixture clears it before each
  // test.
  static std::vector<std::string> journal;
  return journal;
}
// Makes TestSystemB throw from its OnInit. SetUp and TearDown both reset it, so a test that sets
// it cannot affect a later one, even when an assertion ends it early.
bool g_failInit = false;

// Test systems named like two of the game's own: discovery puts them in the game's declaration
// order although they register in the opposite order.
class DenChestPointSystem : public GameSystem {
 protected:
  void OnInit() override { Journal().push_back("DenChestPointSystem.init"); }
  void OnDispose() override { Journal().push_back("DenChestPointSystem.dispose"); }
};
class ArcadiaBundleManager : public GameSystem {
 protected:
  void OnInit() override { Journal().push_back("ArcadiaBundleManager.init"); }
  void OnDispose() override { Journal().push_back("ArcadiaBundleManager.dispose"); }
};

// Classes the game does not declare follow, in registration order.
class TestSystemB;
class TestSystemA : public GameSystem {
 public:
  // Counts the runs of OnInit, so that a refused second Init can be told from one that ran the
  // hook again.
  int inits = 0;

 protected:
  // Defined below TestSystemB, because the body calls a method on that class and so needs its full
  // definition, not just the forward declaration.
  void OnInit() override;
  void OnDispose() override { Journal().push_back("TestSystemA.dispose"); }
};
class TestSystemB : public GameSystem {
 protected:
  void OnInit() override {
    Journal().push_back("TestSystemB.init");
    // Thrown after the journal entry, so the entry shows that the hook was reached even when it
    // fails.
    if (g_failInit) throw std::runtime_error("B failed");
  }
  void OnDispose() override { Journal().push_back("TestSystemB.dispose"); }
};
void TestSystemA::OnInit() {
  ++inits;
  // Every system exists before the first initialises; the later ones are not initialised yet.
  const TestSystemB* b = QuorHandler::GetSystem<TestSystemB>();
  // The entry records both facts in one text. The check of b before IsInitialized keeps a missing
  // system from being dereferenced; it would be written as "absent uninitialised".
  Journal().push_back(std::string("TestSystemA.init sees B ") + (b ? "present" : "absent") +
                      (b && b->IsInitialized() ? " initialised" : " uninitialised"));
}

// An abstract intermediate class and a system below it.
class AbstractTestSystem : public GameSystem {
 protected:
  // OnInit gets no override here, which keeps the class abstract: it can be registered and
  // discovered but not created.
  void OnDispose() override {}
};
class ConcreteTestSystem : public AbstractTestSystem {
 protected:
  void OnInit() override { Journal().push_back("ConcreteTestSystem.init"); }
};
class TestSystemC : public GameSystem {
 protected:
  void OnInit() override { Journal().push_back("TestSystemC.init"); }
  // Disposal leaves no journal entry here or in ConcreteTestSystem, so the list expected after
  // Destroy names neither of them.
  void OnDispose() override {}
};

// Derives from the module base instead of GameSystem, so it is absent from the list of systems and
// is found by a query of its own.
class TestAnalyticModule : public AnalyticModule {
 protected:
  void OnInit() override { Journal().push_back("TestAnalyticModule.init"); }
  void OnDispose() override { Journal().push_back("TestAnalyticModule.dispose"); }
};

// Plain classes for the template-base rules.
template <class T>
class TestGeneric {
 public:
  virtual ~TestGeneric() = default;
};
class IntGeneric : public TestGeneric<int> {};
// Two steps away from the template, so finding it requires climbing the chain of bases instead of
// looking at the direct base alone.
class DeepGeneric : public IntGeneric {};
class AbstractFloatGeneric : public TestGeneric<float> {
 public:
  // The pure virtual method keeps this class out of searches for concrete classes, although its
  // base is an instance of the template.
  virtual void Run() = 0;
};
class PlainBase {
 public:
  virtual ~PlainBase() = default;
};
class PlainDerived : public PlainBase {};
class Lonely {};

// Registration order: the declared classes in reverse, then the others.
[[maybe_unused]] const ClassInfo& r1 = ReflectionUtils::Register<DenChestPointSystem, GameSystem>();
// Static objects in one file are initialised from top to bottom, so the order of these lines is
// the registration order that the discovery tests expect. Swapping r3 and r4, for example, would
// put TestSystemB before TestSystemA and break the expected lists.
[[maybe_unused]] const ClassInfo& r2 = ReflectionUtils::Register<ArcadiaBundleManager, GameSystem>();
[[maybe_unused]] const ClassInfo& r3 = ReflectionUtils::Register<TestSystemA, GameSystem>();
[[maybe_unused]] const ClassInfo& r4 = ReflectionUtils::Register<TestSystemB, GameSystem>();
[[maybe_unused]] const ClassInfo& r5 = ReflectionUtils::Register<AbstractTestSystem, GameSystem>();
// The second argument is the direct base. The link from here to GameSystem runs through the entry
// of AbstractTestSystem, so that class has to be registered with its own base too.
[[maybe_unused]] const ClassInfo& r6 = ReflectionUtils::Register<ConcreteTestSystem, AbstractTestSystem>();
[[maybe_unused]] const ClassInfo& r7 = ReflectionUtils::Register<TestSystemC, GameSystem>();
[[maybe_unused]] const ClassInfo& r8 = ReflectionUtils::Register<TestAnalyticModule, AnalyticModule>();
[[maybe_unused]] const ClassInfo& r9 = ReflectionUtils::Register<IntGeneric, TestGeneric<int>>();
[[maybe_unused]] const ClassInfo& r10 = ReflectionUtils::Register<DeepGeneric, IntGeneric>();
[[maybe_unused]] const ClassInfo& r11 = ReflectionUtils::Register<AbstractFloatGeneric, TestGeneric<float>>();
[[maybe_unused]] const ClassInfo& r12 = ReflectionUtils::Register<PlainDerived, PlainBase>();
// Registered without a base, for the cases where a search has nothing to climb.
[[maybe_unused]] const ClassInfo& r13 = ReflectionUtils::Register<Lonely>();

std::vector<std::string> Names(const std::vector<const ClassInfo*>& classes) {
  std::vector<std::string> names;
  for (const ClassInfo* c : classes) names.push_back(c->name);
  return names;
}

TEST(ReflectionUtilsTest, DerivedClassesComeInDeclarationOrderThenRegistrationOrder) {
  // ArcadiaBundleManager comes before DenChestPointSystem although it was registered after it,
  // because the declared order wins for names the game knows. The result also holds the abstract
  // class and the indirectly derived one, so callers that want to create instances must filter it
  // themselves.
  EXPECT_EQ(Names(ReflectionUtils::FindDerivedClasses<GameSystem>()),
            (std::vector<std::string>{"ThreadQueueSystem", "ArcadiaBundleManager", "DenChestPointSystem", "TestSystemA",
                                      "TestSystemB", "AbstractTestSystem", "ConcreteTestSystem", "TestSystemC"}));
  // The class asked for is not part of its own result.
  EXPECT_EQ(Names(ReflectionUtils::FindDerivedClasses<AbstractTestSystem>()),
            (std::vector<std::string>{"ConcreteTestSystem"}));
  EXPECT_EQ(Names(ReflectionUtils::GetClassList<AnalyticModule>()), (std::vector<std::string>{"TestAnalyticModule"}));
  EXPECT_TRUE(ReflectionUtils::FindDerivedClasses<Lonely>().empty());
  EXPECT_TRUE(ReflectionUtils::FindDerivedClasses<ConcreteTestSystem>().empty());
}

TEST(ReflectionUtilsTest, TemplateBasesAreFoundOnlyForConcreteClassesUpTheirChain) {
  using ashvale::GenericDefinitionOf;
  // AbstractFloatGeneric is missing here although the next check confirms that it inherits from
  // the template: the search leaves out abstract classes, while IsInheritedFrom does not.
  EXPECT_EQ(Names(ReflectionUtils::FindDerivedClassesFromAbstract<TestGeneric>()),
            (std::vector<std::string>{"IntGeneric", "DeepGeneric"}));
  EXPECT_TRUE(ReflectionUtils::IsInheritedFrom(typeid(AbstractFloatGeneric), GenericDefinitionOf<TestGeneric>()));
  EXPECT_TRUE(ReflectionUtils::IsInheritedFrom(typeid(DeepGeneric), GenericDefinitionOf<TestGeneric>()));
  // A non-template base is never found, whatever template is asked for.
  EXPECT_FALSE(ReflectionUtils::IsInheritedFrom(typeid(PlainDerived), GenericDefinitionOf<TestGeneric>()));
  // A null definition matches nothing, not even a class whose base is not a template.
  EXPECT_FALSE(ReflectionUtils::IsInheritedFrom(typeid(PlainDerived), nullptr));
  EXPECT_FALSE(ReflectionUtils::IsInheritedFrom(typeid(Lonely), GenericDefinitionOf<TestGeneric>()));
  EXPECT_TRUE(ReflectionUtils::FindDerivedClassesFromAbstract<std::vector>().empty());
}

TEST(ReflectionUtilsTest, RegistrationKnowsWhatCanBeCreated) {
  const ClassInfo* concrete = ReflectionUtils::Find(typeid(ConcreteTestSystem));
  const ClassInfo* abstract = ReflectionUtils::Find(typeid(AbstractTestSystem));
  ASSERT_NE(concrete, nullptr);
  ASSERT_NE(abstract, nullptr);
  EXPECT_TRUE(static_cast<bool>(concrete->addComponent));
  EXPECT_TRUE(abstract->isAbstract);
  // Code that creates components has to test addComponent before calling it, since an abstract
  // class has an entry but an empty function.
  EXPECT_FALSE(static_cast<bool>(abstract->addComponent));
  // IntGeneric is concrete but is not a component, so it has no function for adding it to a game
  // object either.
  EXPECT_FALSE(static_cast<bool>(ReflectionUtils::Find(typeid(IntGeneric))->addComponent));
  EXPECT_EQ(ReflectionUtils::Find(typeid(ashvale::ThreadQueueSystem))->fullName, "ashvale.ThreadQueueSystem");
  // Registering again changes nothing.
  const ClassInfo& again = ReflectionUtils::Register<TestSystemA, GameSystem>();
  // The same address comes back, so references such as r3 stay valid and the class does not appear
  // twice in the lists.
  EXPECT_EQ(&again, ReflectionUtils::Find(typeid(TestSystemA)));
}

class QuorHandlerTest : public ::testing::Test {
 protected:
  // A member of the fixture, so it is still alive when TearDown calls Destroy and goes away only
  // afterwards.
  platform::Engine engine;
  void SetUp() override {
    Journal().clear();
    g_failInit = false;
  }
  void TearDown() override {
    QuorHandler::Destroy();
    g_failInit = false;
  }
};

TEST_F(QuorHandlerTest, CreatesAndInitialisesEverySystemInDiscoveryOrder) {
  EXPECT_EQ(QuorHandler::GetSystem<TestSystemA>(), nullptr);
  QuorHandler::Init();
  // Seven entries for eight discovered systems and one module: ThreadQueueSystem writes nothing to
  // this journal, and AbstractTestSystem cannot be created. The module comes last, after all
  // systems.
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"ArcadiaBundleManager.init", "DenChestPointSystem.init",
                                      "TestSystemA.init sees B present uninitialised", "TestSystemB.init",
                                      "ConcreteTestSystem.init", "TestSystemC.init", "TestAnalyticModule.init"}));
  EXPECT_TRUE(QuorHandler::IsInitialized());
  ASSERT_NE(QuorHandler::Instance(), nullptr);

  auto* queue = QuorHandler::GetSystem<ashvale::ThreadQueueSystem>();
  ASSERT_NE(queue, nullptr);
  EXPECT_TRUE(queue->IsInitialized());
  EXPECT_EQ(queue->Handler(), QuorHandler::Instance());
  EXPECT_EQ(QuorHandler::GetSystem<TestSystemA>(), QuorHandler::GetSystem<TestSystemA>());
  // Only the exact class answers.
  EXPECT_EQ(QuorHandler::GetSystem<GameSystem>(), nullptr);
  // A lookup by base class gives null even though ConcreteTestSystem, which derives from it,
  // exists.
  EXPECT_EQ(QuorHandler::GetSystem<AbstractTestSystem>(), nullptr);
  EXPECT_NE(QuorHandler::GetSystem<ConcreteTestSystem>(), nullptr);
}

TEST_F(QuorHandlerTest, BuildsItsSceneObjectsToSurviveSceneLoads) {
  QuorHandler::Init();
  platform::GameObject* root = engine.Find("QuorHandler");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->SurvivesSceneLoad());
  ASSERT_NE(QuorHandler::SystemRoot(), nullptr);
  EXPECT_EQ(QuorHandler::SystemRoot()->Name(), "[game systems]");
  // The object that holds the systems is a child of the root, and the root is the one marked to
  // survive scene loads. The lookup after loading "Next" shows that this covers the child as well.
  EXPECT_EQ(QuorHandler::SystemRoot()->transform().parent(), &root->transform());
  EXPECT_EQ(&QuorHandler::GetSystem<TestSystemA>()->gameObject(), QuorHandler::SystemRoot());
  const auto modules = engine.FindObjectsOfType<TestAnalyticModule>();
  ASSERT_EQ(modules.size(), 1u);
  EXPECT_EQ(modules[0]->gameObject().Name(), "[analytics modules]");

  engine.RegisterScene("Next", [](platform::Engine&) {});
  engine.LoadScene("Next");
  engine.Advance(0.1);
  EXPECT_NE(QuorHandler::GetSystem<TestSystemA>(), nullptr);
}

TEST_F(QuorHandlerTest, ASecondInitOfASystemIsRefusedButKeepsTheNewerHandler) {
  testing_support::LogCapture capture;
  QuorHandler::Init();
  auto* a = QuorHandler::GetSystem<TestSystemA>();
  ASSERT_NE(a, nullptr);
  a->Init(nullptr);
  EXPECT_EQ(a->inits, 1);
  // The refusal skips OnInit but still stores the handler passed in, here null. A repeated Init
  // therefore does have an effect on the system.
  EXPECT_EQ(a->Handler(), nullptr);
  EXPECT_TRUE(capture.Contains("System Already Initialized : TestSystemA"));

  auto* module = engine.FindObjectOfType<TestAnalyticModule>();
  module->Init(nullptr);
  EXPECT_TRUE(capture.Contains("module Already Initialized : TestAnalyticModule"));
}

TEST_F(QuorHandlerTest, AnInitFailureStopsTheSystemsAfterItAndReachesTheCaller) {
  g_failInit = true;
  EXPECT_THROW(QuorHandler::Init(), std::runtime_error);
  // TestSystemC exists although the failure came before its turn, because all components are added
  // before the first one is initialised. TestSystemA ran before the failure and stays initialised.
  EXPECT_NE(QuorHandler::GetSystem<TestSystemC>(), nullptr);
  EXPECT_FALSE(QuorHandler::GetSystem<TestSystemC>()->IsInitialized());
  EXPECT_TRUE(QuorHandler::GetSystem<TestSystemA>()->IsInitialized());
  // The modules are built after the systems, so the exception leaves before any module exists.
  EXPECT_TRUE(engine.FindObjectsOfType<TestAnalyticModule>().empty());
}

TEST_F(QuorHandlerTest, DestroyDisposesTheSystemsThatStillExist) {
  QuorHandler::Init();
  Journal().clear();
  // The component is destroyed behind the handler's back. The list below has no entry for
  // TestSystemB, so the handler has to notice that the component is gone and skip it.
  engine.DestroyImmediate(QuorHandler::GetSystem<TestSystemB>());
  QuorHandler::Destroy();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"ArcadiaBundleManager.dispose", "DenChestPointSystem.dispose",
                                                 "TestSystemA.dispose", "TestAnalyticModule.dispose"}));
  EXPECT_EQ(QuorHandler::Instance(), nullptr);
  // The lookup gives null because the handler is gone, although the component can still be found
  // through the engine.
  EXPECT_EQ(QuorHandler::GetSystem<TestSystemA>(), nullptr);
  EXPECT_NE(engine.FindObjectOfType<TestSystemA>(), nullptr);  // the components stay
  QuorHandler::Destroy();                                      // nothing left to tear down
}

TEST_F(QuorHandlerTest, DebugSystemsReportsFoundAndMissingSystems) {
  testing_support::LogCapture capture;
  QuorHandler::Init();
  QuorHandler::DebugSystems();
  EXPECT_TRUE(capture.Contains("system found: ashvale.ThreadQueueSystem initialized: True"));
  // Eight systems are discovered and seven have a component: ThreadQueueSystem, the two named like
  // the game's own, TestSystemA, TestSystemB, ConcreteTestSystem and TestSystemC.
  EXPECT_EQ(capture.Count("system found: "), 7);
  // The abstract class is discovered but the host holds no component of it.
  EXPECT_EQ(capture.Count("system MISSING: "), 1);
  capture.Clear();
  QuorHandler::Destroy();
  QuorHandler::DebugSystems();
  // Without a handler all eight count as missing, including the seven whose components still
  // exist.
  EXPECT_EQ(capture.Count("system MISSING: "), 8);
}

}  // namespace
