/*
 * Assembles the tracking consent dialog in code and fills in its texts by type. The template has
 * to be registered before Show, which creates an instance under the modal root, stores the type
 * and returns the dialog. Start then reads that type once to choose the texts and the picture.
 * Presses are not handled here: whoever calls Show attaches listeners to the buttons and calls
 * Close.
 */
#include "ui/consent/Modal_Consent.h"

#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

platform::GameObject& Child(platform::GameObject& parent, const char* name, float x, float y, float width,
                            float height) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  auto* rect = child->AddComponent<platform::RectTransform>();
  rect->SetAnchoredPosition({x, y});
  rect->SetSizeDelta({width, height});
  return *child;
}

platform::Button* Button(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject& child = Child(parent, name, x, y, 220.0f, 80.0f);
  child.AddComponent<platform::Image>();
  return child.AddComponent<platform::Button>();
}

}  // namespace

void Modal_Consent::RegisterTemplate(platform::Engine& engine) {
  // The first registration stays, so calling this again does nothing.
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({600.0f, 800.0f});
    auto* dialog = root.AddComponent<Modal_Consent>();
    dialog->DragonVisualContainer = &Child(root, "DragonVisualContainer", 0.0f, 200.0f, 300.0f, 200.0f);
    platform::GameObject& icon = Child(root, "IconVisualContainer", 0.0f, 200.0f, 200.0f, 200.0f);
    // The icon shares its place with the dragon at (0, 200), so it starts hidden and just one of
    // the two is seen.
    icon.SetActive(false);
    dialog->IconVisualContainer = &icon;
    dialog->Title = Child(root, "Title", 0.0f, 40.0f, 500.0f, 60.0f).AddComponent<platform::TextLabel>();
    dialog->Description = Child(root, "Description", 0.0f, -80.0f, 500.0f, 160.0f).AddComponent<platform::TextLabel>();
    platform::Button* allow = Button(root, "AllowButton", 0.0f, -300.0f);
    // The label is a child of the button, so its position counts from the button: (0, 0) here is
    // the centre of a button placed at y -300.
    dialog->ButtonLabel = Child(allow->gameObject(), "Label", 0.0f, 0.0f, 200.0f, 60.0f).AddComponent<platform::TextLabel>();
    dialog->AllowButton = allow;
    dialog->CloseButton = Button(root, "CloseButton", 250.0f, 350.0f);
  });
}

Modal_Consent* Modal_Consent::Show(ModalType type) {
  platform::Engine* engine = platform::Engine::Current();
  // Failure is thrown, not returned as null, so a caller may use the result without a test. The
  // same holds below for a template whose root lacks the dialog component.
  if (!engine || !engine->HasTemplate(kTemplateName))
    throw std::runtime_error(std::string("The dialog template '") + kTemplateName + "' is not in this build");
  platform::GameObject* object =
      engine->InstantiateTemplate(kTemplateName, UIPanelManager::GetRootTransform(UIPanelType::UGUI_Modal));
  auto* dialog = object ? object->GetComponent<Modal_Consent>() : nullptr;
  if (!dialog) throw std::runtime_error(std::string("The dialog template '") + kTemplateName + "' has no dialog");
  // Has to be set before Start runs; a later change would not alter the texts.
  dialog->type = type;
  return dialog;
}

// Destroys the whole dialog object, children included, so pointers to it or its buttons must not
// be used afterwards.
void Modal_Consent::Close() { engine().Destroy(&gameObject()); }

void Modal_Consent::Start() {
  // These keys serve the regular type and any value not tested below. Retention changes only the
  // two texts and keeps the dragon.
  const char* title = "Privacy/IOS14_First_Trigger_Title";
  const char* description = "Privacy/IOS14_First_Trigger_Desc";
  if (type == ModalType::Retention) {
    title = "Privacy/IOS14_Retriggers_Title";
    description = "Privacy/IOS14_Retriggers_Desc";
  } else if (type == ModalType::Cloud) {
    title = "Privacy/IOS14_Retrigger_Cloud_Title";
    description = "Privacy/IOS14_Retrigger_Cloud_Desc";
    // The cloud type also swaps the pictures: the dragon goes off and the icon, hidden by the
    // template, comes on.
    if (platform::GameObject* dragon = DragonVisualContainer.Get()) dragon->SetActive(false);
    if (platform::GameObject* icon = IconVisualContainer.Get()) icon->SetActive(true);
  }
  if (platform::TextLabel* label = Title.Get()) label->SetText(ScriptLocalization::Get(title));
  if (platform::TextLabel* label = Description.Get()) label->SetText(ScriptLocalization::Get(description));
  // The button text is the same for every type.
  if (platform::TextLabel* label = ButtonLabel.Get()) label->SetText(ScriptLocalization::Get("Privacy/IOS14_Allow"));
}

}  // namespace ashvale
