/*
 * Decides whether a typed text holds a listed fragment, and builds the dialogs that turn it down.
 * A check reduces the text to plain lower-case ASCII, passes very short texts and exact
 * whitelisted names, then looks up its substrings in a hash set of fragments. The one-argument
 * check takes that set from a single process-wide slot, filled from a content resource on first
 * use and emptied by ForgetWords; the two-argument one leaves the slot alone. The dialogs do not
 * run the check, so the caller asks first and then shows one.
 */
#include "backend/moderation/ProfanityCheck.h"

#include <unicode/unistr.h>

#include <array>
#include <optional>
#include <utility>

#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Names that hold a listed fragment but are fine as a whole (never as part of a longer text).
const std::unordered_set<std::string>& SafeNames() {
  static const std::unordered_set<std::string> names{
      "butter",     "butterball", "butterfly", "buttermilk", "butterweed", "butterwort", "buttonwood", "butterball",
      "butterburr", "buttercup",  "cass",      "cassandra",  "cassie",     "cassidy",    "cassius",    "cassondra",
      "classie",    "douglass",   "frumpkin",  "hassan",     "hassie",     "ingram",     "kassandra",  "kassidy",
      "lassie",     "lassy",      "vassie",    "starkiller", "skywise",    "spike",      "spikey"};
  return names;
}

// Look-alike characters and the letters they stand for, applied one after the other in this order.
constexpr std::array<std::pair<char, char>, 12> kLookAlikes{{{'!', 'i'},
                                                             {'@', 'a'},
                                                             {'0', 'o'},
                                                             {'1', 'i'},
                                                             {'2', 'z'},
                                                             {'3', 'e'},
                                                             {'4', 'a'},
                                                             {'5', 's'},
                                                             {'6', 'g'},
                                                             {'7', 't'},
                                                             {'8', 'b'},
                                                             {'9', 'g'}}};

// Every byte of a multi-byte UTF-8 character is 0x80 or above and fails all these ranges, so such
// a character is dropped whole, never in part.
bool Kept(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
}

// An empty slot means "not read yet", while a slot holding an empty list means "read, nothing
// found". Words relies on that difference to avoid reading again after a failure.
std::optional<ProfanityWordList>& Loaded() {
  static std::optional<ProfanityWordList> list;
  return list;
}

// The result is a view into the caller's buffer, so it must be used or copied before that buffer
// goes.
std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

}  // namespace

ProfanityWordList ProfanityWordList::Parse(std::string_view text) {
  ProfanityWordList list;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // On a last line without a newline, end is npos and substr takes all that remains. "ab\r\n\n
    // cd" gives the two entries "ab" and "cd".
    const std::string_view line = Trimmed(text.substr(0, end));
    if (!line.empty()) list.words.emplace(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return list;
}

std::string ProfanityCheck::GetReducedInput(const std::string& input) {
  // The culture's lower-casing may turn a character outside ASCII into an ASCII letter (the Kelvin
  // sign into "k"), so it runs on the whole text before anything is removed.
  std::string lower;
  icu::UnicodeString::fromUTF8(input).toLower().toUTF8String(lower);
  // No replacement letter is itself a look-alike, so a character changes at most once. "D0g-9!" is
  // lower-cased to "d0g-9!", then becomes "dog-gi".
  for (const auto& [from, to] : kLookAlikes)
    for (char& c : lower)
      if (c == from) c = to;
  std::string reduced;
  reduced.reserve(lower.size());
  for (const char c : lower)
    if (Kept(c)) reduced.push_back(c);
  return reduced;
}

bool ProfanityCheck::IsSafeName(const std::string& reduced) {
  return SafeNames().contains(reduced);
}

bool ProfanityCheck::IsProfane(const std::string& input) {
  return IsProfane(input, Words());
}

bool ProfanityCheck::IsProfane(const std::string& input, const ProfanityWordList& words) {
  const std::string reduced = GetReducedInput(input);
  // The length is taken after the reduction, and kept spaces and hyphens count towards it.
  if (reduced.size() < 3) return false;
  if (IsSafeName(reduced)) return false;
  const std::string_view text(reduced);
  std::string probe;
  // Tries each substring of two characters or more, n(n-1)/2 lookups for n characters at worst: 10
  // for a text of 5. The cost grows with the square of the length, which suits names rather than
  // long texts. A one-letter entry in the list can never match.
  for (std::size_t start = 0; start + 2 <= text.size(); ++start) {
    for (std::size_t length = 2; start + length <= text.size(); ++length) {
      probe.assign(text.substr(start, length));
      if (words.words.contains(probe)) return true;
    }
  }
  return false;
}

void ProfanityCheck::ShowNameNotAllowedModal(const std::string& input) {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get(kHeaderTerm), input + "\n\n" + ScriptLocalization::Get(kBodyTerm),
                         ScriptLocalization::Script::Button_Okay()),
                     PopupAdditionMode::STACK);
}

void ProfanityCheck::ShowNameNotAllowedModal(const std::string& input, std::function<void()> callback) {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get(kHeaderTerm), input + "\n\n" + ScriptLocalization::Get(kBodyTerm),
                         ScriptLocalization::Script::Button_Okay(), true, std::move(callback), nullptr),
                     PopupAdditionMode::STACK);
}

const ProfanityWordList& ProfanityCheck::Words() {
  std::optional<ProfanityWordList>& list = Loaded();
  if (list) return *list;
  platform::Engine* engine = platform::Engine::Current();
  if (engine == nullptr) {
    // Nothing to read from yet: an empty list, read again once the engine runs.
    static const ProfanityWordList s_none;
    return s_none;
  }
  const std::optional<platform::TextAsset> asset = engine->resources().LoadText(kWordListResource);
  if (!asset) {
    // Without its list the check lets every name through; the missing content is reported.
    ErrorReporting::RecordException("ProfanityWordListMissing",
                                    std::string("the word list ") + kWordListResource + " cannot be read");
    // The empty list is stored, so the failure is reported once and not on each check; only
    // ForgetWords leads to another attempt.
    list.emplace();
    return *list;
  }
  list = ProfanityWordList::Parse(asset->text);
  return *list;
}

// Destroys the stored list, so a reference obtained earlier from Words must not be used after this
// call.
void ProfanityCheck::ForgetWords() {
  Loaded().reset();
}

}  // namespace ashvale
