/*
 * Holds at most one emblem item and makes it from a template when first needed. SetEmblem and
 * SetNoEmblem both create through Make, which records the item in _emblemInstance; the highlight
 * and sheen calls act on that item and do nothing without one. To switch between the two
 * templates, DestroyEmblem has to come first.
 */
#include "features/dens/emblem/DensEmblemContainer.h"

#include <utility>

#include "assets/PrefabDB.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "features/dens/emblem/DensEmblemDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

DensEmblemItem* DensEmblemContainer::Make(const std::string& templateName) {
  // Without a separate parent the emblem goes straight under this container.
  platform::GameObject* parentObject = _emblemParent.Get() ? _emblemParent.Get() : &gameObject();
  platform::GameObject* made = PrefabDB::Instantiate(templateName, &parentObject->transform());
  DensEmblemItem* item = made ? made->GetComponent<DensEmblemItem>() : nullptr;
  if (!item) {
    platform::EngineLog::LogError("[Dens] No emblem item from the template " + templateName);
    // An object without an emblem item is destroyed, or it would stay under the parent with
    // nothing tracking it.
    if (made) made->engine().Destroy(made);
    return nullptr;
  }
  _emblemInstance = item;
  return item;
}

void DensEmblemContainer::SetEmblem(const DensEmblemConfig& config) {
  // An existing item is reused, whichever template it came from, and only its config changes.
  DensEmblemItem* item = _emblemInstance.Get();
  if (!item) item = Make(_emblemTemplate);
  if (item) item->SetEmblem(config);
}

void DensEmblemContainer::SetNoEmblem() {
  // Does nothing while an item exists, so it never replaces an emblem already shown.
  if (_emblemInstance.Get() || _noEmblemTemplate.empty()) return;
  Make(_noEmblemTemplate);
}

void DensEmblemContainer::ShowHighlight(bool show) {
  if (DensEmblemItem* item = _emblemInstance.Get()) item->ShowHighlight(show);
}

void DensEmblemContainer::PlaySheen() {
  if (DensEmblemItem* item = _emblemInstance.Get()) item->PlaySheen();
}

void DensEmblemContainer::SetSelected(bool selected) {
  UIUtils::SafeSetActive(_parentSelected.Get(), selected);
  UIUtils::SafeSetActive(_parentNotSelected.Get(), !selected);
}

void DensEmblemContainer::SetSelectionCallback(int index, std::function<void(int)> callback) {
  _selectionIndex = index;
  _onSelectCallback = std::move(callback);
}

void DensEmblemContainer::Event_Select() {
  if (_onSelectCallback) _onSelectCallback(_selectionIndex);
}

void DensEmblemContainer::DestroyEmblem() {
  if (DensEmblemItem* item = _emblemInstance.Get()) engine().Destroy(&item->gameObject());
  // Cleared at once, so that the next SetEmblem or SetNoEmblem makes a new item.
  _emblemInstance = nullptr;
}

void DensEmblemContainer::ShowMyDenEmblem() {
  // Goes first because the old item may come from the other template.
  DestroyEmblem();
  const std::shared_ptr<const QVNakamaGroupApi::Group> den = QVNakamaGroupService::MyGroup();
  if (!den) {
    SetNoEmblem();
    return;
  }
  // A screen may come before the dens UI has loaded the emblem's data.
  try {
    DensEmblemDefinition::Load();
  } catch (const DensEmblemDefinitionError& error) {
    platform::EngineLog::LogError(std::string("[Dens] ") + error.what());
  }
  SetEmblem(DensEmblemCode::OfMetadata(den->GetMetadata()));
}

}  // namespace ashvale
