#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/PlayedBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DebugInventoryUI;
class DebugMainPanel;
class DrawnObject;
class EventManagerDebugWindow;
class IKVStoreService;
class Logger;

// The developer tools of the game's UI. None of them is reachable in this game: the main panel,
// the level test tool, the den test tool and the information window remove their own object when
// created; the event inspector and the item spawner's button hide theirs.

// A tool of the main panel's row: its button is pressable while the tool is enabled.
class DebugPanelBase : public platform::Component {
 public:
  platform::Handle<platform::UIButton> _toggleBtn;
  platform::Handle<DebugMainPanel> _main;

  virtual bool IsButtonEnabled() const { return false; }
  virtual void CloseContainerPanel() {}
  void Init(DebugMainPanel& main);
  void RefreshButton();

 protected:
  DebugPanelBase() : platform::Component(platform::Ticks::None) {}
  explicit DebugPanelBase(platform::Ticks ticks) : platform::Component(ticks) {}
};

class DebugMainPanel final : public platform::Component {
 public:
  DebugMainPanel();

  platform::Handle<platform::GameObject> _root;
  std::vector<platform::Handle<DebugPanelBase>> _debugPanels;

  void PressedDebugToggle();
  void CloseAllPanels();
  // Asks the key-value experiment store for the daily-streak entry and logs what it answers.
  void OnClickVireqChinaDebug();
  void OnClickVireqChinaDebug(IKVStoreService& store);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  Logger& _log;
};

// The item spawner's button.
class UIDebugInventoryManager final : public DebugPanelBase {
 public:
  platform::Handle<DebugInventoryUI> _rootPanel;
  bool IsButtonEnabled() const override { return true; }
  void OnClick_OpenWindow();

 protected:
  void Awake() override;
};

// The live-event inspector with its status, server, event and competition tabs.
class UIDebugEventManager final : public DebugPanelBase {
 public:
  static constexpr int ListSizeLimit = 100;

  UIDebugEventManager();
  ~UIDebugEventManager() override;

  platform::Handle<platform::GameObject> _rootPanel;
  std::unique_ptr<EventManagerDebugWindow> _statusPanel;
  std::unique_ptr<EventManagerDebugWindow> _serverPanel;
  std::unique_ptr<EventManagerDebugWindow> _eventPanel;
  std::unique_ptr<EventManagerDebugWindow> _competitionPanel;

  bool IsButtonEnabled() const override { return true; }
  static UIDebugEventManager* Instance() { return s_instance.Get(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline platform::Handle<UIDebugEventManager> s_instance;
};

class UIDebugLevelTestTool final : public DebugPanelBase {
 public:
  bool IsButtonEnabled() const override { return true; }

 protected:
  void Awake() override;
};

// The dragon house's tool: read-outs of the house's level, mood points, range, mayhem, crate, stamps,
// dust and bunnies for the house and the camp, with its cheats. Inert: it comes and goes with the
// main panel, which removes itself, so its read-outs are never filled.
class UIDebugDragonHouse final : public DebugPanelBase {
 public:
  // The read-outs of one place, the house or the camp.
  struct PlaceData {
    platform::Handle<platform::UILabel> WaitingText;
    platform::Handle<platform::UILabel> TimerText;
    platform::Handle<platform::UILabel> PendingBunniesText;
    platform::Handle<platform::UILabel> PendingVisibleBunniesText;
    bool IsCampData = false;
  };

  UIDebugDragonHouse() : DebugPanelBase(platform::Ticks::None) {}

  platform::Handle<platform::UILabel> _levelText;
  platform::Handle<platform::UILabel> _moodPointsText;
  platform::Handle<platform::UILabel> _mpRangeText;
  platform::Handle<platform::UILabel> _mayhemStatusText;
  platform::Handle<platform::UILabel> _mayhemCrateText;
  platform::Handle<platform::UILabel> _stampsText;
  platform::Handle<platform::UILabel> _dustText;
  platform::Handle<platform::UILabel> _bunniesText;
  platform::Handle<platform::GameObject> _houseCheats;
  platform::Handle<platform::GameObject> _mayhemCheats;
  platform::Handle<platform::GameObject> _bunnyCheats;
  PlaceData _houseData;
  PlaceData _campData{{}, {}, {}, {}, true};
  float _refreshTime = 1.0f;

  bool IsButtonEnabled() const override { return true; }
  void CloseContainerPanel() override {}
};

// The tome-tip list: a row per tip (id, shown or not), filtered by the search text and the
// only-shown toggle; rebuilt once the tome-tip manager holds its tips.
class UIDebugTomeTips final : public DebugPanelBase {
 public:
  UIDebugTomeTips() : DebugPanelBase(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> tomeTipParent;
  std::string searchInput;
  bool onlyShownToggle = false;

  bool IsButtonEnabled() const override { return true; }
  void RefreshList();
  void ResetAll();

 protected:
  void Start() override { RefreshList(); }
  void OnEnable() override;
  void OnDisable() override { DestroyRows(); }

 private:
  void DestroyRows();
  platform::Routine WaitForTipsThenAddRows();
  void AddRows();
};

// One row of the tome-tip list.
class DebugTomeTipObject final : public platform::Component {
 public:
  DebugTomeTipObject() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::UILabel> nameText;
  platform::Handle<platform::UILabel> shownText;
  std::string _tomeTip;

  void SetTip(const std::string& id);
  void ResetTip();
};

class UIDebugClanTestTool final : public platform::Component {
 public:
  UIDebugClanTestTool() : platform::Component(platform::Ticks::None) {}

 protected:
  void Awake() override;
};

struct UIDebugDisplayPanelElementData {
  std::string Value;
};

struct UIDebugDisplayPanelData {
  std::string Title;
  std::vector<UIDebugDisplayPanelElementData> Elements;
};

// A window of debug lines: the first in its template element, the others in copies of it.
class UIDebugDisplayPanel final : public platform::Component {
 public:
  UIDebugDisplayPanel() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> _canvas;
  platform::Handle<platform::UILabel> _title;
  platform::Handle<platform::UILabel> _template;
  std::vector<platform::Handle<platform::UILabel>> _panelElements;

  // Logs an error when there is none in the scene.
  static UIDebugDisplayPanel* Instance();
  void SetData(const UIDebugDisplayPanelData& data);
  void OnClick_CloseWindow();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline platform::Handle<UIDebugDisplayPanel> s_instance;
};

// Taps the board object it sits on every frame while On; removes itself from an object without one.
class DebugAutoTapper final : public platform::Component {
 public:
  DebugAutoTapper() : platform::Component(platform::Ticks::Update) {}

  bool On = false;

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::Handle<DrawnObject> m_drawnObject;
};

// The developer tools as a scene has them: the main panel with its tools, the den test tool and the
// information window, each of which removes or hides itself as it wakes.
class DeveloperTools {
 public:
  // The inventory spawner makes its objects on the board given (the game's board in play by default).
  static void Build(platform::Engine& engine, platform::GameObject& parent, PlayedBoard board = PlayedBoard());
};

}  // namespace ashvale
