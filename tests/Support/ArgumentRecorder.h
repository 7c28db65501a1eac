#pragma once

#include "Support/TemporaryHome.h"

#include <QString>

// A small program for launch tests: it writes the arguments it was given, one a line, to a file
// (written whole, then renamed into place, so a reader never sees half of it).
class ArgumentRecorder {
public:
    // Writes the program below the home as `bin/<name>`; its record goes to `<home>/<name>.arguments`.
    ArgumentRecorder(const TemporaryHome& home, const QString& name = QStringLiteral("recorder"));

    QString program() const { return m_program; }
    QString recordPath() const { return m_record; }
    // The recorded lines once the record exists (waits up to `timeoutMs`); empty when it never came.
    QString recorded(int timeoutMs = 10000) const;
    // Makes the recorder the home's web browser: a desktop entry `<name>.desktop` that handles
    // https addresses, chosen as their default handler.
    void installAsDefaultBrowser(const TemporaryHome& home) const;

private:
    QString m_program;
    QString m_record;
};
