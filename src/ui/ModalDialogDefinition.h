#pragma once

#include <string>
#include <utility>

namespace ashvale {

// What a dialog shows and how it behaves: the template its scene object is built from and its
// behaviour flags. Features derive their own definitions with the values their dialog needs.
class ModalDialogDefinition {
 public:
  explicit ModalDialogDefinition(std::string templateName) : m_templateName(std::move(templateName)) {}
  virtual ~ModalDialogDefinition() = default;

  const std::string& TemplateName() const { return m_templateName; }

  bool ObscureScreen = true;
  bool CloseWithBackButton = true;
  bool CloseWithExternalTap = true;
  bool IsFullScreen = true;
  bool EnableGameRendering = true;

 private:
  std::string m_templateName;
};

}  // namespace ashvale
