/*
 * Keeps a row of template instances in step with a list of data, reusing those already made. Slots
 * hold handles, so an instance destroyed elsewhere leaves an empty slot and the later indexes stay
 * valid.
 */
#include "ui/widgets/UI_HorisontalList.h"

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "ui/widgets/IListData.h"

namespace ashvale {

void UI_HorisontalList::SetData(const std::vector<std::any>& items) {
  while (_items.size() > items.size()) {
    if (platform::GameObject* last = _items.back().Get()) engine().Destroy(last);
    _items.pop_back();
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i >= _items.size()) {
      platform::GameObject* instance = engine().InstantiateTemplate(Prefab, &transform());
      // Stops the whole update: earlier items already have their data, while this one and those
      // after it get neither instance nor data.
      if (instance == nullptr) {
        platform::EngineLog::LogError("UI_HorisontalList: '" + gameObject().Name() + "' cannot make its element '" +
                                      Prefab + "'");
        return;
      }
      instance->SetLayer(gameObject().layer());
      instance->transform().SetLocalScale(platform::Vector3::One());
      // The count before the append is the new index; with the defaults the third instance sits at
      // 10 + 10 * 2 = 30.
      instance->transform().SetLocalPosition({Offset + Gap * static_cast<float>(_items.size()), 0.0f, 0.0f});
      _items.emplace_back(instance);
    }
    platform::GameObject* instance = _items[i].Get();
    if (instance == nullptr) continue;
    for (IListData* element : instance->GetComponents<IListData>()) element->SetData(items[i]);
  }
}

std::vector<platform::GameObject*> UI_HorisontalList::Items() const {
  std::vector<platform::GameObject*> out;
  for (const auto& item : _items) out.push_back(item.Get());
  return out;
}

}  // namespace ashvale
