#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/data/TapLootLists.h"
#include "core/RangeI.h"

namespace ashvale {

class Component_OnTapBehavior;
class ExcelRowData;
class MatchObjectDefinition;

// Whether an object is told to shrink when a tap is spent or given back.
enum class ShrinkRefresh { No, Yes };

// The static tap description of one kind of board object, read from the tap columns of one row of
// the object, dragon or enemy sheet and shared by every object of that kind: what a tap drops (a
// loot table rolled so many times, onto free cells or into loot orbs), the bonus loot of each
// opening, the gem price of the first tap, automatic taps and recharges, sounds and particles, and
// the custom tap operation the sheet names. Its only changing state is the gem payment being
// prepared for this kind. Loot tables, loot lists, sounds and templates are referenced by name.
class OnTapBehaviorDefinition : public std::enable_shared_from_this<OnTapBehaviorDefinition> {
 public:
  // A custom tap operation: a public operation of the tap component without arguments.
  using CustomTapCall = void (Component_OnTapBehavior::*)();

  // Positions of the tap columns in one sheet; -1 where the sheet has no such column (the field
  // keeps its default).
  struct SheetColumns {
    std::int32_t Create = -1;
    std::int32_t UseLootOrb = -1;
    std::int32_t CreationCount = -1;
    std::int32_t BonusList = -1;
    std::int32_t BonusLoot = -1;
    std::int32_t BonusLootCount = -1;
    std::int32_t BonusLoot2 = -1;
    std::int32_t BonusLoot2Chance = -1;
    std::int32_t BonusLoot2Count = -1;
    std::int32_t Die = -1;
    std::int32_t CustomScript = -1;
    std::int32_t Shrink = -1;
    std::int32_t Particles = -1;
    std::int32_t Audio = -1;
    std::int32_t AutoTap = -1;
    std::int32_t Recharge = -1;
    std::int32_t GemCost = -1;

    static const SheetColumns& ObjectSheet();
    static const SheetColumns& DragonSheet();
    static const SheetColumns& EnemySheet();
  };

  static constexpr std::string_view k_eventCurrencyTapCallName = "CustomCall_EventCurrencyTapped";
  static constexpr std::string_view k_dropLootCustomLootOnlyName = "Drop_Loot_CustomLootOnly";
  // A purchase-limit answer that has not come after this many real seconds is given up, so a lost
  // request never blocks the payment of this kind for ever.
  static constexpr double k_purchaseLimitTimeoutSeconds = 15.0;

  // The app setting CHEST_PRICE_MULTIPLIER (tests replace it).
  static std::function<float()> s_chestPriceMultiplier;

  std::int32_t OnTapGemCost = 0;
  std::string _createOnTapRef;
  std::optional<RangeI> CreationCount_Range;
  bool ShrinkOnTap = false;
  bool DieOnTap = false;
  std::string _onTapParticlesRef;
  bool UseLootOrb = false;
  std::string _audioClipRef;
  CustomTapCall Event_CustomTapFunction = nullptr;
  // The custom tap name as the sheet gives it (empty: none).
  std::string CustomTapFunctionName;
  bool Has_AutoTap = false;
  float AutoTap_Seconds = -1.0f;
  bool RechargesTaps = false;
  float OnTapRechargeEveryNSeconds = 0.0f;
  std::optional<TapLootList> BonusLootList;
  std::string _bonusLootRef;
  std::optional<RangeI> BonusLootCount_Range;
  std::string _bonusLoot_2Ref;
  std::optional<RangeI> BonusLoot_2_CountRange;
  float BonusLoot_2_Chance = 1.0f;

  OnTapBehaviorDefinition() = default;
  // Reads the tap columns of a row of the object sheet, or of a sheet with other column positions.
  OnTapBehaviorDefinition(const ExcelRowData& row, const MatchObjectDefinition& owner);
  OnTapBehaviorDefinition(const ExcelRowData& row, const MatchObjectDefinition& owner, const SheetColumns& columns);

  // The builder of the object sheet's loader (MatchObjectDefinition::s_buildTapBehavior).
  static std::shared_ptr<OnTapBehaviorDefinition> BuildFromObjectSheet(const ExcelRowData& row,
                                                                       MatchObjectDefinition& owner);
  static void InstallSheetBuilder();

  bool HasOnTapGemCost() const { return OnTapGemCost > 0; }
  bool IsEventCurrencyTapBehaviour() const { return CustomTapFunctionName == k_eventCurrencyTapCallName; }
  // The referenced loot tables, particles and sound; none without a reference.
  std::optional<std::string> CreateOnTap() const { return Ref(_createOnTapRef); }
  std::optional<std::string> BonusLoot() const { return Ref(_bonusLootRef); }
  std::optional<std::string> BonusLoot_2() const { return Ref(_bonusLoot_2Ref); }
  std::optional<std::string> OnTapParticles() const { return Ref(_onTapParticlesRef); }
  std::optional<std::string> AudioClip() const { return Ref(_audioClipRef); }

  // The tap entry point and the gem payment are the tap component's (Component_OnTapBehavior::
  // ActivateTapBehavior); the payment being prepared for this kind is kept here.
  // A gem payment for this kind is being prepared.
  bool ProcessingTapCollection() const { return _processingTapCollection; }

  // Every template this behaviour can create (names may repeat).
  std::vector<std::string> ScrapePrefabNames() const;
  static void AddLootPrefabNameList(const TapLootList& list, std::vector<std::string>& result);
  static void AddLootPrefabNameTable(std::string_view table, std::vector<std::string>& result, float baseProbability);

  // The closed table of custom tap names, exactly as the sheets spell them. Only these names can
  // be bound, and a name from data only selects an entry of this table: it can reach no other code.
  static std::span<const std::string_view> CustomTapCallNames();
  // Binds the operation of a name of the table (false, binding nothing, for any other name or no
  // operation). A binding replaces the tap component's own operation of that name until
  // ClearCustomTapCalls.
  static bool RegisterCustomTapCall(std::string_view name, CustomTapCall call);
  // The tap component's own operation of a name of the table: bound now and again after each
  // ClearCustomTapCalls.
  static bool RegisterBuiltInCustomTapCall(std::string_view name, CustomTapCall call);
  // The operation of the exact name; none for a name outside the table or one not bound.
  static CustomTapCall FindCustomTapCall(std::string_view name);
  // Puts back the tap component's own operations, dropping other bindings.
  static void ClearCustomTapCalls();

 private:
  static std::optional<std::string> Ref(const std::string& name) {
    return name.empty() ? std::nullopt : std::optional<std::string>(name);
  }
  void ReadRow(const ExcelRowData& row, const MatchObjectDefinition& owner, const SheetColumns& columns);

  // The tap component carries out taps and payments on this state.
  friend class Component_OnTapBehavior;

  bool _processingTapCollection = false;
  // Real time at which the pending purchase-limit request started, and its number: an answer to an
  // earlier (given up) request is ignored.
  double m_paymentRequestStartedAt = 0.0;
  std::uint64_t m_paymentRequestId = 0;
};

}  // namespace ashvale
