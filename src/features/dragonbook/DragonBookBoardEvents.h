#pragma once

#include "board/DrawnObject.h"

namespace ashvale {

// The board events both book controllers follow while they live: an object coming alive, spawned or
// destroyed changes the counts; a merge starting closes a pending merge from the book.
template <class Controller>
void ListenToBoardEvents(Controller* controller) {
  using Delegate = DrawnObject::DrawnObjectHandler::Listener;
  DrawnObject::OnBecomeAlive.AddListener(Delegate::Bind<&Controller::OnObjBecomeAlive>(controller));
  DrawnObject::OnObjectDestroy.AddListener(Delegate::Bind<&Controller::OnObjDestroy>(controller));
  DrawnObject::OnObjectSpawn.AddListener(Delegate::Bind<&Controller::OnObjSpawn>(controller));
  DrawnObject::OnMergeStart.AddListener(Delegate::Bind<&Controller::OnMergeStart>(controller));
}

template <class Controller>
void StopListeningToBoardEvents(Controller* controller) {
  using Delegate = DrawnObject::DrawnObjectHandler::Listener;
  DrawnObject::OnBecomeAlive.RemoveListener(Delegate::Bind<&Controller::OnObjBecomeAlive>(controller));
  DrawnObject::OnObjectDestroy.RemoveListener(Delegate::Bind<&Controller::OnObjDestroy>(controller));
  DrawnObject::OnObjectSpawn.RemoveListener(Delegate::Bind<&Controller::OnObjSpawn>(controller));
  DrawnObject::OnMergeStart.RemoveListener(Delegate::Bind<&Controller::OnMergeStart>(controller));
}

}  // namespace ashvale
