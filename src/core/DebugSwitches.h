#pragma once

namespace ashvale {

// The developer switches, read by the subsystems they name. Callers that the game limits to
// development builds check the engine's development-build flag as well.
class DEBUG {
 public:
  static inline bool SkipApplicationPauseEventInEditor = false;
  static inline bool PrintDebugLogMessages = true;
  static inline bool PrintInput = false;
  static inline bool PrintMouseCoords = false;
  static inline bool CheckErrors_ThisIsASlowOperation = false;
  static inline bool LogRecipes = false;
  static inline bool PrintClickedObjects = false;
  static inline bool PrintObjectCreation = false;
  static inline bool PrintLootTables = false;
  static inline bool PrintNoMatchRecipeWarning = false;
  static inline bool PrintHarvestableCount = false;
  static inline bool CheckForMissingOrDupedKeys = false;
  static inline bool PrintObjectDestruction = false;
  static inline bool PrintMatchChains = false;
  static inline bool PrintObjectCreationTimes = false;
  static inline bool PrintCurrencyCapUpdates = false;
  static inline bool PrintSaveLoadMessages = false;
  static inline bool PrintSharedDeadMaterialCounts = false;
  static inline bool ForceAllMonstersToRelax = false;
  static inline bool ForceAllMonstersToSleep = false;
  static inline bool EnemiesOff = false;
  static inline bool Tips_AllowRepeats = false;
  static inline bool UnlockAllLevels = false;
  static inline bool AllowCrashIntoDataLoading = false;
  static inline bool CameraBoundsUnlocked = false;
  static inline bool CameraDebugCoordsEnabled = false;
  static inline bool CameraDebugStateEnabled = false;
  static inline bool DisableMatching = false;
  static inline bool BypassAdTimeouts = false;
  static inline bool PrintBackButtonStack = false;
  static inline bool PrintGoalsOnLoad = false;

  // Puts every switch back to its default (tests that turn switches on restore them with this).
  static void ResetToDefaults();
};

}  // namespace ashvale
