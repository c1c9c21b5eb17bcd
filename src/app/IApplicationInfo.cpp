/*
 * Gives run modes as text; a value outside the enum becomes its number, so 5 gives "5".
 */
#include "app/IApplicationInfo.h"

namespace ashvale {

std::string FormatText(Mode mode) {
  switch (mode) {
    case Mode::Debug:
      return "Debug";
    case Mode::Production:
      return "Production";
    case Mode::ProductionDebug:
      return "ProductionDebug";
  }
  return std::to_string(static_cast<int>(mode));
}

}  // namespace ashvale
