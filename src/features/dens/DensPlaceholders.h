#pragma once

#include "features/dens/DensViewPanel.h"

namespace platform {
class Engine;
}

namespace ashvale {

// A panel not in the build yet: an empty panel that names its template.
class DensViewPlaceholder final : public DensViewPanel {};

// A popup not in the build yet: it names its template and closes with its close button.
class DensPopupPlaceholder final : public DensViewPopup {};

// The panels of the dens UI that are not in the build yet stand as placeholders made from their
// template names. A real view takes over by registering its own template under its name
// before these are registered (and by leaving this list): a name already registered is skipped.
struct DensPlaceholders {
  static constexpr const char* kPanels[] = {"Dens-Panel-Chat", "Dens-Panel-Events"};

  static void RegisterTemplates(platform::Engine& engine);
  // A placeholder panel of that template name, with its own canvas, rectangles and name label.
  static void RegisterPanelTemplate(platform::Engine& engine, const char* name);
  // A popup of that template name on a canvas of its own above the panels: the error popup, the
  // generic confirmation, or else a placeholder with a close button. Made hidden.
  static void RegisterPopupTemplate(platform::Engine& engine, const char* name);
};

}  // namespace ashvale
