#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace ashvale {

// The word list of the on-device check: lower-case fragments, compared exactly.
struct ProfanityWordList {
  std::unordered_set<std::string> words;

  // One fragment a line, as written (a trailing carriage return and surrounding blanks dropped;
  // blank lines skipped). Entries are not reduced: one holding a digit or a mark never matches.
  static ProfanityWordList Parse(std::string_view text);
};

// Decides on the device, without any network call, whether a short text the player typed (a
// dragon's name) is profane, and shows the dialog that turns such a text down.
class ProfanityCheck {
 public:
  // The shipped word list: a resource of the content, read on first use.
  static constexpr const char* kWordListResource = "Data/ProfanityWords";
  static constexpr const char* kHeaderTerm = "Script/Dialog_ProfaneName_Header";
  static constexpr const char* kBodyTerm = "Script/Dialog_ProfaneName_Body";

  // Lower-cased in the current culture, the look-alike digits and marks turned into their letters,
  // then everything but ASCII letters, digits, spaces and hyphens removed.
  static std::string GetReducedInput(const std::string& input);
  // A reduced text of 3 characters or more that is not a whitelisted name as a whole, and holds a
  // listed fragment of 2 characters or more somewhere.
  static bool IsProfane(const std::string& input);
  static bool IsProfane(const std::string& input, const ProfanityWordList& words);
  static bool IsSafeName(const std::string& reduced);

  // The one-button dialog that turns the text down, shown at once over the current dialog; the
  // body holds the text as it was passed.
  static void ShowNameNotAllowedModal(const std::string& input);
  // The same, obscuring the screen, with a callback that runs when it closes.
  static void ShowNameNotAllowedModal(const std::string& input, std::function<void()> callback);

  // The list the one-argument check uses (read from the content on first use).
  static const ProfanityWordList& Words();
  // Forgets the list read, so the next check reads it again (tests, downloaded content).
  static void ForgetWords();
};

}  // namespace ashvale
