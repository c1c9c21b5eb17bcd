/*
 * Holds a scroll view at drag amount (0, 0) while its grid fills, then disables and destroys
 * itself. Awake finds both parts, and Update checks them again each frame because a handle may
 * have become empty since.
 */
#include "ui/widgets/ScrollView_StartItemsFlushAtOrigin.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

void ScrollView_StartItemsFlushAtOrigin::Awake() {
  m_scrollView = gameObject().GetComponent<platform::UIScrollView>();
  m_grid = gameObject().GetComponentInChildren<platform::UIGrid>(platform::IncludeInactive::Yes);
  if (!m_scrollView || !m_grid) RemoveSelf();
}

void ScrollView_StartItemsFlushAtOrigin::Update() {
  platform::UIScrollView* view = m_scrollView.Get();
  const platform::UIGrid* grid = m_grid.Get();
  if (view == nullptr || grid == nullptr) {
    RemoveSelf();
    return;
  }
  // Frames in which the grid is still empty are not counted.
  if (grid->transform().children().empty()) return;
  view->SetDragAmount(0.0f, 0.0f, platform::UIScrollView::ScrollBars::Keep);
  // Counts pinned frames only; the pin that brings the count to kPinnedFrames also removes the
  // component in that same Update.
  if (++m_updateCount >= kPinnedFrames) RemoveSelf();
}

void ScrollView_StartItemsFlushAtOrigin::RemoveSelf() {
  SetEnabled(false);
  engine().Destroy(static_cast<platform::Component*>(this));
}

}  // namespace ashvale
