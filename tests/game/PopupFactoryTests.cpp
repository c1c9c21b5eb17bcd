// The popup factory's openers against a running popup queue: where each puts its dialog in the
// queue, what the challenge openers refuse or clear, and the dragon-mission screens that open at
// once under their own root.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "core/TermTable.h"
#include "game/PopupFactory.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LocalizationRuntime.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"
#include "support/ShopWindowDouble.h"
#include "ui/dialogs/PopupQueue.h"
#include "ui/UberShop.h"
#include "ui/dialogs/ChallengeExitDefinition.h"
#include "game/dialogs/Component_UGUI_ModalConfirmPurchase.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/VictoryPopupDialogDefinition.h"
#include "ui/hooks/UIGameHooks.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

constexpr const char* kCountdown = "ModalChallengeCountdown";
constexpr const char* kOther = "ModalOther";

// The hub screen of the dragon missions as its template carries it: it records what it was shown.
class RecordingHub final : public platform::Component, public IDragonMissionsHubScreen {
 public:
  RecordingHub() : platform::Component(platform::Ticks::None) {}
  void Show(const std::string& worldId, std::function<void()> closeCallback) override {
    shownWorld = worldId;
    close = std::move(closeCallback);
  }
  std::string shownWorld;
  std::function<void()> close;
};

class PopupFactoryTest : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  PopupFactoryTest() {
    UIGameHooks hooks;
    hooks.canMakePurchase = [this] { return purchasesAllowed; };
    platform::LocalizationRuntime::MarkInitialized();
    EXPECT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
        {"Script/Dialog_Purchase_Fail_Title", "Script/Dialog_Purchase_Fail_Body", "Dialogs/Online_Connection_Warning",
         "Script/Dialog_PurchaseFail_NoPurchaseMode_Title", "Script/Dialog_PurchaseFail_NoPurchaseMode_Body",
         "Script/Button_Okay"}));
    dialogs = std::make_unique<testing_support::DialogScene>(engine, std::move(hooks));
    for (const char* name : {kCountdown, kOther, ChallengeExitDefinition::kPrefabName})
      NGUI_GenericPopupDialog::RegisterTemplate(engine, name);
    engine.RegisterTemplate(PopupFactory::kDragonMissionsPrefab,
                            [](platform::GameObject& root) { root.AddComponent<RecordingHub>(); });
    AnalyticsRecorder::Clear();
    PopupFactory::UsePopups([] { return &PopupQueue::Current(); });
  }
  ~PopupFactoryTest() override {
    PopupFactory::UsePopups({});
    dialogs.reset();
    UiAnalytics::SetSender(nullptr);
    AnalyticsRecorder::Clear();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  static std::vector<std::string> QueuedNames() {
    std::vector<std::string> names;
    for (const auto& definition : PopupManager::Queue()) names.push_back(definition->PrefabName);
    return names;
  }
  static std::vector<std::string> FunnelSteps() {
    std::vector<std::string> steps;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == "challenge_funnel") steps.push_back(event.data.at("step"));
    return steps;
  }
  static std::string HeaderOf(const std::shared_ptr<ModalDialogDefinition>& definition) {
    const auto notice = std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(definition);
    return notice ? notice->HeaderText : std::string();
  }

  testing_support::OwnSlot<UberShopHooks> uberShopHooks;  // the shop entry point's hooks of the test
  testing_support::LogCapture log;
  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> dialogs;
  bool purchasesAllowed = true;
};

TEST_F(PopupFactoryTest, BuyTimeOutsideAChallengeLevelOnlyLogs) {
  PopupFactory::ShowBuyTimePopup();
  EXPECT_EQ(PopupManager::QueuedCount(), 0u);
  EXPECT_TRUE(FunnelSteps().empty());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Tried to show 'ModalBuyTime' while not in a challenge level!"), std::string::npos);
}

TEST_F(PopupFactoryTest, TheChallengeExitClearsEveryCountdownIncludingTheOneOnScreen) {
  PopupManager::Show(kCountdown, PopupAdditionMode::STACK);
  Frames(10);
  ASSERT_TRUE(PopupManager::IsShowing(kCountdown));
  PopupManager::Show(kCountdown, PopupAdditionMode::ENQUEUE);
  PopupManager::Show(kOther, PopupAdditionMode::ENQUEUE);

  PopupFactory::ShowChallengeExitOptions();
  Frames(20);
  EXPECT_FALSE(PopupManager::IsInQueue(kCountdown));
  EXPECT_FALSE(PopupManager::IsShowing(kCountdown));
  EXPECT_TRUE(PopupManager::IsShowing(ChallengeExitDefinition::kPrefabName));
  EXPECT_EQ(QueuedNames(), (std::vector<std::string>{ChallengeExitDefinition::kPrefabName, kOther}));
  EXPECT_EQ(FunnelSteps(), std::vector<std::string>{"stuck"});

  // Its buttons: the shop on the challenge tab; more time (refused outside a challenge level).
  const auto exit = std::dynamic_pointer_cast<ChallengeExitDefinition>(PopupManager::CurrentDefinition());
  ASSERT_NE(exit, nullptr);
  EXPECT_FALSE(exit->CloseWithExternalTap);
  testing_support::ShopWindowDouble shop;
  exit->OnShopClicked();
  EXPECT_EQ(shop.breadcrumbs, std::vector<std::string>{"challenge"});
  exit->OnTimeClicked();
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(PopupFactoryTest, TheNetworkErrorWaitsBehindTheQueueWhileNoticesAndConfirmationsGoInFront) {
  std::vector<std::string> sent;
  UiAnalytics::SetSender([&sent](const std::string& screen, const std::string& button) {
    sent.push_back(screen + "/" + button);
  });
  PopupManager::Show(kOther, PopupAdditionMode::STACK);
  Frames(10);
  PopupFactory::ShowGenericNetworkError();
  PopupFactory::ShowGenericPurchaseFailed(false, PopupAdditionMode::STACK);
  ASSERT_EQ(PopupManager::QueuedCount(), 3u);
  EXPECT_EQ(HeaderOf(PopupManager::Queue()[0]), "Script/Dialog_Purchase_Fail_Title");
  EXPECT_FALSE(PopupManager::Queue()[0]->CloseWithExternalTap);
  EXPECT_EQ(PopupManager::Queue()[1]->PrefabName, kOther);
  const auto error = std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(PopupManager::Queue()[2]);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->BodyText, "Dialogs/Online_Connection_Warning");

  PopupFactory::ShowConfirmPurchasePopup("Buy?", "Body", CurrencyID::Premium, 30, nullptr, nullptr, nullptr, false,
                                         true, nullptr, false);
  const auto confirm =
      std::dynamic_pointer_cast<Component_UGUI_ModalConfirmPurchase::ModalDefinition>(PopupManager::Queue()[0]);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->PrefabName, "ModalDialogConfirmPurchase_UGUI");
  EXPECT_EQ(confirm->Cost, 30);
  EXPECT_FALSE(confirm->ObscureScreen);
  EXPECT_TRUE(confirm->CloseWithExternalTap);

  // While purchases are barred a gem price is not offered.
  purchasesAllowed = false;
  PopupFactory::ShowConfirmPurchasePopup("Buy?", "Body", CurrencyID::Premium, 30, nullptr, nullptr, nullptr, false,
                                         true, nullptr, false);
  EXPECT_EQ(HeaderOf(PopupManager::Queue()[0]), "Script/Dialog_PurchaseFail_NoPurchaseMode_Title");

  PopupFactory::ShowLevelExitOptions();
  EXPECT_EQ(PopupManager::Queue()[0]->PrefabName, "ModalDialog_LevelOptions");
  EXPECT_EQ(sent, std::vector<std::string>{"InLevel/LevelOptionsButton"});
  PopupFactory::ShowVictoryAnimation("Victory!", nullptr);
  const auto victory = std::dynamic_pointer_cast<VictoryPopupDialogDefinition>(PopupManager::Queue()[0]);
  ASSERT_NE(victory, nullptr);
  EXPECT_EQ(victory->TitleText(), "Victory!");
  EXPECT_FALSE(victory->ObscureScreen);
  PopupManager::CloseAll();
}

TEST_F(PopupFactoryTest, DragonMissionsOpenAtOnceUnderTheirOwnRootPastTheQueue) {
  PopupManager::Show(kOther, PopupAdditionMode::STACK);
  Frames(10);
  int closed = 0;
  PopupFactory::ShowDragonMissions("World_2", [&closed] { ++closed; });
  platform::Transform* root = UIPanelManager::GetRootTransform(UIPanelType::UGUI_DragonMissions);
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->children().size(), 1u);
  auto* hub = root->children()[0]->gameObject().GetComponent<RecordingHub>();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->shownWorld, "World_2");
  hub->close();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(PopupManager::QueuedCount(), 1u) << "the queue holds only what it held";
  EXPECT_TRUE(PopupManager::IsShowing(kOther));

  // A template that is not there opens nothing.
  PopupFactory::ShowDragonMissionsPrep("Mission_1", [] {});
  EXPECT_EQ(root->children().size(), 1u);
}

}  // namespace
}  // namespace ashvale
