#pragma once

#include <functional>
#include <memory>

namespace ashvale {

struct MatchDataContext;

// What a sheet load module reads its sheet with (the settings, the localisation, where the player
// is), given to the module by the data load that builds it and asked for when the sheet is read.
using SheetDataSource = std::function<std::shared_ptr<const MatchDataContext>()>;

}  // namespace ashvale
