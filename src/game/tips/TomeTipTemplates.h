#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

// The templates of the tip dialogs: the standard tip in both generations, the dens' tip, the
// narrative, the custom tip with its text box and fallback speaker. Names already registered are
// left as they are.
class TomeTipTemplates {
 public:
  static void Register(platform::Engine& engine);

  static constexpr const char* kNarrative = "NarrativeContainer";
  static constexpr const char* kDens = "TomeTipContainer_Dens_UGUI";
  static constexpr const char* kTextBox = "Tutorial_Textbox_UGUI";
  // Object names in the templates, as the UI dump shows them.
  static constexpr const char* kContinue = "ContinueButton";
  static constexpr const char* kPrevArrow = "PrevArrow";
};

}  // namespace ashvale
