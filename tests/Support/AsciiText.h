#pragma once

#include <QString>

#include <cstdio>
#include <string>

// A test parameter's printer feeds CTest's test names, which must read the same on every terminal
// and in every log: printable ASCII as it is, every other character as \uXXXX.
inline std::string asciiText(const QString& text)
{
    std::string out;
    out.reserve(size_t(text.size()));
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            out += char(c.unicode());
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(c.unicode()));
            out += escape;
        }
    }
    return out;
}

inline std::string asciiText(const char* utf8)
{
    return utf8 ? asciiText(QString::fromUtf8(utf8)) : std::string("(none)");
}
