/*
 * Restores the static switches to the values they start with, by writing through a list of their
 * addresses.
 */
#include "core/DebugSwitches.h"

#include <initializer_list>

namespace ashvale {

void DEBUG::ResetToDefaults() {
  // The list is kept by hand: a new switch that defaults to false must be added here as well as in
  // the class, or it keeps its last value across a reset and carries over into the next test.
  for (bool* flag : {&SkipApplicationPauseEventInEditor,
                     &PrintInput,
                     &PrintMouseCoords,
                     &CheckErrors_ThisIsASlowOperation,
                     &LogRecipes,
                     &PrintClickedObjects,
                     &PrintObjectCreation,
                     &PrintLootTables,
                     &PrintNoMatchRecipeWarning,
                     &PrintHarvestableCount,
                     &CheckForMissingOrDupedKeys,
                     &PrintObjectDestruction,
                     &PrintMatchChains,
                     &PrintObjectCreationTimes,
                     &PrintCurrencyCapUpdates,
                     &PrintSaveLoadMessages,
                     &PrintSharedDeadMaterialCounts,
                     &ForceAllMonstersToRelax,
                     &ForceAllMonstersToSleep,
                     &EnemiesOff,
                     &Tips_AllowRepeats,
                     &UnlockAllLevels,
                     &AllowCrashIntoDataLoading,
                     &CameraBoundsUnlocked,
                     &CameraDebugCoordsEnabled,
                     &CameraDebugStateEnabled,
                     &DisableMatching,
                     &BypassAdTimeouts,
                     &PrintBackButtonStack,
                     &PrintGoalsOnLoad})
    *flag = false;
  // Set apart from the loop because this is the one switch whose default is true.
  PrintDebugLogMessages = true;
}

}  // namespace ashvale
