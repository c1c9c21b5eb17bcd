#pragma once

#include <functional>
#include <string>

#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The victory banner ("VictoryScreen_UGUI"): a title and a description over the unobscured board,
// closed by the back button or an outside tap; OnPopupHidden runs when it goes. Its screen comes
// with the in-level dialogs.
class VictoryPopupDialogDefinition : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "VictoryScreen_UGUI";

  VictoryPopupDialogDefinition(std::string titleText, std::string descriptionText,
                               std::function<void()> onPopupHidden);

  const std::string& TitleText() const { return m_titleText; }
  const std::string& DescriptionText() const { return m_descriptionText; }
  const std::function<void()>& OnPopupHidden() const { return m_onPopupHidden; }

 private:
  std::string m_titleText;
  std::string m_descriptionText;
  std::function<void()> m_onPopupHidden;
};

}  // namespace ashvale
