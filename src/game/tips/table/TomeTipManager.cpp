/*
 * Builds the table of tutorial tips from sheet rows, opens tips by id and keeps the list of
 * completed ids that goes into the save. Rows are read top to bottom: one with an id makes a tip,
 * one without adds a page to the tip made last, so row order carries meaning. Static calls work on
 * the manager in use, while the overrides at the end serve a tip through the manager that made it,
 * which can be a different one. InitFromSaveData marks only tips already in the table, so the
 * table has to be loaded before the save.
 */
#include "game/tips/table/TomeTipManager.h"

#include <algorithm>
#include <utility>

#include "assets/PrefabDB.h"
#include "core/EnumUtils.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "save/records/SaveData_Settings.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/widgets/BouncingArrow.h"

namespace ashvale {

// The text of the enum value doubles as the table id, so a value finds its row by spelling. A
// value without text becomes an empty string, for which GetTip returns null.
std::string ToString(GameTipTypeID id) {
  return EnumUtils::ToString(std::optional<GameTipTypeID>(id)).value_or(std::string());
}

namespace {

// The tip table's columns, by position.
enum class Col : std::int32_t {
  // Positions count from 0, and position 3 is not read. A column moved in the sheet has to be
  // moved here too, because the cells are fetched by number and not by heading.
  ShowInWorldMapAfterLevel = 0,
  ID = 1,
  OnlyOnce = 2,
  Speaker = 4,
  AutoWin = 5,
  LockInput = 6,
  ForceEvenIfTutorialIsOff = 7,
  DeleteOnDone = 8,
  FocalObject = 9,
  Arrow = 10,
  Header = 11,
  Body = 12,
  CinematicsID = 13,
  LayoutPrefab = 14,
};

// A text cell; a missing column is logged by the row's indexer and reads as empty.
std::string Text(const ExcelRowData& row, Col column) {
  const ExcelCellData* cell = row.Item(static_cast<std::int32_t>(column));
  return cell ? cell->Data : std::string();
}

// A missing column reads as false, so a short row leaves its switches off.
bool Bool(const ExcelRowData& row, Col column) {
  const ExcelCellData* cell = row.Item(static_cast<std::int32_t>(column));
  return cell && cell->Bool();
}

TomeTipHooks& MutableHooks() { return TomeTipManager::Current().Locals().Get<TomeTipHooks>(); }

}  // namespace

TomeTipManager::TipTable& TomeTipManager::Tips() {
  return Current().m_tips;
}

// The list is found in the locals by its type alone. CompletedTips and RecordCompleted use the
// same slot, but on their own instance.
std::vector<std::string>& TomeTipManager::TipsShownBefore() {
  return Current().Locals().Get<std::vector<std::string>>();
}

const TomeTipHooks& TomeTipManager::Hooks() {
  return MutableHooks();
}
// The hooks go straight into this instance's locals; MutableHooks would write to whichever manager
// is current.
TomeTipManager::TomeTipManager(TomeTipHooks hooks) { m_locals.Get<TomeTipHooks>() = std::move(hooks); }

// A dialog may hold a tip longer than the manager lives, and the tip was given a plain pointer to
// it. Each tip still alive is therefore told before that pointer goes stale.
TomeTipManager::~TomeTipManager() {
  for (const std::weak_ptr<TomeTip>& made : m_made)
    if (const std::shared_ptr<TomeTip> tip = made.lock()) tip->OwnerGone();
}

std::shared_ptr<TomeTip> TomeTipManager::MakeTip(std::string id, TomeTipSettings settings, std::string speaker,
                                                 std::string focalObject, HelpArrowTypeID arrow, std::string headerKey,
                                                 std::string bodyKey) {
  // Dropping dead entries here keeps the list from growing with every reload. Tips that something
  // still holds stay in it, so the destructor can reach them.
  std::erase_if(m_made, [](const std::weak_ptr<TomeTip>& made) { return made.expired(); });
  auto tip = std::make_shared<TomeTip>(this, std::move(id), std::move(settings), std::move(speaker),
                                       std::move(focalObject), arrow, std::move(headerKey), std::move(bodyKey));
  m_made.push_back(tip);
  return tip;
}

void TomeTipManager::InstallHooks(TomeTipHooks hooks) {
  // The whole set is replaced: a hook left empty in the new set becomes unset and does not fall
  // back to the earlier one.
  MutableHooks() = std::move(hooks);
}

TomeTipLoadResult TomeTipManager::LoadTips() {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  // This returns before the table is cleared, so a missing sheet leaves the tips loaded earlier in
  // place.
  if (!sheet) return {};
  return LoadTips(*sheet);
}

TomeTipLoadResult TomeTipManager::LoadTips(const ExcelTextDataObject& sheet) {
  // The table is built anew (a second start in the same process loads it again).
  Tips().Clear();
  // The last tip has to go with the old table. Otherwise a continuation row at the top of the new
  // sheet would add its page to a tip that is no longer listed.
  Current().m_lastTipCreated.reset();
  TomeTipLoadResult result;
  std::int32_t rowIndex = 0;
  for (const ExcelRowData& row : sheet.Rows) {
    // Counted before the skip below, so errors give the position among all rows, from 1. If row 2
    // has no body and row 3 is faulty, the message says row 3.
    ++rowIndex;
    // A row without a body is no tip and no page (this also passes over rows too short to have one).
    if (!row.HasValue(static_cast<std::int32_t>(Col::Body))) continue;
    const bool continuation = Text(row, Col::ID).empty();
    std::string error;
    if (!LoadDefinition(row, error)) {
      // A data fault skips its row; the rest of the table still loads.
      error = std::string(k_DataResourceFileName) + " row " + std::to_string(rowIndex) + ": " + error;
      // Logged before the text is moved into the result, which leaves the local string without its
      // content.
      platform::EngineLog::LogError(error);
      result.errors.push_back(std::move(error));
      continue;
    }
    if (continuation)
      ++result.pages;
    else
      ++result.tips;
  }
  return result;
}

bool TomeTipManager::LoadDefinition(const ExcelRowData& row, std::string& error) {
  std::string id = Text(row, Col::ID);
  std::string worldMapLevel = Text(row, Col::ShowInWorldMapAfterLevel);
  std::string speaker = Text(row, Col::Speaker);
  std::string focal = Text(row, Col::FocalObject);
  std::string header = Text(row, Col::Header);
  std::string body = Text(row, Col::Body);
  std::string cinematics = Text(row, Col::CinematicsID);
  // The marker fills the body cell so that LoadTips does not skip the row. It is cleared here so
  // that it is not taken for a body key.
  if (body == k_cinematicOnly) body.clear();
  TomeTipSettings settings;
  settings.AutoWin = Bool(row, Col::AutoWin);
  settings.OnlyOnce = Bool(row, Col::OnlyOnce);
  settings.LockInput = Bool(row, Col::LockInput);
  settings.DeleteOnDone = Bool(row, Col::DeleteOnDone);
  settings.ForceEvenIfTutorialIsOff = Bool(row, Col::ForceEvenIfTutorialIsOff);
  settings.LayoutPrefab = Text(row, Col::LayoutPrefab);
  const HelpArrowTypeID arrow = row.HasValue(static_cast<std::int32_t>(Col::Arrow))
                                    ? BouncingArrow::TypeFromName(Text(row, Col::Arrow))
                                    : HelpArrowTypeID::NONE;
  // A continuation passes on only speaker, focal object, arrow, header and body; its switches,
  // layout, level and cinematics cells are ignored. Rows with the ids A, empty, B give tip A with
  // two pages and tip B with one, counted as 2 tips and 1 page.
  if (id.empty()) {
    if (!Current().m_lastTipCreated) {
      error = "a continuation page comes before the first tip; the page is skipped";
      return false;
    }
    Current().m_lastTipCreated->AddStep(std::move(speaker), std::move(focal), arrow, std::move(header), std::move(body));
    return true;
  }
  if (Tips().ContainsKey(id)) {
    // Continuation rows under the duplicate then fail as well, each with its own error: a
    // duplicate followed by two pages adds three entries to the result.
    error = "the tip " + id + " is defined twice; the later row is skipped";
    // Its continuation rows must not extend the first tip of that id.
    Current().m_lastTipCreated.reset();
    return false;
  }
  settings.ShowInWorldMapAfterLevel = std::move(worldMapLevel);
  settings.CinematicsID = std::move(cinematics);
  // The id is copied because it is still needed as the table key.
  auto tip = Current().MakeTip(id, std::move(settings), std::move(speaker), std::move(focal), arrow, std::move(header),
                               std::move(body));
  Tips().Add(id, tip);
  Current().m_lastTipCreated = std::move(tip);
  return true;
}

bool TomeTipManager::ShowGameTip(GameTipTypeID id) {
  return ShowDialog(ToString(id));
}
bool TomeTipManager::ShowGameTip(std::string_view id) {
  return ShowDialog(id);
}

// False means an unknown id, a tip held back by the tutorial switch, or a refusal by the tip's own
// Show.
bool TomeTipManager::ShowDialog(std::string_view id) {
  const std::shared_ptr<TomeTip> tip = GetTip(id);
  if (!tip) {
    // An id without a tip is not recorded as seen: the save keeps only tips the player read.
    platform::EngineLog::LogWarning("TomeTipManager: no tip " + std::string(id) + " in " + k_DataResourceFileName);
    return false;
  }
  if (!Hooks().TutorialOn() && !tip->ForceEvenIfTutorialIsOff) return false;
  return tip->Show(nullptr, false);
}

// This path goes round ShowDialog, so neither the tutorial switch nor the tip's Show has a say.
void TomeTipManager::ShowDragonMissionsTomeTip(GameTipTypeID id) {
  const std::string name = ToString(id);
  const std::shared_ptr<TomeTip> tip = GetTip(name);
  if (!tip) {
    platform::EngineLog::LogError("Tried to show undefined Dragon Missions tome tip: " + name);
    return;
  }
  // Neither the page nor the completion of an earlier showing is reset here.
  auto definition = std::make_shared<TomeTipDefinition>(tip, std::string(k_defaultPrefabUgui));
  definition->IsFullScreen = false;
  PopupManager::Show(definition, PopupAdditionMode::STACK);
  // Raised by hand because the tip's Show is not called on this path.
  Current().TipShown.Invoke(*tip);
}

// The tip is made on the first call and reused afterwards. LoadTips clears it with the rest of the
// table, and the next call makes it again. A sheet row with the same id takes its place.
bool TomeTipManager::ShowPlaceholderTip() {
  const std::string id = ToString(GameTipTypeID::Custom_Tome_Tip_Placeholder);
  if (!Tips().ContainsKey(id)) {
    TomeTipSettings settings;
    settings.LockInput = true;
    // Lets the tip pass the check in ShowDialog when the tutorial is switched off.
    settings.ForceEvenIfTutorialIsOff = true;
    settings.LayoutPrefab = k_customPrefab;
    Tips().Add(id, Current().MakeTip(id, std::move(settings), "Tutorial_Zudu_UGUI", "", HelpArrowTypeID::NONE, "",
                                     "Shout/Hi53"));
  }
  return ShowDialog(id);
}

bool TomeTipManager::AnyTutorialShowing() {
  return PopupManager::IsInQueue<TomeTipDefinition>();
}

bool TomeTipManager::EverShown(GameTipTypeID id) {
  return EverShown(ToString(id));
}

// The id must be in the table as well as in the list. A saved id whose row has left the sheet
// gives false, though it stays in the list and is saved again.
bool TomeTipManager::EverShown(std::string_view id) {
  if (!GetTip(id)) return false;
  const auto& shown = TipsShownBefore();
  return std::find(shown.begin(), shown.end(), id) != shown.end();
}

std::shared_ptr<TomeTip> TomeTipManager::GetTip(std::string_view id) {
  std::shared_ptr<TomeTip> tip;
  if (id.empty()) return tip;
  Tips().TryGetValue(std::string(id), tip);
  return tip;
}

std::shared_ptr<TomeTip> TomeTipManager::GetTip(GameTipTypeID id) {
  return GetTip(ToString(id));
}

void TomeTipManager::SaveCompletedState(std::string_view id) {
  auto& shown = TipsShownBefore();
  if (std::find(shown.begin(), shown.end(), id) == shown.end()) shown.emplace_back(id);
}

// Progress is held twice, as ids in the list and as state in each tip, so both are cleared.
void TomeTipManager::ResetAllProgress() {
  TipsShownBefore().clear();
  for (const auto& entry : Tips()) entry.second->ClearProgress();
}

void TomeTipManager::ResetTip(std::string_view id) {
  const std::shared_ptr<TomeTip> tip = GetTip(id);
  // An id without a tip changes nothing, not even an entry in the list.
  if (!tip) return;
  auto& shown = TipsShownBefore();
  shown.erase(std::remove(shown.begin(), shown.end(), id), shown.end());
  tip->ClearProgress();
}

SaveData_Tutorial TomeTipManager::GetSaveDataObject() {
  SaveData_Tutorial record;
  record.m_tipsShownBefore = TipsShownBefore();
  return record;
}

void TomeTipManager::InitFromSaveData(const SaveData_Tutorial& record) {
  // A record without a list counts as an empty one. Ids that have no tip are kept, and the loop
  // below only sets marks, it clears none.
  TipsShownBefore() = record.m_tipsShownBefore.value_or(std::vector<std::string>());
  for (const std::string& id : TipsShownBefore())
    if (const std::shared_ptr<TomeTip> tip = GetTip(id)) tip->EverViewed = true;
}

void TomeTipManager::ShowDoubleTapArrowOnFlower() {
  if (const TomeTipHooks& hooks = Hooks(); hooks.showDoubleTapArrowOnFlower) hooks.showDoubleTapArrowOnFlower();
}

// ---------------------------------------------------------------------------------------------
// What the tips ask of the manager that made them

const TomeTipHooks& TomeTipManager::TipHooks() { return m_locals.Get<TomeTipHooks>(); }

// Reads this instance's locals and not TipsShownBefore, which would answer from the manager in
// use.
const std::vector<std::string>& TomeTipManager::CompletedTips() { return m_locals.Get<std::vector<std::string>>(); }

// The same rule as SaveCompletedState, applied to the manager that made the tip: a repeated id
// keeps its first place in the order.
void TomeTipManager::RecordCompleted(std::string_view id) {
  auto& shown = m_locals.Get<std::vector<std::string>>();
  if (std::find(shown.begin(), shown.end(), id) == shown.end()) shown.emplace_back(id);
}
}  // namespace ashvale
