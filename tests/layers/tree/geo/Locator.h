#pragma once

#include "session/TSession.h"
#include "text/Text.h"
