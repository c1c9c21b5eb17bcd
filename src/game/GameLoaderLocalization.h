/*
 * Stores no text: each accessor hands a fixed term key to Get on every call, so a label filled
 * earlier keeps its old language until its owner asks again.
 */
#pragma once

#include <string>
#include <string_view>

namespace ashvale {

// The localised texts of the loader scene and of the tracking-consent prompt, each the translation
// of its term key in the current language.
class GameLoaderLocalization {
 public:
  // A term that is not found gives an empty string, so a mistyped key shows as a blank label and
  // raises no error. Right-to-left languages get their text already fixed for display.
  static std::string Get(std::string_view term);

  struct GameLoader {
    static std::string Load_Info_Services() { return Get("GameLoader/Load_Info_Services"); }
    static std::string Load_Info_CheckingForUpdates() { return Get("GameLoader/Load_Info_CheckingForUpdates"); }
    static std::string Load_Info_DownloadUpdates() { return Get("GameLoader/Load_Info_DownloadUpdates"); }
    static std::string Load_Info_Loading() { return Get("GameLoader/Load_Info_Loading"); }
    static std::string Load_Info_Done() { return Get("GameLoader/Load_Info_Done"); }
  };

  // Keys are grouped by their prefix, here "Privacy/", and must match the term table.
  struct Privacy {
    static std::string IOS14_Allow() { return Get("Privacy/IOS14_Allow"); }
    static std::string IOS14_First_Trigger_Title() { return Get("Privacy/IOS14_First_Trigger_Title"); }
    static std::string IOS14_First_Trigger_Desc() { return Get("Privacy/IOS14_First_Trigger_Desc"); }
    static std::string IOS14_Retrigger_Cloud_Title() { return Get("Privacy/IOS14_Retrigger_Cloud_Title"); }
    static std::string IOS14_Retrigger_Cloud_Desc() { return Get("Privacy/IOS14_Retrigger_Cloud_Desc"); }
    static std::string IOS14_Retriggers_Title() { return Get("Privacy/IOS14_Retriggers_Title"); }
    static std::string IOS14_Retriggers_Desc() { return Get("Privacy/IOS14_Retriggers_Desc"); }
  };
};

}  // namespace ashvale
