#include "ui/scroll/QVScrollView.h"

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {

void QVScrollView::Clear() {
  for (const auto& handle : m_shown) {
    QVScrollViewElement* element = handle.Get();
    if (element == nullptr) continue;
    element->OnDeactivate();
    element->gameObject().SetActive(false);
    m_pool.push_back(handle);
  }
  m_shown.clear();
}

void QVScrollView::AddElement(std::shared_ptr<QVScrollViewElementData> data) {
  QVScrollViewElement* element = nullptr;
  while (element == nullptr && !m_pool.empty()) {
    element = m_pool.back().Get();
    m_pool.pop_back();
  }
  if (element == nullptr) {
    platform::GameObject* object =
        m_template.empty() ? nullptr : engine().InstantiateTemplate(m_template, &gameObject().transform());
    element = object != nullptr ? object->GetComponent<QVScrollViewElement>() : nullptr;
    if (element == nullptr) {
      platform::EngineLog::LogError("QVScrollView: the element template '" + m_template + "' cannot be used");
      if (object != nullptr) engine().Destroy(object);
      return;
    }
  }
  element->gameObject().SetActive(true);
  element->SetData(std::move(data));
  element->OnActivate();
  m_shown.emplace_back(element);
}

std::array<platform::Vector3, 4> QVScrollView::ViewportWorldCorners() const {
  const platform::RectTransform* rect = viewport ? viewport.Get() : gameObject().GetComponent<platform::RectTransform>();
  if (rect == nullptr) return {};
  return rect->GetWorldCorners();
}

std::vector<QVScrollViewElement*> QVScrollView::Elements() const {
  std::vector<QVScrollViewElement*> out;
  for (const auto& handle : m_shown)
    if (QVScrollViewElement* element = handle.Get()) out.push_back(element);
  return out;
}

}  // namespace ashvale
