#pragma once

#include <string>
#include <vector>

#include "board/data/SaveData_DrawnObject.h"
#include "save/facade/SaveSet.h"

namespace ashvale {

// The save of event points together with what they paid: the given set (the essential files, the
// player file with the event's points among them) and, in the same set, the reward orbs carried
// home appended to the saved carried-home rewards of the home level. One transaction writes both, so
// a kill between paying a tier and saving its points neither loses the tier nor pays it twice.
class QVEventRewardSave {
 public:
  static SaveSet WithCarriedHome(SaveSet base, const std::string& homeLevelId, std::vector<SaveData_DrawnObject> orbs);
};

}  // namespace ashvale
