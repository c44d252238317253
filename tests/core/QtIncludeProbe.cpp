// Compiled by two tests: as it stands it must fail, since core's include paths hold no
// Qt; with TARVO_PROBE_CONTROL it must pass, which shows the failure is the Qt include.
#include "state/TLogg.h"
#ifndef TARVO_PROBE_CONTROL
#include <QString>
#endif
