#pragma once

namespace ashvale {

class QVNakamaGroupService;

// Answers the den service of the game context in use. The dens feature hands it to the templates
// it registers, so that each dens component made from them holds the den service of the game it
// is made in from its construction on.
using DensGroupServiceSource = QVNakamaGroupService& (*)();

}  // namespace ashvale
