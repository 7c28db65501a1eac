#pragma once

#include "App/AppEnvironment.h"

// The program's environment on this desktop: the Linux backends over Qt's X11 connection (none off
// X11: nothing is grabbed, sent or listed, and the callers' "not available" paths run), the
// preferences file, the data folder, modal message boxes.
namespace LinuxAppEnvironment {

AppEnvironment make();

} // namespace LinuxAppEnvironment
