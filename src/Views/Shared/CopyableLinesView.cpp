#include "Views/Shared/CopyableLinesView.h"

#include "Core/OwnedThreadPool.h"
#include "Models/InterfaceText.h"
#include "Platform/FreedMemory.h"
#include "Views/Shared/FocusRing.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <numeric>

namespace {

// A row as high as a line of text, as the lines of a text field stand: the list keeps the height
// of the field it stands for.
class CopyableLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // No width of its own: the view gives every row its whole width, and a longer line is cut
        // there with "…" rather than past the view's edge.
        Q_UNUSED(index);
        return QSize(0, option.fontMetrics.lineSpacing());
    }

    // The whole line as a tip only where the row cuts it: a tip that repeats a line in full view
    // would only cover the lines below.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() == QEvent::ToolTip) {
            const QString text = index.data(Qt::DisplayRole).toString();
            // The delegate's own margins on either side of the text.
            const int margins =
                2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
            if (option.fontMetrics.horizontalAdvance(text) + margins <= option.rect.width()) {
                QToolTip::hideText();
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
};

// Lines go to the clipboard in UTF-8, the form other programs ask for, and in that form alone:
// given a text, the toolkit keeps it and encodes it again on the main thread at each request,
// megabytes twice over.
void copyableLinesPut(const QByteArray& utf8)
{
    if (utf8.isEmpty()) {
        return;
    }
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), utf8);
    QGuiApplication::clipboard()->setMimeData(data);
    // The clipboard's text before, and the lines made for this one, are freed by now.
    FreedMemory::giveBackSoon();
}

} // namespace

CopyableLinesView::CopyableLinesView(AppLanguage language, QWidget* parent)
    : QListView(parent), m_language(language)
{
    setItemDelegate(new CopyableLineDelegate(this));
    // Every row is one line high: the view places rows by arithmetic instead of asking each its size.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows share the first one's size, so a longer line is cut where the view ends, with "…" to
    // say so; its whole text is in its tip and in what is copied.
    setTextElideMode(Qt::ElideRight);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabKeyNavigation(false);
    // The margin a text field leaves around its lines, in the field's colour.
    setViewportMargins(1, kVerticalMargins / 2, 0, kVerticalMargins / 2);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    // The selected rows show the selection, not the keyboard: the ring does.
    FocusRing::installOn(this);
}

QString CopyableLinesView::lineAt(int row) const
{
    return model()->index(row, modelColumn()).data(Qt::DisplayRole).toString();
}

QString CopyableLinesView::linesText(const QList<int>& rows) const
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const int row : rows) {
        lines.append(lineAt(row));
    }
    return lines.join(QLatin1Char('\n'));
}

QString CopyableLinesView::allText() const
{
    if (!model()) {
        return {};
    }
    QList<int> rows(model()->rowCount());
    std::iota(rows.begin(), rows.end(), 0);
    return linesText(rows);
}

QList<int> CopyableLinesView::selectedRows() const
{
    if (!model() || !selectionModel()) {
        return {};
    }
    // Walked range by range: "all selected" is one range, however many rows it spans.
    QList<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.append(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QString CopyableLinesView::selectedText() const
{
    return linesText(selectedRows());
}

void CopyableLinesView::copy()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        return;
    }
    if (!m_lineMakers) {
        copyableLinesPut(linesText(rows).toUtf8());
        return;
    }
    // Tens of thousands of lines take tens of milliseconds to make and encode: a worker makes them,
    // and the window goes on answering meanwhile.
    // A copy asked for just before the list goes (Ctrl+C, then Escape) still reaches the clipboard.
    const std::shared_ptr<Copies> copies = m_copies;
    const quint64 copy = ++copies->asked;
    ++copies->making;
    auto* made = new QFutureWatcher<QByteArray>(QCoreApplication::instance());
    connect(made, &QFutureWatcher<QByteArray>::finished, made, [copies, made, copy] {
        --copies->making;
        if (copy == copies->asked) {
            copyableLinesPut(made->result());
        }
        made->deleteLater();
    });
    // A pool of its own, one copy at a time: the toolkit's pool is where painting waits for its pieces.
    // It outlives the view, as the copy may.
    static OwnedThreadPool maker(1);
    made->setFuture(QtConcurrent::run(maker.pool(), [line = m_lineMakers(), rows] {
        QStringList lines;
        lines.reserve(rows.size());
        for (const int row : rows) {
            lines.append(line(row));
        }
        return lines.join(QLatin1Char('\n')).toUtf8();
    }));
}

void CopyableLinesView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        copy();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void CopyableLinesView::contextMenuEvent(QContextMenuEvent* event)
{
    // Open while the window goes on: the page that holds the list may be closed or made anew
    // meanwhile, and the menu goes with the list.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copyAction = menu->addAction(m_language.text(UiText::editCopy), this, &CopyableLinesView::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(selectionModel() && selectionModel()->hasSelection());
    menu->addSeparator();
    QAction* all =
        menu->addAction(m_language.text(UiText::editSelectAll), this, &QAbstractItemView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(model() && model()->rowCount() > 0);
    menu->popup(event->globalPos());
    event->accept();
}
