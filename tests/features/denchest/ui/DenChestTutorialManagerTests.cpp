// The den chest tips in order while the panel is open: only while the event runs, each closing the
// dialogs and the dens popup first, the next one due right after a den chest tip ends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "features/denchest/ui/DenChestTutorialManager.h"
#include "game/tips/table/TomeTip.h"

namespace ashvale {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DenChestTips : public ::testing::Test {
 protected:
  DenChestTutorialManager::Services Services() {
    DenChestTutorialManager::Services s;
    s.everShown = [this](const std::string& id) { return seen.contains(id); };
    s.showTip = [this](const std::string& id) {
      calls.push_back("show " + id);
      seen.insert(id);
    };
    s.eventOnGoing = [this] { return onGoing; };
    s.eligible = [this] { return eligible; };
    s.denCompleted = [this] { return completed; };
    s.closeDialogs = [this] { calls.push_back("close dialogs"); };
    s.closeDensPopup = [this] { calls.push_back("close dens popup"); };
    s.highlight = [this](bool on) { highlighted = on; };
    s.eventBus = [this] { return &bus; };
    return s;
  }
  // The tip dialog's end as the tips announce it.
  void Finish(const std::string& id) {
    auto tip = std::make_shared<TomeTip>(id, TomeTipSettings{}, "", "", HelpArrowTypeID{}, "", "");
    bus.RaiseEvent(SystemEventType::TomeTipFinishedShowing, tip);
    bus.ProcessSystemEvents();  // a frame later
    bus.ProcessSystemEvents();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const std::string& call : calls)
      if (call.starts_with("show ")) shown.push_back(call.substr(5));
    return shown;
  }

  DenChestTutorialManager::Bus bus;
  std::set<std::string> seen;
  std::vector<std::string> calls;
  bool onGoing = true, eligible = false, completed = false, highlighted = false;
};

TEST_F(DenChestTips, TheTipsFollowInOrderAsThePlayerBecomesEligibleAndTheDenCompletesTheChest) {
  DenChestTutorialManager tips(Services());
  tips.OnDenChestPanelOpen();
  EXPECT_THAT(calls, ElementsAre("close dialogs", "close dens popup", "show Den_Chest_Eligibility"));
  EXPECT_TRUE(highlighted);
  Finish("Den_Chest_Eligibility");
  EXPECT_FALSE(highlighted);
  EXPECT_THAT(Shown(), ElementsAre("Den_Chest_Eligibility")) << "not yet eligible: nothing more";
  tips.OnDenChestPanelClosed();
  EXPECT_FALSE(tips.Subscribed());

  // Eligible by the next opening, and the den finishes the chest while the tip is up.
  eligible = true;
  tips.OnDenChestPanelOpen();
  completed = true;
  Finish("Den_Chest_InProgress");
  EXPECT_THAT(Shown(), ElementsAre("Den_Chest_Eligibility", "Den_Chest_InProgress", "Den_Chest_NoPoints"));
  EXPECT_TRUE(tips.AllTutorialShown());
  tips.OnDenChestPanelClosed();

  calls.clear();
  tips.OnDenChestPanelOpen();
  EXPECT_THAT(calls, IsEmpty()) << "all seen: nothing is shown";
  EXPECT_FALSE(tips.Subscribed()) << "and nothing listens";
}

TEST_F(DenChestTips, NoTipWhileNoEventRunsAndAnotherTipsEndChecksNothing) {
  onGoing = false;
  DenChestTutorialManager tips(Services());
  tips.OnDenChestPanelOpen();
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_TRUE(tips.Subscribed()) << "a tip still unseen: it listens while open";
  onGoing = true;
  Finish("Shrine_FTUE");
  EXPECT_THAT(calls, IsEmpty()) << "another feature's tip does not check the triggers";
  Finish("Den_Chest_NoPoints");
  EXPECT_THAT(Shown(), ElementsAre("Den_Chest_Eligibility"));
  EXPECT_TRUE(DenChestTutorialManager::IsDenChestTutorial("Den_Chest_InProgress"));
  EXPECT_FALSE(DenChestTutorialManager::IsDenChestTutorial("Shrine_FTUE"));
}

}  // namespace
}  // namespace ashvale
