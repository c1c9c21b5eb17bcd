// The older game-backend service in runs of the shipped game beside the loopback services. Its
// client cannot run here, so a start-up whose game services register the service (the test seam)
// talks to a scripted client: the device signs in once, the player is mapped to the in-house user
// id once, and the persistency module then writes game data for the player. A default run creates
// no such service.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "InProcessShippedGame.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "app/IGameBackendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/gbs/AuthenticationGBSModule.h"
#include "backend/gbs/GameBackendModules.h"
#include "backend/gbs/PersistencyGBSModule.h"
#include "backend/gbs/ScriptedGameSparksClient.h"
#include "features/friends/ProfanityFilter.h"
#include "game/GameServices.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "services/analytics/sdk/SdkSettings.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

class GameBackendHost : public host_test::InProcessShippedGame {
 protected:
  GameBackendHost() : InProcessShippedGame("ashvale-host-game-backend") {}
  // The client is set through a static seam and outlives the fixture, so it is cleared after each
  // test. Without this, the default run below could start with the scripted client of the test
  // before it.
  ~GameBackendHost() override { ashvale::GameServices::SetGameBackendClientForTests(nullptr); }

  // A stored preference's value as JSON text ("" when absent).
  std::string Preference(const std::string& key) const {
    // The file is read and parsed again on each call, so the result is what was on disk at that
    // moment. Values come back as JSON text: a stored string keeps its quotes and a stored number
    // 1 reads as 1. A stored empty string would read as two quotes, so "" only means that the key
    // is absent.
    const Json stored = Json::parse(testing_support::ReadFileText(m_data / "preferences.json"));
    return stored.contains(key) ? stored[key]["v"].dump() : std::string();
  }

};

// Gives the first attribute with that name. The marker for a missing one keeps it apart from an
// attribute sent with an empty value.
std::string AttributeOf(const ashvale::GameSparksLogEventRequest& request, const std::string& name) {
  for (const auto& [key, value] : request.attributes)
    if (key == name) return value;
  return "<absent>";
}

TEST_F(GameBackendHost, TheDeviceSignsInOnceMapsThePlayerOnceAndGameDataIsWritten) {
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  ashvale::GameSparksScript script;
  script.deviceId = "host-device-A";
  script.deviceAuthentication = {ashvale::GameSparksScript::Answer::Data(R"({"userId":"gs-player-1","newPlayer":true})").After(0.5)};
  script.logEvents["mapUserWithNimbrel"] = {ashvale::GameSparksScript::Answer::Data(R"({"result":{"status":"ok","data":{}}})").After(0.5)};
  auto client = std::make_shared<ashvale::ScriptedGameSparksClient>(script);
  // Set before the run, because the services are registered during start-up. The test keeps its
  // own shared pointer to read the recorded requests once the run has ended.
  ashvale::GameServices::SetGameBackendClientForTests(client);

  enum class Step { SigningIn, Writing, Done } step = Step::SigningIn;
  int written = 0;
  std::string writeError;
  bool registeredAtReady = false;
  ashvale::host::HostOptions options = Options(services, 400);
  options.beforeFrame = [&](int) {
    if (!ashvale::QVServices::isReady()) return;
    switch (step) {
      case Step::SigningIn: {
        // Assigned again on each ready frame of this step, so the value that remains is from the
        // frame that issues the write.
        registeredAtReady = ashvale::ServiceLocator::Instance().HasService<ashvale::IGameBackendService>();
        const ashvale::AuthenticationGBSModule* authentication = ashvale::GameBackendModules::AuthenticationModule();
        // Being signed in is not enough: the mapping request must also have reached the client, so
        // the write cannot be issued ahead of it.
        if (!authentication || !authentication->IsAuthenticated() || client->CountLogEvents("mapUserWithNimbrel") < 1)
          return;
        ashvale::PersistencyGBSModule* persistency = ashvale::GameBackendModules::PersistencyModule();
        if (!persistency) return;
        // Issued once, since the step changes right after it. The callbacks capture locals by
        // reference, which is sound because the run ends inside this test's scope.
        persistency->SetData(
            "save_data", R"({"stars":3})", [&] { ++written; },
            [&](const ashvale::GameBackendServiceException& error) { writeError = error.what(); });
        step = Step::Writing;
        return;
      }
      case Step::Writing:
        // Success and failure both end the wait. If neither callback comes within the 400 frames,
        // the step stays at Writing and the check after the run fails.
        if (written || !writeError.empty()) step = Step::Done;
        return;
      case Step::Done:
        return;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  EXPECT_TRUE(registeredAtReady);
  ASSERT_EQ(step, Step::Done);
  EXPECT_EQ(written, 1) << writeError;
  ASSERT_EQ(client->DeviceAuthentications().size(), 1u);
  EXPECT_EQ(client->DeviceAuthentications()[0].Field("deviceId"), "host-device-A");
  // Also guards the lookup below, whose iterator is dereferenced without a check against the end.
  ASSERT_EQ(client->CountLogEvents("mapUserWithNimbrel"), 1u);
  const std::string userId = Json::parse(Preference("userService_UserId")).get<std::string>();
  ASSERT_FALSE(userId.empty());
  const auto& events = client->LogEvents();
  const auto mapping = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.eventKey == "mapUserWithNimbrel"; });
  EXPECT_EQ(AttributeOf(*mapping, "nimbrelUserID"), userId);
  // The scripted sign-in answered newPlayer as JSON true; the attribute carries it as the text
  // True.
  EXPECT_EQ(AttributeOf(*mapping, "newUser"), "True");
  ASSERT_EQ(client->CountLogEvents("setGameData"), 1u);
  const auto write = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.eventKey == "setGameData"; });
  EXPECT_EQ(AttributeOf(*write, "nimbrelUserID"), userId);
  EXPECT_EQ(AttributeOf(*write, "dataKey"), "save_data");
  // The mapping and the write are the only log events; the device sign-in is recorded in its own
  // list.
  EXPECT_EQ(events.size(), 2u);

  // What the install keeps of the backend.
  EXPECT_EQ(Preference("gamesparksDeviceID"), R"("host-device-A")");
  EXPECT_EQ(Preference("gamesparksPlayerID"), R"("gs-player-1")");
  EXPECT_EQ(Preference("gamesparksNimbrelMappingSucceeded"), "1") << "a flag is kept as 1";
}

TEST_F(GameBackendHost, ADefaultRunCreatesNoGameBackendService) {
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  int readyFrames = 0;
  bool registered = false;
  bool sceneObject = false;
  ashvale::host::HostOptions options = Options(services, 200);
  options.beforeFrame = [&](int) {
    if (!ashvale::QVServices::isReady()) return;
    ++readyFrames;
    // Latched, so a service present in even one ready frame is caught.
    registered = registered || ashvale::ServiceLocator::Instance().HasService<ashvale::IGameBackendService>();
    platform::Engine* engine = platform::Engine::Current();
    sceneObject = sceneObject || (engine && engine->Find(std::string(ashvale::QVServices::GameBackendResource) + "(Clone)"));
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  // Keeps the absence checks from passing on a run whose services were hardly ever ready.
  EXPECT_GT(readyFrames, 50);
  EXPECT_FALSE(registered);
  EXPECT_FALSE(sceneObject);
  EXPECT_EQ(ashvale::GameBackendModules::AuthenticationModule(), nullptr);
  EXPECT_EQ(Preference("gamesparksDeviceID"), "");
}

}  // namespace
