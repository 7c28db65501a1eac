// Desktop entries: the strict reader, value and list unescaping, and the Exec line.
#include "FuzzSupport.h"
#include "Platform/Linux/DesktopEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    // The Exec splitter also takes text straight from the input, so quoting is reached without a
    // well-formed entry around it.
    DesktopEntry::splitExec(Fuzz::text(data, size));

    const auto entry = DesktopEntry::parse(input);
    if (!entry) {
        return 0;
    }
    for (const char* key :
         {"Name", "Exec", "Icon", "Categories", "Type", "NoDisplay", "TryExec", "Keywords"}) {
        entry->value(QString::fromLatin1(key));
        entry->list(QString::fromLatin1(key));
        entry->boolean(QString::fromLatin1(key));
    }
    entry->isTerminalEmulator();
    entry->acceptsLocations();
    const QList<QUrl> urls{QUrl(QStringLiteral("file:///tmp/a b.txt")),
                           QUrl(QStringLiteral("https://example.com/?q=%25u"))};
    if (const auto arguments = entry->commandLine(QStringLiteral("/tmp/x.desktop"), urls)) {
        Fuzz::check(!arguments->isEmpty(), "desktop entry: a command line without a program");
    }
    return 0;
}
