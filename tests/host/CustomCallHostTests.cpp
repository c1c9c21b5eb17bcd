// Through the host's start-up: the game binds the sheets' hooks and custom tap calls before its data
// load reads them, the board's objects carry the bound operations, in the running camp a paid chest
// that gives its contents is saved at once through the game's save path, and an alarm-bonus object
// binds to its clock.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TermsAccepted.h"
#include "app/QVServices.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/Component_AlarmBonus.h"
#include "board/Component_OnTapBehavior.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/QVAlarmClockManager.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "game/CurrencyStorageCalls.h"
#include "game/GameBoardContext.h"
#include "game/GameBoardHooks.h"
#include "game/GameCustomCallServices.h"
#include "host/Host.h"
#include "platform/engine/EngineLog.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

class CustomCallHost : public ::testing::Test {
 protected:
  ~CustomCallHost() override { std::filesystem::remove_all(m_dir); }
  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-calls");
};

TEST_F(CustomCallHost, TheGameBindsTheSheetsCallsAndSavesAPaidGrantAtOnce) {
  if (ashvale::QVServices::isReady()) {
    // An earlier test of this process booted the services: this start runs alone in a fresh process.
    std::filesystem::create_directories(m_dir);
    const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=CustomCallHost.* > '" + (m_dir / "alone.log").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / "alone.log");
    return;
  }
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 60.0;
  options.dataDir = m_dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.frames = 700;
  options.level = "Level_Home";

  bool checked = false;
  bool storageBound = false;
  bool orbBound = false;
  bool gameServices = false;
  bool granted = false;
  platform::Handle<ashvale::DrawnObject> alarmBonus;
  std::string boundClock;
  const int listener = platform::EngineLog::AddMessageListener(
      [&](const std::string& text, const std::string&, platform::LogType) {
        if (ashvale::DrawnObject* bonus = alarmBonus.Get(); bonus != nullptr && boundClock.empty()) {
          const auto* component = bonus->gameObject().GetComponent<ashvale::Component_AlarmBonus>();
          if (component != nullptr && component->AlarmClock() != nullptr) boundClock = component->AlarmClock()->id;
        }
        if (checked || text.find("Level Level_Home: state Playing") == std::string::npos) return;
        checked = true;
        using ashvale::MatchObjectDefinition;
        const auto storage = MatchObjectDefinition::Definitions["Stone_6"];
        storageBound = storage && storage->Event_CreatedFunction == &ashvale::CurrencyStorageCalls::Created_CurrencyStorage &&
                       storage->Event_DestroyedFunction == &ashvale::CurrencyStorageCalls::Destroyed_CurrencyStorage;
        const auto orb = MatchObjectDefinition::Definitions["Loot_Orb_1_Root"];
        orbBound = orb && orb->TapBehavior &&
                   orb->TapBehavior->Event_CustomTapFunction == &ashvale::Component_OnTapBehavior::Drop_Loot_CustomLootOnly;
        gameServices = dynamic_cast<ashvale::GameCustomCallServices*>(
                           &ashvale::GameBoardContext::CurrentBoardContext().CustomCalls()) != nullptr;
        // The camp's alarm-bonus object binds to the first clock on its first frame.
        alarmBonus = ashvale::DrawnObject::CreateInFreeCell(*ashvale::GameBoardContext::CurrentBoard(), "Alarm_Bonus_0", ashvale::ItemSource{});
        // A bought gold chest carrying a flower gives it and goes.
        ashvale::DrawnObject* chest = ashvale::DrawnObject::CreateAtPointAndSwoopToFreeCell(*ashvale::GameBoardContext::CurrentBoard(), 
            "Chest_Red_1", {0.0f, 0.0f}, nullptr, ashvale::ItemSource::Custom("test"), {},
            ashvale::DrawnObject::ShakeCamera::No, ashvale::DrawnObject::k_defaultParticleZPush);
        if (chest == nullptr) return;
        chest->CustomLootBundle().AddLoot("Dreamflower_6", ashvale::ItemSource::Custom("test"));
        if (ashvale::Component_OnTapBehavior* taps = ashvale::Component_OnTapBehavior::GetOrAdd(*chest)) {
          taps->CustomCall_StarterPackGoldChestOpen();
          granted = true;
        }
      });
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  platform::EngineLog::RemoveMessageListener(listener);

  ASSERT_TRUE(checked);
  EXPECT_TRUE(storageBound) << "the storage hooks of the object sheet";
  EXPECT_TRUE(orbBound) << "the loot orb's custom tap call";
  EXPECT_TRUE(gameServices) << "the board's calls answer from the game";
  ASSERT_TRUE(granted);
  EXPECT_EQ(boundClock, "alarm_bonus_1") << "the bonus template carries its alarm component";
  // The grant's own save: the camp with the essential files, in the frame of the grant (before the
  // quit path's save).
  const auto entries = log.Entries();
  int grantSave = -1;
  int quitSave = -1;
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const std::string& message = entries[static_cast<std::size_t>(i)].message;
    if (grantSave < 0 && message.find("Game: saving Level_Home after a paid grant") != std::string::npos) grantSave = i;
    if (quitSave < 0 && message.find("Game: saving the level Level_Home") != std::string::npos) quitSave = i;
  }
  EXPECT_GE(grantSave, 0);
  EXPECT_GT(quitSave, grantSave);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
