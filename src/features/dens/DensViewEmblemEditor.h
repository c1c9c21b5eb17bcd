#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backend/dens/DensEmblemConfig.h"
#include "features/dens/DensViewPanel.h"
#include "features/dens/emblem/DensEmblemContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The emblem editor, the dens UI's sub panel over the create and edit form: a large emblem being
// edited and seven lists of choices in three tab groups (pattern, pattern colour and base colour;
// frame and frame colour; symbol and symbol colour). A list entry shows its layer alone, or with
// the preview on the whole edited emblem with that one choice. Save hands the emblem to the screen
// that opened the editor; Cancel drops it. The tabs and the preview stay as the player left them.
class DensViewEmblemEditor final : public DensViewPanel {
 public:
  static constexpr const char* kTemplateName = "Dens-Panel-EmblemEditor";
  using SaveCallback = std::function<void(const DensEmblemConfig&)>;

  struct TabLook {
    platform::Handle<platform::GameObject> on;
    platform::Handle<platform::GameObject> off;
    platform::Handle<platform::GameObject> scroll;
  };

  std::string _emblemTemplate;
  platform::Handle<DensEmblemContainer> _mainEmblemContainer;
  platform::Handle<platform::GameObject> _patternScrollRoot, _patternColorScrollRoot, _baseColorScrollRoot,
      _frameScrollRoot, _frameColorScrollRoot, _symbolScrollRoot, _symbolColorScrollRoot;
  TabLook _tabPattern, _tabPatternColor, _tabBaseColor, _tabFrame, _tabFrameColor, _tabSymbol, _tabSymbolColor;

  static void RegisterTemplate(platform::Engine& engine);

  using DensViewPanel::Show;
  void ShowEmblemEditor(const DensEmblemConfig& emblemConfig, SaveCallback onSave) override {
    Show(emblemConfig, std::move(onSave));
  }
  void Show(const DensEmblemConfig& emblemConfig, SaveCallback onSave);

  void Event_Button_Cancel();
  void Event_Button_SaveAndClose();
  void Event_Button_Randomize();
  void Event_Button_TogglePreview();
  void Event_Tab_Pattern();
  void Event_Tab_PatternColor();
  void Event_Tab_BaseColor();
  void Event_Tab_Frame();
  void Event_Tab_FrameColor();
  void Event_Tab_Symbol();
  void Event_Tab_SymbolColor();
  void OnSelectPattern(int index);
  void OnSelectPatternColor(int index);
  void OnSelectBaseColor(int index);
  void OnSelectFrame(int index);
  void OnSelectFrameColor(int index);
  void OnSelectSymbol(int index);
  void OnSelectSymbolColor(int index);

  const DensEmblemConfig& MainEmblemConfig() const { return _mainEmblemConfig; }
  bool PreviewEnabled() const { return _enablePreview; }
  using Items = std::vector<platform::Handle<DensEmblemContainer>>;
  const Items& PatternItems() const { return _patternItems; }
  const Items& PatternColorItems() const { return _patternColorItems; }
  const Items& BaseColorItems() const { return _baseColorItems; }
  const Items& FrameItems() const { return _frameItems; }
  const Items& FrameColorItems() const { return _frameColorItems; }
  const Items& SymbolItems() const { return _symbolItems; }
  const Items& SymbolColorItems() const { return _symbolColorItems; }

 protected:
  void Awake() override;

 private:
  // Which field of the emblem a list sets, and which it takes from the edited emblem.
  enum class List { Pattern, PatternColor, BaseColor, Frame, FrameColor, Symbol, SymbolColor };

  void InitScrollViews();
  void BuildList(Items& items, const platform::Handle<platform::GameObject>& root, int count,
                 void (DensViewEmblemEditor::*onSelect)(int));
  void UpdateScrollItems();
  void UpdateTabs();
  static void SelectTab(bool isSelected, const TabLook& tab);
  void UpdateMainEmblem();
  void SelectList(List list, int value);
  void Close();

  bool _isInitialized = false;
  bool _isTabBaseColor = false;
  bool _isTabPatternColor = false;
  bool _isTabFrameColor = false;
  bool _isTabSymbolColor = false;
  bool _enablePreview = false;
  DensEmblemConfig _mainEmblemConfig;
  DensEmblemConfig _emptyEmblemConfig;
  SaveCallback _onSaveCallback;
  Items _patternItems, _frameItems, _symbolItems, _baseColorItems, _patternColorItems, _frameColorItems,
      _symbolColorItems;
};

}  // namespace ashvale
