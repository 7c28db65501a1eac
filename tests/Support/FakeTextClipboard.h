#pragma once

#include "Platform/TextClipboard.h"

#include <QList>

// An in-memory clipboard recording every write and whether it was marked concealed.
class FakeTextClipboard : public TextClipboard {
public:
    struct Write {
        QString text;
        bool concealed = false;
    };

    QString contents;
    bool concealed = false;
    bool writesFail = false; // a failing write leaves the contents unchanged
    QList<Write> writes;

    bool writeText(const QString& text) override { return write(text, false); }
    bool writeConcealedText(const QString& text) override { return write(text, true); }
    QString text() const override { return contents; }

private:
    bool write(const QString& text, bool markConcealed)
    {
        writes.append({text, markConcealed});
        if (writesFail) {
            return false;
        }
        contents = text;
        concealed = markConcealed;
        return true;
    }
};
