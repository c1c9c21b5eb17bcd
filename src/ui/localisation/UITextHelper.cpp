#include "ui/localisation/UITextHelper.h"

#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

std::string UITextHelper::GetLocalizationNGUI(std::string_view key) {
  return ScriptLocalization::Get(key);
}

std::string UITextHelper::GetLocalizationUGUI(std::string_view key) {
  return ConvertColorCodesFromNguiToUgui(ScriptLocalization::Get(key));
}

std::string& UITextHelper::ReplaceOnce(std::string& sb, std::string_view toReplace, std::string_view replaceWith) {
  const std::size_t at = sb.find(toReplace);
  if (at != std::string::npos) sb.replace(at, toReplace.size(), replaceWith);
  return sb;
}

std::string UITextHelper::ConvertColorCodesFromNguiToUgui(std::string_view str) {
  ColorCodes.clear();
  std::string out;
  bool anyMatch = false;
  // Segments are replaced in order of appearance; the text before each one has had every earlier
  // segment replaced already, so writing the text through in one pass gives what replacing the
  // first occurrence of each segment in turn gives.
  std::size_t copiedTo = 0;
  std::size_t at = 0;
  while ((at = str.find('[', at)) != std::string_view::npos) {
    const std::size_t close = str.find_first_of("]\n", at + 1);
    if (close == std::string_view::npos) break;
    if (str[close] == '\n') {
      ++at;
      continue;
    }
    if (!anyMatch) {
      anyMatch = true;
      out.reserve(str.size() + str.size() / 4);
    }
    out.append(str, copiedTo, at - copiedTo);
    const std::string_view inner = str.substr(at + 1, close - at - 1);
    if (inner == "-") {
      if (!ColorCodes.empty()) ColorCodes.pop_back();
      if (ColorCodes.empty()) {
        out += "</color>";
      } else {
        out += "</color><color=#";
        out += ColorCodes.back();
        out += '>';
      }
    } else {
      out += ColorCodes.empty() ? "<color=#" : "</color><color=#";
      out += inner;
      out += '>';
      ColorCodes.emplace_back(inner);
    }
    copiedTo = close + 1;
    at = close + 1;
  }
  if (!anyMatch) return std::string(str);
  out.append(str, copiedTo, std::string_view::npos);
  if (!ColorCodes.empty()) out += "</color>";
  return out;
}

}  // namespace ashvale
