#pragma once

// A new player's second camp entry switches the daily quest on and lands the merchant's ship; 3.5 s
// later, once no dialog is up, her tip comes up over whatever the play was doing, and it comes again
// at each landing until it is read. The plays read it as a player does: they wait for its continue
// button and tap it, and go on a little later.

#include <filesystem>
#include <string>
#include <string_view>

#include "ContentCopy.h"
#include "DialogCloser.h"
#include "SeasonIntro.h"
#include "support/FileText.h"

namespace host_test {

inline constexpr const char* kMerchantTipContinue =
    "UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton";

// The script with the tip read at second `at`: an await of its continue button there, its tap 0.8 s
// after the button shows, and every step from `at` on moved `after` seconds later.
inline std::string ReadingMerchantTip(std::string_view script, double at = 0.0, double after = 1.5) {
  return AwaitingAndTapping(script, kMerchantTipContinue, at, 0.8, after);
}

// The season's intro closed and then the merchant's tip read before the script's own steps, in the
// order the second camp entry brings them (the tip waits until the intro has gone).
inline std::string ClosingSeasonIntroAndMerchantTip(std::string_view script) {
  return ClosingSeasonIntro(ReadingMerchantTip(script));
}

// The shipped script of that name (content/Scripts) copied to `dir`, with the intro closed and the
// tip read first (as above); its path.
inline std::filesystem::path ShippedScriptClosingSeasonIntroAndMerchantTip(const std::string& name,
                                                                           const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const std::filesystem::path to = dir / ("intro_closed_tip_read_" + name);
  WriteText(to, ClosingSeasonIntroAndMerchantTip(
                    testing_support::ReadFileText(std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / name)));
  return to;
}

// A script that only reads the tip, written to `dir`, for a start that plays nothing else; its path.
inline std::filesystem::path MerchantTipReadingScript(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const std::filesystem::path to = dir / "merchant_tip_read.touch";
  WriteText(to, ReadingMerchantTip(""));
  return to;
}

// For plays that touch from their frame callback: reads the tip (taps its continue button) once a
// finger can, holding the play while it is up and shortly after.
class MerchantTipReader : public DialogCloser {
 public:
  explicit MerchantTipReader(int settleFrames = 15) : DialogCloser(kMerchantTipContinue, settleFrames) {}
};

}  // namespace host_test
