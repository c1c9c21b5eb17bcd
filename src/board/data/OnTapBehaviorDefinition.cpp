#include "board/data/OnTapBehaviorDefinition.h"

#include <cmath>
#include <map>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/IPurchaseLimitService.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/data/CategoryID.h"
#include "board/Component_OnTapBehavior.h"
#include "board/data/Data_Object_Definitions.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelRowData.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

using Column = _Data_Object_Definitions;

constexpr std::int32_t Col(Column column) {
  return static_cast<std::int32_t>(column);
}

constexpr std::string_view kConfirmUnlockBodyTerm = "Script/Dialog_ConfirmUnlock_Body";
constexpr std::string_view kUnlockAskTerm = "Script/UnlockAsk";

// The operations of the tap component itself; the game's features register theirs.
std::map<std::string, OnTapBehaviorDefinition::CustomTapCall, std::less<>> BuiltInCustomTapCalls() {
  return {{std::string(OnTapBehaviorDefinition::k_dropLootCustomLootOnlyName),
           &Component_OnTapBehavior::Drop_Loot_CustomLootOnly}};
}

std::map<std::string, OnTapBehaviorDefinition::CustomTapCall, std::less<>>& CustomTapCalls() {
  static std::map<std::string, OnTapBehaviorDefinition::CustomTapCall, std::less<>> s_calls = BuiltInCustomTapCalls();
  return s_calls;
}

bool Set(const ExcelRowData& row, std::int32_t column) {
  return column >= 0 && row.HasValue(column);
}

bool Has(const ExcelRowData& row, std::int32_t column) {
  return column >= 0 && row.HasColumn(column);
}

std::string Text(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row.Item(column);
  return cell != nullptr ? cell->Data : std::string();
}

std::optional<RangeI> Range(const ExcelRowData& row, std::int32_t column) {
  if (!Set(row, column)) return std::nullopt;
  return row.Item(column)->RangeI();
}

double RealNow() {
  const platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->clock().realtimeSinceStartup() : 0.0;
}

void ReplaceFirst(std::string& text, std::string_view what, std::string_view with) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
}

}  // namespace

std::function<float()> OnTapBehaviorDefinition::s_chestPriceMultiplier = [] {
  return AshvaleAppConfig::CHEST_PRICE_MULTIPLIER();
};

const OnTapBehaviorDefinition::SheetColumns& OnTapBehaviorDefinition::SheetColumns::ObjectSheet() {
  static const SheetColumns columns = [] {
    SheetColumns c;
    c.Create = Col(Column::On_Tap__Create);
    c.UseLootOrb = Col(Column::On_Tap__Use_Loot_Orb);
    c.CreationCount = Col(Column::On_Tap__Creation_Count);
    c.BonusList = Col(Column::OT__Bonus_List);
    c.BonusLoot = Col(Column::OT__Bonus_Loot);
    c.BonusLootCount = Col(Column::OT__Bonus_Loot_Count);
    c.BonusLoot2 = Col(Column::OT__BL2);
    c.BonusLoot2Chance = Col(Column::OT__BL2_Chance);
    c.BonusLoot2Count = Col(Column::OT__BL2_Count);
    c.Die = Col(Column::On_Tap__Die);
    c.CustomScript = Col(Column::On_Tap__Custom_Script);
    c.Shrink = Col(Column::On_Tap__Shrink);
    c.Particles = Col(Column::On_Tap__Particles);
    c.Audio = Col(Column::On_Tap__Audio);
    c.AutoTap = Col(Column::Auto_Tap_After_Num_Seconds);
    c.Recharge = Col(Column::On_Tap__Recharge_Every_N_Seconds);
    c.GemCost = Col(Column::On_Tap__Gem_Cost);
    return c;
  }();
  return columns;
}

const OnTapBehaviorDefinition::SheetColumns& OnTapBehaviorDefinition::SheetColumns::DragonSheet() {
  static const SheetColumns columns = [] {
    SheetColumns c;
    c.Create = 34;
    c.UseLootOrb = 35;
    c.CreationCount = 36;
    c.Recharge = 38;
    c.BonusList = 39;
    c.Die = 40;
    c.CustomScript = 41;
    c.Particles = 42;
    c.Audio = 43;
    return c;
  }();
  return columns;
}

const OnTapBehaviorDefinition::SheetColumns& OnTapBehaviorDefinition::SheetColumns::EnemySheet() {
  static const SheetColumns columns = [] {
    SheetColumns c;
    c.Create = 40;
    c.UseLootOrb = 41;
    c.CreationCount = 42;
    c.Recharge = 44;
    c.BonusList = 45;
    c.Die = 46;
    c.CustomScript = 47;
    c.Particles = 48;
    c.Audio = 49;
    return c;
  }();
  return columns;
}

OnTapBehaviorDefinition::OnTapBehaviorDefinition(const ExcelRowData& row, const MatchObjectDefinition& owner) {
  ReadRow(row, owner, SheetColumns::ObjectSheet());
}

OnTapBehaviorDefinition::OnTapBehaviorDefinition(const ExcelRowData& row, const MatchObjectDefinition& owner,
                                                 const SheetColumns& columns) {
  ReadRow(row, owner, columns);
}

void OnTapBehaviorDefinition::ReadRow(const ExcelRowData& row, const MatchObjectDefinition& owner,
                                      const SheetColumns& c) {
  if (Set(row, c.Create)) {
    _createOnTapRef = Text(row, c.Create);
    CreationCount_Range = Range(row, c.CreationCount);
    if (c.UseLootOrb >= 0) {
      const ExcelCellData* cell = row.Item(c.UseLootOrb);
      UseLootOrb = cell != nullptr && cell->Bool();
    }
  }
  if (Set(row, c.BonusList)) BonusLootList = Board::SceneContext().Taps().FindLootList(Text(row, c.BonusList));
  if (Set(row, c.BonusLoot)) {
    _bonusLootRef = Text(row, c.BonusLoot);
    BonusLootCount_Range = Range(row, c.BonusLootCount);
  }
  if (Set(row, c.BonusLoot2)) {
    _bonusLoot_2Ref = Text(row, c.BonusLoot2);
    BonusLoot_2_CountRange = Range(row, c.BonusLoot2Count);
    BonusLoot_2_Chance = Set(row, c.BonusLoot2Chance) ? row.Item(c.BonusLoot2Chance)->Float() : 1.0f;
  }
  if (c.Die >= 0) {
    const ExcelCellData* cell = row.Item(c.Die);
    DieOnTap = cell != nullptr && cell->Bool();
  }
  if (Set(row, c.CustomScript)) {
    CustomTapFunctionName = Text(row, c.CustomScript);
    Event_CustomTapFunction = FindCustomTapCall(CustomTapFunctionName);
  }
  if (Has(row, c.Shrink)) ShrinkOnTap = row.Item(c.Shrink)->Bool();
  if (Set(row, c.Particles)) _onTapParticlesRef = Text(row, c.Particles);
  if (Set(row, c.Audio)) _audioClipRef = Text(row, c.Audio);
  if (Set(row, c.AutoTap)) {
    Has_AutoTap = true;
    AutoTap_Seconds = row.Item(c.AutoTap)->Float();
  }
  if (Set(row, c.Recharge)) {
    OnTapRechargeEveryNSeconds = row.Item(c.Recharge)->Float();
    RechargesTaps = OnTapRechargeEveryNSeconds > 0.0f;
  }
  if (Has(row, c.GemCost)) {
    OnTapGemCost = row.Item(c.GemCost)->Int32();
    if (OnTapGemCost > 0 && (owner.HasCategory(CategoryID::EggChests) || owner.HasCategory(CategoryID::NestVaults))) {
      const float multiplier = s_chestPriceMultiplier ? s_chestPriceMultiplier() : 1.0f;
      if (multiplier > 0.0f) {
        OnTapGemCost = static_cast<std::int32_t>(std::floor(multiplier * static_cast<float>(OnTapGemCost)));
      }
    }
  }
}

std::shared_ptr<OnTapBehaviorDefinition> OnTapBehaviorDefinition::BuildFromObjectSheet(const ExcelRowData& row,
                                                                                       MatchObjectDefinition& owner) {
  return std::make_shared<OnTapBehaviorDefinition>(row, owner);
}

void OnTapBehaviorDefinition::InstallSheetBuilder() {
  MatchObjectDefinition::s_buildTapBehavior = &OnTapBehaviorDefinition::BuildFromObjectSheet;
}

// ---------------------------------------------------------------------------------------------
// Taps and payment

void OnTapBehaviorDefinition::ActivateTapBehavior(DrawnObject& objectTapped) {
  if (objectTapped.OnTapRequiresPayment()) {
    TryCollectTapPayment(objectTapped);
    return;
  }
  if (!objectTapped.HasTapsAvailable()) return;
  Component_OnTapBehavior* component = Component_OnTapBehavior::GetOrAdd(objectTapped);
  if (component == nullptr) return;
  const MatchObjectDefinition* definition = objectTapped.Definition();
  if (definition == nullptr || !definition->InfiniteTaps) {
    objectTapped.SetTapsLeft(objectTapped.TapsLeft() - 1);
    objectTapped.RefreshShrinkScaleFromTapOrHarvest();
  }
  component->Tap();
  Board::SceneContext().Taps().UpdateInfoBarActionButtonState();
}

bool OnTapBehaviorDefinition::ExpireStalePayment() {
  if (!_processingTapCollection || m_paymentRequestId == 0) return false;
  const double waited = RealNow() - m_paymentRequestStartedAt;
  if (waited < k_purchaseLimitTimeoutSeconds) return false;
  platform::EngineLog::LogWarning(
      "The purchase limit of " + std::string(Globals::InGameChests) + " did not answer within " +
      std::to_string(static_cast<int>(k_purchaseLimitTimeoutSeconds)) + " s; the payment is given up");
  _processingTapCollection = false;
  // A late answer to the given-up request is ignored.
  ++m_paymentRequestId;
  return true;
}

void OnTapBehaviorDefinition::TryCollectTapPayment(DrawnObject& objectTapped) {
  ExpireStalePayment();
  if (_processingTapCollection) return;
  _processingTapCollection = true;
  m_paymentRequestId = 0;

  const platform::Handle<DrawnObject> object(&objectTapped);
  if (!objectTapped.HasCategory(CategoryID::TreasureChests)) {
    ShowCollectTapPaymentConfirmation(objectTapped,
                                      [object] {
                                        if (DrawnObject* target = object.Get()) target->TapPaymentConfirmed();
                                      },
                                      {});
    return;
  }

  TapServices& services = Board::SceneContext().Taps();
  IPurchaseLimitService* limits = services.PurchaseLimitService();
  if (limits == nullptr || limits->IsBusy()) {
    _processingTapCollection = false;
    return;
  }
  static std::uint64_t s_nextRequestId = 0;
  const std::uint64_t requestId = ++s_nextRequestId;
  m_paymentRequestId = requestId;
  m_paymentRequestStartedAt = RealNow();
  // The definitions live for the process; a definition that is gone by the time the answer comes
  // ignores it.
  const std::weak_ptr<OnTapBehaviorDefinition> self = weak_from_this();
  limits->GetPurchaseCount(
      services.SignedInPlayerId(), std::string(Globals::InGameChests),
      [self, object, requestId](int count, int /*limit*/, const std::string& status) {
        const std::shared_ptr<OnTapBehaviorDefinition> definition = self.lock();
        if (!definition || definition->m_paymentRequestId != requestId || !definition->_processingTapCollection) return;
        DrawnObject* target = object.Get();
        if (target == nullptr) {
          definition->_processingTapCollection = false;
          return;
        }
        const std::int32_t dailyLimit = Globals::PURCHASE_LIMITS[std::string(Globals::InGameChests)];
        const std::string extraBody = "\n每日上限 " + std::to_string(count) + "/" + std::to_string(dailyLimit);
        std::function<void()> onConfirm = [] {};
        if (status == IPurchaseLimitService::k_statusOk) {
          onConfirm = [object] {
            if (DrawnObject* confirmed = object.Get()) confirmed->IncPurchaseCounterAndTapPaymentConfirmed();
          };
        }
        definition->ShowCollectTapPaymentConfirmation(*target, std::move(onConfirm), extraBody);
      });
}

void OnTapBehaviorDefinition::ShowCollectTapPaymentConfirmation(DrawnObject& objectTapped,
                                                                std::function<void()> onConfirm,
                                                                std::string_view extraBody) {
  _processingTapCollection = false;
  m_paymentRequestId = 0;
  const BoardServices& board = Board::SceneContext().Services();
  const MatchObjectDefinition* definition = objectTapped.Definition();
  TapPurchaseConfirmation confirmation;
  confirmation.body = board.LocalisedTerm(kConfirmUnlockBodyTerm);
  ReplaceFirst(confirmation.body, "{0}", definition ? board.LocalisedTerm(definition->m_locKey_Name) : std::string());
  if (!extraBody.empty()) confirmation.body += extraBody;
  confirmation.header = board.LocalisedTerm(kUnlockAskTerm);
  confirmation.currency = CurrencyID::Premium;
  confirmation.cost = OnTapGemCost;
  confirmation.focus = definition;
  confirmation.onConfirm = std::move(onConfirm);
  Board::SceneContext().Taps().ShowPurchaseConfirmation(confirmation);
}

// ---------------------------------------------------------------------------------------------
// What a tap can create

std::vector<std::string> OnTapBehaviorDefinition::ScrapePrefabNames() const {
  std::vector<std::string> result;
  if (BonusLootList) AddLootPrefabNameList(*BonusLootList, result);
  for (const auto& table : {CreateOnTap(), BonusLoot(), BonusLoot_2()}) {
    if (table) AddLootPrefabNameTable(*table, result, 1.0f);
  }
  return result;
}

void OnTapBehaviorDefinition::AddLootPrefabNameList(const TapLootList& list, std::vector<std::string>& result) {
  for (const auto& [item, count] : list) result.push_back(item);
}

void OnTapBehaviorDefinition::AddLootPrefabNameTable(std::string_view table, std::vector<std::string>& result,
                                                     float /*baseProbability*/) {
  for (std::string& name : Board::SceneContext().Taps().LootTablePrefabNames(table)) result.push_back(std::move(name));
}

// ---------------------------------------------------------------------------------------------
// Custom tap operations

bool OnTapBehaviorDefinition::RegisterCustomTapCall(std::string_view name, CustomTapCall call) {
  if (name.empty() || call == nullptr) return false;
  CustomTapCalls()[std::string(name)] = call;
  return true;
}

OnTapBehaviorDefinition::CustomTapCall OnTapBehaviorDefinition::FindCustomTapCall(std::string_view name) {
  const auto& calls = CustomTapCalls();
  const auto it = calls.find(name);
  return it != calls.end() ? it->second : nullptr;
}

void OnTapBehaviorDefinition::ClearCustomTapCalls() {
  CustomTapCalls() = BuiltInCustomTapCalls();
}

}  // namespace ashvale
