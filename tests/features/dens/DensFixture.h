#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../backend/dens/DenServerFixture.h"
#include "app/AVConsts.h"
#include "app/Context.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/TermTable.h"
#include "features/dens/DensPlaceholders.h"
#include "features/dens/DensScreens.h"
#include "features/dens/DensUI.h"
#include "features/dens/DensViewPanel.h"
#include "features/dens/DensViewSearch.h"
#include "features/dens/emblem/DensEmblemDefinition.h"
#include "features/social/PictovellReportManager.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "support/OwnSlot.h"
#include "support/PictovellServiceDouble.h"
#include "ui/dialogs/PopupQueue.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/FullscreenController.h"

namespace ashvale::testing_dens {

// The dens UI on its own templates over the loopback game server: the player signed in, the den
// service loaded, the shipped texts and emblems, the report service a double, and the camp's dragon
// power as the test sets it.
class DensScreensFixture : public DenServerFixture {
 protected:
  void SetUp() override {
    DenServerFixture::SetUp();
    std::ifstream in(std::string(ASHVALE_CONTENT_DIR) + "/Localization/terms.json");
    std::stringstream text;
    text << in.rdbuf();
    TermTable::LoadFromJson(text.str(), "content");
    TermTable::SetLanguage("en");
    platform::LocalizationRuntime::MarkInitialized();
    QVDenUtils::SetLogSink([this](const std::string& line) { warnings.push_back(line); });
    PictovellReportManager::Instance().ResetForTests();
    PictovellReportManager::Instance().SetEnabledForTests(true);
    ServiceBatch batch;
    batch.Add<IPictovellService>(reportService);
    batch.Add<ITimerService>(serverClock);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    Context::GetInstance().CreateContext(AVConsts::SETTINGS__CONTEXT_KEY, ForceOverride::Yes);
    (void)Context::GetInstance().PutData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::DEN_FEATURE_ENABLED, true,
                                         IfExists::Update);
    QVDenUtils::IsDensFeatureUnlocked(true);
    QVDenUtils::Services utils;
    utils.campDragonPower = [this] { return campPower; };
    QVDenUtils::SetServices(utils);
    DensUI::Services ui;
    ui.initializeGroupService = [] {};
    ui.retrieveMyGroup = [this] { Keep(QVNakamaGroupService::RetrieveMyGroupAsync()); };
    ui.refreshMembers = [this](const std::string& id) { Keep(QVNakamaGroupService::RetrieveMembersAsync(id, true)); };
    ui.hasCampProfile = [] { return true; };
    ui.canAccessDensUI = [] { return true; };
    ui.nowSeconds = [this] { return now += 100.0; };
    ui.notchOffset = [] { return 0; };
    DensUI::SetServices(std::move(ui));
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    DensEmblemDefinition::Load();
    // The chest panel belongs to the den chest's screens; a stand-in of its template serves here.
    DensPlaceholders::RegisterPanelTemplate(engine, "Dens-Panel-DenChest");
    DensScreens::RegisterTemplates(
        engine, +[]() -> QVNakamaGroupService& { return QVNakamaGroupService::Current(); },
        +[]() -> ProfanityFilterConnection& { return ProfanityFilterConnection::Current(); });
  }
  void TearDown() override {
    // The shell's requests still on their way end before the server goes.
    Pump([this] {
      for (const auto& ended : pending)
        if (!ended()) return false;
      DensUI* ui = DensUI::Instance();
      const auto* search = ui ? dynamic_cast<DensViewSearch*>(ui->View(DensUI::DensPanelType::Search)) : nullptr;
      return !search || !search->IsBusy();
    });
    DensEmblemDefinition::SetDefinition(std::nullopt);
    DensUI::SetServices(DensUI::DefaultServices());
    PictovellReportManager::Instance().ResetForTests();
    ServiceLocator::Instance().Destroy();
    Context::Destroy();
    DenServerFixture::TearDown();
  }

  template <class T>
  void Keep(platform::Task<T> task) {
    pending.emplace_back([task] { return task.IsCompleted(); });
  }

  // Frames until the condition holds (a minute at most); whether it came to hold.
  bool Pump(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.Advance(0.016);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // The dens UI made, its den service loaded and the dens opened on their first panel.
  DensUI& Opened() {
    engine.InstantiateTemplate(DensUI::kTemplateName);
    engine.RunFrames(1, 0.1);
    Initialize();
    DensUI* ui = DensUI::Instance();
    EXPECT_NE(ui, nullptr);
    ui->OpenMainPanel();
    engine.RunFrames(1, 0.1);
    return *ui;
  }

  static bool Shown(const DensViewPopup* popup) { return popup && popup->gameObject().activeInHierarchy(); }
  // The error popup's message, or empty when none shows.
  static std::string ErrorShown() {
    const auto* error = dynamic_cast<DensViewError*>(DensUI::Instance()->Popup(DensUI::DensPopupType::Error));
    if (!Shown(error)) return {};
    return error->_textMessage.Get()->text();
  }
  static std::string ErrorTitle() {
    const auto* error = dynamic_cast<DensViewError*>(DensUI::Instance()->Popup(DensUI::DensPopupType::Error));
    return Shown(error) ? error->_textTitle.Get()->text() : std::string();
  }
  static std::string Term(const char* term) { return ScriptLocalization::Get(term); }
  std::string Dump() { return platform::UIDump::Text(engine); }

  std::shared_ptr<testing_support::PictovellServiceDouble> reportService =
      std::make_shared<testing_support::PictovellServiceDouble>();
  std::shared_ptr<testing_support::ServerClockDouble> serverClock =
      std::make_shared<testing_support::ServerClockDouble>();
  std::vector<std::function<bool()>> pending;
  std::int32_t campPower = 1000;
  double now = 1000.0;
  // The test's own full-screen requests and popup queue.
  testing_support::OwnSlot<FullscreenController> fullscreen;
  testing_support::OwnSlot<PopupQueue> popups;
  // The test's own den utilities: services, switch and listeners go with it.
  testing_support::OwnSlot<QVDenUtils> denUtils;
};

}  // namespace ashvale::testing_dens
