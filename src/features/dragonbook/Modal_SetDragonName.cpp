/*
 * Runs the renaming of a dragon from opening the popup to storing the name, and decides which
 * characters a name may hold. InitFromDefinition takes the dragon and the callback and fills the
 * input. Event_OkayPressed then checks InputText with IsValidName, wraps it with Quote, puts the
 * quoted text through the profanity check and only then writes it to the dragon. The callback gets
 * the quoted name on success and an empty optional on close.
 */
#include "features/dragonbook/Modal_SetDragonName.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "backend/moderation/ProfanityCheck.h"
#include "game/creatures/Monster.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

constexpr const char* kNoNameTerm = "Script/TapToSetName";
constexpr const char* kFirstDragonHeaderTerm = "Script/FirstDragon_Header";
constexpr const char* kRenameHeaderTerm = "Dialogs/Modal_RenameDragon_Header";

// The code points of the text; none when it is not well-formed UTF-8.
std::optional<std::vector<std::uint32_t>> CodePoints(std::string_view text) {
  std::vector<std::uint32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot start
    // one, such as a continuation byte from 0x80 to 0xBF.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Also stops a sequence cut off by the end of the text, which the inner loop would otherwise
    // read past.
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    // Strips the length bits. For é, bytes C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 then gives
    // 0xE9.
    std::uint32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      point = (point << 6) | (next & 0x3F);
    }
    points.push_back(point);
    i += static_cast<std::size_t>(length);
  }
  return points;
}

bool AsciiAllowed(std::uint32_t c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ') return true;
  // Punctuation; the symbols $ + < = > ^ ` | ~ are not.
  static constexpr std::string_view kPunctuation = "!\"#%&'()*,-./:;?@[\\]_{}";
  // The range test comes first, so the cast to char sees only ASCII values.
  return c < 0x80 && kPunctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

bool Latin1Allowed(std::uint32_t c) {
  // No-break space, the punctuation ¡ § « ¶ · » ¿, the letters ª µ º and the letters from À on
  // (but × and ÷). Signs, symbols, the soft hyphen and the number forms are not.
  static constexpr std::array<std::uint32_t, 11> kAllowed{0xA0, 0xA1, 0xA7, 0xAA, 0xAB, 0xB5,
                                                          0xB6, 0xB7, 0xBA, 0xBB, 0xBF};
  if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
  for (const std::uint32_t allowed : kAllowed)
    if (c == allowed) return true;
  return false;
}

// Letters, digits, punctuation and spaces of the basic plane, by block: combining marks, format
// characters, super- and subscripts, currency signs, the symbol blocks, private use, surrogates and
// specials are refused; a fullwidth form follows its ASCII rule.
bool BmpAllowed(std::uint32_t c) {
  struct Range {
    std::uint32_t from, to;
  };
  static constexpr Range kRefused[] = {
      {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x1AB0, 0x1AFF},
      {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x209F}, {0x20A0, 0x20FF}, {0x2100, 0x2BFF},
      {0xD800, 0xDFFF}, {0xE000, 0xF8FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xFFE0, 0xFFFF},
  };
  // Fullwidth forms lie 0xFEE0 above their ASCII twins: 0xFF21 becomes 0x41, the letter A, and is
  // allowed, while 0xFF0B becomes + and is refused.
  if (c >= 0xFF01 && c <= 0xFF5E) return AsciiAllowed(c - 0xFEE0);
  for (const Range& range : kRefused)
    if (c >= range.from && c <= range.to) return false;
  return true;
}

}  // namespace

SetDragonNamePopupDefinition::SetDragonNamePopupDefinition(bool isFirstDragon, Monster* dragon,
                                                           std::function<void(std::optional<std::string>)> callback)
    : ModalDialogDefinition(kTemplateName),
      IsFirstDragon(isFirstDragon),
      Dragon(dragon),
      Callback(std::move(callback)) {}

std::string Modal_SetDragonName::k_NO_NAME_FLAG() {
  return ScriptLocalization::Get(kNoNameTerm);
}

bool Modal_SetDragonName::IsValidName(std::string_view utf8) {
  const std::optional<std::vector<std::uint32_t>> points = CodePoints(utf8);
  // The limit counts code points, not bytes, so 24 times é passes although it takes 48 bytes. An
  // empty text passes too.
  if (!points || points->size() > k_maxNameLength) return false;
  for (const std::uint32_t c : *points) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;  // control characters
    if (c > 0xFFFF) return false;                            // outside the basic plane
    // Values above 0xFFFF have been refused by now, so these three rules cover what is left.
    const bool allowed = c < 0x80 ? AsciiAllowed(c) : c <= 0xFF ? Latin1Allowed(c) : BmpAllowed(c);
    if (!allowed) return false;
  }
  return true;
}

// Each end is tested on its own: Rex gains both marks, "Rex gains only the closing one, and a name
// that was quoted earlier keeps a single pair.
std::string Modal_SetDragonName::Quote(const std::string& text) {
  // Without this return an empty text would become one lone mark, since the mark put in front
  // would also count as the closing one.
  if (text.empty()) return text;
  static constexpr std::array<std::string_view, 4> kOpening{"\"", "\u201E", "\u201C", "\u201D"};
  static constexpr std::array<std::string_view, 3> kClosing{"\"", "\u201C", "\u201D"};
  std::string quoted = text;
  bool opens = false;
  for (const std::string_view mark : kOpening) opens = opens || quoted.starts_with(mark);
  if (!opens) quoted.insert(0, "\"");
  bool closes = false;
  for (const std::string_view mark : kClosing) closes = closes || quoted.ends_with(mark);
  if (!closes) quoted += "\"";
  return quoted;
}

void Modal_SetDragonName::InitFromDefinition(const ModalDialogDefinition& definition) {
  Visible = true;
  const auto* rename = dynamic_cast<const SetDragonNamePopupDefinition*>(&definition);
  // The pointer cast gives null for a definition of another kind; the next line handles that
  // together with a dragon that is gone or fails Verify.
  Monster* dragon = rename != nullptr ? rename->Dragon.Get() : nullptr;
  if (dragon == nullptr || !dragon->Verify()) return;
  Header = ScriptLocalization::Get(rename->IsFirstDragon ? kFirstDragonHeaderTerm : kRenameHeaderTerm);
  FirstDragonLabelShown = rename->IsFirstDragon;
  m_currentDragon = rename->Dragon;
  m_callback = rename->Callback;
  // Has to follow the assignment of m_currentDragon, whose name it reads.
  ResetInputDefaults();
}

// Also puts the stored name back after a profane one was typed.
void Modal_SetDragonName::ResetInputDefaults() {
  const Monster* dragon = m_currentDragon.Get();
  InputText = dragon != nullptr && dragon->Verify() ? dragon->FirstName : k_NO_NAME_FLAG();
}

void Modal_SetDragonName::Event_OkayPressed() {
  // The dragon may have gone while the popup was open, so the handle is resolved and verified
  // again.
  Monster* dragon = m_currentDragon.Get();
  if (dragon == nullptr || !dragon->Verify()) return;
  if (!IsValidName(InputText)) {
    PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                           ScriptLocalization::Get(kRenameHeaderTerm), ScriptLocalization::Get(k_invalidTextTerm),
                           ScriptLocalization::Script::Button_Okay(), true),
                       PopupAdditionMode::STACK);
    // Visible stays true and InputText is untouched, so the player can correct the name after the
    // notice.
    return;
  }
  const std::string quoted = Quote(InputText);
  // Checks the same quoted text that would be stored, before anything is written to the dragon.
  if (ProfanityCheck::IsProfane(quoted)) {
    ResetInputDefaults();
    Visible = false;
    ProfanityCheck::ShowNameNotAllowedModal(quoted);
    return;
  }
  // The label is set only on a selected dragon; FirstName is stored in either case.
  if (dragon->Selected()) dragon->SetLabel(quoted);
  dragon->FirstName = quoted;
  // Comes before the callback, which therefore finds the popup hidden and the name already stored.
  Visible = false;
  if (m_callback) m_callback(quoted);
}

// Leaves the dragon unchanged; the empty optional tells the caller that no name was accepted.
void Modal_SetDragonName::Event_ClosePressed() {
  Visible = false;
  if (m_callback) m_callback(std::nullopt);
}

}  // namespace ashvale
