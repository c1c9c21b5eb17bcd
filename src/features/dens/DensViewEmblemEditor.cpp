/*
 * Edits a copy of an emblem through lists of choices and gives the result back only on Save. Show
 * takes the emblem and the callback, builds the list entries the first time, then draws everything
 * from _mainEmblemConfig. A tapped entry comes back through its OnSelect handler, which writes one
 * field of that config and redraws the open lists and the large emblem. The tab flags decide which
 * list of each group is open, and SelectList draws one list at a time. RegisterTemplate builds the
 * object tree and binds the buttons to the Event handlers.
 */
#include "features/dens/DensViewEmblemEditor.h"

#include <utility>

#include "assets/PrefabDB.h"
#include "backend/dens/QVDenAnalyticsHelper.h"
#include "features/dens/DensUI.h"
#include "features/dens/emblem/DensEmblemDefinition.h"
#include "features/dens/emblem/DensEmblemTemplates.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

void Click(const char* element) {
  QVDenAnalyticsHelper::TrackDenUIClick(element);
}

}  // namespace

// SelectList copies this config for each entry while the preview is off, so it has to be set
// before the first Show.
void DensViewEmblemEditor::Awake() {
  // Every layer hidden: a list entry without preview shows its own layer alone.
  _emptyEmblemConfig = DensEmblemConfig{-1, -1, 0, -1, 0, -1, 0};
}

// Works on a copy, so edits reach the caller only through onSave. Each call replaces the emblem
// and the callback of the previous one, while the list entries are kept.
void DensViewEmblemEditor::Show(const DensEmblemConfig& emblemConfig, SaveCallback onSave) {
  _mainEmblemConfig = emblemConfig;
  _onSaveCallback = std::move(onSave);
  // The entries must exist before UpdateScrollItems, which only walks the item vectors and would
  // draw nothing on the first Show.
  InitScrollViews();
  UpdateScrollItems();
  UpdateMainEmblem();
  if (DensEmblemContainer* main = _mainEmblemContainer.Get()) main->PlaySheen();
}

void DensViewEmblemEditor::Close() {
  if (DensUI* ui = DensUI::Instance()) ui->Event_Button_CloseSubPanel();
}

void DensViewEmblemEditor::Event_Button_Cancel() {
  Click("Emblem:Cancel");
  Close();
}

void DensViewEmblemEditor::Event_Button_SaveAndClose() {
  Click("Emblem:Save");
  // The callback may be empty, and calling an empty std::function throws. It receives a reference
  // to the editor's own member, which the next Show or tap overwrites, so a receiver that keeps
  // the emblem has to copy it.
  if (_onSaveCallback) _onSaveCallback(_mainEmblemConfig);
  Close();
}

void DensViewEmblemEditor::Event_Button_Randomize() {
  Click("Emblem:Randomize");
  // Replaces the whole config at once, so the open lists of all three groups need a redraw to move
  // their selection. Nothing leaves the editor until Save.
  _mainEmblemConfig = DensEmblemDefinition::Randomize();
  UpdateScrollItems();
  UpdateMainEmblem();
}

void DensViewEmblemEditor::Event_Button_TogglePreview() {
  Click("Emblem:Preview");
  _enablePreview = !_enablePreview;
  // The large emblem draws _mainEmblemConfig whatever this flag says, so only the list entries are
  // redrawn.
  UpdateScrollItems();
}

// The first group has three tabs on two flags: both false means pattern, and the handlers never
// leave both true. The list is redrawn here because it was hidden until now and may still show
// older choices, for instance a base colour that was changed on another tab.
void DensViewEmblemEditor::Event_Tab_Pattern() {
  _isTabPatternColor = false;
  _isTabBaseColor = false;
  UpdateTabs();
  SelectList(List::Pattern, _mainEmblemConfig.pattern);
}

void DensViewEmblemEditor::Event_Tab_PatternColor() {
  _isTabPatternColor = true;
  _isTabBaseColor = false;
  UpdateTabs();
  SelectList(List::PatternColor, _mainEmblemConfig.patternColor);
}

void DensViewEmblemEditor::Event_Tab_BaseColor() {
  _isTabPatternColor = false;
  _isTabBaseColor = true;
  UpdateTabs();
  SelectList(List::BaseColor, _mainEmblemConfig.baseColor);
}

// The frame group has a flag of its own, so switching here leaves the pattern and symbol groups on
// their tabs.
void DensViewEmblemEditor::Event_Tab_Frame() {
  _isTabFrameColor = false;
  UpdateTabs();
  SelectList(List::Frame, _mainEmblemConfig.frame);
}

void DensViewEmblemEditor::Event_Tab_FrameColor() {
  _isTabFrameColor = true;
  UpdateTabs();
  SelectList(List::FrameColor, _mainEmblemConfig.frameColor);
}

void DensViewEmblemEditor::Event_Tab_Symbol() {
  _isTabSymbolColor = false;
  UpdateTabs();
  SelectList(List::Symbol, _mainEmblemConfig.symbol);
}

void DensViewEmblemEditor::Event_Tab_SymbolColor() {
  _isTabSymbolColor = true;
  UpdateTabs();
  SelectList(List::SymbolColor, _mainEmblemConfig.symbolColor);
}

// The field is written first because UpdateScrollItems reads it back as the selected value. All
// open lists are redrawn, not just this one: with the preview on, frame and symbol entries show
// the new pattern as well.
void DensViewEmblemEditor::OnSelectPattern(int index) {
  _mainEmblemConfig.pattern = index;
  UpdateScrollItems();
  UpdateMainEmblem();
}
void DensViewEmblemEditor::OnSelectPatternColor(int index) {
  _mainEmblemConfig.patternColor = index;
  UpdateScrollItems();
  UpdateMainEmblem();
}
// Pattern entries are drawn on the chosen base colour too, but their list is hidden while this one
// is open; Event_Tab_Pattern redraws them when the player goes back.
void DensViewEmblemEditor::OnSelectBaseColor(int index) {
  _mainEmblemConfig.baseColor = index;
  UpdateScrollItems();
  UpdateMainEmblem();
}
void DensViewEmblemEditor::OnSelectFrame(int index) {
  _mainEmblemConfig.frame = index;
  UpdateScrollItems();
  UpdateMainEmblem();
}
void DensViewEmblemEditor::OnSelectFrameColor(int index) {
  _mainEmblemConfig.frameColor = index;
  UpdateScrollItems();
  UpdateMainEmblem();
}
void DensViewEmblemEditor::OnSelectSymbol(int index) {
  _mainEmblemConfig.symbol = index;
  UpdateScrollItems();
  UpdateMainEmblem();
}
void DensViewEmblemEditor::OnSelectSymbolColor(int index) {
  _mainEmblemConfig.symbolColor = index;
  UpdateScrollItems();
  UpdateMainEmblem();
}

// Creates one entry for each choice under root and appends it to items. Without a root the list
// stays empty, and SelectList then has nothing to draw for it.
void DensViewEmblemEditor::BuildList(Items& items, const platform::Handle<platform::GameObject>& root, int count,
                                     void (DensViewEmblemEditor::*onSelect)(int)) {
  platform::GameObject* parent = root.Get();
  if (!parent) return;
  // The entries' callbacks hold this handle instead of a raw pointer, so a tap that arrives after
  // the editor is gone resolves to null and does nothing.
  const platform::Handle<DensViewEmblemEditor> self(this);
  for (int i = 0; i < count; ++i) {
    platform::GameObject* made = PrefabDB::Instantiate(_emblemTemplate, &parent->transform());
    DensEmblemContainer* entry = made ? made->GetComponent<DensEmblemContainer>() : nullptr;
    if (!entry) {
      platform::EngineLog::LogError("[Dens] No emblem list entry from the template " + _emblemTemplate);
      // Stopping here, rather than skipping one entry, keeps items[i] equal to choice i, which
      // SelectList relies on. The entries made so far stay usable.
      return;
    }
    // The position below follows from i alone. Entry 9 is in column 9 % 7 = 2 and row 9 / 7 = 1,
    // so x = -390 + 260 = -130 and y = 70 - 130 = -60.
    made->SetName("Entry_" + std::to_string(i));
    // Seven to a row.
    if (auto* rect = made->GetComponent<platform::RectTransform>())
      rect->SetAnchoredPosition(
          {-390.0f + static_cast<float>(i % 7) * 130.0f, 70.0f - static_cast<float>(i / 7) * 130.0f});
    // The index registered here comes back on a tap and goes unchanged into the config field, so
    // it must match the entry's place in items.
    entry->SetSelectionCallback(i, [self, onSelect](int index) {
      if (DensViewEmblemEditor* editor = self.Get()) (editor->*onSelect)(index);
    });
    items.emplace_back(entry);
  }
}

// Runs its body once in the editor's life, as a second pass would append a duplicate set of
// entries. The counts are therefore read only at the first Show. Each count has to go with the
// handler that writes the same field.
void DensViewEmblemEditor::InitScrollViews() {
  if (_isInitialized) return;
  BuildList(_patternItems, _patternScrollRoot, DensEmblemDefinition::NumPatternSprites(),
            &DensViewEmblemEditor::OnSelectPattern);
  BuildList(_patternColorItems, _patternColorScrollRoot, DensEmblemDefinition::NumPatternColors(),
            &DensViewEmblemEditor::OnSelectPatternColor);
  BuildList(_baseColorItems, _baseColorScrollRoot, DensEmblemDefinition::NumBaseColors(),
            &DensViewEmblemEditor::OnSelectBaseColor);
  BuildList(_frameItems, _frameScrollRoot, DensEmblemDefinition::NumFrameSprites(),
            &DensViewEmblemEditor::OnSelectFrame);
  BuildList(_frameColorItems, _frameColorScrollRoot, DensEmblemDefinition::NumFrameColors(),
            &DensViewEmblemEditor::OnSelectFrameColor);
  BuildList(_symbolItems, _symbolScrollRoot, DensEmblemDefinition::NumSymbolSprites(),
            &DensViewEmblemEditor::OnSelectSymbol);
  BuildList(_symbolColorItems, _symbolColorScrollRoot, DensEmblemDefinition::NumSymbolColors(),
            &DensViewEmblemEditor::OnSelectSymbolColor);
  _isInitialized = true;
}

// Redraws the one open list of each group, three of the seven. The hidden ones may fall behind and
// are caught up by their tab handlers.
void DensViewEmblemEditor::UpdateScrollItems() {
  if (_isTabBaseColor) {
    SelectList(List::BaseColor, _mainEmblemConfig.baseColor);
  } else if (_isTabPatternColor) {
    SelectList(List::PatternColor, _mainEmblemConfig.patternColor);
  } else {
    SelectList(List::Pattern, _mainEmblemConfig.pattern);
  }
  if (_isTabFrameColor) {
    SelectList(List::FrameColor, _mainEmblemConfig.frameColor);
  } else {
    SelectList(List::Frame, _mainEmblemConfig.frame);
  }
  if (_isTabSymbolColor) {
    SelectList(List::SymbolColor, _mainEmblemConfig.symbolColor);
  } else {
    SelectList(List::Symbol, _mainEmblemConfig.symbol);
  }
}

// Stores value in the field that belongs to list, then draws each entry as the emblem it would
// give. The callers shown pass the field's current value, so for them the store changes nothing
// and value serves to mark the selected entry.
void DensViewEmblemEditor::SelectList(List list, int value) {
  DensEmblemConfig& main = _mainEmblemConfig;
  Items* items = nullptr;
  switch (list) {
    case List::Pattern:
      main.pattern = value;
      items = &_patternItems;
      break;
    case List::PatternColor:
      main.patternColor = value;
      items = &_patternColorItems;
      break;
    case List::BaseColor:
      main.baseColor = value;
      items = &_baseColorItems;
      break;
    case List::Frame:
      main.frame = value;
      items = &_frameItems;
      break;
    case List::FrameColor:
      main.frameColor = value;
      items = &_frameColorItems;
      break;
    case List::Symbol:
      main.symbol = value;
      items = &_symbolItems;
      break;
    case List::SymbolColor:
      main.symbolColor = value;
      items = &_symbolColorItems;
      break;
  }
  // A reference is enough, since the loop copies it into shown before changing a field. The edited
  // emblem itself is never altered by drawing the entries.
  const DensEmblemConfig& source = _enablePreview ? main : _emptyEmblemConfig;
  for (std::size_t i = 0; i < items->size(); ++i) {
    DensEmblemContainer* entry = (*items)[i].Get();
    if (!entry) continue;
    const int index = static_cast<int>(i);
    DensEmblemConfig shown = source;
    switch (list) {
      case List::Pattern:
        // With the preview on, these two copies change nothing. With it off they bring back what a
        // pattern needs to be seen: with base colour 5 and pattern colour 2, entry 1 shows pattern
        // 1 in colour 2 on base 5, with no frame or symbol.
        shown.baseColor = main.baseColor;
        shown.patternColor = main.patternColor;
        shown.pattern = index;
        break;
      case List::PatternColor:
        shown.pattern = main.pattern;
        shown.patternColor = index;
        break;
      case List::BaseColor:
        // Needs no other field: with the preview off the entry is the plain base colour.
        shown.baseColor = index;
        break;
      case List::Frame:
        shown.frameColor = main.frameColor;
        shown.frame = index;
        break;
      case List::FrameColor:
        shown.frame = main.frame;
        shown.frameColor = index;
        break;
      case List::Symbol:
        shown.symbolColor = main.symbolColor;
        shown.symbol = index;
        break;
      case List::SymbolColor:
        shown.symbol = main.symbol;
        shown.symbolColor = index;
        break;
    }
    entry->SetEmblem(shown);
    // A value outside the list, such as -1 for a hidden layer, matches no index and leaves all
    // entries unselected.
    entry->SetSelected(index == value);
    entry->ShowHighlight(false);
  }
}

void DensViewEmblemEditor::SelectTab(bool isSelected, const TabLook& tab) {
  UIUtils::SafeSetActive(tab.off.Get(), !isSelected);
  platform::GameObject* on = tab.on.Get();
  // The state of the on look stands for that of the list area, which is switched only when this
  // look changes. Both must therefore start out equal, as Tab creates them.
  if (on && on->activeSelf() != isSelected) {
    on->SetActive(isSelected);
    UIUtils::SafeSetActive(tab.scroll.Get(), isSelected);
  }
}

// The conditions within a group exclude each other, so one tab per group is on. With
// _isTabBaseColor alone set, only the third line of the first group is true.
void DensViewEmblemEditor::UpdateTabs() {
  SelectTab(!_isTabPatternColor && !_isTabBaseColor, _tabPattern);
  SelectTab(_isTabPatternColor && !_isTabBaseColor, _tabPatternColor);
  SelectTab(!_isTabPatternColor && _isTabBaseColor, _tabBaseColor);
  SelectTab(!_isTabFrameColor, _tabFrame);
  SelectTab(_isTabFrameColor, _tabFrameColor);
  SelectTab(!_isTabSymbolColor, _tabSymbol);
  SelectTab(_isTabSymbolColor, _tabSymbolColor);
}

void DensViewEmblemEditor::UpdateMainEmblem() {
  if (DensEmblemContainer* main = _mainEmblemContainer.Get()) main->SetEmblem(_mainEmblemConfig);
}

// --- Template

namespace {

using template_pieces::Bound;
using template_pieces::EngineButton;
using template_pieces::EngineChild;
using template_pieces::EngineLabel;

// A tab: a button with its on and off looks, and its list area (with the list's content) below the
// group's row; the first tab of a group starts selected.
DensViewEmblemEditor::TabLook Tab(platform::GameObject& panel, const char* name, float x, float y, float listY,
                                  bool selected, platform::SerialEvent<>::Listener onTap,
                                  platform::Handle<platform::GameObject>& scrollRoot) {
  // Fills two things: the returned look, whose scroll area SelectTab shows and hides, and
  // scrollRoot, the content inside that area, under which BuildList later puts the entries.
  DensViewEmblemEditor::TabLook look;
  platform::GameObject& button = EngineButton(panel, name, x, y, 240.0f, 90.0f, std::move(onTap));
  EngineLabel(button, "Label", 0.0f, 0.0f)->SetText(name);
  look.on = &EngineChild(button, "On", 0.0f, 0.0f, 240.0f, 90.0f);
  look.off = &EngineChild(button, "Off", 0.0f, 0.0f, 240.0f, 90.0f);
  look.on.Get()->SetActive(selected);
  look.off.Get()->SetActive(!selected);
  platform::GameObject& area = EngineChild(panel, (std::string(name) + "List").c_str(), 0.0f, listY, 1000.0f, 280.0f);
  area.SetActive(selected);
  look.scroll = &area;
  scrollRoot = &EngineChild(area, "Content", 0.0f, 0.0f, 1000.0f, 280.0f);
  return look;
}

}  // namespace

void DensViewEmblemEditor::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  // The list entry template has to be known before the first Show, when BuildList instantiates it
  // by name.
  DensEmblemTemplates::Register(engine);
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    auto* view = root.AddComponent<DensViewEmblemEditor>();
    view->_emblemTemplate = DensEmblemTemplates::kListEntry;
    platform::GameObject& canvasObject = EngineChild(root, "Canvas", 0.0f, 0.0f, 1080.0f, 1920.0f);
    auto* canvas = canvasObject.AddComponent<platform::Canvas>();
    canvas->SetSortingLayerName(RootCanvasSortingLayerName);
    canvas->SetSortingOrder(RootCanvasSortingOrder);
    canvasObject.AddComponent<platform::CanvasScaler>();
    canvasObject.AddComponent<platform::GraphicRaycaster>();
    // The editor covers the form under it.
    platform::GameObject& rootPanel = EngineChild(canvasObject, "RootPanel", 0.0f, 0.0f, 1080.0f, 1920.0f);
    rootPanel.AddComponent<platform::Image>();
    view->_rootPanel = rootPanel.GetComponent<platform::RectTransform>();
    platform::GameObject& panel = EngineChild(rootPanel, "MainPanel", 0.0f, -60.0f, 1080.0f, 1700.0f);
    view->_mainPanel = panel.GetComponent<platform::RectTransform>();
    view->_mainEmblemContainer = DensEmblemTemplates::AddContainer(panel, "MainEmblem", 0.0f, 640.0f, 240.0f, false);

    // Show never calls UpdateTabs, so the tabs created as selected must agree with the flags'
    // initial values. All flags start false, which means pattern, frame and symbol.
    view->_tabPattern = Tab(panel, "TabPattern", -300.0f, 430.0f, 240.0f, true,
                            Bound<&DensViewEmblemEditor::Event_Tab_Pattern>(view), view->_patternScrollRoot);
    view->_tabPatternColor =
        Tab(panel, "TabPatternColor", -50.0f, 430.0f, 240.0f, false,
            Bound<&DensViewEmblemEditor::Event_Tab_PatternColor>(view), view->_patternColorScrollRoot);
    view->_tabBaseColor = Tab(panel, "TabBaseColor", 200.0f, 430.0f, 240.0f, false,
                              Bound<&DensViewEmblemEditor::Event_Tab_BaseColor>(view), view->_baseColorScrollRoot);
    // Each group's list is placed 190 below its tabs: 430 and 240 above, 40 and -150 here, -350
    // and -540 for the symbols. Moving a row means changing both numbers.
    view->_tabFrame = Tab(panel, "TabFrame", -150.0f, 40.0f, -150.0f, true,
                          Bound<&DensViewEmblemEditor::Event_Tab_Frame>(view), view->_frameScrollRoot);
    view->_tabFrameColor = Tab(panel, "TabFrameColor", 150.0f, 40.0f, -150.0f, false,
                               Bound<&DensViewEmblemEditor::Event_Tab_FrameColor>(view), view->_frameColorScrollRoot);
    view->_tabSymbol = Tab(panel, "TabSymbol", -150.0f, -350.0f, -540.0f, true,
                           Bound<&DensViewEmblemEditor::Event_Tab_Symbol>(view), view->_symbolScrollRoot);
    view->_tabSymbolColor =
        Tab(panel, "TabSymbolColor", 150.0f, -350.0f, -540.0f, false,
            Bound<&DensViewEmblemEditor::Event_Tab_SymbolColor>(view), view->_symbolColorScrollRoot);

    // Captures panel by reference, which holds because the lambda is only called within this
    // builder. The four buttons are 230 wide at a step of 260, leaving 30 between them.
    const auto button = [&panel](const char* name, float x, platform::SerialEvent<>::Listener onTap) {
      platform::GameObject& made = EngineButton(panel, name, x, -760.0f, 230.0f, 100.0f, std::move(onTap));
      EngineLabel(made, "Label", 0.0f, 0.0f)->SetText(name);
    };
    button("CancelButton", -390.0f, Bound<&DensViewEmblemEditor::Event_Button_Cancel>(view));
    button("RandomizeButton", -130.0f, Bound<&DensViewEmblemEditor::Event_Button_Randomize>(view));
    button("PreviewButton", 130.0f, Bound<&DensViewEmblemEditor::Event_Button_TogglePreview>(view));
    button("SaveButton", 390.0f, Bound<&DensViewEmblemEditor::Event_Button_SaveAndClose>(view));
  });
}

}  // namespace ashvale
