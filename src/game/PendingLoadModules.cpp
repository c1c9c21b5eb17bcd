/*
 * Writes one Info line naming the place and the feature, through a logger made on first use.
 */
#include "game/PendingLoadModules.h"

#include "net/Logger.h"

namespace ashvale {

void LogNotInThisBuild(std::string_view where, std::string_view feature) {
  static Logger& s_log = Logger::Factory::Create("ashvale.PendingLoadModules");
  s_log.Info("{0}: {1} is not in this build", where, feature);
}

}  // namespace ashvale
