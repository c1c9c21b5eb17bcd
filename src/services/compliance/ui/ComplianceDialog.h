#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "services/compliance/ui/IComplianceControllerAware.h"

namespace ashvale {

// The common part of the compliance dialog panels: the controller they answer to, hiding by
// deactivating the panel, and the setting of labels and button captions from the compliance
// phrases.
class ComplianceDialog : public platform::Component, public IComplianceControllerAware {
 public:
  // The parent company named in the consent, CCPA and notice bodies.
  static constexpr const char* kCompanyName = "Brellix";

  void SetComplianceDialogController(ComplianceDialogController* controller) override {
    _dialogController = controller;
  }
  ComplianceDialogController* GetComplianceDialogController() const override { return _dialogController; }
  bool RequestHide() override;

  // The caption label of a button: the plain text label on an object inside it.
  static platform::TextLabel* CaptionOf(platform::Button* button);

 protected:
  explicit ComplianceDialog(platform::Ticks ticks = platform::Ticks::None) : platform::Component(ticks) {}

  ComplianceDialogController* Controller() const { return _dialogController; }
  // Gives the rich-text labels the current translator's custom font when it needs one.
  static void ApplyCustomFont(std::initializer_list<platform::TextLabel*> labels);
  static std::string PhraseOf(const std::string& key);
  static std::string PhraseOf(const std::string& key, const std::vector<std::string>& arguments);
  static void ReplaceAll(std::string& text, const std::string& from, const std::string& to);
  static void SetText(platform::TextLabel* label, const std::string& text);
  static void SetCaption(platform::Button* button, const std::string& text);
  template <auto Method, class T>
  static void Connect(platform::Button* button, T* dialog) {
    if (button) button->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<Method>(dialog));
  }
  // Makes a body label grow downwards to its preferred height: a vertical size fitter, and its
  // anchors and pivot moved to the top edge.
  static void FitHeightDownwards(platform::TextLabel* label);
  // Shows the sprite resource in the image when both exist.
  void ShowLogo(platform::Image* logo) const;

 private:
  ComplianceDialogController* _dialogController = nullptr;
};

}  // namespace ashvale
