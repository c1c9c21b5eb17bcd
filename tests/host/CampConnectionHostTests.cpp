// The dragon house's camp-connection rewards through the program itself, as separate processes
// against the loopback key-value store serving the content's house document. Our copy of the
// document turns the rewards on, lets the house beacon stand at the sample camp's dragon power (5,
// where the content asks 10) and unlocks two of its three rewards from the first mood point on (the
// content keeps the rewards off, so other camp runs open nothing). In the camp, once the level is
// ready, the intro visits the house beacon and shows the camp tip, whose end opens the house's entry
// dialog; the player enters the house, reads its tip, taps the HUD's mood points and the gauge's
// claim button, whose claim dialog claims both rewards as it opens. The claim ends the process at
// its kill points: killed before its save set nothing of it is kept, killed after it the claimed
// ids and both orbs are; the next camp load delivers the orbs.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <vector>
#include <nlohmann/json.hpp>
#include <string>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "KvStoreServer.h"
#include "SavedFiles.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;

// Error lines: none, the sample A/B variant's experiment keys included.
std::size_t UnexpectedErrors(const std::string& log) {
  return Count(log, "[Error]");
}

class CampConnectionHost : public ::testing::Test {
 protected:
  ~CampConnectionHost() override { std::filesystem::remove_all(m_dir); }

  void SetUp() override {
    m_content = host_test::CopyContent(m_dir);
    nlohmann::json document =
        nlohmann::json::parse(testing_support::ReadFileText(m_content / "Data" / "DragonHomes.json"));
    document["data"]["Beacon"]["dp_threshold"] = 5;
    document["data"]["CCRewards"] = nlohmann::json::parse(R"({"Enabled": true, "Items": [
        {"RewardID": "dh_cc_1", "Moodpoints": 0, "PrefabName": "Stone_2", "Amount": 2},
        {"RewardID": "dh_cc_2", "Moodpoints": 0, "PrefabName": "Stone_3", "Amount": 1},
        {"RewardID": "dh_cc_3", "Moodpoints": 500, "PrefabName": "Stone_4", "Amount": 1}]})");
    host_test::WriteText(m_content / "Data" / "DragonHomes.json", document.dump());
    ASSERT_TRUE(host_test::PackContent(m_dir, m_content));
  }

  // Frame counts leave room for a slow load on a busy machine (the loads finish on worker threads).
  // The exit status as std::system gives it; killPoint names the test kill point to end at.
  int Start(const std::string& name, const std::string& data, int frames, const std::string& extra = {},
            const std::string& killPoint = {}) {
    host_test::KvStoreServer store(m_content);
    host_test::StoreTermsAccepted(m_dir / data);
    const std::string command = (killPoint.empty() ? std::string() : "ASHVALE_KILL_POINT=" + killPoint + " ") +
                                std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 5 --level Level_Home --data-dir '" + (m_dir / data).string() +
                                "' --content '" + m_content.string() + "' --packaged '" +
                                (m_dir / "packaged").string() + "'" + store.Argument() + " " + extra + " > '" +
                                (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }
  static bool Killed(int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 137);
  }

  // The player taps through the intro into the house and claims: each step waits for what it taps.
  std::string ClaimScript() {
    const std::string modal = "UIPanelManager/UI Canvas/UGUI_Modal/";
    const std::string tip = "UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton";
    const std::string enter = modal + "Canvas-DragonHouse_Beacon_Enter(Clone)/EnterButton";
    const std::string mood = "InLevel_UI/DragonHouseHUD(Clone)/MoodPointsHUD/Container/MoodPointsButton";
    const std::string claim = modal + "ModalDialog_CampConnectionRewards_UGUI(Clone)/ClaimButton";
    const std::string send = modal + "Modal_CampConnectionRewardsClaim_UGUI(Clone)/SendButton";
    const std::filesystem::path script = m_dir / "claim.touch";
    std::ofstream(script) << "1.00 await " << tip << "\n2.00 tap 0 " << tip << "\n"
                          << "2.10 await " << enter << "\n3.00 tap 0 " << enter << "\n"
                          << "3.10 await " << tip << "\n4.00 tap 0 " << tip << "\n"
                          << "4.10 await " << mood << "\n5.00 tap 0 " << mood << "\n"
                          << "5.10 await " << claim << "\n6.00 tap 0 " << claim << "\n"
                          << "6.10 await " << send << "\n7.00 tap 0 " << send << "\n";
    return "--script '" + script.string() + "'";
  }

  // The claimed reward ids of the saved house record (key 19 of the player data's house part, 68).
  std::vector<std::string> SavedClaims(const std::string& data) {
    const nlohmann::json player = host_test::SavedFile(m_dir / data, m_dir, "_playerData");
    std::vector<std::string> ids;
    if (player.is_object() && player.contains("68") && player["68"].contains("19"))
      for (const auto& [key, id] : player["68"]["19"].items()) ids.push_back(id.get<std::string>());
    return ids;
  }
  // The objects the orbs of the camp's bring-home rewards carry, "Stone_2 Stone_2 | Stone_3".
  std::string SavedBringHome(const std::string& data) {
    const nlohmann::json bringHome = host_test::SavedFile(m_dir / data, m_dir, "_BringHome");
    std::string text;
    if (!bringHome.is_object() || !bringHome.contains("0")) return text;
    for (const auto& [key, orb] : bringHome["0"].items()) {
      text += text.empty() ? "" : " | ";
      std::string inside;
      if (orb.contains("11") && orb["11"].contains("1"))
        for (const auto& [index, object] : orb["11"]["1"].items())
          inside += (inside.empty() ? "" : " ") + object.value("1", std::string("?"));
      text += inside;
    }
    return text;
  }

  // The contents of the loot orbs saved on the camp's board that carry camp-connection stones.
  std::vector<std::string> SavedCampOrbs(const std::string& data) {
    const nlohmann::json camp = host_test::SavedFile(m_dir / data, m_dir, "Level_Home");
    std::vector<std::string> orbs;
    if (!camp.is_object() || !camp.contains("2")) return orbs;
    for (const auto& [guid, object] : camp["2"].items()) {
      if (object.value("1", std::string()).rfind("Loot_Orb", 0) != 0 || !object.contains("11") ||
          !object["11"].contains("1"))
        continue;
      std::string inside;
      for (const auto& [index, item] : object["11"]["1"].items())
        inside += (inside.empty() ? "" : " ") + item.value("1", std::string("?"));
      if (inside.find("Stone_2") != std::string::npos || inside.find("Stone_3") != std::string::npos)
        orbs.push_back(inside);
    }
    std::sort(orbs.begin(), orbs.end());
    return orbs;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-dh-camp-connection");
  std::filesystem::path m_content;
};

TEST_F(CampConnectionHost, ChangedContent_TheCampIntroLeadsToTheClaimWhoseOrbsTheNextCampLoadDelivers) {
  const std::string script = ClaimScript();

  int status = Start("claimed", "data_claimed", 900, script, "dh_cc_claimed");
  ASSERT_TRUE(Killed(status)) << status << Log("claimed");
  const std::string claimed = Log("claimed");
  EXPECT_EQ(Count(claimed, "Dragon house: the camp-connection intro starts"), 1u) << claimed;
  EXPECT_EQ(Count(claimed, "UI: tip shown DH_CC_Tutorial_InCamp"), 1u) << claimed;
  EXPECT_EQ(Count(claimed, "Dragon house: the camp-connection intro ends with the entry dialog"), 1u) << claimed;
  EXPECT_EQ(Count(claimed, "Dragon house: entering Level_MonsterHouse_1"), 1u) << claimed;
  EXPECT_EQ(Count(claimed, "Dragon house: the camp-connection gauge shows 3 of 3 rewards, 2 unlocked"), 1u) << claimed;
  EXPECT_EQ(Count(claimed, "Dragon house: camp-connection reward dh_cc_2 claimed (Stone_3 x1)"), 1u) << claimed;
  EXPECT_EQ(UnexpectedErrors(claimed), 0u) << claimed;
  EXPECT_TRUE(SavedClaims("data_claimed").empty()) << "killed before the save set: nothing claimed";
  EXPECT_EQ(SavedBringHome("data_claimed"), "") << "and no orb";

  status = Start("saved", "data", 900, script, "dh_cc_saved");
  ASSERT_TRUE(Killed(status)) << status << Log("saved");
  const std::string saved = Log("saved");
  EXPECT_EQ(Count(saved, "Dragon house: camp-connection reward dh_cc_1 claimed (Stone_2 x2)"), 1u) << saved;
  EXPECT_EQ(Count(saved, "Dragon house: 2 camp-connection orbs wait in the bring-home rewards of Level_Home"), 1u)
      << saved;
  EXPECT_EQ(UnexpectedErrors(saved), 0u) << saved;
  EXPECT_EQ(SavedClaims("data"), (std::vector<std::string>{"dh_cc_1", "dh_cc_2"})) << "the claim and";
  EXPECT_EQ(SavedBringHome("data"), "Stone_2 Stone_2 | Stone_3") << "its orbs in one save";

  ASSERT_EQ(Start("camp", "data", 400), 0) << Log("camp");
  const std::string camp = Log("camp");
  EXPECT_EQ(Count(camp, "Level Level_Home: dropping 2 bring-home rewards"), 1u) << camp;
  EXPECT_EQ(Count(camp, "camp-connection reward"), 0u) << "nothing claimed twice";
  EXPECT_EQ(UnexpectedErrors(camp), 0u) << camp;
  EXPECT_EQ(SavedBringHome("data"), "") << "delivered";
  EXPECT_EQ(SavedClaims("data"), (std::vector<std::string>{"dh_cc_1", "dh_cc_2"}));
}

// Claimed while the camp is played, the orbs land on the camp's board at once and are saved with
// it (a camp save clears bring-home rewards the camp has not delivered): the next camp load shows
// them on the board, and nothing waits in the bring-home rewards.
TEST_F(CampConnectionHost, ChangedContent_AClaimInTheCampPutsTheOrbsOnTheCampBoard) {
  const std::string modal = "UIPanelManager/UI Canvas/UGUI_Modal/";
  const std::string tip = "UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton";
  const std::string close = modal + "Canvas-DragonHouse_Beacon_Enter(Clone)/CloseBox";
  const std::string mood = "InLevel_UI/DragonHouseHUD(Clone)/MoodPointsHUD/Container/MoodPointsButton";
  const std::string claim = modal + "ModalDialog_CampConnectionRewards_UGUI(Clone)/ClaimButton";
  const std::string send = modal + "Modal_CampConnectionRewardsClaim_UGUI(Clone)/SendButton";
  const std::filesystem::path script = m_dir / "camp.touch";
  std::ofstream(script) << "1.00 await " << tip << "\n2.00 tap 0 " << tip << "\n"
                        << "2.10 await " << close << "\n3.00 tap 0 " << close << "\n"
                        << "3.10 await " << mood << "\n4.00 tap 0 " << mood << "\n"
                        << "4.10 await " << claim << "\n5.00 tap 0 " << claim << "\n"
                        << "5.10 await " << send << "\n6.00 tap 0 " << send << "\n";
  ASSERT_EQ(Start("claim", "data", 700, "--script '" + script.string() + "'"), 0) << Log("claim");
  const std::string claimLog = Log("claim");
  EXPECT_EQ(Count(claimLog, "Dragon house: camp-connection reward dh_cc_1 claimed (Stone_2 x2)"), 1u) << claimLog;
  EXPECT_EQ(Count(claimLog, "Dragon house: 2 camp-connection orbs land in the camp"), 1u) << claimLog;
  EXPECT_EQ(UnexpectedErrors(claimLog), 0u) << claimLog;
  EXPECT_EQ(SavedClaims("data"), (std::vector<std::string>{"dh_cc_1", "dh_cc_2"}));

  ASSERT_EQ(Start("camp", "data", 300), 0) << Log("camp");
  const std::string camp = Log("camp");
  EXPECT_EQ(Count(camp, "Dragon house: the camp-connection intro starts"), 0u) << "the camp tip was seen";
  EXPECT_EQ(UnexpectedErrors(camp), 0u) << camp;
  EXPECT_EQ(SavedCampOrbs("data"), (std::vector<std::string>{"Stone_2 Stone_2", "Stone_3"})) << "on the camp's board";
  EXPECT_EQ(SavedBringHome("data"), "");
}

}  // namespace
