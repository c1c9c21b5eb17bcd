#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

class ComplianceDialogController;

// The compliance canvas: the twelve dialog panels, the loading spinner and the logo under one
// controller, drawn over every other screen; and the event system it brings when a scene has none.
class ComplianceCanvas {
 public:
  static constexpr const char* kFolder = "GDPRAssets/";
  static constexpr const char* kName = "ComplianceCanvas";
  // The edition's own canvas, tried before the common one.
  static constexpr const char* kEditionSuffix = "_Spec";
  static constexpr const char* kTemplateName = "GDPRAssets/ComplianceCanvas";
  static constexpr const char* kEventSystemTemplateName = "EventSystem";
  static constexpr const char* kLogoSprite = "GDPRAssets/QVLogo";
  // Above the game's dialogs and HUD.
  static constexpr int kSortingOrder = 32000;

  // Registers the canvas and the event system templates (once).
  static void RegisterTemplates(platform::Engine& engine);

  // Puts a canvas in the scene (the edition's, else the common one) with its reference resolution
  // for the orientation, and an event system when the scene has none. Null, with a debug line, when
  // neither canvas is in this build.
  static ComplianceDialogController* Create(platform::Engine& engine, bool landscape);
};

}  // namespace ashvale
