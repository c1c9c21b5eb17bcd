/*
 * Builds the developer tools under a scene object and runs them: the main panel with its tool
 * buttons, the tome-tip list, the information window and the automatic tapper. Build creates the
 * objects and registers tools in the main panel's list, through which OnEnable gives each one its
 * link back and CloseAllPanels closes them. Several tools remove their own object in Awake, so
 * their later use depends on handles that may turn out empty. The event manager and the
 * information window also publish themselves through a static handle that they clear on
 * destruction.
 */
#include "game/debug/DebugPanels.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "app/IKVStoreService.h"
#include "app/ServiceLocator.h"
#include "board/DrawnObject.h"
#include "game/GamePlace.h"
#include "game/debug/DebugInventoryUI.h"
#include "game/debug/EventManagerDebugWindow.h"
#include "game/tips/table/TomeTip.h"
#include "game/tips/table/TomeTipManager.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

constexpr platform::Color k_shownGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr platform::Color k_notShownRed{1.0f, 0.0f, 0.0f, 1.0f};

// The tool is not in this game: its object goes at once.
void RemoveOwnObject(platform::Component& tool) {
  tool.gameObject().SetActive(false);
  tool.gameObject().engine().Destroy(&tool.gameObject());
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The main panel and its tools

void DebugPanelBase::Init(DebugMainPanel& main) {
  // The link to the main panel is set here, and UIDebugInventoryManager needs it to close the
  // other panels before it opens its own.
  _main = &main;
  RefreshButton();
}

void DebugPanelBase::RefreshButton() {
  if (platform::UIButton* button = _toggleBtn.Get()) button->SetIsEnabled(IsButtonEnabled());
}

DebugMainPanel::DebugMainPanel()
    : platform::Component(platform::Ticks::None), _log(Logger::Factory::Create("ashvale.DebugMainPanel")) {}

void DebugMainPanel::Awake() {
  platform::EngineLog::Log("disabling test toolS");
  RemoveOwnObject(*this);
}

void DebugMainPanel::OnEnable() {
  for (const auto& panel : _debugPanels)
    if (DebugPanelBase* tool = panel.Get()) tool->Init(*this);
}

void DebugMainPanel::PressedDebugToggle() {
  if (platform::GameObject* root = _root.Get()) root->SetActive(!root->activeSelf());
}

void DebugMainPanel::CloseAllPanels() {
  for (const auto& panel : _debugPanels)
    if (DebugPanelBase* tool = panel.Get()) tool->CloseContainerPanel();
}

void DebugMainPanel::OnClickVireqChinaDebug() {
  ServiceLocator& locator = ServiceLocator::Instance();
  if (locator.HasService<IKVStoreService>()) OnClickVireqChinaDebug(locator.GetService<IKVStoreService>());
}

void DebugMainPanel::OnClickVireqChinaDebug(IKVStoreService& store) {
  // The callbacks capture the logger's address instead of the panel, so the logger is the one
  // thing of the panel they use when an answer arrives.
  Logger* log = &_log;
  store.GetValueForNamespaceKeyPair(
      "vireq", "conservative", "av_daily_streak",
      [log](const KVStoreData& result) {
        std::string text = "Vireq-CN::It's success.";
        // A string value is taken as it is, because dump would put it in quotes; other values,
        // such as numbers or nested objects, are written as JSON. An answer without an object logs
        // the success text alone.
        if (result.data && result.data->is_object())
          for (const auto& [key, value] : result.data->items())
            text += " Key : " + key + " , value : " + (value.is_string() ? value.get<std::string>() : value.dump());
        log->Debug(text);
      },
      [log](std::int32_t code) {
        // Only these two codes are logged; a failure with another code leaves no trace here.
        if (code == 10000002) {
          log->Error("ValueNotFound => " + std::to_string(code));
        } else if (code == 10000001) {
          log->Error("NamespaceOrKeyNotFound => " + std::to_string(code));
        }
      });
}

void UIDebugInventoryManager::Awake() {
  gameObject().SetActive(false);
}

void UIDebugInventoryManager::OnClick_OpenWindow() {
  // The spawner does not open while the player is in the world. Elsewhere the other panels are
  // closed first, so the spawner's own window is opened last and stays up.
  if (GamePlace::InWorld()) return;
  if (DebugMainPanel* main = _main.Get()) main->CloseAllPanels();
  if (DebugInventoryUI* spawner = _rootPanel.Get()) spawner->OpenUI();
}

// The four tabs are created with the manager and owned by it, so they exist before Awake runs.
UIDebugEventManager::UIDebugEventManager()
    : DebugPanelBase(platform::Ticks::Update),
      _statusPanel(std::make_unique<UIDebugStatusPanel>()),
      _serverPanel(std::make_unique<UIDebugServerPanel>()),
      _eventPanel(std::make_unique<UIDebugEventPanel>()),
      _competitionPanel(std::make_unique<UIDebugCompetitionPanel>()) {}

// Defined here, where the tab classes are complete, as unique_ptr needs for deleting them.
UIDebugEventManager::~UIDebugEventManager() = default;

void UIDebugEventManager::Awake() {
  s_instance = this;
  gameObject().SetActive(false);
}

void UIDebugEventManager::OnDestroy() {
  // The handle is cleared only if it still points to this object, so destroying an older manager
  // does not drop a newer one that has taken its place.
  if (s_instance.Get() == this) s_instance.Reset();
}

void UIDebugEventManager::Update() {
  const float dt = static_cast<float>(gameObject().engine().clock().deltaTime());
  for (EventManagerDebugWindow* tab :
       {_statusPanel.get(), _serverPanel.get(), _eventPanel.get(), _competitionPanel.get()}) {
    // A tab is updated only while its panel object is active itself, so hidden tabs do no work and
    // receive no catch-up time when they are shown again.
    const platform::GameObject* panel = tab ? tab->parentPanel.Get() : nullptr;
    if (panel && panel->activeSelf()) tab->Update(dt);
  }
}

void UIDebugLevelTestTool::Awake() {
  platform::EngineLog::Log("disabling level test tool");
  RemoveOwnObject(*this);
}

void UIDebugClanTestTool::Awake() {
  RemoveOwnObject(*this);
}

// ---------------------------------------------------------------------------------------------
// The tome-tip list

void UIDebugTomeTips::OnEnable() {
  // An enable before the component has started does not build the list.
  if (HasStarted()) RefreshList();
}

void UIDebugTomeTips::DestroyRows() {
  platform::GameObject* parent = tomeTipParent.Get();
  if (!parent) return;
  // The children are copied into a separate list first, since destroying a row while walking the
  // parent's own children could change the list being walked.
  std::vector<platform::GameObject*> rows;
  for (platform::Transform* child : parent->transform().children()) rows.push_back(&child->gameObject());
  for (platform::GameObject* row : rows) parent->engine().Destroy(row);
}

void UIDebugTomeTips::RefreshList() {
  DestroyRows();
  // The old rows are already gone here, and the new ones follow once tips are loaded. With tips
  // present the routine never waits for a frame.
  StartRoutine(WaitForTipsThenAddRows());
}

platform::Routine UIDebugTomeTips::WaitForTipsThenAddRows() {
  // The manager's tips come with the data load; the list waits a frame at a time for them.
  while (TomeTipManager::Tips().Count() == 0) co_await platform::NextFrame{};
  AddRows();
}

void UIDebugTomeTips::AddRows() {
  platform::GameObject* parent = tomeTipParent.Get();
  if (!parent) return;
  const std::string search = Lower(searchInput);
  const std::vector<std::string>& shownBefore = TomeTipManager::TipsShownBefore();
  for (const auto& [id, tip] : TomeTipManager::Tips()) {
    // A search of one character is ignored and lists the tips as if nothing were typed; from two
    // characters on, the id must contain the text, letter case aside.
    if (search.size() >= 2 && Lower(id).find(search) == std::string::npos) continue;
    const bool shown = std::find(shownBefore.begin(), shownBefore.end(), id) != shownBefore.end();
    // The toggle narrows the list further, so a tip must pass both the search and this check.
    if (onlyShownToggle && !shown) continue;
    platform::GameObject* row = parent->engine().CreateGameObject(id, &parent->transform());
    auto* item = row->AddComponent<DebugTomeTipObject>();
    item->nameText = parent->engine().CreateGameObject("Name", &row->transform())->AddComponent<platform::UILabel>();
    item->shownText = parent->engine().CreateGameObject("Shown", &row->transform())->AddComponent<platform::UILabel>();
    // Both labels have to be in place before this call, because SetTip writes the text and colour
    // into them and skips a missing one.
    item->SetTip(id);
  }
}

void UIDebugTomeTips::ResetAll() {
  TomeTipManager::ResetAllProgress();
  // The rows hold text set when they were made, so the list is rebuilt to show the cleared
  // progress.
  RefreshList();
}

void DebugTomeTipObject::SetTip(const std::string& id) {
  _tomeTip = id;
  const std::vector<std::string>& shownBefore = TomeTipManager::TipsShownBefore();
  const bool shown = std::find(shownBefore.begin(), shownBefore.end(), id) != shownBefore.end();
  if (platform::UILabel* name = nameText.Get()) name->SetText(id);
  if (platform::UILabel* label = shownText.Get()) {
    label->SetText(shown ? "Shown" : "Not Shown");
    label->SetColor(shown ? k_shownGreen : k_notShownRed);
  }
}

void DebugTomeTipObject::ResetTip() {
  TomeTipManager::ResetTip(_tomeTip);
  // Setting the same id again reads the shown list anew, which updates this row without rebuilding
  // the others.
  SetTip(_tomeTip);
}

// ---------------------------------------------------------------------------------------------
// The information window

void UIDebugDisplayPanel::Awake() {
  s_instance = this;
  RemoveOwnObject(*this);
}

void UIDebugDisplayPanel::OnDestroy() {
  if (s_instance.Get() == this) s_instance.Reset();
}

UIDebugDisplayPanel* UIDebugDisplayPanel::Instance() {
  // The result is null when the window is not in the scene; the error is logged but the caller
  // still has to check.
  UIDebugDisplayPanel* panel = s_instance.Get();
  if (!panel) {
    static Logger& log = Logger::Factory::Create("ashvale.UIDebugDisplayPanel");
    log.Error("Should not be calling UIDebugDisplayPanel when it's not in the scene");
  }
  return panel;
}

void UIDebugDisplayPanel::SetData(const UIDebugDisplayPanelData& data) {
  if (platform::GameObject* canvas = _canvas.Get()) canvas->SetActive(true);
  if (platform::UILabel* title = _title.Get()) title->SetText("DEBUG INFO: " + data.Title);
  platform::UILabel* first = _template.Get();
  // Without a template label the window opens with its title and no further text is changed.
  if (!first) return;
  // Only the copies from the previous call are in this list; the template is not, so it survives
  // to be filled and copied again.
  for (const auto& pooled : _panelElements)
    if (platform::UILabel* element = pooled.Get()) element->gameObject().engine().Destroy(&element->gameObject());
  _panelElements.clear();
  // The first value goes into the template itself and each later one into a copy beside it, so
  // three values use the template and two copies.
  for (std::size_t i = 0; i < data.Elements.size(); ++i) {
    if (i == 0) {
      first->SetText(data.Elements[0].Value);
      continue;
    }
    platform::GameObject* copy =
        first->gameObject().engine().Instantiate(first->gameObject(), first->transform().parent());
    auto* label = copy->GetComponent<platform::UILabel>();
    if (!label) continue;
    label->SetText(data.Elements[i].Value);
    _panelElements.emplace_back(label);
  }
}

void UIDebugDisplayPanel::OnClick_CloseWindow() {
  if (platform::GameObject* canvas = _canvas.Get()) canvas->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// The automatic tapper

void DebugAutoTapper::Start() {
  m_drawnObject = gameObject().GetComponent<DrawnObject>();
  // On an object that is not a DrawnObject the tapper removes just itself and leaves the object in
  // place.
  if (!m_drawnObject.Get()) gameObject().engine().Destroy(this);
}

void DebugAutoTapper::Update() {
  // While switched on, the tapper triggers one tap per update; the handle is read each time
  // because the object may have gone since Start.
  if (!On) return;
  if (DrawnObject* object = m_drawnObject.Get()) object->TriggerTapBehavior();
}

// ---------------------------------------------------------------------------------------------
// The tools in a scene

void DeveloperTools::Build(platform::Engine& engine, platform::GameObject& parent, PlayedBoard board) {
  platform::GameObject* main = engine.CreateGameObject("DebugMainPanel", &parent.transform());
  auto* panel = main->AddComponent<DebugMainPanel>();
  panel->_root = engine.CreateGameObject("Root", &main->transform());
  platform::GameObject* spawnerButton = engine.CreateGameObject("UIDebugInventoryManager", &main->transform());
  auto* spawner = spawnerButton->AddComponent<UIDebugInventoryManager>();
  spawner->_rootPanel =
      engine.CreateGameObject("DebugInventoryUI", &main->transform())->AddComponent<DebugInventoryUI>();
  // The board is moved into the spawner, so it must not be used further down in this method.
  if (DebugInventoryUI* inventory = spawner->_rootPanel.Get()) inventory->UseBoard(std::move(board));
  // Being in this list is what lets the main panel initialise a tool and close it with the others.
  panel->_debugPanels.emplace_back(spawner);
  panel->_debugPanels.emplace_back(
      engine.CreateGameObject("UIDebugEventManager", &main->transform())->AddComponent<UIDebugEventManager>());
  panel->_debugPanels.emplace_back(
      engine.CreateGameObject("UIDebugLevelTestTool", &main->transform())->AddComponent<UIDebugLevelTestTool>());
  panel->_debugPanels.emplace_back(
      engine.CreateGameObject("UIDebugTomeTips", &main->transform())->AddComponent<UIDebugTomeTips>());
  panel->_debugPanels.emplace_back(
      engine.CreateGameObject("UIDebugDragonHouse", &main->transform())->AddComponent<UIDebugDragonHouse>());
  // This tool and the information window hang under the given parent rather than the main panel
  // and are not in its list, so CloseAllPanels does not reach them.
  engine.CreateGameObject("UIDebugClanTestTool", &parent.transform())->AddComponent<UIDebugClanTestTool>();
  engine.CreateGameObject("UIDebugDisplayPanel", &parent.transform())->AddComponent<UIDebugDisplayPanel>();
}

}  // namespace ashvale
