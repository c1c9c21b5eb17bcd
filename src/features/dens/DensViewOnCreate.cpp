/*
 * Shows the popup for a newly created den, with the den's emblem and its coloured name set into a
 * localised title. Show reads the den from QVNakamaGroupService at each opening, so the den must
 * be available there before the popup is opened. The template builds the window inactive, and Show
 * activates it once its contents are filled in.
 */
#include "features/dens/DensViewOnCreate.h"

#include <string>

#include "backend/dens/QVDenAnalyticsHelper.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "features/dens/DensViewHelpers.h"
#include "features/dens/emblem/DensEmblemTemplates.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LocalizationRuntime.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

void DensViewOnCreate::Show() {
  const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup();
  if (!den) {
    platform::EngineLog::LogError("[DensUI] Tried to open OnCreate popup when we aren't in a group!");
    Close();
    return;
  }
  if (DensEmblemContainer* emblem = _emblem.Get()) emblem->SetEmblem(DensEmblemCode::OfMetadata(den->GetMetadata()));
  if (platform::TextLabel* title = _textDenName.Get()) {
    // Before localisation is ready the text is the bare placeholder, so the title becomes just the
    // den's name.
    std::string text = platform::LocalizationRuntime::IsInitialized()
                           ? ScriptLocalization::Get("Script/Den_Created_Header")
                           : std::string("{0}");
    const std::string name = "<color=#ffdd15>" + den->Name + "</color>";
    // Replaces the first placeholder only, 3 being the length of "{0}"; a translation without one
    // is shown unchanged.
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, name);
    title->SetText(text);
  }
  // Comes last so that the popup appears with its emblem and title already set.
  gameObject().SetActive(true);
}

void DensViewOnCreate::Event_Button_Close() {
  QVDenAnalyticsHelper::TrackDenUIClick("OnCreate:Close");
  Close();
}

void DensViewOnCreate::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  // Registered ahead of this template, whose window includes an emblem container.
  DensEmblemTemplates::Register(engine);
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    auto* popup = root.AddComponent<DensViewOnCreate>();
    platform::GameObject& canvasObject = dens_view::ViewCanvas(root, true);
    platform::GameObject& window = EngineChild(canvasObject, "Window", 0.0f, 0.0f, 800.0f, 700.0f);
    window.AddComponent<platform::Image>();
    popup->_textDenName = EngineLabel(window, "Title", 0.0f, 250.0f);
    popup->_emblem = DensEmblemTemplates::AddContainer(window, "Emblem", 0.0f, 40.0f, 200.0f, false);
    EngineButton(window, "CloseButton", 0.0f, -250.0f, 300.0f, 110.0f,
                 Bound<&DensViewOnCreate::Event_Button_Close>(popup));
    root.SetActive(false);
  });
}

}  // namespace ashvale
