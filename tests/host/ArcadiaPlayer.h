#pragma once

// A player of the shipped game on its way to the realm, as separate runs of the program on one data
// folder with the services of scripts/run. The camp's first hatch (content/Scripts/
// camp_dens_unlock.touch: the camp's eggs become a second dragon) brings the camp's dragon power to
// the realm beacon's visibility and unlock threshold; at the next visit the beacon stands, saves the
// unlock and celebrates it, so the realm's record says unlocked from then on.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DialogCloser.h"
#include "TermsAccepted.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"

namespace host_test {

// One run of the program on the data folder, its log written to logFile and returned; the script is
// a name of content/Scripts (empty: none). exitCode receives the run's exit code.
inline std::string RunShippedGame(const std::filesystem::path& data, const std::string& serviceArguments,
                                  const std::string& level, int frames, const std::string& script,
                                  const std::filesystem::path& logFile, int* exitCode = nullptr) {
  StoreTermsAccepted(data);
  std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + data.string() + "' --content '" +
                        ASHVALE_CONTENT_DIR + "' --dt 0.1 --seed 5 --level " + level +
                        " --frames " + std::to_string(frames);
  // A shipped script by name, or the path of one the test made.
  if (!script.empty() && std::filesystem::path(script).is_absolute())
    command += " --script '" + script + "'";
  else if (!script.empty())
    command += " --script '" + (std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / (script + ".touch")).string() + "'";
  command += " " + serviceArguments + " > '" + logFile.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return testing_support::ReadFileText(logFile);
}

// The camp's first hatch, then the visit on which the realm's beacon unlocks; true when both runs
// ended well and the beacon said so. The logs are written beside logFile's name (".hatch", ".visit").
inline bool UnlockArcadiaInTheCamp(const std::filesystem::path& data, const std::string& serviceArguments,
                                   const std::filesystem::path& logFile) {
  int hatched = -1;
  int visited = -1;
  (void)RunShippedGame(data, serviceArguments, "Level_Home", 400, "camp_dens_unlock", logFile.string() + ".hatch",
                       &hatched);
  const std::string log =
      RunShippedGame(data, serviceArguments, "Level_Home", 300, "", logFile.string() + ".visit", &visited);
  return hatched == 0 && visited == 0 && log.find("Arcadia: the beacon is unlocked") != std::string::npos;
}

// The continue button of a shown tip (the realm's introduction greets its first entry).
inline constexpr const char* kRealmTipContinue = "UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton";

// The fragments appear in the text in this order.
inline bool InOrderIn(const std::string& text, const std::vector<std::string>& fragments) {
  std::size_t at = 0;
  for (const std::string& fragment : fragments) {
    at = text.find(fragment, at);
    if (at == std::string::npos) return false;
    at += fragment.size();
  }
  return true;
}

}  // namespace host_test
