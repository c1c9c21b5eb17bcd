/*
 * Builds and runs two language choosers with the same behaviour, one on the engine's UI and one on
 * the older toolkit. Opening a chooser fills its grid with rows from LanguageManager's table,
 * selects the row of the current language and highlights it. A tapped row finds its chooser among
 * its parents and reports itself, which only moves the selection. Saving hands the selected row's
 * label text to LanguageManager, while cancelling just closes. Both templates of a chooser must be
 * registered before it opens, because the rows are made from theirs by name.
 */
#include "ui/LanguageSelector.h"

#include "assets/PrefabDB.h"
#include "assets/audio/AudioManager.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIToolkit.h"
#include "ui/dialogs/ToolkitDialogLayout.h"
#include "ui/localisation/LanguageManager.h"

namespace ashvale {
namespace {

using Listener = platform::SerialEvent<>::Listener;

// Both anchors sit at the parent's centre, so the position is an offset from that centre and the
// size delta is the plain width and height, whatever size the parent has.
platform::RectTransform* Rect(platform::GameObject& object, platform::Vector2 position, platform::Vector2 size) {
  auto* rect = object.AddComponent<platform::RectTransform>();
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return rect;
}

// An engine-UI button of that size at that offset from the parent's centre.
platform::Button* EngineButton(platform::Engine& engine, const char* name, platform::GameObject& parent,
                               platform::Vector2 position, platform::Vector2 size) {
  platform::GameObject* object = engine.CreateGameObject(name, &parent.transform());
  Rect(*object, position, size);
  object->AddComponent<platform::Image>();
  return object->AddComponent<platform::Button>();
}

// The selection of both choosers: the first item whose code is the current one; none keeps it.
template <class Item>
Item* ItemOfCurrentCode(const std::vector<platform::Handle<Item>>& items) {
  const std::string code = LanguageManager::CurrentLangaugeCode();
  for (const auto& handle : items)
    if (Item* item = handle.Get(); item && item->LanguageCode == code) return item;
  return nullptr;
}

// Goes over all the rows instead of just the old and the new one, so nothing has to remember which
// row was lit before. A null `selected` turns every highlight off.
template <class Item>
void Highlight(const std::vector<platform::Handle<Item>>& items, const Item* selected) {
  for (const auto& handle : items) {
    Item* item = handle.Get();
    // Skipped before the comparison: an empty handle gives null, which would equal a null
    // `selected` and then be dereferenced.
    if (!item) continue;
    if (item == selected) {
      item->ShowSelectionHighlight();
    } else {
      item->HideSelectionHighlight();
    }
  }
}

void SetHighlightActive(const platform::Handle<platform::GameObject>& highlight, bool active) {
  if (platform::GameObject* object = highlight.Get()) object->SetActive(active);
}

}  // namespace

// --- Items ---

void LanguageSelectorItem_UGUI::SetInfo(const std::string& languageName) {
  // The label must show the table's name unchanged, since saving reads it back as the chosen
  // language. The code serves to find the current row and to name the row in analytics.
  if (platform::TextLabel* label = LabelLanguageName.Get()) label->SetText(languageName);
  LanguageCode = LanguageManager::GetLanguageCodeFromLanguageName(languageName);
}

// Looked up on a tap, not on creation, and kept for later taps; the search is repeated only while
// the handle is empty. The row sits under the grid, which sits under the chooser, so a search up
// the parents reaches it.
void LanguageSelectorItem_UGUI::CacheDialog() {
  if (!_languageSelectorDialog.Get())
    _languageSelectorDialog = gameObject().GetComponentInParent<Component_UGUI_ModalLanguageSelector>();
}

void LanguageSelectorItem_UGUI::Event_Tapped() {
  CacheDialog();
  if (Component_UGUI_ModalLanguageSelector* dialog = _languageSelectorDialog.Get())
    dialog->Event_LanguageSelected(this);
}

void LanguageSelectorItem_UGUI::ShowSelectionHighlight() {
  SetHighlightActive(_selectionHighlight, true);
}
void LanguageSelectorItem_UGUI::HideSelectionHighlight() {
  SetHighlightActive(_selectionHighlight, false);
}

// Gives the name that saving passes on; a row without a label gives an empty string.
std::string LanguageSelectorItem_UGUI::LabelText() const {
  const platform::TextLabel* label = LabelLanguageName.Get();
  return label ? label->text() : std::string();
}

void LanguageSelectorItem::SetInfo(const std::string& languageName) {
  if (platform::UILabel* label = label_languageName.Get()) label->SetText(languageName);
  LanguageCode = LanguageManager::GetLanguageCodeFromLanguageName(languageName);
}

void LanguageSelectorItem::CacheDialog() {
  if (!m_languageSelectorDialog.Get())
    m_languageSelectorDialog = gameObject().GetComponentInParent<Modal_LanguageSelector>();
}

void LanguageSelectorItem::Event_Tapped() {
  CacheDialog();
  if (Modal_LanguageSelector* dialog = m_languageSelectorDialog.Get()) dialog->Event_LanguageSelected(this);
}

void LanguageSelectorItem::ShowSelectionHighlight() {
  SetHighlightActive(m_selectionHighlight, true);
}
void LanguageSelectorItem::HideSelectionHighlight() {
  SetHighlightActive(m_selectionHighlight, false);
}

std::string LanguageSelectorItem::LabelText() const {
  const platform::UILabel* label = label_languageName.Get();
  return label ? label->text() : std::string();
}

// --- The engine-UI chooser ---

void Component_UGUI_ModalLanguageSelector::RegisterTemplates(platform::Engine& engine) {
  // The template keeps a reference to the engine and uses it each time it runs, so the engine has
  // to outlive the registration.
  engine.RegisterTemplate(kPrefabName, [&engine](platform::GameObject& root) {
    Rect(root, {0.0f, 0.0f}, {800.0f, 1600.0f});
    root.AddComponent<platform::Image>();
    auto* dialog = root.AddComponent<Component_UGUI_ModalLanguageSelector>();
    platform::GameObject* grid = engine.CreateGameObject("Grid", &root.transform());
    Rect(*grid, {0.0f, 100.0f}, {700.0f, 1300.0f});
    auto* layout = grid->AddComponent<platform::GridLayoutGroup>();
    // Cells have the size of the row template's root, and the single column stacks the rows. The
    // grid's 1300 units take at most 13 rows of 100.
    layout->cellSize = {700.0f, 100.0f};
    layout->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 1;
    dialog->_grid = grid;
    // The buttons stay clear of the grid: it reaches from 750 down to -550 around the centre, and
    // a button 120 high at -700 has its top at -640, which leaves 90 between them.
    EngineButton(engine, "SaveButton", root, {150.0f, -700.0f}, {250.0f, 120.0f})
        ->onClick()
        .AddListener(Listener::Bind<&Component_UGUI_ModalLanguageSelector::Event_SaveAndExit>(dialog));
    EngineButton(engine, "CloseBox", root, {-150.0f, -700.0f}, {250.0f, 120.0f})
        ->onClick()
        .AddListener(Listener::Bind<&Component_UGUI_ModalLanguageSelector::Event_CancelCloseBox>(dialog));
  });
  engine.RegisterTemplate(LanguageSelectorItem_UGUI::kPrefabName, [&engine](platform::GameObject& root) {
    Rect(root, {0.0f, 0.0f}, {700.0f, 100.0f});
    root.AddComponent<platform::Image>();
    auto* button = root.AddComponent<platform::Button>();
    auto* item = root.AddComponent<LanguageSelectorItem_UGUI>();
    button->onClick().AddListener(Listener::Bind<&LanguageSelectorItem_UGUI::Event_Tapped>(item));
    platform::GameObject* label = engine.CreateGameObject("Label", &root.transform());
    Rect(*label, {0.0f, 0.0f}, {600.0f, 80.0f});
    item->LabelLanguageName = label->AddComponent<platform::TextLabel>();
    // The label lies over most of the row, so it is kept out of hit tests and the row's own image
    // takes the tap.
    item->LabelLanguageName.Get()->SetRaycastTarget(false);
    platform::GameObject* highlight = engine.CreateGameObject("SelectionHighlight", &root.transform());
    highlight->SetActive(false);
    item->_selectionHighlight = highlight;
  });
}

void Component_UGUI_ModalLanguageSelector::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // The order matters: the rows must exist before one can be matched with the current code, and
  // the selection must be set before it is lit. On a repeated call this also drops a tap that was
  // never saved, provided the current code has a row.
  AddLanguageSelections();
  SetCurrentLanguage();
  HighlightCurrentLanguage();
}

void Component_UGUI_ModalLanguageSelector::AddLanguageSelections() {
  // Rows are made once per chooser object, so a second set-up reuses them and does not add
  // duplicates.
  if (!_gridChildren.empty()) return;
  platform::GameObject* grid = _grid.Get();
  if (!grid) return;
  for (const LanguageManager::LanguageRow& row : LanguageManager::LocalizedLanguageNameToCode) {
    platform::GameObject* object = PrefabDB::Instantiate(LanguageSelectorItem_UGUI::kPrefabName, &grid->transform());
    auto* item = object ? object->GetComponent<LanguageSelectorItem_UGUI>() : nullptr;
    // A row that cannot be made is left out, and the loop goes on with the next language.
    if (!item) continue;
    item->SetInfo(std::string(row.Name));
    _gridChildren.emplace_back(item);
  }
  if (auto* rect = grid->GetComponent<platform::RectTransform>())
    platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void Component_UGUI_ModalLanguageSelector::SetCurrentLanguage() {
  if (LanguageSelectorItem_UGUI* item = ItemOfCurrentCode(_gridChildren)) _currentSelection = item;
}

void Component_UGUI_ModalLanguageSelector::HighlightCurrentLanguage() {
  Highlight(_gridChildren, _currentSelection.Get());
}

// A tap changes no language yet. Null is accepted: nothing is reported, the selection is cleared
// and all highlights go off, but the sound still plays.
void Component_UGUI_ModalLanguageSelector::Event_LanguageSelected(LanguageSelectorItem_UGUI* languageItem) {
  if (languageItem) UiAnalytics::SendUIEvent(kScreenName, languageItem->LanguageCode);
  _currentSelection = languageItem;
  HighlightCurrentLanguage();
  AudioManager::Play(SoundClipId::SFX_OptionToggleOn);
}

void Component_UGUI_ModalLanguageSelector::Event_SaveAndExit() {
  // Sent before the selection is looked at, so a save without a selection is reported too.
  UiAnalytics::SendUIEvent(kScreenName, "Save");
  // With nothing selected (the current code is not in the table and nothing was tapped) nothing
  // is applied.
  if (LanguageSelectorItem_UGUI* selected = _currentSelection.Get())
    LanguageManager::PlayerSelectedNewLanguage(selected->LabelText());
  Hide();
}

// The selection is left as it is and simply not applied; the next InitFromDefinition matches the
// rows with the current code again.
void Component_UGUI_ModalLanguageSelector::Event_CancelCloseBox() {
  UiAnalytics::SendUIEvent(kScreenName, "Cancel");
  Hide();
}

// --- The older toolkit's chooser ---

void Modal_LanguageSelector::RegisterTemplates(platform::Engine& engine) {
  engine.RegisterTemplate(kPrefabName, [&engine](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>();
    auto* dialog = root.AddComponent<Modal_LanguageSelector>();
    // In the older toolkit's units: a list of the languages in a scroll view's window 300 x 400 above
    // the two buttons, inside 300 x 500 around the screen's centre.
    constexpr float kWindowY = 40.0f;
    constexpr platform::Vector2 kWindow{300.0f, 400.0f};
    platform::GameObject* scroll = engine.CreateGameObject("ScrollView", &root.transform());
    scroll->transform().SetLocalPosition({0.0f, kWindowY, 0.0f});
    scroll->AddComponent<platform::UIPanel>();
    scroll->AddComponent<platform::UIScrollView>()->clipSize = kWindow;
    // Update later finds the scroll view through the grid's parent, so the grid must stay its
    // direct child.
    platform::GameObject* grid = engine.CreateGameObject("Grid", &scroll->transform());
    // The first row at the window's top.
    grid->transform().SetLocalPosition({0.0f, kWindow.y * 0.5f - LanguageSelectorItem::kRowHeight * 0.5f, 0.0f});
    auto* layout = grid->AddComponent<platform::UIGrid>();
    layout->arrangement = platform::UIGrid::Arrangement::Vertical;
    layout->cellWidth = kWindow.x;
    // The extra 4 units are the gap between neighbouring rows.
    layout->cellHeight = LanguageSelectorItem::kRowHeight + 4.0f;
    dialog->m_grid = grid;
    const auto button = [&](const char* name, float x, Listener listener) {
      auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(root, 10);
      sprite->gameObject().SetName(name);
      sprite->SetDimensions(toolkit_dialog::kButtonWidth, toolkit_dialog::kButtonHeight);
      // The buttons' centre is 40 below the window's lower edge: the window is centred at 40 and
      // half its height is 200, so the edge is at -160 and the buttons are at -200.
      sprite->gameObject().transform().SetLocalPosition({x, kWindowY - kWindow.y * 0.5f - 40.0f, 0.0f});
      platform::UIToolkit::AddWidgetCollider(sprite->gameObject());
      sprite->gameObject().AddComponent<platform::UIButton>()->onClick().AddListener(std::move(listener));
    };
    button("SaveButton", toolkit_dialog::kButtonApart,
           Listener::Bind<&Modal_LanguageSelector::Event_SaveAndExit>(dialog));
    button("CloseBox", -toolkit_dialog::kButtonApart,
           Listener::Bind<&Modal_LanguageSelector::Event_CancelCloseBox>(dialog));
  });
  engine.RegisterTemplate(LanguageSelectorItem::kPrefabName, [&engine](platform::GameObject& root) {
    auto* sprite = root.AddComponent<platform::UISprite>();
    sprite->SetDimensions(280, static_cast<int>(LanguageSelectorItem::kRowHeight));
    platform::UIToolkit::AddWidgetCollider(root);
    auto* item = root.AddComponent<LanguageSelectorItem>();
    root.AddComponent<platform::UIButton>()->onClick().AddListener(
        Listener::Bind<&LanguageSelectorItem::Event_Tapped>(item));
    platform::GameObject* label = engine.CreateGameObject("Label", &root.transform());
    item->label_languageName = label->AddComponent<platform::UILabel>();
    item->label_languageName.Get()->SetDimensions(260, 24);
    platform::GameObject* highlight = engine.CreateGameObject("SelectionHighlight", &root.transform());
    highlight->SetActive(false);
    item->m_selectionHighlight = highlight;
  });
}

void Modal_LanguageSelector::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  AddLanguageSelections();
  SetCurrentLanguage();
  HighlightCurrentLanguage();
}

void Modal_LanguageSelector::AddLanguageSelections() {
  // Also keeps the scroll position on a repeated set-up, because the reset is requested only after
  // rows have been built.
  if (!m_gridChildren.empty()) return;
  platform::GameObject* grid = m_grid.Get();
  if (!grid) return;
  for (const LanguageManager::LanguageRow& row : LanguageManager::LocalizedLanguageNameToCode) {
    platform::GameObject* object = platform::UIToolkit::AddChild(*grid, LanguageSelectorItem::kPrefabName);
    auto* item = object ? object->GetComponent<LanguageSelectorItem>() : nullptr;
    if (!item) continue;
    item->SetInfo(std::string(row.Name));
    m_gridChildren.emplace_back(item);
  }
  if (auto* layout = grid->GetComponent<platform::UIGrid>()) layout->Reposition();
  // The scroll view is put back to its start in the next Update, after the rows have been placed.
  m_needsReposition = true;
}

// Does its work once per request. The flag is cleared first, so a missing grid, parent or scroll
// view ends the request instead of repeating the search on each update.
void Modal_LanguageSelector::Update() {
  if (!m_needsReposition) return;
  m_needsReposition = false;
  platform::GameObject* grid = m_grid.Get();
  platform::Transform* parent = grid ? grid->transform().parent() : nullptr;
  if (auto* scroll = parent ? parent->gameObject().GetComponent<platform::UIScrollView>() : nullptr)
    scroll->ResetPosition();
}

void Modal_LanguageSelector::SetCurrentLanguage() {
  if (LanguageSelectorItem* item = ItemOfCurrentCode(m_gridChildren)) m_currentSelection = item;
}

void Modal_LanguageSelector::HighlightCurrentLanguage() {
  Highlight(m_gridChildren, m_currentSelection.Get());
}

// Reports under the engine-UI chooser's screen name, so analytics sees both choosers as one
// screen.
void Modal_LanguageSelector::Event_LanguageSelected(LanguageSelectorItem* languageItem) {
  if (languageItem)
    UiAnalytics::SendUIEvent(Component_UGUI_ModalLanguageSelector::kScreenName, languageItem->LanguageCode);
  m_currentSelection = languageItem;
  HighlightCurrentLanguage();
  AudioManager::Play(SoundClipId::SFX_OptionToggleOn);
}

void Modal_LanguageSelector::Event_SaveAndExit() {
  UiAnalytics::SendUIEvent(Component_UGUI_ModalLanguageSelector::kScreenName, "Save");
  // The handle gives null when nothing is selected; the chooser then closes without a change of
  // language.
  if (LanguageSelectorItem* selected = m_currentSelection.Get())
    LanguageManager::PlayerSelectedNewLanguage(selected->LabelText());
  Hide();
}

void Modal_LanguageSelector::Event_CancelCloseBox() {
  UiAnalytics::SendUIEvent(Component_UGUI_ModalLanguageSelector::kScreenName, "Cancel");
  Hide();
}

}  // namespace ashvale
