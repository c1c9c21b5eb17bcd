// The camp profile editor's save against the loopback game server: the profile, then the camp
// statistics.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ProfanityFilterModule.h"
#include "app/IBXIDService.h"
#include "backend/FriendServiceFixture.h"
#include "features/friends/ProfanityFilter.h"
#include "services/MockBxidService.h"
#include "core/TermTable.h"
#include "features/friends/Component_NGUI_EditCampProfile.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale::testing_friends {
namespace {

using Editor = Component_NGUI_EditCampProfile;

// The test's own filter connection (its OwnSlot), as the game's root answers the one in use.
ProfanityFilterConnection& FilterConnectionInUse() {
  // Looked up at each call, so the editor reaches whichever connection is current when it asks,
  // not one fixed at registration.
  return ProfanityFilterConnection::Current();
}

// Runs the editor against two local servers, the game server of the base fixture and a profanity
// filter of its own. The filter module and the connection hold the same three credential strings,
// which have to stay equal when either is edited.
class EditCampProfileServerTest : public FriendServiceFixture {
 protected:
  void SetUp() override {
    FriendServiceFixture::SetUp();
    ServiceBatch batch;
    batch.Add<ISocialModuleFriendService>(service);
    batch.Add<IBXIDService>(std::make_shared<MockBxidService>());
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    std::string problem;
    // Port 0 lets the system pick a free port, so the base URL can be read only after the start
    // has succeeded.
    ASSERT_TRUE(filter.Start("127.0.0.1", 0, &problem)) << problem;
    filterConnection->Configure({filter.BaseUrl(), "5895959", "seed", "secret"});
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
        "Script/Setting_Edit_Profile_Default_Name": {"en": "Camp"},
        "Script/Settings_Change_Confirmation": {"en": "Now called {0}."}}})",
                                        "editor terms"));
    platform::LocalizationRuntime::MarkInitialized();
    scene.emplace(engine);
    Editor::RegisterTemplates(engine, PlayedBoard(), FilterConnectionInUse);
    Editor::PlaySound = [](SoundClipId) {};
  }
  // The scene is built on the base fixture's engine, so it is reset before the base tears down.
  // That is also why it is an optional and not a plain member.
  void TearDown() override {
    Editor::PlaySound = nullptr;
    PopupManager::CloseAll();
    scene.reset();
    filter.Stop();
    FriendServiceFixture::TearDown();
  }
  std::optional<testing_support::DialogScene> scene;
  loopback::ProfanityFilterModule filter{{"5895959", "seed", "secret", {"darn"}}};
  // The filter's settings and transport, the test's.
  testing_support::OwnSlot<ProfanityFilterConnection> filterConnection;
};

TEST_F(EditCampProfileServerTest, ASavedProfileIsFollowedByTheCampStatistics) {
  ASSERT_TRUE(service->CanSetCampProfile());
  PopupManager::Show(ModalDialogDefinition::Create(Editor::kPrefabName), PopupAdditionMode::STACK);
  Editor* editor = testing_support::SettledDialog<Editor>();
  ASSERT_NE(editor, nullptr);
  // No name has been stored yet, so the editor proposes one: the "Camp" term followed by " #".
  EXPECT_THAT(platform::UIDump::Text(engine), testing::HasSubstr("Camp #"));

  Answer("create_profile", R"({"status_code":0,"payload":{"tag":"NEW9"}})");
  editor->CampNameInput->SetValue("Moss Camp");
  editor->OnCampProfileSaveClicked();
  // The statistics request is the last of the chain, so waiting for it also covers the filter
  // check and the profile request before it.
  ASSERT_TRUE(RunUntil([&] { return server.Record().Count("/v2/rpc/update_user_stats") == 1; }));
  RunFrames(20);  // the statistics' answer arrives
  EXPECT_EQ(server.Record().Count("/v2/rpc/create_profile"), 1);
  EXPECT_EQ(server.Record().Count("/v2/rpc/update_user_stats"), 1);
  EXPECT_EQ(service->GetMyUserModel()->CampName, "Moss Camp");
  // The name went through the profanity filter first.
  ASSERT_EQ(filter.Record().Entries().size(), 1u);
  EXPECT_EQ(filter.Record().Entries()[0].status, 200);
  // The filter receives the name as a hash under idHash. The expected value is computed with the
  // loopback module's own hash function, so both sides must hash the same bytes.
  EXPECT_NE(filter.Record().Entries()[0].rpcPayload.find(R"("idHash":")" + loopback::SecretHash("Moss Camp")), std::string::npos)
      << filter.Record().Entries()[0].rpcPayload;
}

}  // namespace
}  // namespace ashvale::testing_friends
