// Leaving the game from the world map, in runs of the program against the shipped services as
// scripts/run starts them: the back button asks the partner SDK's exit flow; when the SDK answers
// that the app ends, the run stops early with its shutdown save, and when the player cancels the
// exit the game plays on to the end of the run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "ShippedServices.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 1200;
const std::string kApp = "com.yuvalo.yuvakit.api.App";
const std::string kExitCall = kApp + ".exit(com.yuvalo.yuvakit.api.app.ExitCallback)";
const std::string kExitAnswer = "callback com.yuvalo.yuvakit.api.app.ExitCallback.onExitResult";

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

TEST(PartnerExitHost, BackOnTheWorldMapEndsTheRunOnlyWhenThePartnerSaysTheAppExits) {
  struct Case {
    const char* name;
    const char* script;  // the partner script's text; none: the default partner
    bool ends;
  };
  const std::vector<Case> cases = {
      {"default partner", nullptr, true},
      {"the exit is cancelled", R"({"exit": ["CANCELLED"]})", false},
      {"the SDK's dialog asks first", R"({"exit": ["NEED_TO_SHOW_DIALOG", "EXITING"]})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = testing_support::UniqueTempPath("ashvale-partner-exit");
    const fs::path data = dir / "data";
    fs::create_directories(data);
    host_test::ShippedServices services(data);
    ASSERT_TRUE(services.Started()) << services.Output();
    std::string partner;
    if (c.script) {
      std::ofstream(dir / "partner.json") << c.script;
      partner = " --partner '" + (dir / "partner.json").string() + "'";
    }
    const fs::path logFile = dir / "run.log";
    host_test::StoreTermsAccepted(data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' --dt 0.05 --frames " +
                                std::to_string(kFrames) + " --seed 5 --script '" + ASHVALE_CONTENT_DIR +
                                "/Scripts/worldmap_back_exit.touch'" + partner + services.GameArguments() + " > '" +
                                logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string log = testing_support::ReadFileText(logFile);
    const std::string calls = testing_support::ReadFileText(data / "partner-calls.log");

    EXPECT_TRUE(Has(log, "Touch script: started (2 steps)")) << log;
    EXPECT_TRUE(Has(calls, kExitCall + "\n")) << calls;
    EXPECT_EQ(Has(calls, kApp + ".exitApp()\n"), c.ends) << calls;
    EXPECT_EQ(Has(log, "Host: the partner SDK ended the app"), c.ends) << log;
    EXPECT_EQ(Has(log, "Host: stopped after " + std::to_string(kFrames) + " frames"), !c.ends) << log;
    if (c.ends) EXPECT_TRUE(Has(calls, kExitAnswer + "(EXITING)\n")) << calls;
    if (std::string(c.name) == "the SDK's dialog asks first")
      EXPECT_TRUE(Has(calls, kApp + ".showDefaultExitDialog(com.yuvalo.yuvakit.api.app.ExitCallback)\n")) << calls;
    // Either way the run ends with its save written.
    EXPECT_TRUE(Has(log, "Host: stopped after")) << log;
    EXPECT_FALSE(Has(log, "nothing is saved")) << log;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
  }
}

}  // namespace
