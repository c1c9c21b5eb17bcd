/*
 * Exercises the service that owns the backend modules: which modules it creates and in what order,
 * how it destroys them, how the static accessors cache them, and how availability and sign-in
 * depend on the configured adapter name. The JournalModule types append their life cycle to one
 * shared journal, which a test clears before it starts a backend and compares afterwards. Settings
 * are passed as std::any, so that absent values and values of the wrong type can be tried like
 * valid ones. Some tests build a service by hand and take only the host from the ScriptedBackend.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "ScriptedBackend.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/gbs/AuthenticationGBSModule.h"
#include "backend/gbs/CommonGBSModule.h"
#include "backend/gbs/GameBackend.h"
#include "backend/gbs/PersistencyGBSModule.h"
#include "core/QVException.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale::gbs_test {
namespace {

// Lives for the whole process and is shared by every JournalModule type, so entries of an earlier
// test stay until someone clears it.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// A module that writes its life cycle to the journal under its name.
template <int N>
class JournalModule final : public AbstractGameBackendServiceModule {
 public:
  // All instantiations give the base the same name. N tells them apart in the journal and makes
  // them distinct types, which is what the service's order list records.
  explicit JournalModule(const GameBackendModuleHost& host)
      : AbstractGameBackendServiceModule(host, "ashvale.JournalModule") {}
  void Awake() override { Journal().push_back("awake " + std::to_string(N)); }
  void Start() override { Journal().push_back("start " + std::to_string(N)); }
  void Destroy() override {
    // Written before the throw, so the journal also shows the module whose destruction failed.
    Journal().push_back("destroy " + std::to_string(N));
    if (N == 9) throw std::runtime_error("module 9 cannot be destroyed");
  }
};

// A type the configuration may list that is no module.
struct NotAModule {
  // Leaves a trace when it is constructed, because the service makes a listed type before it drops
  // it as no module.
  NotAModule() { Journal().emplace_back("not a module made"); }
};

using Type = GameBackendModuleType;
// In the order in which the service creates them, since it is compared with ModuleOrder directly.
const std::vector<std::type_index> kFixed = {typeid(AuthenticationGBSModule), typeid(CommonGBSModule),
                                             typeid(PersistencyGBSModule)};

TEST(GameBackendService, TheFixedModulesComeFirstThenEachConfiguredModuleOnce) {
  struct Case {
    const char* name;
    std::any enabled;
    std::vector<std::type_index> extra;
  };
  // Anything but a list of module types adds nothing, a list of names included. In the last row
  // five types are listed: the persistency module is already there, JournalModule<1> comes twice
  // and NotAModule is dropped, so two are added to the three fixed ones.
  const Case cases[] = {
      {"absent", std::any(), {}},
      {"a text", std::string("PersistencyGBSModule"), {}},
      {"a list of names", std::vector<std::string>{"JournalModule"}, {}},
      {"an empty list", std::vector<Type>{}, {}},
      {"this game's list, a repeat and a type that is no module",
       std::vector<Type>{Type::Of<PersistencyGBSModule>(), Type::Of<JournalModule<1>>(), Type::Of<NotAModule>(),
                         Type::Of<JournalModule<1>>(), Type::Of<JournalModule<2>>()},
       {typeid(JournalModule<1>), typeid(JournalModule<2>)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Journal().clear();
    ScriptedBackend backend({}, std::string("Gamesparks"), c.enabled);
    // Opened before Start, or the version and life-cycle lines would be missed.
    testing_support::LogCapture log;
    GameBackendService& service = backend.Start();
    std::vector<std::type_index> expected = kFixed;
    expected.insert(expected.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(service.ModuleOrder(), expected);
    EXPECT_EQ(log.Count("GameBackendService Persistency module is started!"), 1);
    // "not a module made" stands between "start 1" and "awake 2": each listed type is made, woken
    // and started before the next one is made.
    if (!c.extra.empty())
      EXPECT_EQ(Journal(), (std::vector<std::string>{"awake 1", "start 1", "not a module made", "awake 2", "start 2"}));

    // The version lines, then each module woken and started in turn, then the device's sign-in.
    std::vector<std::string> lines;
    // Reduces the log to the known fragments in the order they were written, leaving out all other
    // lines.
    for (const auto& entry : log.Entries()) {
      for (const char* fragment :
           {"GameBackendService SDK version: 4.0.1", "GameSparks client version: scripted 1.0",
            "Authentication module is awake!", "Authentication module is started!", "Common module is awake!",
            "Common module is started!", "Persistency module is awake!", "Persistency module is started!"})
        if (entry.message.find(fragment) != std::string::npos) lines.emplace_back(fragment);
    }
    EXPECT_EQ(lines.size(), 8u);
    // Compares positions in the expected list, for example 4 for "Common module is awake!" and 5
    // for "Common module is started!". The comparison must be strict, as std::is_sorted requires.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
      static const std::vector<std::string> order = {
          "GameBackendService SDK version: 4.0.1", "GameSparks client version: scripted 1.0",
          "Authentication module is awake!",       "Authentication module is started!",
          "Common module is awake!",               "Common module is started!",
          "Persistency module is awake!",          "Persistency module is started!"};
      return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
    }));
    EXPECT_EQ(backend.client->DeviceAuthentications().size(), 1u);
  }
}

TEST(GameBackendService, DestroyGoesInOrderAndStopsAtAModuleThatFails) {
  {
    SCOPED_TRACE("every module destroyed");
    Journal().clear();
    ScriptedBackend backend({}, std::string("Gamesparks"),
                            std::vector<Type>{Type::Of<JournalModule<1>>(), Type::Of<JournalModule<2>>()});
    testing_support::LogCapture log;
    GameBackendService& service = backend.Start();
    service.Destroy();
    EXPECT_TRUE(service.ModuleOrder().empty());
    // Read from the end, because the awake and start entries come first.
    EXPECT_EQ(Journal().back(), "destroy 2");
    EXPECT_EQ(Journal()[Journal().size() - 2], "destroy 1");
    EXPECT_EQ(log.Count("Authentication module is destroyed!"), 1);
    EXPECT_EQ(log.Count("Persistency module is destroyed!"), 1);
    backend.service.reset();
  }
  {
    SCOPED_TRACE("a module that throws");
    Journal().clear();
    ScriptedBackend backend({}, std::string("Gamesparks"),
                            std::vector<Type>{Type::Of<JournalModule<9>>(), Type::Of<JournalModule<2>>()});
    GameBackendService& service = backend.Start();
    EXPECT_THROW(service.Destroy(), std::runtime_error);
    // The last entry is module 9's, so JournalModule<2> behind it was never reached.
    EXPECT_EQ(Journal().back(), "destroy 9");
    // Three fixed and two configured modules: a failed Destroy leaves the whole list in place,
    // while a complete one empties it.
    EXPECT_EQ(service.ModuleOrder().size(), 5u);
    // Lets go of the half-destroyed service before the backend's own destructor runs.
    backend.service.reset();
  }
}

TEST(GameBackendService, TheModuleAccessorsCacheTheirFirstAnswerAndSetTheirFlag) {
  // Not started, so no service is recorded yet; it only supplies the host for the services made
  // below.
  ScriptedBackend backend;
  EXPECT_EQ(GameBackendModules::AuthenticationModule(), nullptr);
  EXPECT_FALSE(GameBackendModules::AuthenticationModuleEnabled());

  // A service recorded before it has modules: the read sets the flag, and null is asked again.
  GameBackendService service(backend.Host());
  service.Awake();
  EXPECT_EQ(GameBackendModules::CommonModule(), nullptr);
  EXPECT_TRUE(GameBackendModules::CommonModuleEnabled());
  // Each module has its own flag, and nobody has read the persistency module so far.
  EXPECT_FALSE(GameBackendModules::PersistencyModuleEnabled());
  service.Start();
  CommonGBSModule* common = GameBackendModules::CommonModule();
  ASSERT_NE(common, nullptr);
  EXPECT_EQ(common, service.GetModule<CommonGBSModule>());

  // Forgotten by the service, still answered (and alive) from the cache.
  service.RemoveModule<CommonGBSModule>();
  EXPECT_EQ(service.GetModule<CommonGBSModule>(), nullptr);
  EXPECT_EQ(GameBackendModules::CommonModule(), common);
  // Removing a module only makes the service forget it; the module is not destroyed by that.
  EXPECT_EQ(common->Status(), ModuleStatus::Started);

  // A second service changes nothing.
  GameBackendService other(backend.Host());
  other.Awake();
  other.Start();
  // This is the first read of the persistency module, so no cache can answer it. It still comes
  // from the first service, which stays the recorded one after the second wakes.
  EXPECT_EQ(GameBackendModules::PersistencyModule(), service.GetModule<PersistencyGBSModule>());
  other.Destroy();
  service.Destroy();
}

TEST(GameBackendService, AvailabilityAndSignInFollowTheConfiguredAdapter) {
  struct Case {
    const char* name;
    std::any adapter;
    bool available;
    // Null means that no exception is expected. An empty text is the adapter name in the message
    // when none is configured, which leaves two spaces in "for the  adapter.".
    const char* error;  // of IsAvailable; IsAuthenticated's names its own method
  };
  const Case cases[] = {
      {"Gamesparks, available", std::string("Gamesparks"), true, nullptr},
      {"Gamesparks, unavailable", std::string("Gamesparks"), false, nullptr},
      {"Mock", std::string("Mock"), false, nullptr},
      {"another name", std::string("Nakama"), true, "Nakama"},
      {"none", std::any(), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSparksScript script;
    script.available = c.available;
    ScriptedBackend backend(script, c.adapter);
    GameBackendService& service = backend.Start();
    backend.Frames(3);
    // Tests the pointer and not the text, so the row with the empty name takes this branch too.
    if (c.error) {
      try {
        (void)service.IsAvailable();
        ADD_FAILURE() << "no exception";
      } catch (const GameBackendServiceException& e) {
        EXPECT_EQ(std::string(e.what()), std::string("You should implement the 'GameBackendServiceUtils.IsAvailable' "
                                                     "method for the ") + c.error + " adapter.");
      }
      try {
        (void)GameBackendServiceUtils::IsAuthenticated(backend.client.get());
        ADD_FAILURE() << "no exception";
      } catch (const GameBackendServiceException& e) {
        EXPECT_EQ(std::string(e.what()), std::string("You should implement the 'GameBackendServiceUtils.IsAuthenticated' "
                                                     "method for the ") + c.error + " adapter.");
      }
      // No adapter for such a name: never signed in.
      EXPECT_FALSE(service.IsAuthenticated());
      continue;
    }
    const bool mock = c.name == std::string("Mock");
    // The mock counts as available although its row makes the client unavailable: true || false.
    EXPECT_EQ(service.IsAvailable(), mock || c.available);
    EXPECT_EQ(GameBackendServiceUtils::IsAuthenticated(backend.client.get()), mock || c.available);
    // The release build has no mock adapter: nobody is signed in through it.
    EXPECT_EQ(service.IsAuthenticated(), !mock && c.available);
  }
}

TEST(GameBackendService, TheSocialModuleIsAskedForThroughTheServiceLocator) {
  // Empties the locator, so the first lookup below has to fail.
  ServiceLocator::Instance().Destroy();
  // The test's own cache of the social module.
  const testing_support::OwnSlot<GameBackend> cache;
  try {
    (void)GameBackend::AVSocialModule<JournalModule<3>>();
    ADD_FAILURE() << "no exception";
  } catch (const QVException& e) {
    EXPECT_EQ(e.ErrorCode(), 60400003);
  }
  // A lookup that throws must not set the flag.
  EXPECT_FALSE(GameBackend::AVSocialModuleEnabled());

  Journal().clear();
  ScriptedBackend backend({}, std::string("Gamesparks"), std::vector<Type>{Type::Of<JournalModule<3>>()});
  auto service = std::make_shared<GameBackendService>(backend.Host());
  ServiceBatch batch;
  batch.Add<IGameBackendService>(service);
  // Nothing here calls Awake or Start on the service. Loading the batch brings it up, and the
  // social module exists afterwards.
  ServiceLocator::Instance().LoadServices(batch);
  JournalModule<3>* social = GameBackend::AVSocialModule<JournalModule<3>>();
  ASSERT_NE(social, nullptr);
  EXPECT_TRUE(GameBackend::AVSocialModuleEnabled());
  service->RemoveModule<JournalModule<3>>();
  // The service has forgotten the module, so this answer can only come from the cache.
  EXPECT_EQ(GameBackend::AVSocialModule<JournalModule<3>>(), social);
  // The locator is a singleton, so the service is taken out again before other tests use it.
  ServiceLocator::Instance().Destroy();
}

}  // namespace
}  // namespace ashvale::gbs_test
