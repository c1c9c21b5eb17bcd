// The camp copy for visitors through the loopback game server: the service's guards, the two
// functions' request shapes and how their answers (good, refused, malformed, dropped) are read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FriendApiFixture.h"
#include "backend/QVNakamaCloudService.h"

namespace ashvale {
namespace {

using loopback::GameServerModule;
using Files = ICloudService::Files;

// Runs the cloud service's uploads and downloads against the loopback game server and compares the
// answers with the requests the server recorded. Each helper starts a task, steps the fixture
// until it completes and passes on its result; a task that never completes comes back as an empty
// outer optional, so a hang cannot be mistaken for a refusal. The service is made before any
// sign-in, and a test that needs the server signs in on the same session afterwards.
class CloudServiceTest : public testing_friends::FriendServerFixture {
 protected:
  void SetUp() override {
    FriendServerFixture::SetUp();
    service = std::make_shared<QVNakamaCloudService>(session);
    service->Awake();
  }

  std::optional<bool> Upload(Files files) {
    platform::Task<bool> task = service->Upload(std::move(files));
    if (!RunUntil([&] { return task.IsCompleted(); })) return std::nullopt;
    return task.Result();
  }
  // Two layers of optional: the outer one is empty when the task did not complete, the inner one
  // when the service completed but gave no files.
  std::optional<std::optional<Files>> Download(std::vector<std::string> keys) {
    platform::Task<std::optional<Files>> task = service->Download(std::move(keys));
    if (!RunUntil([&] { return task.IsCompleted(); })) return std::nullopt;
    return task.Result();
  }

  std::shared_ptr<QVNakamaCloudService> service;
};

TEST_F(CloudServiceTest, WithoutASignInOrWithNothingToSendNoRequestIsMade) {
  EXPECT_EQ(Upload({{"Level_Home", "a"}}), false);
  EXPECT_EQ(Download({"Level_Home"}), std::make_optional(std::optional<Files>{}));
  SignIn();
  // Sending nothing counts as a success, while asking for nothing gives no files.
  EXPECT_EQ(Upload({}), true);
  EXPECT_EQ(Download({}), std::make_optional(std::optional<Files>{}));
  // The record covers all four calls, with and without the sign-in. The front() is evaluated only
  // when the check fails, so an empty record is not read.
  EXPECT_TRUE(Requests().empty()) << Requests().front();
}

TEST_F(CloudServiceTest, AnUploadSendsTheCampBeforeTheDragonsAndADownloadReadsThemBack) {
  SignIn();
  // The dragons are listed first here, yet the recorded request has the camp first, so the
  // caller's listing does not decide the order.
  EXPECT_EQ(Upload({{"_ownedMonsters", "H4sIdragons"}, {"Level_Home", "H4sIcamp"}}), true);
  // A key the server has no text for is left out of the result and does not fail the download.
  EXPECT_EQ(Download({"Level_Home", "_ownedMonsters", "Missing"}),
            (Files{{"Level_Home", "H4sIcamp"}, {"_ownedMonsters", "H4sIdragons"}}));
  EXPECT_THAT(Requests(),
              testing::ElementsAre(R"(rpc save_upload {"data":{"Level_Home":"H4sIcamp","_ownedMonsters":"H4sIdragons"}})",
                                   R"(rpc save_download {"keys":["Level_Home","_ownedMonsters","Missing"]})"));
  EXPECT_TRUE(reports.empty());
}

TEST_F(CloudServiceTest, AnyAnswerButStatusOneOrAPayloadOfTextsIsAFailure) {
  SignIn();
  struct Case {
    const char* name;
    std::string reply;  // empty: the server fails every try (gRPC 13), "drop": it drops every connection
    bool uploaded;
    bool downloaded;
  };
  // An upload looks at the status alone, a download also needs an object of texts: the payload
  // with the number 5 uploads as true but downloads as nothing.
  const std::vector<Case> cases{
      {"success", R"({"status_code":1,"payload":{"Level_Home":"x"}})", true, true},
      {"refused status", R"({"status_code":-1003,"payload":{"Level_Home":"x"}})", false, false},
      {"old success code", R"({"status_code":0,"payload":{"Level_Home":"x"}})", false, false},
      {"not an envelope", R"(["status_code",1])", false, false},
      {"not JSON", "status_code: 1", false, false},
      {"payload of numbers", R"({"status_code":1,"payload":{"Level_Home":5}})", true, false},
      {"payload an array", R"({"status_code":1,"payload":["x"]})", true, false},
      {"server error", "", false, false},
      {"dropped", "drop", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* rpc : {"save_upload", "save_download"}) {
      if (c.reply.empty() || c.reply == "drop") {
        GameServerModule::Fault fault = c.reply.empty() ? GameServerModule::Refuse(500, 13) : GameServerModule::Drop();
        fault.times = 1000;  // the client's own retries meet it too
        server.InjectFault(std::string("rpc/") + rpc, fault);
      } else {
        Answer(rpc, c.reply);
      }
    }
    EXPECT_EQ(Upload({{"Level_Home", "x"}}), c.uploaded);
    const std::optional<std::optional<Files>> files = Download({"Level_Home"});
    // Asserted, because the next line reads through the outer optional.
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(files->has_value(), c.downloaded);
  }
  // Failures of these functions are the caller's to count; nothing is reported here.
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace ashvale
