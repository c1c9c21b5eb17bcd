#pragma once

#include "services/IAssignementsAdapter.h"

namespace ashvale {

// The local stand-in of the assignment adapter: it answers no experiments.
class MockVireqAssignementsAdapter final : public IAssignementsAdapter {};

}  // namespace ashvale
