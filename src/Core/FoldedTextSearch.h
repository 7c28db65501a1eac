#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Texts laid one after another, case-folded once, for a search that finds the texts containing a
// query with case ignored (as QString::contains with Qt::CaseInsensitive does) among tens of
// thousands: a key typed scans one text instead of folding each text anew.
class FoldedTextSearch {
public:
    void reserve(qsizetype characters, qsizetype texts);
    // Ends the text before (if any) and begins the next.
    void beginText();
    // Appends `part`, folded, to the text begun last.
    void append(QStringView part);
    void append(QChar character) { append(QStringView(&character, 1)); }
    // Appends `part` as it is: a text case-folded already (QString::toCaseFolded), which folding
    // again would leave as it is.
    void appendFolded(QStringView part) { m_folded.append(part); }
    // Ends the last text: call once after the last, before matching.
    void finish();

    qsizetype size() const { return m_starts.isEmpty() ? 0 : m_starts.size() - 1; }
    // The places, in the order given, of the texts that contain the trimmed `search`, case
    // ignored; every place when it is empty.
    QList<qsizetype> matching(const QString& search) const;

private:
    void endText();

    // Site i's text from m_starts[i] up to m_starts[i + 1] less the separator.
    QString m_folded;
    QList<qsizetype> m_starts;
    bool m_open = false;
};
