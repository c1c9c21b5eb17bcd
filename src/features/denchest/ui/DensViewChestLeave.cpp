/*
 * Asks the player to confirm leaving the den and carries the leave out. Show fills the popup from
 * the player's current den and reveals it. The confirm button then hands LeaveMyDenConfirmed two
 * callbacks: the first swaps the button for the loading mark, the second closes the popup. Closing
 * only deactivates the object, so Show has to put back what an earlier confirmation changed.
 */
#include "features/denchest/ui/DensViewChestLeave.h"

#include <memory>
#include <string>

#include "backend/dens/DensEmblemConfig.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "features/dens/DensMemberActions.h"
#include "features/dens/DensUI.h"
#include "features/dens/DensViewHelpers.h"
#include "features/dens/emblem/DensEmblemContainer.h"
#include "features/dens/emblem/DensEmblemTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

using namespace dens_view;

void DensViewChestLeave::Show() {
  const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup();
  // Without a den there is no name or emblem to show, so the popup logs the error and closes
  // instead of appearing half filled.
  if (!den) {
    platform::EngineLog::LogError("[DensUI] Tried to open leave group popup when we aren't in a group!");
    Close();
    return;
  }
  SetLabel(_textTitle, Text("Dialogs/Warned_Title"));
  SetLabel(_textErrorDesc, Replace(Text("Script/Den_Chest_DenChange_LeaveConfirm"), "{0}", den->Name));
  Active(_leaveDisabledParent, !QVDenUtils::CanLeaveMyGroup());
  // An earlier confirmation may have hidden this button and left the loading mark on; both are
  // reset before the popup is shown again.
  Active(_leaveButtonParent, true);
  if (DensEmblemContainer* emblem = _emblem.Get()) emblem->SetEmblem(DensEmblemCode::OfMetadata(den->GetMetadata()));
  Active(_loadingParent, false);
  gameObject().SetActive(true);
}

void DensViewChestLeave::Event_Button_Cancel() {
  Click("DenLeave:Cancel");
  Close();
}

void DensViewChestLeave::Event_ConfirmLeaveGroup() {
  Click("DenLeave:Confirm");
  // The callbacks hold a handle rather than a bare pointer and ask it when they run, so a popup
  // that is gone by then is skipped.
  const platform::Handle<DensViewChestLeave> self(this);
  LeaveMyDenConfirmed(
      [self] {
        if (DensViewChestLeave* popup = self.Get()) {
          Active(popup->_leaveButtonParent, false);
          Active(popup->_loadingParent, true);
        }
      },
      [self] {
        if (DensViewChestLeave* popup = self.Get()) popup->Close();
      });
}

void DensViewChestLeave::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  // The builder below places an emblem container from these templates.
  DensEmblemTemplates::Register(engine);
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    auto* popup = root.AddComponent<DensViewChestLeave>();
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    platform::GameObject& canvas = ViewCanvas(root, true);
    platform::GameObject& window = EngineChild(canvas, "Window", 0.0f, 0.0f, 800.0f, 800.0f);
    window.AddComponent<platform::Image>();
    popup->_textTitle = EngineLabel(window, "Title", 0.0f, 320.0f);
    popup->_emblem = DensEmblemTemplates::AddContainer(window, "Emblem", 0.0f, 150.0f, 180.0f, false);
    popup->_textErrorDesc = EngineLabel(window, "Description", 0.0f, 0.0f);
    platform::GameObject& leave = CaptionButton(window, "LeaveButton", 180.0f, -300.0f, 300.0f, 110.0f,
                                                Bound<&DensViewChestLeave::Event_ConfirmLeaveGroup>(popup), "Leave");
    // The cover is made as a child of this button, so hiding the button hides the cover too.
    popup->_leaveButtonParent = &leave;
    // The cover over a leave that is not allowed: it takes the tap.
    platform::GameObject& cover = Mark(leave, "Disabled", 0.0f, 0.0f, 300.0f, 110.0f, false);
    cover.AddComponent<platform::Image>();
    popup->_leaveDisabledParent = &cover;
    // Sits at the leave button's own position, which it takes over while the leave runs.
    popup->_loadingParent = &Mark(window, "Loading", 180.0f, -300.0f, 110.0f, 110.0f, false);
    CaptionButton(window, "CancelButton", -180.0f, -300.0f, 300.0f, 110.0f,
                  Bound<&DensViewChestLeave::Event_Button_Cancel>(popup), "Cancel");
    root.SetActive(false);
  });
}

}  // namespace ashvale
