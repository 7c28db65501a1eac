#include "App/AppDelegate.h"
#include "App/ApplicationLifecycleController.h"
#include "App/InterfaceFont.h"
#include "App/UnixSignalQuit.h"
#include "Models/BundleInfo.h"
#include "Platform/FreedMemory.h"
#include "Platform/Linux/HugePageHeap.h"
#include "Platform/Linux/MissingDisplay.h"
#include "Platform/Linux/X11ClipboardTextReader.h"
#include "Views/Shared/ContextMenuKeys.h"
#include "Views/Shared/KeyboardInView.h"
#include "Views/Shared/QuorlinFocusStyle.h"
#include "Views/Shared/QuorlinProductIcon.h"
#include "Views/Shared/TextPaste.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Before anything fills the heap: the search index built at start-up then lies in huge pages.
    HugePageHeap::adviseHeap();
    // Freed memory given back shortens the heap: what it grows by afterwards is advised again.
    FreedMemory::setAfterGivingBack([] { HugePageHeap::adviseHeap(); });
    // Before QApplication takes its own options (-platform, -display, ...) out of argv: a restart
    // passes every one on.
    QStringList launchArguments;
    for (int i = 0; i < argc; ++i) {
        launchArguments.append(QString::fromLocal8Bit(argv[i]));
    }
    ApplicationLifecycleController::rememberLaunchArguments(launchArguments);
    // Without a display it can open Qt ends the process while making the application object, before
    // the program could say anything: a start that another Quorlin keeps out is told so, one that
    // can hand over to it does, and any other says it has no display, all with a status of its own.
    MissingDisplay display(argc, argv);
    if (display.certain()) {
        return AppDelegate::exitCodeWithoutDisplay(argc, argv, display.display());
    }
    QApplication app(argc, argv);
    display.letGo();
    QApplication::setApplicationName(QStringLiteral("Quorlin"));
    QApplication::setApplicationVersion(BundleInfo::shortVersion());
    QApplication::setDesktopFileName(BundleInfo::bundleIdentifier());
    // Every window, the task switcher and the alerts show the program's own icon.
    QApplication::setWindowIcon(QuorlinProductIcon::windowIcon());
    // A launcher lives in the tray: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    InterfaceFont::apply();
    QApplication::setStyle(new QuorlinFocusStyle);
    // Every line edit pastes as the program's multi-line fields do: one line, never over a
    // selection with nothing.
    TextPaste::installApplicationWide();
    // Another program's clipboard comes over off the main thread: a long text held the window.
    TextPaste::setClipboardReader(X11ClipboardTextReader::forApplication());
    // Every scrolling area keeps the control with the keyboard in view.
    KeyboardInView::installApplicationWide();
    // Shift+F10 opens a context menu, as the Menu key does.
    ContextMenuKeys::installApplicationWide();

    AppDelegate delegate;
    if (!delegate.applicationDidFinishLaunching(QApplication::arguments())) {
        return delegate.exitCodeWithoutLaunch();
    }
    // A signal quits as the tray's Quit does: pending saves are written before any window goes.
    UnixSignalQuit signalQuit([&delegate] { delegate.quit(); });
    return app.exec();
}
