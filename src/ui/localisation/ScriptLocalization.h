#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ashvale {

// The one entry point through which the game reads localised text. A term key is a category, a
// slash and a term name ("Script/Button_Okay"); a space in a term name is part of the key. Fixed
// texts are read through the accessors of ScriptLocalization::Script and ::Dialogs (generated from
// ScriptLocalizationTerms.txt), texts whose keys come from data sheets through Get. Nothing is cached:
// every read asks the term table again. Main thread.
class ScriptLocalization {
 public:
  static constexpr const char* kNotReadyError = "Tried to get localized term before loading localization data!";

  // The term's text in the lookup language, fixed for right-to-left display while the current
  // language code is a right-to-left one; the empty text for a term the table does not hold (and
  // for a null key). Before the language set-up has marked the runtime ready it writes
  // kNotReadyError to the error log and gives the empty text.
  static std::string Get(std::string_view Term);
  static std::string Get(const char* Term);
  // Whether the term table holds the term; false for a null or empty key. Not affected by the
  // ready mark.
  static bool Has(std::string_view Term);
  static bool Has(const char* Term);

  struct Script;
  struct Dialogs;

  // One generated accessor: its category, its name, its key and the accessor itself.
  struct TermProperty {
    const char* Category;
    const char* Name;
    const char* Key;
    std::string (*Read)();
  };
  // Every generated accessor, in the order of the term list.
  static std::span<const TermProperty> Properties();
};

}  // namespace ashvale

#include "ui/localisation/ScriptLocalizationTerms.generated.h"
