#pragma once

#include <QString>

// Where the program keeps its files. Computed on every call from the XDG locations, and nothing
// is created here: each store makes its folder before it writes.
namespace QuorlinPaths {
// "<XDG data home>/Quorlin Public": the root of every data file.
QString applicationSupportDirectory();
// "<XDG config home>/Quorlin": the preferences file lives here.
QString configurationDirectory();
QString preferencesFile();
} // namespace QuorlinPaths
