#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/BoxedValue.h"
#include "core/ContextSlot.h"
#include "core/QuorEvent.h"
#include "core/SystemEventType.h"
#include "core/UberDictionary.h"
#include "game/tips/table/GameTipTypeID.h"
#include "game/tips/table/TomeTip.h"

namespace ashvale {

class ExcelRowData;
class ExcelTextDataObject;
class SaveData_Tutorial;

// What the tips ask of the game above them. The game root installs them; without them there is no
// level (nothing is told, no auto-win), the world map is the place, no tip is a den-chest tutorial
// and no analytics event is sent. The tutorial switch, the level id and the system events come from
// the UI's game hooks.
struct TomeTipHooks {
  // The game has a current level.
  std::function<bool()> hasCurrentLevel;
  // The current level's own end of a tip: the waiting dialog is released and its music starts.
  std::function<void()> levelTomeTipFinishedShowing;
  // The current level's state becomes Complete.
  std::function<void()> completeCurrentLevel;
  std::function<bool()> inLevelOrHome;
  std::function<bool()> inAwayLevel;
  std::function<bool(const std::string& tipId)> isDenChestTutorial;
  // The in-level UI hears that the tip finished.
  std::function<void(const std::string& tipId)> inLevelTomeTipFinishedShowing;
  // The double-tap arrow on the first-level flower (the board's side of it).
  std::function<void()> showDoubleTapArrowOnFlower;
  // The tutorial analytics event: level, item, step.
  std::function<void(const std::string& level, const std::string& item, std::int32_t step)> sendTutorialEvent;
  // The settings' tutorial switch; on when unset.
  std::function<bool()> tutorialOn;
  // The id of the level being played; empty when unset.
  std::function<std::string()> currentLevelId;
  // Queues a system event on the game's deferred queue; nowhere when unset.
  std::function<void(SystemEventType, BoxedValue)> raiseSystemEvent;

  bool TutorialOn() const { return !tutorialOn || tutorialOn(); }
  std::string CurrentLevelId() const { return currentLevelId ? currentLevelId() : std::string(); }
  void RaiseSystemEvent(SystemEventType type, BoxedValue value = {}) const {
    if (raiseSystemEvent) raiseSystemEvent(type, std::move(value));
  }
};

// The result of building the tip table: a data fault names the row and goes on with the next one.
struct TomeTipLoadResult {
  std::int32_t tips = 0;
  std::int32_t pages = 0;
  std::vector<std::string> errors;
};

// The tutorial tips: the table from "_Data_Dialogs", the gate through which features ask for a tip,
// the hand-over to the popup queue and the list of tips completed (the "Tutorial" save file). The
// table, the list and the hooks are the instance's; the static calls work on the one in use. Main
// thread only.
class TomeTipManager {
 public:
  // The manager the calls reach: the game context's in use, else the process one.
  static TomeTipManager& Current() { return ContextSlot<TomeTipManager>::Current(); }
  // The process instance: every service at its default (as a game without the layers above).
  TomeTipManager() = default;
  explicit TomeTipManager(TomeTipHooks hooks);
  TomeTipManager(const TomeTipManager&) = delete;
  TomeTipManager& operator=(const TomeTipManager&) = delete;
  static constexpr const char* k_DataResourceFileName = "_Data_Dialogs";
  static constexpr const char* k_defaultPrefab = "TomeTipContainer";
  static constexpr const char* k_defaultPrefabUgui = "TomeTipContainer_UGUI";
  static constexpr const char* k_customPrefab = "CustomTomeTipContainer_UGUI";
  static constexpr const char* k_cinematicOnly = "CINEMATIC_ONLY";

  using TipTable = UberDictionary<std::string, std::shared_ptr<TomeTip>>;

  // A tip was accepted and handed to the popup queue (on its first page).
  QuorEvent<const TomeTip&> TipShown;
  // The player moved a shown tip to another page (the page's number, from 1).
  QuorEvent<const TomeTip&, std::int32_t> TipPageShown;
  // The last page was confirmed: the tip is completed.
  QuorEvent<const TomeTip&> TipCompleted;

  static TipTable& Tips();
  // The ids of the tips completed, in order of completion.
  static std::vector<std::string>& TipsShownBefore();

  // Builds the table from the named sheet (no tips and no message without it).
  static TomeTipLoadResult LoadTips();
  static TomeTipLoadResult LoadTips(const ExcelTextDataObject& sheet);
  // One row: a tip, or a page of the tip above; false with an error for a row that cannot be placed.
  static bool LoadDefinition(const ExcelRowData& row, std::string& error);

  static bool ShowGameTip(GameTipTypeID id);
  static bool ShowGameTip(std::string_view id);
  static bool ShowDialog(std::string_view id);
  static void ShowDragonMissionsTomeTip(GameTipTypeID id);
  static bool ShowPlaceholderTip();
  // A tip definition is in the popup queue, shown or waiting.
  static bool AnyTutorialShowing();
  static bool EverShown(GameTipTypeID id);
  static bool EverShown(std::string_view id);
  static std::shared_ptr<TomeTip> GetTip(std::string_view id);
  static std::shared_ptr<TomeTip> GetTip(GameTipTypeID id);
  static void SaveCompletedState(std::string_view id);
  static void ResetAllProgress();
  static void ResetTip(std::string_view id);
  static SaveData_Tutorial GetSaveDataObject();
  static void InitFromSaveData(const SaveData_Tutorial& record);
  static void ShowDoubleTapArrowOnFlower();

  static const TomeTipHooks& Hooks();
  static void InstallHooks(TomeTipHooks hooks);

 private:
  TipTable m_tips{"Tips", "TomeTip"};
  std::shared_ptr<TomeTip> m_lastTipCreated;
  // What the manager's source keeps per instance beyond the members above.
  ContextLocals m_locals;

 public:
  ContextLocals& Locals() { return m_locals; }
};

}  // namespace ashvale
