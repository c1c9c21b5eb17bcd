/*
 * Puts a text above a board object and takes it away again. Create adds the component, builds or
 * finds the text, then sets the wording and the position, in that order, because each step uses
 * handles stored before it. The text lives in its own scene object, so both Destroy and OnDestroy
 * have to remove it.
 */
#include "board/Component_ObjectLabel.h"

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

Component_ObjectLabel* Component_ObjectLabel::Create(DrawnObject& object, std::string_view label,
                                                     std::string_view templateName) {
  auto* component = object.gameObject().AddComponent<Component_ObjectLabel>();
  component->m_owner = &object;
  const std::string_view name = templateName.empty() ? k_defaultTemplate : templateName;
  platform::GameObject* text = Globals::CreateFromPrefab(name);
  // When the template cannot be made, a bare object of the same name takes its place, so there is
  // still something to carry the text.
  if (!text) text = object.engine().CreateGameObject(std::string(name));
  component->m_labelObject = text;
  platform::TextLabel* toggler = text->GetComponent<platform::TextLabel>();
  // The text component is looked for on the object itself, then among its children, hidden ones
  // included, and is added only when neither has one.
  if (!toggler) toggler = text->GetComponentInChildren<platform::TextLabel>(platform::IncludeInactive::Yes);
  if (!toggler) toggler = text->AddComponent<platform::TextLabel>();
  component->m_textObjectToggler = toggler;
  component->SetLabel(label);
  component->SetPosition();
  return component;
}

void Component_ObjectLabel::SetLabel(std::string_view label) {
  // SetText changes only what is shown, so the key stays as last given here.
  _localeKey = std::string(label);
  SetText(BoardContextOf(*this).Services().LocalisedTerm(label));
}

std::string Component_ObjectLabel::Text() const {
  const platform::TextLabel* text = m_textObjectToggler.Get();
  return text ? text->text() : std::string();
}

void Component_ObjectLabel::SetText(const std::string& text) {
  if (platform::TextLabel* label = m_textObjectToggler.Get()) label->SetText(text);
}

void Component_ObjectLabel::SetPosition() {
  DrawnObject* owner = m_owner.Get();
  platform::GameObject* label = m_labelObject.Get();
  if (!owner || !label) return;
  const platform::Bounds bounds = Globals::GetTotalBounds(owner->Root());
  // An owner with no drawn height uses its own y in place of the top edge; with y 1.0 the label
  // sits at 1.05.
  const float top = bounds.size().y > 0.0f ? bounds.max().y : owner->Y();
  label->transform().SetPosition({owner->X(), top + k_verticalSpacer, owner->Z()});
  if (platform::GameObject* target = owner->LocalPositionAnimTarget())
    label->transform().SetParent(&target->transform());
}

void Component_ObjectLabel::Destroy() {
  if (platform::GameObject* label = m_labelObject.Get()) label->engine().Destroy(label);
  // The handle is cleared so that OnDestroy, which follows for this component, does not destroy
  // the label object a second time.
  m_labelObject.Reset();
  engine().Destroy(this);
}

void Component_ObjectLabel::OnDestroy() {
  // Covers the component going away with its owner, without a call to Destroy.
  if (platform::GameObject* label = m_labelObject.Get()) label->engine().Destroy(label);
}

}  // namespace ashvale
