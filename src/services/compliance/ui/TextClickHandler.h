#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIEvents.h"

namespace ashvale {

class IComplianceControllerAware;
class Logger;

// Makes the links of a compliance dialog's rich text clickable: a click on a link asks the dialog's
// controller to open the document the link names. It sits on the label; the dialog is the nearest
// of the label's object and its four parents whose name ends with "Dialog".
class TextClickHandler final : public platform::Component, public platform::IPointerClickHandler {
 public:
  static constexpr int kSearchedObjects = 5;

  TextClickHandler() : platform::Component(platform::Ticks::None) {}

  void OnPointerClick(platform::PointerEventData& eventData) override;

 private:
  IComplianceControllerAware* FindDialog();
  static Logger& Log();

  platform::Handle<platform::GameObject> m_dialogRoot;
};

}  // namespace ashvale
