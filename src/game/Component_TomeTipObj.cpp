/*
 * Connects a board object to the tip its level names. Start looks the tip up through a data source
 * shared by all instances, so the source has to be installed before the first frame. Until the tip
 * has been viewed, the waiting state drives the effects container and the input blocker; a tap
 * opens the tip, and its completion releases the input.
 */
#include "game/Component_TomeTipObj.h"

#include <utility>

#include "board/Component_ObjectContainer.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "game/GameRoot.h"
#include "game/tips/table/TomeTipManager.h"
#include "ui/widgets/BouncingArrow.h"

namespace ashvale {
namespace {

std::function<std::optional<LevelTomeTip>()>& LevelDataSource() {
  static std::function<std::optional<LevelTomeTip>()> source;
  return source;
}

}  // namespace

void Component_TomeTipObj::SetLevelDataSource(std::function<std::optional<LevelTomeTip>()> source) {
  LevelDataSource() = std::move(source);
}

void Component_TomeTipObj::Start() {
  // The creation step runs at the first frame, once the template has set the fields.
  if (!m_drawnObject) m_drawnObject = gameObject().GetComponent<DrawnObject>();
  const std::optional<LevelTomeTip> data = LevelDataSource() ? LevelDataSource()() : std::nullopt;
  // With no tip named, m_tomeTip stays null, which makes later taps do nothing.
  if (!data || data->TomeTipID.empty()) {
    SetEnabled(false);
    return;
  }
  m_tomeTip = TomeTipManager::GetTip(data->TomeTipID);
  // The same test as Waiting(), narrowed by the level's own arrow flag: a forced tip still gets
  // its arrow with tutorials off, but only if the level asks for one.
  const bool arrow = m_tomeTip && !m_tomeTip->EverViewed &&
                     (GameRoot::TutorialOn || m_tomeTip->ForceEvenIfTutorialIsOff) && data->ShowArrowOnTomeTip;
  if (platform::GameObject* pointer = m_bouncingArrow.Get()) pointer->SetActive(arrow);
  if (m_tomeTip) UpdateQuestionMarkAndEffectsState();
}

bool Component_TomeTipObj::Waiting() const {
  return m_tomeTip && !m_tomeTip->EverViewed && (GameRoot::TutorialOn || m_tomeTip->ForceEvenIfTutorialIsOff);
}

void Component_TomeTipObj::UpdateQuestionMarkAndEffectsState() {
  const bool waiting = Waiting();
  // This only ever switches the blocker on; CompletedTheTip switches it off.
  if (waiting && m_tomeTip->LockInput)
    if (platform::GameObject* blocker = m_blockAllInputObject.Get()) blocker->SetActive(true);
  DrawnObject* object = m_drawnObject.Get();
  if (Component_ObjectContainer* container = object ? object->ObjContainer() : nullptr) container->SetActive(waiting);
}

void Component_TomeTipObj::DrawnObjectTapped() {
  if (!m_tomeTip) return;
  m_tomeTip->Show(this, /*tipRequestedManuallyByPlayer=*/true);
  BouncingArrow::Disable(HelpArrowTypeID::TomeTipPointer);
}

void Component_TomeTipObj::CompletedTheTip() {
  // A read tip lets the rest of the board take input again.
  if (platform::GameObject* blocker = m_blockAllInputObject.Get()) blocker->SetActive(false);
  DrawnObject* object = m_drawnObject.Get();
  if (!object) return;
  object->Deselect();
  if (m_tomeTip && m_tomeTip->DeleteOnDone) object->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
}

}  // namespace ashvale
