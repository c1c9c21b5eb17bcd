// Precompiled for every test unit: the library set and the test framework.
#pragma once

#include "Library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
