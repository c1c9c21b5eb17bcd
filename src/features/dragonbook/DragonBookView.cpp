/*
 * Implements the older book screen as a modal dialog that owns its controller. Opening the dialog
 * creates the controller on first use and tells it to show; the screen methods here then make tab
 * and card views, fill the labels and strip, and track the active tab. Views are held by handle,
 * so the lookups and lists skip those already destroyed. New tabs carry no id or discovered state
 * until they are initialised, which must come before looking them up or switching to them.
 */
#include "features/dragonbook/DragonBookView.h"

#include <utility>

#include "core/TextFormat.h"
#include "features/dragonbook/DragonBookController.h"
#include "features/dragonbook/DragonBookItemView.h"
#include "features/dragonbook/DragonBookTabView.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIWidget.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

DragonBookView::DragonBookView(Widgets widgets, PlayedBoard board)
    : m_widgets(std::move(widgets)), m_board(std::move(board)) {}

// Defined here, where DragonBookController.h is included, because destroying the controller
// through its unique_ptr needs the complete type.
DragonBookView::~DragonBookView() = default;

// Tabs and cards are registered along with the dialog because InstantiateTabs and InstantiateItems
// build from those templates by name. The lambda keeps its own board and copies it into each
// dialog built.
void DragonBookView::RegisterTemplate(platform::Engine& engine, PlayedBoard board) {
  DragonBookTabView::RegisterTemplate(engine);
  DragonBookItemView::RegisterTemplate(engine);
  engine.RegisterTemplate(kTemplateName, [&engine, board = std::move(board)](platform::GameObject& root) {
    const auto child = [&](const char* name) { return engine.CreateGameObject(name, &root.transform()); };
    Widgets w;
    w.tabContainer = child("tabContainer");
    w.contentContainer = child("contentContainer");
    w.stripSprite = child("stripSprite")->AddComponent<platform::SpriteRenderer>();
    w.titleLabel = child("titleLabel")->AddComponent<platform::TextLabel>();
    w.discoveriesLabel = child("discoveriesLabel")->AddComponent<platform::TextLabel>();
    w.dragonPowerLabel = child("dragonPowerLabel")->AddComponent<platform::TextLabel>();
    // The toolkit panel the dialog's fade fades.
    root.AddComponent<platform::UIPanel>();
    root.AddComponent<DragonBookView>(std::move(w), board);
  });
}

std::shared_ptr<ModalDialogDefinition> DragonBookView::GetDialogDefinition() {
  std::shared_ptr<ModalDialogDefinition> definition = ModalDialogDefinition::Create(kTemplateName);
  definition->SetPersist(true).SetExternalTapClose(false);
  return definition;
}

void DragonBookView::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // Made once per dialog: initialising the same dialog again reuses the controller and only calls
  // Show again.
  if (!_controller) _controller = std::make_unique<DragonBookController>(*this, m_board);
  _controller->Show();
}

// The result can be shorter than count, since a view that could not be made is left out: with
// count 5 and one failure the caller gets 4. Pointers from an earlier call must not be used
// afterwards.
std::vector<DragonBookTabView*> DragonBookView::InstantiateTabs(std::size_t count) {
  for (const auto& tab : tabs)
    if (DragonBookTabView* view = tab.Get()) engine().Destroy(&view->gameObject());
  tabs.clear();
  // The old active tab is being destroyed; the caller restores the choice by breed through
  // KeepActiveBreed once the new tabs have their ids.
  activeTab.Reset();
  std::vector<DragonBookTabView*> made;
  platform::GameObject* parent = m_widgets.tabContainer.Get();
  for (std::size_t i = 0; i < count; ++i) {
    platform::GameObject* object =
        engine().InstantiateTemplate(DragonBookTabView::kTemplateName, parent ? &parent->transform() : &transform());
    DragonBookTabView* view = object != nullptr ? object->GetComponent<DragonBookTabView>() : nullptr;
    if (view == nullptr) continue;
    tabs.emplace_back(view);
    made.push_back(view);
  }
  return made;
}

// Appends to items without clearing, so RefreshItems empties the list first.
std::vector<DragonBookItemView*> DragonBookView::InstantiateItems(std::size_t count) {
  std::vector<DragonBookItemView*> made;
  platform::GameObject* parent = m_widgets.contentContainer.Get();
  for (std::size_t i = 0; i < count; ++i) {
    platform::GameObject* object =
        engine().InstantiateTemplate(DragonBookItemView::kTemplateName, parent ? &parent->transform() : &transform());
    DragonBookItemView* view = object != nullptr ? object->GetComponent<DragonBookItemView>() : nullptr;
    if (view == nullptr) continue;
    items.emplace_back(view);
    made.push_back(view);
  }
  return made;
}

void DragonBookView::ClearItems() {
  for (const auto& item : items) {
    if (DragonBookItemView* view = item.Get()) {
      // Deactivated first so the old card is out of view whenever the engine carries out the
      // Destroy.
      view->gameObject().SetActive(false);
      engine().Destroy(&view->gameObject());
    }
  }
  items.clear();
}

std::vector<DragonBookItemView*> DragonBookView::RefreshItems(std::size_t count) {
  ClearItems();
  return InstantiateItems(count);
}

void DragonBookView::SetStats(std::int32_t dragonPower, std::int32_t discovered) {
  if (platform::TextLabel* power = m_widgets.dragonPowerLabel.Get())
    power->SetText(TextFormat::Format("{0}: {1}", {ScriptLocalization::Get("Script/TotalDragonPower"), dragonPower}));
  if (platform::TextLabel* label = m_widgets.discoveriesLabel.Get())
    label->SetText(
        TextFormat::Format("{0}: {1}", {ScriptLocalization::Get("Script/DragonBook_Discoveries"), discovered}));
}

// Only an Unfocused tab can take over. With A active, passing Unfocused B sets A to Unfocused and
// B to Focused and returns B; passing an Undiscovered C changes nothing and returns A. Comparing
// the result before and after tells the caller whether a switch happened.
DragonBookTabView* DragonBookView::SwitchTab(DragonBookTabView& tab) {
  if (activeTab.Get() == &tab || tab.GetState() != DragonBookTabView::State::Unfocused) return activeTab.Get();
  if (DragonBookTabView* previous = activeTab.Get()) previous->SetState(DragonBookTabView::State::Unfocused);
  activeTab = &tab;
  tab.SetState(DragonBookTabView::State::Focused);
  return &tab;
}

// Moves only the handle and leaves the tab's state alone, so the caller must set Focused itself;
// SwitchTab would return early for a tab that is already active.
void DragonBookView::KeepActiveBreed(const std::string& breedId) {
  DragonBookTabView* view = GetTab(breedId);
  if (view == nullptr) {
    activeTab.Reset();
  } else {
    activeTab = view;
  }
}

void DragonBookView::SetStrip(const std::string& sprite) {
  if (platform::SpriteRenderer* strip = m_widgets.stripSprite.Get()) strip->SetSprite(sprite);
}

DragonBookTabView* DragonBookView::GetTab(const std::string& breedId) const {
  for (const auto& tab : tabs)
    if (DragonBookTabView* view = tab.Get(); view != nullptr && view->Id() == breedId) return view;
  return nullptr;
}

// Counts positions in tabs, including views that are gone, whereas GetTabs closes the gaps. If the
// second of three is destroyed, index 2 here is the same tab as index 1 there.
DragonBookTabView* DragonBookView::GetTab(std::size_t index) const {
  return index < tabs.size() ? tabs[index].Get() : nullptr;
}

std::vector<DragonBookTabView*> DragonBookView::GetTabs() const {
  std::vector<DragonBookTabView*> out;
  for (const auto& tab : tabs)
    if (DragonBookTabView* view = tab.Get()) out.push_back(view);
  return out;
}

std::vector<DragonBookItemView*> DragonBookView::GetItems() const {
  std::vector<DragonBookItemView*> out;
  for (const auto& item : items)
    if (DragonBookItemView* view = item.Get()) out.push_back(view);
  return out;
}

// Null when no live card has that guid; RefreshItems replaces the cards, so look the card up again
// after it.
DragonBookItemView* DragonBookView::GetItem(std::uint64_t guid) const {
  for (const auto& item : items)
    if (DragonBookItemView* view = item.Get(); view != nullptr && view->Id() == guid) return view;
  return nullptr;
}

void DragonBookView::OnDestroy() {
  // The controller is told before the base class tears down the dialog. It is null if the dialog
  // was never initialised.
  if (_controller) _controller->Destroy();
  NGUI_ModalDialog::OnDestroy();
}

}  // namespace ashvale
