/*
 * Builds the loot dialog's template in code and fills in its texts when a dialog is opened.
 * RegisterTemplate stores a builder that creates the labels and the okay button and wires them to
 * the dialog component. InitFromDefinition later reads the loot button's shared count and writes
 * it to both labels.
 */
#include "ui/Component_NGUI_Modal_LevelLootInfo.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SerialEvent.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/Component_NGUI_LevelLootWorldButton.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

constexpr int kDialogDepth = 60;

platform::GameObject& Child(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject* child = platform::UIToolkit::AddChild(parent);
  child->SetName(name);
  child->transform().SetLocalPosition({x, y, 0.0f});
  return *child;
}

// The text is put at depth 62, one above the okay button's sprite at 61.
platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y) {
  auto* label = Child(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(kDialogDepth + 2);
  label->SetDimensions(500, 60);
  return label;
}

}  // namespace

void Component_NGUI_Modal_LevelLootInfo::RegisterTemplate(platform::Engine& engine) {
  // A name that is already registered keeps its first builder, so calling this again changes
  // nothing.
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
    auto* dialog = root.AddComponent<Component_NGUI_Modal_LevelLootInfo>();
    dialog->m_labelCount = Label(root, "m_labelCount", 0.0f, 120.0f);
    dialog->m_labelBody = Label(root, "m_labelBody", 0.0f, 20.0f);
    platform::GameObject& okay = Child(root, kOkayButton, 0.0f, -160.0f);
    auto* sprite = okay.AddComponent<platform::UISprite>();
    sprite->SetDepth(kDialogDepth + 1);
    sprite->SetDimensions(220, 80);
    platform::UIToolkit::AddWidgetCollider(okay);
    okay.AddComponent<platform::UIButton>()->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&Component_NGUI_Modal_LevelLootInfo::OnOkayClicked>(dialog));
  });
}

std::string Component_NGUI_Modal_LevelLootInfo::BodyText(const std::string& countText) {
  std::string body = ScriptLocalization::Get("Script/Dialog_LevelLootInfo_Body");
  // The search resumes after the inserted text, so a count is never scanned for markers itself and
  // the loop ends. With "12", "{0} of {0}" becomes "12 of 12"; with an empty count the markers are
  // simply removed.
  for (std::size_t at = body.find("{0}"); at != std::string::npos; at = body.find("{0}", at + countText.size()))
    body.replace(at, 3, countText);
  return body;
}

void Component_NGUI_Modal_LevelLootInfo::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // The count is read once here, so a later change doesn't reach a dialog that is already open. A
  // negative count gives an empty text, while 0 is written as "0".
  const std::string count =
      Component_NGUI_LevelLootWorldButton::CountText(Component_NGUI_LevelLootWorldButton::CurrentLevelRewardCount());
  if (platform::UILabel* label = m_labelCount.Get()) label->SetText(count);
  if (platform::UILabel* body = m_labelBody.Get()) body->SetText(BodyText(count));
}

}  // namespace ashvale
