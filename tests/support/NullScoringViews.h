#pragma once

#include "scoring/NullScoringViews.h"

namespace tarvo::test {

using tarvo::NullScoringViews;

} // namespace tarvo::test
