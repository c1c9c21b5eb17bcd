#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ashvale {

// Term texts for either UI generation. The older toolkit renders its own colour markup
// ("[ff0000]red[-]"); for the engine UI's rich-text labels that markup becomes colour tags. The
// conversion is for the game's own term texts only: a player's text (a name, a chat line) never
// goes through it, so its brackets are never read as colours. Shared state: main thread only.
class UITextHelper {
 public:
  // ScriptLocalization::Get of the key, unchanged.
  static std::string GetLocalizationNGUI(std::string_view key);
  // ScriptLocalization::Get of the key with its colour markup converted.
  static std::string GetLocalizationUGUI(std::string_view key);

  // Every bracketed segment (the shortest run from "[" to the next "]" on the same line) is a
  // colour code; "[-]" closes the open colour. Colours never nest in the result: opening a colour
  // closes the open one, closing one reopens the colour that was open before it, and an open colour
  // is closed at the end.
  static std::string ConvertColorCodesFromNguiToUgui(std::string_view str);

  // Replaces the first occurrence of toReplace in sb by replaceWith; returns sb.
  static std::string& ReplaceOnce(std::string& sb, std::string_view toReplace, std::string_view replaceWith);

 private:
  // The open colour codes, shared by all calls (the builder is the returned text itself).
  static inline std::vector<std::string> ColorCodes = [] {
    std::vector<std::string> codes;
    codes.reserve(10);
    return codes;
  }();
};

}  // namespace ashvale
