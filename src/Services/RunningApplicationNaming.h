#pragma once

#include "Core/IndexedApplication.h"
#include "Platform/RunningApplications.h"

#include <QList>

// Names running applications after the installed ones.
namespace RunningApplicationNaming {

// Matches running applications to these applications by the desktop-file ids they probably have
// (exactly, then ignoring case).
DesktopEntryResolver resolver(const QList<IndexedApplication>& applications);

} // namespace RunningApplicationNaming
