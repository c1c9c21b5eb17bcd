/*
 * Turns rows of the enemy sheet into definitions that the enemy's state machine reads for its
 * timings, limits and action weights. The loader without a sheet argument fetches the asset and
 * passes it to the other one, which reports a missing sheet as a result value and otherwise has
 * the rows read. LoadDefinition then fills one object from one row through a reader keyed by
 * column position: shared board values first, then taps, rewards and combat, then what is
 * particular to enemies. Optional cells are tested first, so a blank one mostly keeps the member's
 * default. The projectiles must be loaded beforehand, because their ids are resolved during the
 * read.
 */
#include "game/creatures/EnemyDefinition.h"

#include <utility>

#include "assets/PrefabDB.h"
#include "board/data/CustomCallTable.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "board/data/SpawnBehaviorDefinition.h"
#include "core/ExcelRowData.h"
#include "core/ExcelRowReader.h"
#include "core/ExcelTextDataObject.h"
#include "game/creatures/ProjectileDefinition.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The enemy sheet's columns by position.
enum Column : std::int32_t {
  // The numbers are positions in the sheet, so they must change together with its layout;
  // otherwise a value is silently read from a neighbouring cell. Several names, such as ItemLevel
  // and Strength, also name members of the definition, and inside its methods the bare name means
  // the member. Hence the Column:: prefix where both exist.
  ItemLevel = 2,
  Prefab = 3,
  Visible_Level = 5,
  Rarity = 6,
  Saves = 7,
  Can_Drag = 8,
  Can_Select = 9,
  Hide_Selection_Info_and_Highlight = 10,
  Sort_Order = 11,
  Creation_Score = 12,
  Disc_Reward_Level = 13,
  Strength = 14,
  Dragon_Power = 15,
  SFX_Unique_Appear = 16,
  Destroyed_SFX = 17,
  Destroyed_VFX = 18,
  On_Created_Custom_Function = 19,
  On_Destroyed_Custom_Function = 20,
  Defeated_Loot_1 = 21,
  Defeated_Loot_2 = 22,
  Defeated_Loot_2_Drop_Count_Range = 23,
  HP = 24,
  Idle_Time_Range_Seconds = 25,
  Evil_Action_Chance = 26,
  Attack_Object_Range = 27,
  Break_Weight = 28,
  Break_Up_to_Level = 29,
  Break_Seconds_to_Attack_For = 30,
  Kill_Tile_Weight = 31,
  Kill_Tile_Death_Level = 32,
  Kill_Tile_Seconds = 33,
  Steal_Weight = 34,
  Steal_Up_To_Level = 35,
  Steal_Secs_per_Item_Level = 36,
  Projectile_ID_Basic_Attack = 37,
  Channel_Spell_Particle_Prefab = 38,
  On_Tap_Create = 40,
  On_Tap_Num_Taps = 43,
  On_Tap_Die = 46,
  On_Tap_Custom_Script = 47,
  On_Tap_Particles = 48,
  On_Tap_Audio = 49,
  On_Selected_Game_Tip = 50,
  // The spawn behaviour's columns, 51 (the loot table spawned nearby) to 56.
  Loot_Spawn_Nearby = 51,
  Attack_Initiation_Range = 58,
  Attack_Distance_Range = 59,
  Move_Speed_Normal = 60,
  Move_Speed_Fast = 61,
  Categories = 62,
  Key_Name = 63,
  Key_Name_Plural = 64,
  Key_Desc = 65,
};

using RowReader = ExcelRowReader<Column>;

}  // namespace

EnemyDefinition::EnemyDefinition() {
  Type = MatchObjectDefinitionTypeID::Enemy;
  RequiresCellPlacement = false;
  ImmuneToDeathComponent = true;
}

MatchDataLoadResult EnemyDefinition::LoadAllEnemyDefinitions(std::shared_ptr<const MatchDataContext> context) {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  if (!sheet)
    return MatchDataLoadResult::Missing("The data sheet " + std::string(k_DataResourceFileName) + " is missing");
  // The local variable keeps hold of the asset while the rows are read; the overload only borrows
  // the pointer.
  return LoadAllEnemyDefinitions(sheet.get(), std::move(context));
}

MatchDataLoadResult EnemyDefinition::LoadAllEnemyDefinitions(const ExcelTextDataObject* sheet,
                                                             std::shared_ptr<const MatchDataContext> context) {
  if (sheet == nullptr) return MatchDataLoadResult::Missing("No enemy sheet to load");
  return LoadRowsAs<EnemyDefinition>(*sheet, Column::Prefab, context);
}

void EnemyDefinition::LoadDefinition(const ExcelRowData& row) {
  const RowReader r(row);

  // Identity and the values every board object has.
  PrefabName = r.Text(Column::Prefab);
  MatchObjectDefinition::ItemLevel = r.Int(Column::ItemLevel);
  Draggable = r.Bool(Can_Drag);
  Selectable = r.Bool(Can_Select);
  MatchObjectDefinition::Strength = r.Float(Column::Strength);
  MatchObjectDefinition::Saves = r.Bool(Column::Saves);
  VisibleLevel = r.Int(Visible_Level);
  Selected_GameTip = r.Text(On_Selected_Game_Tip);
  CollectionBookSortOrder = r.Int(Sort_Order);
  DragonPower = r.Int(Dragon_Power);
  m_locKey_Name = r.Text(Key_Name);
  m_locKey_NamePlural = r.Text(Key_Name_Plural);
  if (r.Has(Key_Desc)) m_locKey_Description = r.Text(Key_Desc);
  HideInfoAndHighlight = r.Bool(Hide_Selection_Info_and_Highlight);
  // This must follow both reads above: a row with dragging on and selecting off still ends up
  // selectable.
  if (Draggable) Selectable = true;
  CreationScore = r.Int(Creation_Score);
  if (r.Set(Column::Categories)) {
    if (const auto list = r.Cell(Column::Categories)->StringArray()) ParseCategories(*list);
  }

  // Taps, rarity, rewards, sounds, hooks, hit points, the basic attack.
  TapBehavior = nullptr;
  // One filled cell among the five is enough, and the behaviour is then built once from the whole
  // row. If only On_Tap_Audio is set, the first four are skipped and the fifth builds it; if none
  // is set, TapBehavior stays null.
  for (const Column column : {On_Tap_Create, On_Tap_Die, On_Tap_Custom_Script, On_Tap_Particles, On_Tap_Audio}) {
    if (!r.Set(column)) continue;
    TapBehavior =
        std::make_shared<OnTapBehaviorDefinition>(row, *this, OnTapBehaviorDefinition::SheetColumns::EnemySheet());
    break;
  }
  LoadDefinition_NumTaps(row, On_Tap_Num_Taps);
  if (r.Set(Column::Rarity))
    MatchObjectDefinition::Rarity = ashvale::Rarity::Rarities()[ParseRarityID(r.Text(Column::Rarity))];
  if (r.Set(Disc_Reward_Level)) DiscoveryRewardLevel = r.Int(Disc_Reward_Level);
  if (r.Set(SFX_Unique_Appear)) _sfxUniqueAppearByMatchingRef = r.Text(SFX_Unique_Appear);
  if (r.Set(On_Created_Custom_Function))
    Event_CreatedFunction = CustomCallTable::FindObjectCall(r.Text(On_Created_Custom_Function));
  if (r.Set(On_Destroyed_Custom_Function))
    Event_DestroyedFunction = CustomCallTable::FindDestroyedCall(r.Text(On_Destroyed_Custom_Function));
  if (r.Set(Column::HP)) {
    StartingHP = r.Int(Column::HP);
    // The maximum is shared by the rows: hit points of 40, 100 and 60 leave it at 100. A row
    // without hit points does not touch it.
    if (StartingHP > s_maxStartingHPFound) s_maxStartingHPFound = StartingHP;
  }
  if (r.Set(Destroyed_VFX)) DieVFXPrefabName = r.Text(Destroyed_VFX);
  if (r.Set(Destroyed_SFX)) _sfxDestroyedRef = r.Text(Destroyed_SFX);
  if (r.Set(Projectile_ID_Basic_Attack)) {
    // An unknown id does not reject the row: the definition loads with a null basic attack and a
    // warning names the enemy and the id.
    ProjectileDef_BasicAttack = ProjectileDefinition::TryGetDef(r.Text(Projectile_ID_Basic_Attack));
    if (!ProjectileDef_BasicAttack)
      platform::EngineLog::LogWarning("Enemy " + PrefabName + ": no projectile '" + r.Text(Projectile_ID_Basic_Attack) +
                                      "'; it does not shoot");
  }
  if (r.Has(Attack_Initiation_Range)) AttackInitiationRange = r.Float(Attack_Initiation_Range);
  // A cell that is present but does not parse as a range gives a default RangeF, while an absent
  // one leaves the member unchanged.
  if (r.Has(Attack_Distance_Range)) AttackDistanceRange = r.RangeFloat(Attack_Distance_Range).value_or(RangeF());
  if (r.Set(Defeated_Loot_1)) _onDefeated_Loot1Ref = r.Text(Defeated_Loot_1);
  if (r.Set(Defeated_Loot_2)) {
    _onDefeated_Loot2Ref = r.Text(Defeated_Loot_2);
    // The count range is read only together with a second loot entry, so a range standing alone
    // has no effect. One that cannot be parsed keeps the default count.
    if (r.Set(Defeated_Loot_2_Drop_Count_Range)) {
      if (const auto range = r.Cell(Defeated_Loot_2_Drop_Count_Range)->RangeI()) OnDefeated_Loot2CountRange = *range;
    }
  }
  // Columns 51 to 56: a spawn behaviour when 51 names a loot table.
  SpawnDefinition = nullptr;
  if (r.Set(Loot_Spawn_Nearby)) SpawnDefinition = SpawnBehaviorDefinition::LoadDefinition_Enemy(row);
  MatchRecipe = nullptr;
  // The lookup uses PrefabName, so the name must have been read by now. Without a loaded recipe
  // table the recipe stays null. The member MatchRecipe hides the type of the same name here,
  // which is why the type is written with ashvale::.
  if (ashvale::MatchRecipe::MatchRecipes) MatchRecipe = (*ashvale::MatchRecipe::MatchRecipes)[PrefabName];

  // What makes it an enemy.
  Type = MatchObjectDefinitionTypeID::Enemy;
  _walkSpeed = r.Float(Move_Speed_Normal);
  _fastSpeed = r.Float(Move_Speed_Fast);
  IdleTimeRange = r.RangeFloat(Idle_Time_Range_Seconds).value_or(RangeF());
  Chance_EvilAction = r.Float(Evil_Action_Chance);
  AttackObjectRange = r.Float(Attack_Object_Range);
  ChannelSpellPrefabEffectName = r.Text(Channel_Spell_Particle_Prefab);
  // The weight cell decides whether this kind can break objects at all. When it is not set, the
  // level limit and the seconds beside it are not read either, and Breaks keeps its default of
  // false, so ChooseEvilAction does not put the action into its bag.
  if (r.Set(Break_Weight)) {
    Weight_Break = r.Float(Break_Weight);
    Break_UpToLevel = r.Int(Break_Up_to_Level);
    SecondsToAttackForRange = r.RangeFloat(Break_Seconds_to_Attack_For).value_or(RangeF());
    Breaks = true;
  }
  if (r.Set(Kill_Tile_Weight)) {
    Weight_KillTile = r.Float(Kill_Tile_Weight);
    KillTile_UpToLevel = r.Int(Kill_Tile_Death_Level);
    // This is the length of the whole spell, by which EnemyUpdate_KillTile divides each frame's
    // time; 10 makes the spell take twice as long as 5.
    KillTile_Seconds = r.Float(Kill_Tile_Seconds);
    KillsTiles = true;
  }
  if (r.Set(Steal_Weight)) {
    Weight_Steal = r.Float(Steal_Weight);
    Steal_UpToLevel = r.Int(Steal_Up_To_Level);
    Steal_SecondsPerLevel = r.Float(Steal_Secs_per_Item_Level);
    Steals = true;
  }
  // The constructor sets these two as well; repeating them after the row has been read makes them
  // hold whatever the shared reading above did.
  RequiresCellPlacement = false;
  ImmuneToDeathComponent = true;
}

}  // namespace ashvale
