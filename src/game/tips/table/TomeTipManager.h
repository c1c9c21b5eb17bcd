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
#include "game/tips/table/TomeTipHooks.h"

namespace ashvale {

class ExcelRowData;
class ExcelTextDataObject;
class SaveData_Tutorial;

// The result of building the tip table: a data fault names the row and goes on with the next one.
struct TomeTipLoadResult {
  std::int32_t tips = 0;
  std::int32_t pages = 0;
  std::vector<std::string> errors;
};

// The tutorial tips: the table from "_Data_Dialogs", the gate through which features ask for a tip,
// the hand-over to the popup queue and the list of tips completed (the "Tutorial" save file). The
// table, the list and the hooks are the instance's; the static calls work on the one in use. Every
// tip it makes is handed the manager itself (ITomeTipOwner). Main thread only.
class TomeTipManager final : public ITomeTipOwner {
 public:
  // The manager the calls reach: the game context's in use, else the process one.
  static TomeTipManager& Current() { return ContextSlot<TomeTipManager>::Current(); }
  // The process instance: every service at its default (as a game without the layers above).
  TomeTipManager() = default;
  explicit TomeTipManager(TomeTipHooks hooks);
  // The tips it made answer as without a manager from now on.
  ~TomeTipManager();
  TomeTipManager(const TomeTipManager&) = delete;
  TomeTipManager& operator=(const TomeTipManager&) = delete;
  static constexpr const char* k_DataResourceFileName = "_Data_Dialogs";
  static constexpr const char* k_defaultPrefab = k_tomeTipDefaultPrefab;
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
  // A tip of this manager, remembered so that it can be told when the manager goes.
  std::shared_ptr<TomeTip> MakeTip(std::string id, TomeTipSettings settings, std::string speaker,
                                   std::string focalObject, HelpArrowTypeID arrow, std::string headerKey,
                                   std::string bodyKey);

  // What the tips ask of the manager that made them.
  const TomeTipHooks& TipHooks() override;
  const std::vector<std::string>& CompletedTips() override;
  void RecordCompleted(std::string_view id) override;
  void RaiseTipShown(const TomeTip& tip) override { TipShown.Invoke(tip); }
  void RaiseTipCompleted(const TomeTip& tip) override { TipCompleted.Invoke(tip); }
  void RaiseTipPageShown(const TomeTip& tip, std::int32_t page) override { TipPageShown.Invoke(tip, page); }

  TipTable m_tips{"Tips", "TomeTip"};
  std::shared_ptr<TomeTip> m_lastTipCreated;
  // Every tip made, also those a reload dropped from the table while a dialog may still hold them.
  std::vector<std::weak_ptr<TomeTip>> m_made;
  // What the manager's source keeps per instance beyond the members above.
  ContextLocals m_locals;

 public:
  ContextLocals& Locals() { return m_locals; }
};

}  // namespace ashvale
