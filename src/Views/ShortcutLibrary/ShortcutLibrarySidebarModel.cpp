/*
 * Serves a flat list of headings, notes and selectable entries to a Qt view. The rows are bare
 * pointers into Row objects that m_owners keeps alive, so the two lists must change together.
 * setRows swaps in a whole listing with a model reset, while updateRows compares the new listing
 * with the held one and signals the stretch that differs. Icons are made when the view first asks
 * and cached by row number, and the row numbers of headings are kept in m_headings; both have to
 * follow each insertion and removal.
 */
#include "Views/ShortcutLibrary/ShortcutLibrarySidebarModel.h"

namespace {

// Whether two rows show the same; a heading's shape is set from the list's width once it is listed.
bool sameSidebarRow(const ShortcutLibrarySidebarModel::Row& a, const ShortcutLibrarySidebarModel::Row& b)
{
    using Kind = ShortcutLibrarySidebarModel::Row::Kind;
    // setRow and updateRows keep the cached icon and emit nothing for rows found equal here, so a
    // field that alters what a row shows or the icon made from it has to be compared too.
    return a.kind == b.kind && a.selection == b.selection && a.id == b.id && a.text == b.text &&
           a.symbol == b.symbol && a.iconPath == b.iconPath && a.isWeb == b.isWeb &&
           a.findsApplication == b.findsApplication && a.applicationAliases == b.applicationAliases &&
           (a.kind == Kind::heading || (a.shown == b.shown && a.size == b.size));
}

} // namespace

ShortcutLibrarySidebarModel::ShortcutLibrarySidebarModel(IconMaker makeIcon, Describer describe,
                                                         QObject* parent)
    : QAbstractListModel(parent), m_makeIcon(std::move(makeIcon)), m_describe(std::move(describe))
{}

// The cached icons go because their row numbers mean other rows in the new listing. m_rows is
// replaced before m_owners: releasing the old owners first would leave m_rows pointing at freed
// rows.
void ShortcutLibrarySidebarModel::setRows(Listing rows, const QFont& headingFont, const QColor& faint)
{
    beginResetModel();
    m_rows = std::move(rows.rows);
    m_owners = std::move(rows.owners);
    m_headingFont = headingFont;
    m_faint = faint;
    m_icons.clear();
    findHeadings();
    endResetModel();
}

// Afterwards m_rows holds the new listing's pointers, whichever path led there. Rows that compare
// equal keep their icon and cause no signal.
void ShortcutLibrarySidebarModel::updateRows(Listing listing)
{
    const QList<const Row*>& rows = listing.rows;
    // The rows listed until now stay alive while the view is told of the change.
    m_owners.append(listing.owners);
    // Listings can share Row objects, so equal pointers spare the comparison field by field.
    auto same = [](const Row* a, const Row* b) { return a == b || sameSidebarRow(*a, *b); };
    const qsizetype before = m_rows.size();
    const qsizetype after = rows.size();
    // The rows that differ lie between a common start and a common end.
    qsizetype first = 0;
    while (first < before && first < after && same(m_rows[first], rows[first])) {
        ++first;
    }
    qsizetype common = 0;
    // Bounding by what the common start left over keeps a row from counting twice: going from A, A
    // to A gives first = 1 and common = 0, hence one row gone.
    while (common < before - first && common < after - first &&
           same(m_rows[before - 1 - common], rows[after - 1 - common])) {
        ++common;
    }
    // From H, A, B, C to H, A, X, Y, C: first = 2 and common = 1, so gone = 1 and come = 2. If B,
    // X and Y are entries, row 2 is changed in place and one row is inserted at 3.
    const qsizetype gone = before - common - first;
    const qsizetype come = after - common - first;
    // An entry in place of an entry is changed where it is (entries are all as tall); a heading or
    // a note, whose height differs, is removed and inserted.
    qsizetype changed = 0;
    while (changed < gone && changed < come && m_rows[first + changed]->kind == Row::Kind::entry &&
           rows[first + changed]->kind == Row::Kind::entry) {
        m_rows[first + changed] = rows[first + changed];
        m_icons.remove(int(first + changed));
        ++changed;
    }
    if (changed > 0) {
        emit dataChanged(index(int(first)), index(int(first + changed - 1)));
    }
    const int at = int(first + changed);
    if (gone > changed) {
        const int count = int(gone - changed);
        beginRemoveRows({}, at, at + count - 1);
        m_rows.remove(at, count);
        moveIcons(at, -count);
        findHeadings();
        endRemoveRows();
    }
    if (come > changed) {
        const int count = int(come - changed);
        beginInsertRows({}, at, at + count - 1);
        // The null places are filled on the next line, before anything reads them. The same
        // position serves both lists, since everything ahead of it already matches the new
        // listing.
        m_rows.insert(at, count, nullptr);
        std::copy(rows.begin() + at, rows.begin() + at + count, m_rows.begin() + at);
        moveIcons(at, count);
        findHeadings();
        endInsertRows();
    }
    // The rows the two listings share are taken from the new one, so that only its owners are
    // kept; a heading keeps the shape it was given for the list's width.
    QList<const Row*> kept = std::move(listing.rows);
    // By now both lists have the same length and the same kind of row at each place, so m_headings
    // fits either. A shape is carried over on a copy, as the listing's rows are const and may be
    // shared.
    for (const int heading : std::as_const(m_headings)) {
        const Row* was = m_rows[heading];
        if (kept[heading] != was &&
            (kept[heading]->shown != was->shown || kept[heading]->size != was->size)) {
            auto shaped = std::make_shared<Row>(*kept[heading]);
            shaped->shown = was->shown;
            shaped->size = was->size;
            kept[heading] = shaped.get();
            listing.owners.append(std::move(shaped));
        }
    }
    // No signal is needed: each row swapped here shows the same as the one it replaces. The old
    // owners are let go only once m_rows has left their rows.
    m_rows = std::move(kept);
    m_owners = std::move(listing.owners);
}

// Emits nothing and leaves the icon to the caller. The former row stays owned until the next
// setRows or updateRows, so references to it remain valid through the call.
void ShortcutLibrarySidebarModel::replaceRow(int row, Row contents)
{
    auto kept = std::make_shared<const Row>(std::move(contents));
    m_rows[row] = kept.get();
    m_owners.append(std::move(kept));
}

// The row must exist and keep its kind, because m_headings is not rebuilt here.
void ShortcutLibrarySidebarModel::setRow(int row, Row contents)
{
    if (sameSidebarRow(*m_rows[row], contents)) {
        return;
    }
    replaceRow(row, std::move(contents));
    m_icons.remove(row);
    emit dataChanged(index(row), index(row));
}

void ShortcutLibrarySidebarModel::findHeadings()
{
    m_headings.clear();
    // Tens of thousands of rows at each key typed: read straight from the list.
    const Row* const* rows = m_rows.constData();
    for (qsizetype i = 0, count = m_rows.size(); i < count; ++i) {
        if (rows[i]->kind == Row::Kind::heading) {
            m_headings.append(int(i));
        }
    }
}

// Renumbers the cached icons after `by` rows were inserted at `from`, or -by rows removed there.
// With from = 3 and by = -2, the icons of rows 3 and 4 are dropped and that of row 5 moves to 3. A
// fresh hash is filled so that a shifted key cannot overwrite one not yet moved.
void ShortcutLibrarySidebarModel::moveIcons(int from, int by)
{
    QHash<int, QIcon> moved;
    moved.reserve(m_icons.size());
    for (auto each = m_icons.cbegin(); each != m_icons.cend(); ++each) {
        if (each.key() < from) {
            moved.insert(each.key(), each.value());
        } else if (by > 0 || each.key() >= from - by) {
            moved.insert(each.key() + by, each.value());
        }
    }
    m_icons = std::move(moved);
}

void ShortcutLibrarySidebarModel::setHeadingShape(int row, const QString& shown, QSize size)
{
    const Row& was = *m_rows[row];
    if (was.shown == shown && was.size == size) {
        return;
    }
    Row heading = was;
    heading.shown = shown;
    heading.size = size;
    // Replaced rather than altered, since other listings may hold the same Row.
    replaceRow(row, std::move(heading));
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::SizeHintRole});
}

void ShortcutLibrarySidebarModel::forgetIcons()
{
    m_icons.clear();
    // With no rows the last index would be -1, so there is nothing to announce.
    if (!m_rows.isEmpty()) {
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::DecorationRole});
    }
}

int ShortcutLibrarySidebarModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ShortcutLibrarySidebarModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const Row& row = *m_rows[index.row()];
    const bool entry = row.kind == Row::Kind::entry;
    switch (role) {
    case Qt::DisplayRole:
        return row.shown.isEmpty() ? row.text : row.shown;
    case Qt::DecorationRole: {
        if (!entry || !m_makeIcon) {
            return {};
        }
        auto found = m_icons.constFind(index.row());
        if (found == m_icons.constEnd()) {
            // Made only for rows the view asks to draw, then kept until the row changes or the
            // icons are forgotten.
            found = m_icons.insert(index.row(), m_makeIcon(row));
        }
        return *found;
    }
    case Qt::ToolTipRole:
        return entry ? QVariant(row.text) : QVariant();
    case Qt::AccessibleTextRole:
        return entry && m_describe ? m_describe(row.text) : row.text;
    case Qt::SizeHintRole:
        // Without a size of its own a row returns nothing, which leaves its height to the view's
        // delegate.
        return row.size.isValid() ? QVariant(row.size) : QVariant();
    case Qt::FontRole:
        return row.kind == Row::Kind::heading ? QVariant(m_headingFont) : QVariant();
    case Qt::ForegroundRole:
        return entry ? QVariant() : QVariant(m_faint);
    case selectionRole:
        return entry ? QVariant(row.selection) : QVariant();
    case idRole:
        return entry ? QVariant(row.id) : QVariant();
    case headingRole:
        return row.kind == Row::Kind::heading ? QVariant(row.text) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags ShortcutLibrarySidebarModel::flags(const QModelIndex& index) const
{
    // Headings and notes get no flags, so neither the mouse nor the keyboard can select them.
    if (!index.isValid() || index.row() >= m_rows.size() || m_rows[index.row()]->kind != Row::Kind::entry) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
