#pragma once

// Whether Qt's application object is certain to find no display to open. Qt then ends the process
// (SIGABRT) while making the object, before the program can say anything of its own; a start that
// would end anyway (another Quorlin runs) is told apart first. Certain means: the platform Qt would
// load is X11 alone (named by -platform or QT_QPA_PLATFORM, or Qt's default outside a Wayland
// session), and no display is named to open (-display or DISPLAY). Anything else (another platform,
// a Wayland session that may be tried first, a display named where no X server answers) is left to
// Qt.
namespace MissingDisplay {

// `argv` as main() received it, before Qt has taken its options out.
bool certain(int argc, const char* const* argv);

} // namespace MissingDisplay
