#pragma once

#include "geo/Locator.h"
#include "text/Text.h"
