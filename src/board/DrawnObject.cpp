#include "board/DrawnObject.h"

#include <algorithm>
#include <utility>

#include "board/MatchObjectDefinition.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

std::vector<platform::Handle<DrawnObject>>& OffGridList() {
  static std::vector<platform::Handle<DrawnObject>> list;
  return list;
}

}  // namespace

DrawnObject::DrawnObject() : Component(platform::Ticks::None) {}

void DrawnObject::SetDefinition(std::shared_ptr<const MatchObjectDefinition> definition) {
  m_definition = std::move(definition);
  ResetToNewGuid();
  if (m_definition && !m_definition->RequiresCellPlacement && !m_inOffGridObjects) {
    OffGridList().emplace_back(this);
    m_inOffGridObjects = true;
  }
}

const std::vector<platform::Handle<DrawnObject>>& DrawnObject::OffGridObjects() {
  auto& list = OffGridList();
  // Entries of objects already gone are dropped on the way.
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& h) { return !h; }), list.end());
  return list;
}

void DrawnObject::ResetToNewGuid() {
  m_guid = s_guidCounter++;
}

const std::string& DrawnObject::PrefabName() const {
  static const std::string kNone;
  return m_definition ? m_definition->PrefabName : kNone;
}

std::int32_t DrawnObject::WidthInTiles() const {
  return m_definition ? m_definition->WidthInTiles : 0;
}
std::int32_t DrawnObject::HeightInTiles() const {
  return m_definition ? m_definition->HeightInTiles : 0;
}

bool DrawnObject::IsInADraggableState() const {
  return m_definition && m_definition->Draggable;
}

bool DrawnObject::IsValidInputCategoryMatch(const DrawnObject& requester, const DrawnObject& other) {
  const MatchObjectDefinition* mine = requester.Definition();
  const MatchObjectDefinition* theirs = other.Definition();
  if (!mine || !theirs || !mine->MatchRecipe || !mine->MatchRecipe->HasInputCategory()) return false;
  return theirs->HasCategory(mine->MatchRecipe->m_inputCategory);
}

platform::GameObject& DrawnObject::Root() const {
  return gameObject();
}
float DrawnObject::X() const {
  return Root().transform().position().x;
}
float DrawnObject::Y() const {
  return Root().transform().position().y;
}

std::string DrawnObject::ToString() const {
  return gameObject().Name() + " (DrawnObject)";
}

void DrawnObject::OnDestroy() {
  if (!m_inOffGridObjects) return;
  auto& list = OffGridList();
  list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& h) { return !h || h.Get() == this; }),
             list.end());
  m_inOffGridObjects = false;
}

}  // namespace ashvale
