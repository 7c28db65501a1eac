/*
 * Shows the offered entries in a searchable, filterable list and collects the identifiers chosen
 * from it. A change of query, kind or offer ends in reload(), which matches the folded titles,
 * hands the resulting positions to the list model and refreshes the footer. A click or key on a
 * row goes through toggle(), which updates m_selection, passes it to the model so the delegate
 * redraws the checks, and refreshes the footer too. The save button emits added() with the
 * identifiers in the order they were chosen, then closes the sheet. The model reads the sheet's
 * own m_setup by reference, so new entries must be followed by a reload.
 */
#include "Views/Dock/DockItemPickerSheet.h"

#include "Views/Dock/DockText.h"
#include "Views/Dock/UsageItemIconView.h"
#include "Views/Shared/CappedLines.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// What the delegate needs beyond Qt's own roles; starting above Qt::UserRole keeps these clear of
// the built-in ones.
enum Role { idRole = Qt::UserRole + 1, kindRole, existingRole, selectedRole };

// One entry: its check, icon, title, kind and "added" mark, on a rounded fill while selected.
class PickerRowDelegate : public QStyledItemDelegate {
public:
    PickerRowDelegate(AppLanguage language, QObject* parent)
        : QStyledItemDelegate(parent), m_language(language)
    {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The height is the same for every row, which the list's uniform item sizes depend on.
        return {option.rect.width(), 36};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = ColorSchemes::fromPalette(option.palette);
        const bool existing = index.data(existingRole).toBool();
        const bool selected = index.data(selectedRole).toBool();
        // The inset leaves a 30 px fill in a 36 px row, so the fills of two selected neighbours
        // stay 6 px apart.
        const QRect row = option.rect.adjusted(4, 3, -4, -3);
        if (selected) {
            QPainterPath fill;
            fill.addRoundedRect(QRectF(row), 8, 8);
            painter->fillPath(fill, scheme == ColorScheme::dark
                                        ? QColor::fromRgbF(0.36f, 0.41f, 0.50f, 0.38f)
                                        : QColor::fromRgbF(0.77f, 0.81f, 0.87f, 0.64f));
        }
        const QColor primary = option.palette.color(QPalette::Text);
        QColor secondary = primary;
        secondary.setAlphaF(0.55f);
        QColor faint = secondary;
        // setAlphaF replaces the alpha copied from `secondary`, so the empty circle is drawn at
        // 0.33, not at 0.55 times 0.33.
        faint.setAlphaF(0.33f);
        // x is the running left edge of the next part: 16 px of check and a 10 px gap make 26,
        // then 24 px of icon and a 10 px gap make 34. With the row's left at 4, the check starts
        // at 8, the icon at 34 and the title at 68.
        int x = row.left() + 4;
        // Being in the dock already wins over being selected, and has its own unfilled check.
        const QString check =
            existing ? QStringLiteral("checkmark.circle")
                     : (selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"));
        SymbolIcons::tinted(check, selected ? primary : faint)
            .paint(painter, QRect(x, row.center().y() - 8, 16, 16));
        x += 26;
        index.data(Qt::DecorationRole).value<QIcon>().paint(painter, QRect(x, row.center().y() - 12, 24, 24));
        x += 34;
        QFont caption = option.font;
        // QFontInfo gives the real pixel size even for a font set in points, where
        // QFont::pixelSize() would return -1. A 13 px font gives 11.05, rounded to 11.
        caption.setPixelSize(qRound(QFontInfo(option.font).pixelSize() * 0.85));
        const QFontMetrics captionMetrics(caption);
        const QString added = existing ? dockText(DockText::pickerAdded, m_language) : QString();
        const int addedWidth = added.isEmpty() ? 0 : captionMetrics.horizontalAdvance(added) + 8;
        const QString kind = index.data(kindRole).toString();
        const int kindWidth = captionMetrics.horizontalAdvance(kind);
        // The title gets what the kind, the "added" mark and the gaps leave over, but never less
        // than 40 px. With the row's right edge at 555, x at 68, a 30 px kind and no mark, that is
        // 555 - 8 - 0 - 30 - 8 - 68 = 441.
        const int titleRoom = std::max(40, row.right() - 8 - addedWidth - kindWidth - 8 - x);
        const QFontMetrics titleMetrics(option.font);
        const QString title =
            CappedLines::line(index.data(Qt::DisplayRole).toString(), option.font, titleRoom);
        painter->setFont(option.font);
        painter->setPen(existing ? secondary : primary);
        painter->drawText(QRect(x, row.top(), titleRoom, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                          title);
        // Advancing by the width of the title as drawn, not by titleRoom, makes the kind follow
        // the title directly instead of standing in a column.
        x += titleMetrics.horizontalAdvance(title) + 8;
        painter->setFont(caption);
        painter->setPen(secondary);
        painter->drawText(QRect(x, row.top(), kindWidth + 2, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                          kind);
        if (!added.isEmpty()) {
            painter->drawText(QRect(row.right() - 8 - addedWidth, row.top(), addedWidth, row.height()),
                              Qt::AlignVCenter | Qt::AlignRight, added);
        }
        if (option.state & QStyle::State_HasFocus) {
            // The row the keyboard is on: Space or Return chooses it.
            QuorlinVisualTheme::paintFocusRing(*painter, QRectF(row), 8, scheme);
        }
        painter->restore();
    }

private:
    AppLanguage m_language;
};

} // namespace

// The entries the filters let through, as rows. Tens of thousands of sites make as many rows: a
// row is a position in the offer, and its icon is made when it is first drawn.
class DockPickerRows : public QAbstractListModel {
public:
    // Keeps a reference to `setup`, which must outlive the model's use. The kind labels are looked
    // up once here, since data() is asked for them each time a row is drawn.
    DockPickerRows(const DockItemPickerSheet::Setup& setup, QObject* parent)
        : QAbstractListModel(parent), m_setup(setup)
    {
        for (UsageItemKind kind : {UsageItemKind::application, UsageItemKind::website, UsageItemKind::command,
                                   UsageItemKind::scheduling}) {
            m_kindLabels.insert(int(kind), DockKinds::label(kind, setup.language));
        }
    }

    // Replaces the rows as a whole. The reset makes the view drop its current index, so the
    // keyboard starts afresh after each new listing. The icons are cached by row number and drawn
    // in symbolColor, so both changes make the old ones wrong. m_selected stays: a chosen entry
    // that a filter hid comes back with its check.
    void show(QList<qsizetype> rows, const QColor& symbolColor)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_symbolColor = symbolColor;
        m_icons.clear();
        endResetModel();
    }
    void choose(const QStringList& selection)
    {
        // A set, because selectedRole is asked for each row drawn and the order of choice does not
        // matter here.
        m_selected = QSet<QString>(selection.cbegin(), selection.cend());
        // Announces all rows, as the ones that changed are not tracked. Without the check an empty
        // list would ask for index(-1).
        if (!m_rows.isEmpty()) {
            emit dataChanged(index(0), index(int(m_rows.size()) - 1), {selectedRole});
        }
    }
    // Does no range check: callers must pass a row below rowCount().
    const UsageItemInfo& entry(int row) const { return m_setup.entries[m_rows[row]]; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat list: rows have no children, so a valid parent must report none.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size()) {
            return {};
        }
        const UsageItemInfo& shown = entry(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return shown.title;
        case Qt::DecorationRole: {
            // Filled from a const method, hence the mutable hash.
            auto found = m_icons.constFind(index.row());
            if (found == m_icons.constEnd()) {
                found = m_icons.insert(index.row(), UsageItemIconView::iconFor(shown.icon, m_symbolColor));
            }
            return *found;
        }
        case idRole:
            return shown.id;
        case kindRole:
            return m_kindLabels.value(int(shown.kind));
        case existingRole:
            return m_setup.existingIDs.contains(shown.id);
        case selectedRole:
            return m_selected.contains(shown.id);
        default:
            return {};
        }
    }
    // firstEnabledRow() and nextEnabledRow() read ItemIsEnabled from here, so leaving it out is
    // also what makes the arrow keys skip a row.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size()) {
            return Qt::NoItemFlags;
        }
        // A row already in the dock is shown, not chosen.
        return m_setup.existingIDs.contains(entry(index.row()).id)
                   ? Qt::ItemNeverHasChildren
                   : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    }

private:
    // The sheet's own m_setup, not a copy. m_rows holds positions in its entries, so they are
    // valid only until the entries are replaced; show() must follow.
    const DockItemPickerSheet::Setup& m_setup;
    QList<qsizetype> m_rows;
    QHash<int, QString> m_kindLabels;
    QSet<QString> m_selected;
    QColor m_symbolColor;
    mutable QHash<int, QIcon> m_icons;
};

QString DockKinds::label(UsageItemKind kind, AppLanguage language)
{
    // There is no default, so a compiler can warn when a new kind lacks its case; scheduling
    // leaves the switch for the return below.
    switch (kind) {
    case UsageItemKind::application:
        return dockText(DockText::kindApplication, language);
    case UsageItemKind::website:
        return dockText(DockText::kindWebsite, language);
    case UsageItemKind::command:
        return dockText(DockText::kindCommand, language);
    case UsageItemKind::scheduling:
        break;
    }
    return dockText(DockText::kindScheduling, language);
}

DockItemPickerSheet::DockItemPickerSheet(Setup setup, QWidget* parent)
    : QDialog(parent), m_setup(std::move(setup))
{
    // Read from the member, since `setup` has been moved from by now.
    const AppLanguage language = m_setup.language;
    setWindowTitle(dockText(DockText::addToDock, language));
    setFixedSize(560, 620);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QuorlinSheetHeader(dockText(DockText::addToDock, language),
                                          dockText(DockText::pickerSubtitle, language),
                                          dockText(DockText::close, language), this);
    header->setContentsMargins(22, 20, 22, 12);
    connect(header, &QuorlinSheetHeader::closeRequested, this, &QDialog::reject);
    column->addWidget(header);

    auto* filters = new QWidget(this);
    auto* filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(22, 0, 22, 10);
    filterRow->setSpacing(10);
    m_search = new QLineEdit(filters);
    m_search->setPlaceholderText(dockText(DockText::pickerSearch, language));
    m_search->setClearButtonEnabled(true);
    filterRow->addWidget(m_search, 1);
    m_kindPicker = new QComboBox(filters);
    m_kindPicker->setFixedWidth(140);
    m_kindPicker->setAccessibleName(dockText(DockText::pickerKind, language));
    // -1 stands for "every kind" and is turned into an empty optional when the choice changes.
    m_kindPicker->addItem(dockText(DockText::pickerAll, language), -1);
    // Scheduling is not offered as a filter; entries of that kind show only while every kind is
    // listed.
    for (UsageItemKind kind : {UsageItemKind::application, UsageItemKind::website, UsageItemKind::command}) {
        m_kindPicker->addItem(DockKinds::label(kind, language), int(kind));
    }
    filterRow->addWidget(m_kindPicker);
    column->addWidget(filters);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    column->addWidget(divider);

    m_list = new QListView(this);
    // Must be given the member m_setup, not the parameter, because the model keeps the reference.
    m_rows = new DockPickerRows(m_setup, m_list);
    m_list->setModel(m_rows);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setItemDelegate(new PickerRowDelegate(language, m_list));
    // The choice lives in m_selection and is drawn through selectedRole. The view keeps only a
    // current row, for the keyboard.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Lets the view measure one row for all, which matters with tens of thousands of them.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    column->addWidget(m_list, 1);

    m_saveBar = new SettingsSaveBar(dockText(DockText::pickerAdd, language), true, this);
    m_saveBar->setBindsReturnKey(true);
    m_count = new QLabel(m_saveBar);
    m_count->setTextFormat(Qt::PlainText);
    m_count->setForegroundRole(QPalette::PlaceholderText);
    m_saveBar->addLeading(m_count);
    connect(m_saveBar, &SettingsSaveBar::saveRequested, this, [this] {
        emit added(m_selection);
        accept();
    });
    column->addWidget(m_saveBar);

    connect(m_search, &QLineEdit::textChanged, this, &DockItemPickerSheet::setQuery);
    // Connected after the box was filled, so the index change caused by adding the first item does
    // not arrive here.
    connect(m_kindPicker, &QComboBox::currentIndexChanged, this, [this] {
        const int raw = m_kindPicker->currentData().toInt();
        setKindFilter(raw < 0 ? std::nullopt : std::optional<UsageItemKind>(UsageItemKind(raw)));
    });
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex& index) { toggle(idAt(index.row())); });
    connect(m_list, &QListView::activated, this,
            [this](const QModelIndex& index) { toggle(idAt(index.row())); });
    m_list->installEventFilter(this);
    m_search->installEventFilter(this);
    // Needs the model, the count label and the save bar, so it comes after all of them are made.
    reload();
    m_search->setFocus();
}

namespace {

bool isPlainKey(const QKeyEvent* event, std::initializer_list<int> keys)
{
    // Keypad keys carry KeypadModifier, as arrow keys do on macOS, so it is ignored. Any other
    // modifier disqualifies the key: Shift+Space is not a plain Space.
    if ((event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier) {
        return false;
    }
    return std::find(keys.begin(), keys.end(), event->key()) != keys.end();
}

} // namespace

bool DockItemPickerSheet::eventFilter(QObject* watched, QEvent* event)
{
    const bool keyPress = event->type() == QEvent::KeyPress;
    // Qt sends ShortcutOverride ahead of the KeyPress to ask whether the focused widget wants the
    // key. Accepting it keeps a shortcut from taking the key, which then arrives as an ordinary
    // KeyPress.
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (!keyPress && !override) {
        return QDialog::eventFilter(watched, event);
    }
    // Both event types that get past the check above are QKeyEvents, which this cast relies on.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_search && keyPress && isPlainKey(key, {Qt::Key_Down})) {
        enterList();
        return true;
    }
    if (watched == m_list) {
        // In the list, Space chooses the current row, as a click does; Return is the sheet's own
        // ("add"), here as everywhere in the sheet.
        if (isPlainKey(key, {Qt::Key_Space})) {
            // The first pass only claims the key. Toggling there as well would choose the row and
            // undo it again with one press.
            if (override) {
                event->accept();
            } else if (m_list->currentIndex().isValid()) {
                toggle(idAt(m_list->currentIndex().row()));
            }
            return true;
        }
        // The keypad's Enter adds too, rather than reaching the list, which would take it as a
        // click on the current row.
        if (isPlainKey(key, {Qt::Key_Enter})) {
            // Clicks on the KeyPress only, so one press adds once. The key is swallowed even while
            // the button is disabled, so it never reaches the list.
            if (keyPress && m_saveBar->saveButton()->isEnabled()) {
                m_saveBar->saveButton()->click();
            }
            event->accept();
            return true;
        }
        // ↑/↓ pass over the rows already in the dock; ↑ from the first row goes back to the search.
        if (keyPress && isPlainKey(key, {Qt::Key_Up, Qt::Key_Down})) {
            // -1 means no choosable row lies that way, so ↑ also leaves for the search when the
            // rows above are all in the dock: with rows 0 and 1 added and row 2 current, it goes
            // straight there. ↓ with nothing further is swallowed and the current row stays.
            const int next = nextEnabledRow(key->key() == Qt::Key_Down ? 1 : -1);
            if (next >= 0) {
                m_list->setCurrentIndex(m_rows->index(next));
                m_list->scrollTo(m_list->currentIndex());
            } else if (key->key() == Qt::Key_Up) {
                m_search->setFocus(Qt::ShortcutFocusReason);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString DockItemPickerSheet::idAt(int row) const
{
    return row >= 0 && row < m_rows->rowCount() ? m_rows->entry(row).id : QString();
}

int DockItemPickerSheet::firstEnabledRow() const
{
    for (int i = 0; i < m_rows->rowCount(); ++i) {
        if (m_rows->flags(m_rows->index(i)) & Qt::ItemIsEnabled) {
            return i;
        }
    }
    return -1;
}

int DockItemPickerSheet::nextEnabledRow(int step) const
{
    // Without a current row the search starts from -1: step 1 looks at row 0 first, while step -1
    // gives -2, which ends the loop at once and returns -1.
    const int current = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
    for (int i = current + step; i >= 0 && i < m_rows->rowCount(); i += step) {
        if (m_rows->flags(m_rows->index(i)) & Qt::ItemIsEnabled) {
            return i;
        }
    }
    return -1;
}

void DockItemPickerSheet::enterList()
{
    const int first = firstEnabledRow();
    // With nothing to choose, the focus stays in the search field.
    if (first < 0) {
        return;
    }
    // An invalid index has no flags, so this also covers the state after a model reset. A current
    // row that can be chosen is kept.
    if (!(m_list->currentIndex().flags() & Qt::ItemIsEnabled)) {
        m_list->setCurrentIndex(m_rows->index(first));
    }
    m_list->setFocus(Qt::TabFocusReason);
    m_list->scrollTo(m_list->currentIndex());
}

QList<UsageItemInfo> DockItemPickerSheet::filtered(const QList<UsageItemInfo>& entries, const QString& query,
                                                   std::optional<UsageItemKind> kind)
{
    QList<UsageItemInfo> shown;
    for (const qsizetype row : filteredRows(entries, query, kind)) {
        shown.append(entries[row]);
    }
    return shown;
}

namespace {

// The entries' titles, folded once for the searches typed over them.
FoldedTextSearch dockPickerTitles(const QList<UsageItemInfo>& entries)
{
    FoldedTextSearch titles;
    qsizetype length = 0;
    for (const UsageItemInfo& entry : entries) {
        length += entry.title.size();
    }
    titles.reserve(length, entries.size());
    for (const UsageItemInfo& entry : entries) {
        titles.beginText();
        titles.append(entry.title);
    }
    titles.finish();
    return titles;
}

QList<qsizetype> dockPickerRows(const QList<UsageItemInfo>& entries, const FoldedTextSearch& titles,
                                const QString& query, std::optional<UsageItemKind> kind)
{
    // The text is matched first and the kind checked only on the matches; removeIf keeps the order
    // of those that stay.
    QList<qsizetype> shown = titles.matching(query);
    if (kind) {
        shown.removeIf([&entries, kind](qsizetype row) { return entries[row].kind != *kind; });
    }
    return shown;
}

} // namespace

QList<qsizetype> DockItemPickerSheet::filteredRows(const QList<UsageItemInfo>& entries, const QString& query,
                                                   std::optional<UsageItemKind> kind)
{
    // Folds the titles anew on each call. The sheet itself goes through m_titles, so that typing
    // does not repeat that work.
    return dockPickerRows(entries, dockPickerTitles(entries), query, kind);
}

QStringList DockItemPickerSheet::toggled(const QStringList& selection, const QString& identifier)
{
    QStringList next = selection;
    // removeAll returns how many it removed, so 0 means the identifier was not selected. From [a,
    // b], toggling a gives [b], and toggling it again gives [b, a].
    if (next.removeAll(identifier) == 0) {
        next.append(identifier);
    }
    return next;
}

std::optional<SettingsSaveBarStatus> DockItemPickerSheet::status(int selected, int remaining, int limit,
                                                                 AppLanguage language)
{
    // With room for 3, choosing 3 gives no status; choosing 5 gives the warning, naming the limit
    // and the 3 places left.
    if (remaining >= selected) {
        return std::nullopt;
    }
    return SettingsSaveBarStatus{
        dockText(DockText::pickerOverLimit, language, {QString::number(limit), QString::number(remaining)}),
        true};
}

void DockItemPickerSheet::setQuery(const QString& query)
{
    if (query != m_query) {
        // Stored before setText, which emits textChanged and so calls this method again; the
        // nested call then finds the query unchanged and returns without a second reload.
        m_query = query;
        if (m_search->text() != query) {
            m_search->setText(query);
        }
        reload();
    }
}

void DockItemPickerSheet::setKindFilter(std::optional<UsageItemKind> kind)
{
    if (kind != m_kind) {
        m_kind = kind;
        reload();
    }
}

void DockItemPickerSheet::toggle(const QString& identifier)
{
    // Guards every caller, not just the list. The room left is not checked here: choosing too many
    // only brings up the warning.
    if (m_setup.existingIDs.contains(identifier)) {
        return;
    }
    m_selection = toggled(m_selection, identifier);
    m_rows->choose(m_selection);
    syncFooter();
}

QStringList DockItemPickerSheet::shownIDs() const
{
    // In list order, with the rows already in the dock included.
    QStringList ids;
    for (int i = 0; i < m_rows->rowCount(); ++i) {
        ids << m_rows->entry(i).id;
    }
    return ids;
}

void DockItemPickerSheet::setEntries(QList<UsageItemInfo> entries)
{
    m_setup.entries = std::move(entries);
    // Without this reset, reload() would search the old titles and return positions that belong to
    // the old entries, perhaps past the end of the new ones. m_selection is left alone, so an
    // identifier missing from the new offer stays chosen.
    m_titles.reset();
    reload();
}

void DockItemPickerSheet::reload()
{
    // The titles are folded once per offer: a key typed scans them as one text.
    if (!m_titles) {
        m_titles = dockPickerTitles(m_setup.entries);
    }
    m_rows->show(dockPickerRows(m_setup.entries, *m_titles, m_query, m_kind),
                 palette().color(QPalette::Text));
    syncFooter();
}

void DockItemPickerSheet::syncFooter()
{
    const AppLanguage language = m_setup.language;
    // Counts the whole selection, including entries the filters hide at the moment.
    m_count->setText(dockText(DockText::pickerCount, language,
                              {QString::number(m_selection.size()), QString::number(m_setup.remaining)}));
    // Only an empty selection disables saving: 5 chosen with room for 3 shows the warning and can
    // still be added.
    m_saveBar->setSaveDisabled(m_selection.isEmpty());
    m_saveBar->setStatus(status(int(m_selection.size()), m_setup.remaining, m_setup.limit, language));
}
