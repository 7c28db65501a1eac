#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The rows of the library sheet's list of services. A library that mirrors tens of thousands of
// websites lists a row for each: a row is a few shared strings, and its icon is drawn only when the
// row is first shown (then kept until the rows change), so building the list costs no drawing and
// no look-ups on disk.
class ShortcutLibrarySidebarModel : public QAbstractListModel {
public:
    static constexpr int selectionRole = Qt::UserRole;
    static constexpr int idRole = Qt::UserRole + 1;
    // A heading's whole text, which its shown text breaks into lines.
    static constexpr int headingRole = Qt::UserRole + 2;

    struct Row {
        enum class Kind { heading, entry, note };
        Kind kind = Kind::entry;
        QString text;  // an entry's name, a heading's whole text, a note's text
        QString shown; // a heading's text as broken into lines; empty: `text`
        int selection = 0;
        QString id;
        // What an entry's icon is drawn from; the sheet resolves the rest when the row is shown.
        QString symbol;
        std::optional<QString> iconPath;
        bool isWeb = false;
        // An application's path to look for by the entry's name and these aliases when it has no
        // picture of its own.
        bool findsApplication = false;
        QStringList applicationAliases;
        QSize size;
    };
    // The rows to list, each kept by one of `owners`: a library's thousands of entries are made
    // once and shared by every listing of it, so a key typed in the search lists them again without
    // making a row for each.
    struct Listing {
        QList<const Row*> rows;
        QList<std::shared_ptr<const void>> owners;
    };
    using IconMaker = std::function<QIcon(const Row&)>;
    // What a screen reader says of an entry, from its name.
    using Describer = std::function<QString(const QString& name)>;

    ShortcutLibrarySidebarModel(IconMaker makeIcon, Describer describe, QObject* parent = nullptr);

    // The list begun again with `rows`: a view lays every row out afresh, its current row lost.
    void setRows(Listing rows, const QFont& headingFont, const QColor& faint);
    // The list brought to `rows` by changing, inserting and removing only the rows that differ (a
    // heading's shape, set from the list's width, aside): a view keeps its place, its selection and
    // the icons it has drawn, and lays out again only when rows come or go.
    void updateRows(Listing rows);
    // One entry's contents changed in place.
    void setRow(int row, Row contents);
    const Row& row(int row) const { return *m_rows[row]; }
    // The rows of headings, which are few.
    const QList<int>& headings() const { return m_headings; }
    void setHeadingShape(int row, const QString& shown, QSize size);
    // The icons are drawn again as they are next shown (another colour scheme, other applications).
    void forgetIcons();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void findHeadings();
    // The drawn icons of the rows from `from` on moved by `by` rows; those of removed rows dropped.
    void moveIcons(int from, int by);

    IconMaker m_makeIcon;
    Describer m_describe;
    // Replaces one row by `contents`, kept with the listing's owners.
    void replaceRow(int row, Row contents);

    QList<const Row*> m_rows;
    QList<std::shared_ptr<const void>> m_owners;
    QList<int> m_headings;
    QFont m_headingFont;
    QColor m_faint;
    mutable QHash<int, QIcon> m_icons;
};
