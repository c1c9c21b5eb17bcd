#pragma once

// The fluent SQL builder: the query builder with its condition scopes, select lists, orderings,
// groupings, sub-queries and combined queries.
#include "save/sqlite/SqliteFluentConditions.h"
#include "save/sqlite/SqliteFluentSelect.h"
#include "save/sqlite/SqliteQueryBuilder.h"
#include "save/sqlite/SqliteSubQueryBuilder.h"
