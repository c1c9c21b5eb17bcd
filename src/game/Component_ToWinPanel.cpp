/*
 * Fills the win-goal panel from the current level's data on the first show and runs its transition
 * on show and hide. The fill happens once per component, so later shows reuse the same contents.
 */
#include "game/Component_ToWinPanel.h"

#include <string>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "game/GamePlace.h"
#include "game/LevelData.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Engine.h"
#include "ui/widgets/BouncingArrow.h"

namespace ashvale {

void Component_ToWinPanel::Show() {
  BouncingArrow::Disable(HelpArrowTypeID::LevelWinGoal);
  TryInit();
  if (Component_NGUI_UITransition* transition = m_widgets.m_transitioner.Get()) transition->Show();
}

void Component_ToWinPanel::Hide() {
  if (Component_NGUI_UITransition* transition = m_widgets.m_transitioner.Get()) transition->HideWithParams(true);
}

void Component_ToWinPanel::TryInit() {
  if (m_initialized) return;
  // Set before the level is looked up, so a first show without a level or win condition also uses
  // up the one attempt and leaves the object inactive.
  m_initialized = true;
  const LevelData* data = GamePlace(Root.Get()).CurrentLevelData();
  if (!data || !data->HasWinCondition()) {
    gameObject().SetActive(false);
    return;
  }
  const std::string& prefab = data->LevelCompletion_PrefabName;
  if (Component_NGUI_DrawnObjectIcon* icon = m_widgets.m_drawnIcon_winObject.Get()) {
    if (DrawnObject* shown = icon->DrawObject(prefab, false)) {
      Globals::RemoveAllParticleSystemsFrom(shown->Root());
      // Creatures face the other way in this icon.
      platform::Transform& root = shown->Root().transform();
      platform::Vector3 scale = root.localScale();
      // Only a positive x scale is mirrored: 1.5 becomes -1.5, while a being already at -1.5 keeps
      // its facing.
      if (shown->IsABeing() && scale.x > 0.0f) {
        scale.x = -scale.x;
        root.SetLocalScale(scale);
      }
    }
  }
  if (platform::TextLabel* count = m_widgets.m_label_count.Get())
    count->SetText(std::to_string(data->LevelCompletion_PrefabAmount));
  // A missing entry and a null entry both give an empty name.
  const auto* found = MatchObjectDefinition::Definitions.Find(prefab);
  if (platform::TextLabel* name = m_widgets.m_label_objectName.Get())
    name->SetText(found && *found ? (*found)->Name() : std::string());
}

}  // namespace ashvale
