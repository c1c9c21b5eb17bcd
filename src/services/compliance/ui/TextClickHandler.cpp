/*
 * Turns a click on a label into a request to the dialog's controller. The click first finds the
 * dialog object by name among the label's ancestors, then the component on it that knows the
 * controller, then the link under the pointer, whose id selects the request. The dialog's own type
 * goes along with the request.
 */
#include "services/compliance/ui/TextClickHandler.h"

#include <string>
#include <string_view>
#include <vector>

#include "net/Logger.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TextLayout.h"
#include "services/compliance/ui/IComplianceControllerAware.h"

namespace ashvale {
namespace {

// The match is case-sensitive, and the bare name "Dialog" passes too. The size test keeps the
// subtraction from wrapping on shorter names.
bool EndsWithDialog(std::string_view name) {
  static constexpr std::string_view kSuffix = "Dialog";
  return !name.empty() && name.size() >= kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix;
}

IComplianceControllerAware* AwareOn(platform::GameObject* object) {
  if (!object) return nullptr;
  for (const auto& component : object->components())
    if (auto* aware = dynamic_cast<IComplianceControllerAware*>(component.get())) return aware;
  return nullptr;
}

}  // namespace

Logger& TextClickHandler::Log() {
  return Logger::Factory::Create<TextClickHandler>();
}

IComplianceControllerAware* TextClickHandler::FindDialog() {
  // The walk runs only while the handle is empty; a found object is reused by later clicks. With a
  // limit of 5 it looks at the label's object and up to four parents.
  if (!m_dialogRoot.Get()) {
    platform::Transform* at = &transform();
    for (int checked = 0; at && checked < kSearchedObjects; ++checked, at = at->parent()) {
      if (EndsWithDialog(at->gameObject().Name())) {
        m_dialogRoot = &at->gameObject();
        break;
      }
    }
  }
  return AwareOn(m_dialogRoot.Get());
}

void TextClickHandler::OnPointerClick(platform::PointerEventData& eventData) {
  IComplianceControllerAware* dialog = FindDialog();
  if (!dialog) {
    Log().Error("TextClickHandler should be used with IComplianceControllerAware.");
    return;
  }
  ComplianceDialogController* controller = dialog->GetComplianceDialogController();
  const auto* label = gameObject().GetComponent<platform::TextLabel>();
  if (!label || !label->richText()) {
    Log().Error("TextClickHandler must sit on a rich-text label.");
    return;
  }
  if (!controller) return;
  const int index = platform::TextLayout::FindIntersectingLink(*label, eventData.position);
  // A negative index means the click hit no link. Otherwise it indexes the list that Links returns
  // for the same label.
  if (index < 0) return;
  const std::vector<platform::TextLayout::Link> links = platform::TextLayout::Links(*label);
  const std::string& id = links[static_cast<std::size_t>(index)].id;
  const ComplianceDialogController::DialogType type = dialog->GetDialogType();
  // An id outside these four is ignored without a log entry.
  if (id == "tosLink")
    controller->HandleTermsOfServiceOpenRequest(type);
  else if (id == "privacyPolicyLink")
    controller->HandlePrivacyPolicyOpenRequest(type);
  else if (id == "quorPrivacyPolicyLink")
    controller->HandleQuorPrivacyPolicyOpenRequest(type);
  else if (id == "legalAds")
    controller->HandleLegalAdsOpenRequest(type);
}

}  // namespace ashvale
