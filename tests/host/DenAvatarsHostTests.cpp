// The players' avatars in a den, as two players of the shipped game see them against one set of the
// services scripts/run starts, each on a data folder of their own. The first leads "Ember Hollow"
// (left on the game server by an earlier run, with its camp's picture) and has unlocked the dens by
// the camp's first hatch. A second, new player's start picks the fourth camp picture in the camp
// profile it saves at the den castle, then joins the den by taps and writes in its chat in that same
// run (content/Scripts/camp_dens_join_chat.touch with the picture's tap). The first player's next
// start opens the chat (content/Scripts/camp_dens_chat_read.touch) and then the members tab: the
// second player's message and member row show the picture the second player chose, not the fallback
// picture.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ArcadiaPlayer.h"
#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "features/friends/ProfanityFilter.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kLeaderDevice = "5d1c8e2a7b3f4a9c8d6e2f1a0b9c8d71";
constexpr const char* kOpenMeta = R"({"h":false,"dp":0,"pt":0,"em":"b0,1;p0,0;f0,0;s0,0","mo":"Welcome","blk":null})";
constexpr const char* kWritten = "Hello from the second camp";
constexpr const char* kLeaderPicture = "Profile_picture_5";
constexpr const char* kChosenPicture = "Profile_picture_4";
constexpr const char* kFallbackPicture = "Profile_picture_9";
constexpr const char* kSaveProfile = "UIPanelManager/UI Root/NGUI_Modal/ModalEditCamp(Clone)/SaveButton";

std::string ServerKeyOfTheContent() {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

// A shipped script with lines added: each after the first line that holds its mark.
fs::path ComposedScript(const fs::path& to, const std::string& shipped,
                        const std::vector<std::pair<std::string, std::string>>& additions, const std::string& tail) {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / shipped);
  std::ofstream out(to);
  std::vector<bool> added(additions.size(), false);
  for (std::string line; std::getline(in, line);) {
    out << line << "\n";
    for (std::size_t i = 0; i < additions.size(); ++i)
      if (!added[i] && line.find(additions[i].first) != std::string::npos) {
        out << additions[i].second << "\n";
        added[i] = true;
      }
  }
  out << tail;
  for (std::size_t i = 0; i < additions.size(); ++i)
    EXPECT_TRUE(added[i]) << shipped << " has no " << additions[i].first;
  return to;
}

// The object of the dump (its line and the more indented lines under it) whose line holds `start`
// and whose lines hold the text; empty when there is none.
std::string BlockWith(const std::string& dump, const std::string& start, const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < dump.size();) {
    std::size_t end = dump.find('\n', at);
    if (end == std::string::npos) end = dump.size();
    lines.push_back(dump.substr(at, end - at));
    at = end + 1;
  }
  const auto indent = [](const std::string& line) { return line.find_first_not_of(' '); };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(start) == std::string::npos) continue;
    std::string block = lines[i] + "\n";
    for (std::size_t j = i + 1; j < lines.size() && indent(lines[j]) > indent(lines[i]); ++j) block += lines[j] + "\n";
    if (block.find(text) != std::string::npos) return block;
  }
  return {};
}

class DenAvatarsHost : public ::testing::Test {
 protected:
  DenAvatarsHost() {
    fs::create_directories(m_leader / "services");
    fs::permissions(m_leader / "services", fs::perms::owner_all, fs::perm_options::replace);
    host_test::StoreDeviceId(m_leader, kLeaderDevice);
    {
      loopback::GameServerModule server{loopback::GameServerModule::Options{
          ServerKeyOfTheContent(), m_leader / "services" / "game-server.json", 7200}};
      const std::string leaderId = server.AddDeviceAccount(kLeaderDevice);
      server.SetUserProfile(leaderId, "Keeper", R"({"dragon_power":2500})", kLeaderPicture);
      // Of the second player's camp language (the edition's, Chinese (PRC)), which the den search asks for.
      m_denId = server.AddDen(leaderId, "Ember Hollow", kOpenMeta, "Warm and kind", "zh-CN");
    }
    // The services start on the state the earlier run left.
    m_services.emplace(m_leader);
  }
  ~DenAvatarsHost() override {
    m_services.reset();
    ashvale::ProfanityFilterConnection::Current().ResetConfiguration();
    fs::remove_all(m_dir);
  }

  // The camp name the game server keeps for the account of that picture; empty when none has it.
  std::string NameOfPicture(const std::string& picture) const {
    const nlohmann::json state = nlohmann::json::parse(
        testing_support::ReadFileText(m_leader / "services" / "game-server.json"), nullptr, false);
    if (!state.is_object()) return {};
    for (const nlohmann::json& account : state.value("accounts", nlohmann::json::array()))
      if (account.value("avatar_url", "") == picture) return account.value("display_name", "");
    return {};
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-den-avatars");
  const fs::path m_leader = m_dir / "leader";
  const fs::path m_joiner = m_dir / "joiner";
  std::string m_denId;
  std::optional<host_test::ShippedServices> m_services;
};

TEST_F(DenAvatarsHost, TheLeaderSeesTheJoinersChosenPictureOnItsMessageAndItsMemberRow) {
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  // The first player's earlier camp entry: its first hatch unlocked the dens.
  int hatched = -1;
  const std::string hatch = host_test::RunShippedGame(m_leader, m_services->GameArguments(), "Level_Home", 400,
                                                      "camp_dens_unlock", m_dir / "hatch.log", &hatched);
  ASSERT_EQ(hatched, 0) << hatch;

  // The second player: a new install's start of the program, as scripts/run makes it; the tile of
  // the fourth picture is tapped before the profile is saved.
  const fs::path joinScript =
      ComposedScript(m_dir / "join_chat_picture.touch", "camp_dens_join_chat.touch",
                     {{"await " + std::string(kSaveProfile),
                       "9.60 tap 0 UIPanelManager/UI Root/NGUI_Modal/ModalEditCamp(Clone)/ProfilePics/" +
                           std::string(kChosenPicture)}},
                     "");
  const fs::path joinerLog = m_dir / "joiner.log";
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --level Level_Home --frames 800 --dt 0.1 --seed 5 --script '" +
                              joinScript.string() + "'" + m_services->GameArguments() + " --data-dir '" +
                              m_joiner.string() + "' > '" + joinerLog.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string joined = testing_support::ReadFileText(joinerLog);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << joined;
  EXPECT_THAT(joined, Not(HasSubstr("Host: touch script: no UI object"))) << joined;
  const std::string requests = testing_support::ReadFileText(m_leader / "services" / "game-server-requests.log");
  EXPECT_THAT(requests, HasSubstr(std::string(R"("avatar_url":")") + kChosenPicture + "\"")) << requests;
  EXPECT_THAT(requests, HasSubstr("POST /v2/group/" + m_denId + "/join")) << requests;
  // The message carries the picture to the den.
  EXPECT_THAT(requests, HasSubstr(std::string(R"("p":")") + kChosenPicture + "\"")) << requests;
  const std::string joinerName = NameOfPicture(kChosenPicture);
  ASSERT_FALSE(joinerName.empty()) << "no account keeps the chosen picture";

  // The first player's next start opens the chat, then the members.
  const fs::path readScript = ComposedScript(m_dir / "chat_read_members.touch", "camp_dens_chat_read.touch", {},
                                             "26.00 await DensUI(Clone)/RootContent/RootPanel/Tabs/TabMembers\n"
                                             "26.50 tap 0 DensUI(Clone)/RootContent/RootPanel/Tabs/TabMembers\n");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.frames = 700;
  options.dt = 0.1;
  options.seed = 5;
  options.dataDir = m_leader;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Home";
  options.touchScript = readScript;
  host_test::PointAtServices(options, m_services->GameArguments());
  ASSERT_TRUE(ashvale::ProfanityFilterConnection::Current().SetServerUrl(m_services->ProfanityFilter(), nullptr));
  std::string chatRow;
  std::string memberRow;
  options.beforeFrame = [&](int) {
    if (!chatRow.empty() && !memberRow.empty()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    const std::string dump = platform::UIDump::Text(*engine);
    if (chatRow.empty()) chatRow = BlockWith(dump, "Dens-ChatMessageItem(Clone)", std::string("\"") + kWritten + "\"");
    if (memberRow.empty() && dump.find("Dens-Panel-Members(Clone)") != std::string::npos)
      memberRow = BlockWith(dump, " Member_", "\"" + joinerName + "\"");
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::string played;
  for (const auto& entry : log.Entries()) played += entry.message + "\n";
  ASSERT_FALSE(chatRow.empty()) << "the second player's message was never listed\n" << played;
  EXPECT_THAT(chatRow, HasSubstr(std::string("sprite=") + kChosenPicture)) << chatRow;
  EXPECT_THAT(chatRow, Not(HasSubstr(kFallbackPicture))) << chatRow;
  ASSERT_FALSE(memberRow.empty()) << "the second player's member row was never shown\n" << played;
  EXPECT_THAT(memberRow, HasSubstr(std::string("sprite=") + kChosenPicture)) << memberRow;
  EXPECT_THAT(memberRow, Not(HasSubstr(kFallbackPicture))) << memberRow;
  EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

}  // namespace
