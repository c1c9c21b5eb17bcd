#pragma once

#include <string>
#include <string_view>

namespace ashvale {

// The accessors of the localised terms; a key is a category, a slash and a term.
class ScriptLocalization {
 public:
  // The term's text in the language terms are looked up in.
  static std::string Get(std::string_view term);

  struct Dialogs {
    static std::string New_Version_Available_Title() { return Get("Dialogs/New_Version_Available_Title"); }
    static std::string New_Version_Available_Desc() { return Get("Dialogs/New_Version_Available_Desc"); }
    static std::string New_Version_Available_Upgrade_Now() { return Get("Dialogs/New_Version_Available_Upgrade_Now"); }
  };
};

}  // namespace ashvale
