#include "Views/Builder/ResourcePickerSheet.h"

#include "Core/Builder/BuilderText.h"
#include "Views/Settings/SheetParts.h"
#include "Views/Shared/CappedLines.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QAbstractListModel>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum ResourcePickerRole { resourcePickerTitleRole = Qt::UserRole, resourcePickerDetailRole };

constexpr int kResourcePickerTilePadding = 11; // left and right of a tile's content
constexpr int kResourcePickerTileInset = 8;    // above and below it
constexpr int kResourcePickerIconToText = 12;
constexpr int kResourcePickerNameToDetail = 2;
constexpr int kResourcePickerNameLines = 2;
constexpr int kResourcePickerGridGap = 10;
constexpr int kResourcePickerListGap = 7;
constexpr int kResourcePickerContentInset = 16; // between the sheet's edge and the tiles

// A tile's name: at most `maxLines` lines, the last ending in "…" when the rest does not fit.
QStringList resourcePickerNameLines(const QString& text, const QFont& font, int width, int maxLines)
{
    return CappedLines::lines(text, font, width, maxLines).lines;
}

// A tile's detail (an address, a path) on one line, ending in "…" when it does not fit.
QString resourcePickerDetailLine(const QString& text, const QFont& font, int width)
{
    return CappedLines::line(text, font, width);
}

} // namespace

// Draws one tile: the rounded fill (and outline), the picture, the name's lines and the detail,
// and the focus ring on the tile the keyboard is on (Return chooses it).
class ResourcePickerSheet::TileDelegate : public QStyledItemDelegate {
public:
    explicit TileDelegate(ResourcePickerSheet& sheet) : QStyledItemDelegate(&sheet), m_sheet(sheet) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int width = std::max(1, m_sheet.m_tileWidth);
        const TileLayout layout =
            m_sheet.tileLayout(QRect(0, 0, width, 0), index.data(resourcePickerTitleRole).toString(),
                               index.data(resourcePickerDetailRole).toString());
        return {width, layout.height + m_sheet.gapBelowTile()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TileLook& look = m_sheet.m_look;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect place = m_sheet.tileRect(option.rect);
        const QRectF tile = QRectF(place).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath shape = QuorlinVisualTheme::roundedRect(tile, look.cornerRadius);
        const QColor tint = look.tint.isValid() ? look.tint : option.palette.color(QPalette::Text);
        QColor fill = tint;
        fill.setAlphaF(float(look.fillOpacity));
        painter->fillPath(shape, fill);
        if (look.outlineOpacity > 0) {
            QColor outline = tint;
            outline.setAlphaF(float(look.outlineOpacity));
            painter->setPen(QPen(outline, 1));
            painter->drawPath(shape);
        }
        const TileLayout layout = m_sheet.tileLayout(place, index.data(resourcePickerTitleRole).toString(),
                                                     index.data(resourcePickerDetailRole).toString());
        if (!m_sheet.paintIcon(*painter, index.row(), layout.icon)) {
            index.data(Qt::DecorationRole).value<QIcon>().paint(painter, layout.icon);
        }
        for (qsizetype i = 0; i < layout.lines.size(); ++i) {
            CappedLines::draw(
                *painter, layout.lines[i],
                option.palette.color(i < layout.nameLineCount ? QPalette::Text : QPalette::PlaceholderText));
        }
        if ((option.state & QStyle::State_HasFocus) && FocusRing::showsFocus(option.widget)) {
            QuorlinVisualTheme::paintFocusRing(*painter, tile, look.cornerRadius,
                                               ColorSchemes::fromPalette(option.palette));
        }
        painter->restore();
    }

private:
    ResourcePickerSheet& m_sheet;
};

// The rows for the current search. A list of tens of thousands of sites is a list of their texts:
// no object is made per row, and a row's tool tip is put together when it is asked for.
class ResourcePickerSheet::RowModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(Rows rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.count);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.count) {
            return {};
        }
        const Row row = m_rows.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case resourcePickerTitleRole:
            return row.title;
        case resourcePickerDetailRole:
            return row.detail;
        case Qt::DecorationRole:
            return row.icon;
        case Qt::ToolTipRole:
            // The whole name and detail, wherever the tile cuts them.
            return row.detail.isEmpty() ? row.title : row.title + QLatin1Char('\n') + row.detail;
        default:
            return {};
        }
    }

private:
    Rows m_rows;
};

ResourcePickerSheet::ResourcePickerSheet(AppLanguage language, const QString& title, const QString& detail,
                                         const QString& searchPlaceholder, const TileLook& look,
                                         QWidget* parent)
    : QDialog(parent), m_language(language), m_look(look)
{
    setWindowTitle(title);
    setMinimumSize(700, 520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 20);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(SheetParts::titleLabel(title, 1.35));
    auto* detailLabel = new QLabel(detail);
    detailLabel->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(detailLabel);
    header->addLayout(titles, 1);

    auto* modeLabel = new QLabel(builderText(BuilderText::display, language));
    modeLabel->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(modeLabel);
    auto* modes = new QButtonGroup(this);
    const auto modeButton = [&](BuilderText text, const char* symbol) {
        auto* button = new QToolButton;
        button->setText(builderText(text, language));
        button->setIcon(SymbolIcons::icon(QString::fromLatin1(symbol)));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(true);
        button->setAutoRaise(true);
        modes->addButton(button);
        header->addWidget(button);
        return button;
    };
    m_grid = modeButton(BuilderText::grid, "square.grid.2x2");
    m_list = modeButton(BuilderText::list, "list.bullet");
    m_grid->setChecked(true);
    connect(m_grid, &QToolButton::clicked, this, [this] { setDisplayMode(DisplayMode::grid); });
    connect(m_list, &QToolButton::clicked, this, [this] { setDisplayMode(DisplayMode::list); });

    auto* close = new QPushButton(builderText(BuilderText::close, language));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addSpacing(8);
    header->addWidget(close);
    layout->addLayout(header);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("picker-search"));
    m_search->setPlaceholderText(searchPlaceholder);
    m_search->setClearButtonEnabled(true);
    auto* searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(16, 16, 16, 8);
    searchRow->addWidget(m_search);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("picker-status"));
    m_status->setForegroundRole(QPalette::PlaceholderText);
    m_status->hide();
    searchRow->addWidget(m_status);
    layout->addLayout(searchRow);
    connect(m_search, &QLineEdit::textChanged, this, [this] { refill(); });

    m_items = new QListView;
    m_rows = new RowModel(m_items);
    m_items->setModel(m_rows);
    m_items->setFrameShape(QFrame::NoFrame);
    m_items->setMovement(QListView::Static);
    m_items->setResizeMode(QListView::Adjust);
    m_items->setSelectionMode(QAbstractItemView::SingleSelection);
    m_items->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_items->setItemDelegate(new TileDelegate(*this));
    m_items->viewport()->installEventFilter(this);
    auto* itemsRow = new QVBoxLayout;
    m_itemsRow = itemsRow;
    itemsRow->addWidget(m_items, 1);
    m_empty = new QLabel;
    m_empty->setObjectName(QStringLiteral("picker-empty"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setForegroundRole(QPalette::PlaceholderText);
    m_empty->hide();
    itemsRow->addWidget(m_empty, 1);
    layout->addLayout(itemsRow, 1);
    connect(m_items, &QListView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    connect(m_items, &QListView::activated, this, [this](const QModelIndex& index) { choose(index.row()); });
    // The rows come from the picker built on this frame, once it exists.
    applyDisplayMode(DisplayMode::grid);
    m_search->setFocus();
}

bool ResourcePickerSheet::paintIcon(QPainter&, int, const QRect&) const
{
    return false;
}

QString ResourcePickerSheet::searchText() const
{
    return m_search->text();
}

void ResourcePickerSheet::setSearchText(const QString& text)
{
    m_search->setText(text);
}

void ResourcePickerSheet::setDisplayMode(DisplayMode mode)
{
    applyDisplayMode(mode);
    refill();
}

void ResourcePickerSheet::applyDisplayMode(DisplayMode mode)
{
    m_mode = mode;
    (mode == DisplayMode::grid ? m_grid : m_list)->setChecked(true);
    const bool grid = mode == DisplayMode::grid;
    m_items->setFlow(grid ? QListView::LeftToRight : QListView::TopToBottom);
    m_items->setWrapping(grid);
    // Every grid tile is as tall as a two-line name needs, so that rows line up.
    m_items->setUniformItemSizes(grid);
    // A list row is as tall as its own name needs: measuring tens of thousands of names at once
    // would hold the window, so they are laid out a part at a time.
    m_items->setLayoutMode(grid ? QListView::SinglePass : QListView::Batched);
    // The grid's spacing goes around every tile, so half of it lies between two and at the
    // edges; the list's rows carry their gap below them instead.
    const int around = grid ? kResourcePickerGridGap / 2 : 0;
    m_items->setSpacing(around);
    const int inset = kResourcePickerContentInset - around;
    m_itemsRow->setContentsMargins(inset, 0, inset, inset - gapBelowTile());
    m_tileWidth = 0;
    fitTilesToWidth();
}

void ResourcePickerSheet::fitTilesToWidth()
{
    int room = m_items->viewport()->width();
    const int around = 2 * m_items->spacing();
    int width = room - around;
    if (m_mode == DisplayMode::grid) {
        // A list that wraps its items keeps the room of a scroll bar free whether one shows or
        // not, so that its columns do not change as one comes and goes.
        const QScrollBar* bar = m_items->verticalScrollBar();
        room = m_items->maximumViewportSize().width() -
               (bar->isHidden() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar));
        // The list lays a row out from its spacing at the edge, each tile taking its width and the
        // spacing on both sides, and wraps the tile that would end past the room.
        const int edge = m_items->spacing();
        const int columns = std::max(1, (room - edge) / (m_look.minimumColumnWidth + around));
        width = (room - edge) / columns - around;
    }
    width = std::max(width, 1);
    if (width != m_tileWidth) {
        m_tileWidth = width;
        m_items->doItemsLayout();
    }
}

bool ResourcePickerSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_items->viewport() && event->type() == QEvent::Resize) {
        fitTilesToWidth();
    }
    return QDialog::eventFilter(watched, event);
}

int ResourcePickerSheet::gapBelowTile() const
{
    return m_mode == DisplayMode::list ? kResourcePickerListGap : 0;
}

QRect ResourcePickerSheet::tileRect(const QRect& cell) const
{
    return cell.adjusted(0, 0, 0, -gapBelowTile());
}

QFont ResourcePickerSheet::nameFont() const
{
    QFont font = m_items->font();
    font.setWeight(m_look.nameWeight);
    return font;
}

QFont ResourcePickerSheet::detailFont() const
{
    QFont font = m_items->font();
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * 0.85);
    } else {
        font.setPixelSize(std::max(1, qRound(font.pixelSize() * 0.85)));
    }
    return font;
}

ResourcePickerSheet::TileLayout ResourcePickerSheet::tileLayout(const QRect& rect, const QString& name,
                                                                const QString& detail) const
{
    TileLayout layout;
    const int side = form().iconSide;
    const int textLeft = rect.left() + kResourcePickerTilePadding + side + kResourcePickerIconToText;
    const int textWidth = std::max(1, rect.right() - kResourcePickerTilePadding - textLeft + 1);
    const QFont nameFont = this->nameFont();
    const QFont detailFont = this->detailFont();
    const QStringList nameLines =
        resourcePickerNameLines(name, nameFont, textWidth, kResourcePickerNameLines);
    const QString detailLine = showsDetail() && !detail.isEmpty()
                                   ? resourcePickerDetailLine(detail, detailFont, textWidth)
                                   : QString();
    // Lines as tall as they are drawn, Japanese included.
    const int nameLine = CappedLines::drawnHeight(nameFont);
    const int detailHeight = kResourcePickerNameToDetail + CappedLines::drawnHeight(detailFont);
    const int textHeight = int(nameLines.size()) * nameLine + (detailLine.isEmpty() ? 0 : detailHeight);
    // A grid tile makes room for the longest name it can show; a list row for its own.
    const int roomHeight = m_mode == DisplayMode::grid
                               ? kResourcePickerNameLines * nameLine + (showsDetail() ? detailHeight : 0)
                               : textHeight;
    layout.height = std::max(form().minimumHeight, 2 * kResourcePickerTileInset + std::max(side, roomHeight));
    const int height = rect.height() > 0 ? rect.height() : layout.height;
    layout.icon =
        QRect(rect.left() + kResourcePickerTilePadding, rect.top() + (height - side) / 2, side, side);
    int top = rect.top() + (height - textHeight) / 2;
    for (const QString& line : nameLines) {
        layout.lines.append({QRect(textLeft, top, textWidth, nameLine), nameFont, line});
        top += nameLine;
    }
    layout.nameLineCount = int(nameLines.size());
    if (!detailLine.isEmpty()) {
        layout.lines.append({QRect(textLeft, top + kResourcePickerNameToDetail, textWidth,
                                   detailHeight - kResourcePickerNameToDetail),
                             detailFont, detailLine});
    }
    return layout;
}

ResourcePickerSheet::Rows ResourcePickerSheet::listed(QList<Row> rows)
{
    const qsizetype count = rows.size();
    return {count, [rows = std::move(rows)](qsizetype place) { return rows.at(place); }};
}

void ResourcePickerSheet::refill()
{
    m_rows->setRows(rows());
    const bool none = m_rows->rowCount() == 0;
    const QString query = m_search->text().trimmed();
    // While the status line says the list is still coming (asked before the sheet is shown too:
    // whether it is to show, not whether it shows), the place of the results stays blank: nothing
    // has been looked in yet.
    const bool coming = !m_status->isHidden();
    m_empty->setText(coming            ? QString()
                     : query.isEmpty() ? builderText(BuilderText::noResults, m_language)
                                       : builderText(BuilderText::noResults, m_language) + QLatin1Char('\n') +
                                             builderText(BuilderText::noResultsFor, m_language, {query}));
    m_empty->setVisible(none);
    m_items->setVisible(!none);
}

QStringList ResourcePickerSheet::shownTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_rows->rowCount(); ++i) {
        titles.append(m_rows->index(i).data(resourcePickerTitleRole).toString());
    }
    return titles;
}

QList<CappedLines::DrawnLine> ResourcePickerSheet::tileText(int row) const
{
    if (row < 0 || row >= m_rows->rowCount()) {
        return {};
    }
    const QModelIndex index = m_rows->index(row);
    return tileLayout(tileRect(m_items->visualRect(index)), index.data(resourcePickerTitleRole).toString(),
                      index.data(resourcePickerDetailRole).toString())
        .lines;
}

QStringList ResourcePickerSheet::tileLines(int row) const
{
    QStringList lines;
    for (const CappedLines::DrawnLine& line : tileText(row)) {
        lines << line.text;
    }
    return lines;
}

void ResourcePickerSheet::choose(int row)
{
    if (row < 0 || row >= m_rows->rowCount()) {
        return;
    }
    chosen(row);
    accept();
}
