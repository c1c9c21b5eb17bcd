#pragma once

#include "features/dens/DensViewPanel.h"

namespace platform {
class Engine;
}

namespace ashvale {

// A stand-in panel: an empty panel that names its template.
class DensViewPlaceholder final : public DensViewPanel {};

// A stand-in popup: it names its template and closes with its close button.
class DensPopupPlaceholder final : public DensViewPopup {};

// Plain views made from a template name: a stand-in panel for a build without the view's own
// library (the dens' tests), and the dens' error and confirmation popups.
struct DensPlaceholders {
  // A placeholder panel of that template name, with its own canvas, rectangles and name label.
  static void RegisterPanelTemplate(platform::Engine& engine, const char* name);
  // A popup of that template name on a canvas of its own above the panels: the error popup, the
  // generic confirmation, or else a placeholder with a close button. Made hidden.
  static void RegisterPopupTemplate(platform::Engine& engine, const char* name);
};

}  // namespace ashvale
