// Cloud save's first-connect gift in runs of the shipped game beside the loopback services: a new
// player's China login links cloud save, the connected message and then the gift dialog (+25 gems)
// come up, and the program is stopped with SIGTERM while the gift shows. It quits cleanly, and the
// gems were saved with the gift's collected mark: the next start has them once and offers no gift.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "DialogCloser.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace {

constexpr const char* kLogin = "cn-host-gift-5521";
constexpr int kFinger = 3;

class CloudSaveGiftHost : public ::testing::Test {
 protected:
  CloudSaveGiftHost() { std::filesystem::create_directories(m_data); }
  ~CloudSaveGiftHost() override { std::filesystem::remove_all(m_dir); }

  ashvale::host::HostOptions Options(const host_test::ShippedServices& services, std::optional<int> frames) const {
    ashvale::host::HostOptions options;
    options.dt = 0.1;
    options.frames = frames;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.chinaLogin = kLogin;
    host_test::PointAtServices(options, services.GameArguments());
    return options;
  }

  // A start of the program as its own process on the folder, as scripts/run starts it; its log.
  std::string RunProgram(const host_test::ShippedServices& services, int frames) const {
    const std::filesystem::path logFile = m_dir / "next.log";
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 5 --data-dir '" + m_data.string() + "' --content '" +
                                ASHVALE_CONTENT_DIR + "'" + services.GameArguments() + " --china-login " + kLogin +
                                " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the next start";
    return testing_support::ReadFileText(logFile);
  }

  // The saved gems of the player file; none when it is not there.
  std::optional<int> SavedGems() const {
    const nlohmann::json player = host_test::SavedFile(m_data, m_dir, "_playerData");
    if (!player.is_object() || !player.contains("10")) return std::nullopt;
    return player["10"].get<int>();
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-cloud-gift");
  const std::filesystem::path m_data = m_dir / "data";
};

std::string Tail(const testing_support::LogCapture& log) {
  const std::vector<testing_support::LogCapture::Entry> entries = log.Entries();
  std::string text;
  for (std::size_t i = entries.size() > 60 ? entries.size() - 60 : 0; i < entries.size(); ++i)
    text += entries[i].message + "\n";
  return text;
}

// The generic one-button dialog on screen and its definition; none while another shows.
const ashvale::ModalGeneric1ButtonDefinition* ShownOneButtonDialog() {
  const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
  const auto* generic =
      dynamic_cast<const ashvale::ModalGeneric1ButtonDefinition*>(ashvale::PopupManager::CurrentDefinition().get());
  return generic && dialog && dialog->IsShowing() ? generic : nullptr;
}

// Taps the confirm button of the one-button dialog on screen, as the player does.
void TapOneButtonDialogConfirm() {
  platform::Engine& engine = *platform::Engine::Current();
  std::optional<platform::Vector2> at;
  platform::UIDump::Walk(engine, [&at](const platform::UIDumpEntry& entry) {
    const platform::Transform* parent = entry.visit.object.transform().parent();
    if (at || entry.visit.object.Name() != "ConfirmButton" || !parent ||
        parent->gameObject().Name() != "ModalDialogGeneric1Button(Clone)")
      return;
    if (const auto rect = platform::UIDump::ScreenRectOf(entry.visit.object))
      at = platform::Vector2{rect->x + rect->width / 2, rect->y + rect->height / 2};
  });
  ASSERT_TRUE(at.has_value()) << platform::UIDump::Text(engine);
  engine.input().PressAt(kFinger, *at);
  engine.input().Release(kFinger);
}

TEST_F(CloudSaveGiftHost, ASigtermWhileTheGiftShowsQuitsCleanlyAndTheNextStartHasItsGemsOnce) {
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();

  // The run lasts until the gift shows: the cloud's answers come on the wall clock while the fixed
  // steps run as fast as they can, so a count of frames would end a slow machine's run too early. A
  // run that never shows it is stopped after two minutes on the clock.
  ashvale::host::HostOptions options = Options(services, std::nullopt);
  const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  bool gaveUp = false;
  testing_support::LogCapture log;
  std::string giftHeader;
  std::optional<int> newGameGems;
  std::optional<int> giftShownAt;
  int connectedShown = 0;
  host_test::DialogCloser entry("UIPanelManager/UI Canvas/UGUI_Modal/ModalEventEntry_Beacon(Clone)/CloseButton");
  options.beforeFrame = [&](int frame) {
    if (giftHeader.empty() && ashvale::ScriptLocalization::Has("Script/CloudSave_FirstTimeGems_Received_Header")) {
      giftHeader = ashvale::ScriptLocalization::Get("Script/CloudSave_FirstTimeGems_Received_Header");
      const std::size_t token = giftHeader.find("{GEMAMOUNT}");
      if (token != std::string::npos) giftHeader.replace(token, 11, "+25");
    }
    if (!newGameGems && ashvale::Currencies::CheckCurrencyAmountContainsKey(ashvale::CurrencyID::Premium))
      newGameGems = static_cast<int>(ashvale::Currencies::GetNewGameAmount(ashvale::CurrencyID::Premium));
    if (giftShownAt || gaveUp) return;
    if (std::chrono::steady_clock::now() > giveUpAt) {
      gaveUp = true;
      std::raise(SIGTERM);
      return;
    }
    const ashvale::ModalGeneric1ButtonDefinition* shown = ShownOneButtonDialog();
    if (shown && shown->HeaderText == giftHeader) {
      // The gift is on screen: the player's system stops the program.
      giftShownAt = frame;
      std::raise(SIGTERM);
      return;
    }
    // The player closes what comes before the gift (the live event's entry dialog, the connected
    // message) once it has faded in.
    if (entry.Holding(*platform::Engine::Current())) return;
    if (shown && ++connectedShown % 20 == 0) TapOneButtonDialogConfirm();
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0) << "a clean quit";
  ASSERT_TRUE(giftShownAt.has_value()) << "the gift dialog came up; the run's log ends with:\n" << Tail(log);
  ASSERT_TRUE(newGameGems.has_value());
  EXPECT_EQ(log.Count("Host: stop requested by a signal"), 1);
  EXPECT_EQ(log.Count("claim_gift"), 1) << "the gift was offered once";

  // The stopped run saved the gems with the gift's collected mark.
  EXPECT_EQ(SavedGems(), *newGameGems + 25);
  const nlohmann::json gift = host_test::SavedFile(m_data, m_dir, "CloudSaveGift");
  ASSERT_TRUE(gift.is_object()) << "the gift's record";
  EXPECT_EQ(gift.value("0", false), true);
  EXPECT_EQ(gift.value("1", 0), 25);

  // The next start keeps them and offers no gift again.
  const std::string next = RunProgram(services, 300);
  EXPECT_EQ(next.find("claim_gift"), std::string::npos) << next;
  EXPECT_EQ(SavedGems(), *newGameGems + 25) << "credited exactly once";
}

}  // namespace
