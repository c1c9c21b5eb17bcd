#pragma once

#include "platform/engine/Component.h"
#include "save/QVSyncObject.h"

namespace ashvale {

// The build-site part of a board object, as far as saving goes: a build site always has a record of
// its progress, which travels inside the object's record (key ConstructibleData) and is handed back
// on load. A build site loaded without one cannot be restored and is destroyed.
class Component_Constructible : public platform::Component {
 public:
  Component_Constructible() : Component(platform::Ticks::None) {}

  // The build site's record; empty before the first set-up or load.
  const QVSyncObject& GetSaveDataObject() const { return m_saveData; }
  void InitFromSaveData(const QVSyncObject& saveData) { m_saveData = saveData; }

 private:
  QVSyncObject m_saveData;
};

}  // namespace ashvale
