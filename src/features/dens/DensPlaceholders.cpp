/*
 * Builds the plain panel and popup templates in code, each on a canvas of its own. Both register
 * functions skip a name the engine already has and otherwise hand it a builder that fills the root
 * object it is given. The popup builder picks its components by template name, so the error and
 * confirmation popups get their working views and any other name gets a titled window with a close
 * button.
 */
#include "features/dens/DensPlaceholders.h"

#include <string>

#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"

namespace ashvale {
namespace {

using namespace template_pieces;

// A canvas of its own for a view made from its own template, so that its taps land.
platform::GameObject& ViewCanvas(platform::GameObject& root) {
  // The canvas is a child, not the root itself, so the view component stays on the root.
  // RegisterPopupTemplate relies on the Canvas added here when it raises the order.
  platform::GameObject& canvasObject = EngineChild(root, "Canvas", 0.0f, 0.0f, 1080.0f, 1920.0f);
  auto* canvas = canvasObject.AddComponent<platform::Canvas>();
  canvas->SetSortingLayerName(DensViewPanel::RootCanvasSortingLayerName);
  canvas->SetSortingOrder(DensViewPanel::RootCanvasSortingOrder);
  canvasObject.AddComponent<platform::CanvasScaler>();
  canvasObject.AddComponent<platform::GraphicRaycaster>();
  return canvasObject;
}

}  // namespace

void DensPlaceholders::RegisterPanelTemplate(platform::Engine& engine, const char* name) {
  if (engine.HasTemplate(name)) return;
  // The builder captures the pointer, not the text, so name must outlive the registration; a
  // string constant such as kTemplateName does.
  engine.RegisterTemplate(name, [name](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    auto* view = root.AddComponent<DensViewPlaceholder>();
    platform::GameObject& canvas = ViewCanvas(root);
    platform::GameObject& rootPanel = EngineChild(canvas, "RootPanel", 0.0f, -100.0f, 900.0f, 1200.0f);
    rootPanel.AddComponent<platform::Image>();
    view->_rootPanel = rootPanel.GetComponent<platform::RectTransform>();
    platform::GameObject& mainPanel = EngineChild(rootPanel, "MainPanel", 0.0f, 0.0f, 860.0f, 1100.0f);
    view->_mainPanel = mainPanel.GetComponent<platform::RectTransform>();
    EngineLabel(mainPanel, "Title", 0.0f, 500.0f)->SetText(name);
  });
}

void DensPlaceholders::RegisterPopupTemplate(platform::Engine& engine, const char* name) {
  if (engine.HasTemplate(name)) return;
  engine.RegisterTemplate(name, [name](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    platform::GameObject& canvas = ViewCanvas(root);
    // Replaces the order ViewCanvas set. One above on the same sorting layer puts the popup over
    // the panels.
    canvas.GetComponent<platform::Canvas>()->SetSortingOrder(DensViewPanel::RootCanvasSortingOrder + 1);
    platform::GameObject& window = EngineChild(canvas, "Window", 0.0f, 0.0f, 800.0f, 700.0f);
    window.AddComponent<platform::Image>();
    // Made a std::string so that the comparisons below compare the text and not the addresses.
    const std::string templateName = name;
    if (templateName == DensViewError::kTemplateName) {
      auto* error = root.AddComponent<DensViewError>();
      // The error view keeps a reference to a panel, so a placeholder panel is added to the same
      // root with the window as its root rectangle. Its main rectangle is left unset.
      auto* panel = root.AddComponent<DensViewPlaceholder>();
      panel->_rootPanel = window.GetComponent<platform::RectTransform>();
      error->_panel = panel;
      error->_textTitle = EngineLabel(window, "Title", 0.0f, 250.0f);
      error->_textMessage = EngineLabel(window, "Message", 0.0f, 50.0f);
      EngineButton(window, "CloseButton", 0.0f, -250.0f, 300.0f, 110.0f, Bound<&DensViewError::Event_Close>(error));
    } else if (templateName == DensViewConfirm::kTemplateName) {
      auto* confirm = root.AddComponent<DensViewConfirm>();
      // The labels are only wired here and get no text, unlike the placeholder's title below,
      // which is set to the template name.
      confirm->_textTitle = EngineLabel(window, "Title", 0.0f, 250.0f);
      confirm->_textMessage = EngineLabel(window, "Message", 0.0f, 50.0f);
      EngineButton(window, "OkayButton", 180.0f, -250.0f, 300.0f, 110.0f,
                   Bound<&DensViewConfirm::Event_Button_Confirm>(confirm));
      EngineButton(window, "CancelButton", -180.0f, -250.0f, 300.0f, 110.0f,
                   Bound<&DensViewConfirm::Event_Button_Cancel>(confirm));
    } else {
      auto* popup = root.AddComponent<DensPopupPlaceholder>();
      EngineLabel(window, "Title", 0.0f, 250.0f)->SetText(name);
      // DensPopupPlaceholder has no code of its own, so the button is bound to the Close it
      // inherits.
      EngineButton(window, "CloseButton", 0.0f, -250.0f, 300.0f, 110.0f, Bound<&DensViewPopup::Close>(popup));
    }
    root.SetActive(false);
  });
}

}  // namespace ashvale
