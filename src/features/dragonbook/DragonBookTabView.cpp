/*
 * Builds the tab's widgets and turns the values given to its setters into labels, sprites and
 * visible parts. SetState chooses the look, while the icon is drawn only once a name is stored,
 * the tab is discovered and its object is active in the hierarchy. SetIcon, SetState and OnEnable
 * each test those conditions, so name and state may arrive in either order. Widgets are reached
 * through handles, and one that is gone is skipped.
 */
#include "features/dragonbook/DragonBookTabView.h"

#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

void Show(const platform::Handle<platform::GameObject>& object, bool on) {
  if (platform::GameObject* widget = object.Get()) widget->SetActive(on);
}

template <class T>
void ShowComponent(const platform::Handle<T>& component, bool on) {
  if (T* widget = component.Get()) widget->gameObject().SetActive(on);
}

}  // namespace

void DragonBookTabView::RegisterTemplate(platform::Engine& engine) {
  // The engine is captured by reference and used each time a tab is built, so it must outlive the
  // registered template.
  engine.RegisterTemplate(kTemplateName, [&engine](platform::GameObject& root) {
    const auto object = [&](const char* name) {
      return platform::Handle<platform::GameObject>(engine.CreateGameObject(name, &root.transform()));
    };
    const auto label = [&](const char* name) {
      return platform::Handle<platform::TextLabel>(
          engine.CreateGameObject(name, &root.transform())->AddComponent<platform::TextLabel>());
    };
    Widgets w;
    w.activeContainer = object("activeContainer");
    w.inactiveContainer = object("inactiveContainer");
    w.undiscoveredContainer = object("undiscoveredContainer");
    w.newBadge = object("newBadge");
    w.eventBadge = object("eventBadge");
    w.dpContainer = object("dpContainer");
    w.mergeIndicator = object("mergeIndicator");
    w.border = engine.CreateGameObject("border", &root.transform())->AddComponent<platform::SpriteRenderer>();
    w.background = engine.CreateGameObject("background", &root.transform())->AddComponent<platform::SpriteRenderer>();
    w.icon = Component_NGUI_DrawnObjectIcon::AddWithFrame(*engine.CreateGameObject("icon", &root.transform()), 100.0f, 1);
    w.breedName = label("breedName");
    w.dpAmount = label("dpAmount");
    w.itemCount = label("itemCount");
    root.AddComponent<DragonBookTabView>(std::move(w));
  });
}

// The icon object stays hidden until LoadIcon activates it, so a tab with no icon name shows none.
void DragonBookTabView::Awake() { ShowComponent(m_widgets.icon, false); }

void DragonBookTabView::OnEnable() {
  const Component_NGUI_DrawnObjectIcon* icon = m_widgets.icon.Get();
  // A name or state set while the object was inactive could not draw, so the drawing is caught up
  // here; an icon that already has a drawn object is left alone.
  if (ShouldLoadIcon() && icon != nullptr && !icon->HasDrawnObject()) LoadIcon(iconName);
}

void DragonBookTabView::SetIcon(const std::string& prefabName) {
  // Repeating the current name causes no redraw.
  if (prefabName == iconName) return;
  iconName = prefabName;
  if (ShouldLoadIcon()) LoadIcon(iconName);
}

bool DragonBookTabView::ShouldLoadIcon() const {
  return !iconName.empty() && state != State::Undiscovered && gameObject().activeInHierarchy();
}

void DragonBookTabView::LoadIcon(const std::string& prefabName) {
  if (prefabName.empty()) return;
  Component_NGUI_DrawnObjectIcon* icon = m_widgets.icon.Get();
  if (icon == nullptr) return;
  icon->gameObject().SetActive(true);
  icon->DrawObject(prefabName, true, RenderQueueModifierID::BACK);
}

void DragonBookTabView::SetBorder(const std::string& sprite) {
  if (auto* border = m_widgets.border.Get()) border->SetSprite(sprite);
  if (auto* background = m_widgets.background.Get()) background->SetSprite(sprite);
}

void DragonBookTabView::SetBreed(const std::string& text, const platform::Color& color) {
  if (platform::TextLabel* label = m_widgets.breedName.Get()) {
    label->SetText(text);
    label->SetColor(color);
  }
}

void DragonBookTabView::SetItemCount(std::int32_t count) {
  if (platform::TextLabel* label = m_widgets.itemCount.Get()) label->SetText("x" + std::to_string(count));
}

void DragonBookTabView::SetDragonPower(std::int32_t power) {
  if (platform::TextLabel* label = m_widgets.dpAmount.Get()) label->SetText(std::to_string(power));
}

void DragonBookTabView::SetEventBadge(bool on) { Show(m_widgets.eventBadge, on); }
void DragonBookTabView::SetNewBadge(bool on) { Show(m_widgets.newBadge, on); }
void DragonBookTabView::SetIsMergeable(bool on) { Show(m_widgets.mergeIndicator, on); }

// Badges and the merge indicator do not follow the state: they keep what their own setters last
// gave them.
void DragonBookTabView::SetState(State value) {
  // Stored first because ShouldLoadIcon reads it further down.
  state = value;
  const bool discovered = state != State::Undiscovered;
  Show(m_widgets.activeContainer, state == State::Focused);
  Show(m_widgets.inactiveContainer, state == State::Unfocused);
  Show(m_widgets.undiscoveredContainer, state == State::Undiscovered);
  Show(m_widgets.dpContainer, discovered);
  if (platform::TextLabel* dp = m_widgets.dpAmount.Get())
    dp->SetColor(state == State::Focused ? focusedDPColor : unfocusedDPColor);
  ShowComponent(m_widgets.breedName, discovered);
  ShowComponent(m_widgets.itemCount, state == State::Unfocused);
  // Hiding the icon keeps iconName, so a later discovered state draws it again without another
  // SetIcon.
  if (!discovered) {
    ShowComponent(m_widgets.icon, false);
  } else if (ShouldLoadIcon()) {
    LoadIcon(iconName);
  }
}

// Taps are forwarded in every state, Undiscovered included; the receiver decides whether the tab
// may become active.
void DragonBookTabView::OnTap() {
  if (tapCallback) tapCallback(*this);
}

}  // namespace ashvale
