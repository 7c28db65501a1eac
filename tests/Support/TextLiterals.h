#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

// Tables of test cases hold UTF-8 literals (Japanese, full-width letters); these turn them into
// the texts the code takes.
inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

inline QStringList u8List(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts) {
        out.append(QString::fromUtf8(t));
    }
    return out;
}
