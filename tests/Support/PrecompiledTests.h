// Precompiled once per build for every test program: the views' set plus Google Test and Qt Test.
#pragma once

#include "Precompiled/Widgets.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>
