// The cloud-settings button and the cloud indicator as a link runs, against the loopback server
// and store: disconnected before any link, the spinner while the link works, connected once it is
// up, the failure mark after a shown error, and the spinner at a relaunch whose relink has not yet
// built its back end. The indicator reads only while cloud save is active.
#include <gtest/gtest.h>

#include <string>

#include "CloudLinkFixture.h"
#include "backend/cloud/CloudSaveHud.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UILabel.h"

namespace ashvale {
namespace {

using namespace cloud_link_test;  // NOLINT(google-build-using-namespace)
using Button = HUD_Button_CloudSettings::eCloudSaveDisplayState;
using Indicator = HUD_CloudIndicator::CloudSaveDisplayState;

class CloudHudTest : public CloudLinkTest {
 protected:
  CloudHudTest() {
    platform::GameObject* buttonObject = save.engine.CreateGameObject("CloudButton");
    button = buttonObject->AddComponent<HUD_Button_CloudSettings>();
    button->Manager = [this] { return static_cast<const QVCloudSaveManager*>(manager.get()); };
    const auto child = [this](platform::GameObject& parent, const char* name) {
      return save.engine.CreateGameObject(name, &parent.transform());
    };
    button->Container_Connected = child(*buttonObject, "Container_Connected");
    button->Container_Disconnected = child(*buttonObject, "Container_Disconnected");
    button->Container_Spinner = child(*buttonObject, "Container_Spinner");
    button->Container_SyncFailed = child(*buttonObject, "Container_SyncFailed");
    platform::GameObject* indicatorObject = save.engine.CreateGameObject("CloudState_Indicator");
    indicator = indicatorObject->AddComponent<HUD_CloudIndicator>();
    indicator->Manager = button->Manager;
    indicator->Container_Connected = child(*indicatorObject, "Container_Connected");
    indicator->Container_Uploading = child(*indicatorObject, "Container_Uploading");
    indicator->Container_SyncFailed = child(*indicatorObject, "Container_SyncFailed");
    indicator->Label_State = child(*indicatorObject, "Label_State")->AddComponent<platform::UILabel>();
  }

  // The button's four looks as shown: connected, disconnected, spinner, failure mark.
  std::string Looks() {
    std::string looks;
    for (const auto* container : {&button->Container_Connected, &button->Container_Disconnected,
                                  &button->Container_Spinner, &button->Container_SyncFailed})
      looks += container->Get()->activeSelf() ? "1" : "0";
    return looks;
  }
  std::string Words() { return indicator->Label_State.Get()->text(); }

  HUD_Button_CloudSettings* button = nullptr;
  HUD_CloudIndicator* indicator = nullptr;
};

TEST_F(CloudHudTest, TheButtonAndTheIndicatorFollowTheLink) {
  Frame();
  EXPECT_EQ(Looks(), "0100") << "no manager: disconnected";
  EXPECT_EQ(Words(), "");
  EXPECT_FALSE(indicator->Container_Connected.Get()->activeSelf()) << "the icons are hidden from the start";

  StoreRow("_playerData", R"({"0":1})");
  login.playerId = "player-hud";
  Launch();
  Frame();
  EXPECT_EQ(HUD_Button_CloudSettings::GetState(manager.get()), Button::Saving);
  EXPECT_EQ(Looks(), "0010") << "the spinner while the link works";
  EXPECT_EQ(Words(), "") << "not active yet";

  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  Frame();
  EXPECT_EQ(Looks(), "1000");
  EXPECT_EQ(HUD_CloudIndicator::GetState(manager.get()), Indicator::Connected);
  EXPECT_EQ(Words(), "Script/Cloudsave_Status_OK");

  manager->Show_HudError();
  Frame();
  EXPECT_EQ(Looks(), "0001") << "the failure mark after a shown error";
  EXPECT_EQ(Words(), "Script/Cloudsave_Status_OK") << "the indicator looks at failed files only";

  // The next start: the stored state is active, and the relink has no back end yet.
  Stop();
  save.StartManager();
  CloudSaveServices services;
  manager = std::make_shared<QVCloudSaveManager>(std::move(services), CloudClusterSettings{"127.0.0.1", "k", 1, false});
  manager->LoadCloudState();
  Frame();
  EXPECT_TRUE(manager->IsActive());
  EXPECT_FALSE(manager->DidBuildStorage());
  EXPECT_EQ(Looks(), "0010") << "a relink pending shows the spinner";
  EXPECT_EQ(Words(), "Script/Cloudsave_Status_OK");
  manager->Deactivate("test");
  RunUntil([this] { return !manager->IsBusy(); }, 30.0);

  // A manager that never linked, after a shown error.
  manager = std::make_shared<QVCloudSaveManager>(CloudSaveServices{}, CloudClusterSettings{"127.0.0.1", "k", 1, false});
  manager->Show_HudError();
  save.engine.RunFrames(1, dt);
  EXPECT_EQ(Looks(), "0001") << "not active, no back end, a failure shown";
  EXPECT_EQ(Words(), "");
}

}  // namespace
}  // namespace ashvale
