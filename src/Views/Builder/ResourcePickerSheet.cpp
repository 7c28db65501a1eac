#include "Views/Builder/ResourcePickerSheet.h"

#include "Core/Builder/BuilderText.h"
#include "Views/Settings/SheetParts.h"
#include "Views/Shared/CappedLines.h"
#include "Views/Shared/SymbolIcons.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ResourcePickerSheet::ResourcePickerSheet(AppLanguage language, const QString& title, const QString& detail,
                                         const QString& searchPlaceholder, QWidget* parent)
    : QDialog(parent), m_language(language)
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
    m_search->setPlaceholderText(searchPlaceholder);
    m_search->setClearButtonEnabled(true);
    auto* searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(16, 16, 16, 8);
    searchRow->addWidget(m_search);
    m_status = new QLabel;
    m_status->setForegroundRole(QPalette::PlaceholderText);
    m_status->hide();
    searchRow->addWidget(m_status);
    layout->addLayout(searchRow);
    connect(m_search, &QLineEdit::textChanged, this, [this] { refill(); });

    m_items = new QListWidget;
    m_items->setFrameShape(QFrame::NoFrame);
    m_items->setMovement(QListView::Static);
    m_items->setResizeMode(QListView::Adjust);
    m_items->setSelectionMode(QAbstractItemView::SingleSelection);
    m_items->setWordWrap(true);
    auto* itemsRow = new QVBoxLayout;
    itemsRow->setContentsMargins(16, 0, 16, 16);
    itemsRow->addWidget(m_items, 1);
    m_empty = new QLabel;
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setForegroundRole(QPalette::PlaceholderText);
    m_empty->hide();
    itemsRow->addWidget(m_empty, 1);
    layout->addLayout(itemsRow, 1);
    connect(m_items, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(m_items->row(item)); });
    connect(m_items, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { choose(m_items->row(item)); });
    // The rows come from the picker built on this frame, once it exists.
    applyDisplayMode(DisplayMode::grid);
    m_search->setFocus();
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
    if (mode == DisplayMode::grid) {
        // Tiles: the icon beside the name, as many across as fit.
        m_items->setViewMode(QListView::ListMode);
        m_items->setFlow(QListView::LeftToRight);
        m_items->setWrapping(true);
        m_items->setIconSize(QSize(40, 40));
        m_items->setGridSize(QSize(200, 68));
        m_items->setSpacing(0);
    } else {
        m_items->setViewMode(QListView::ListMode);
        m_items->setFlow(QListView::TopToBottom);
        m_items->setWrapping(false);
        m_items->setIconSize(QSize(30, 30));
        m_items->setGridSize(QSize());
        m_items->setSpacing(3);
    }
}

void ResourcePickerSheet::refill()
{
    m_items->clear();
    const QList<Row> shown = rows();
    // A name takes two lines at most, an address or a path one; the tooltip shows both whole.
    const int textWidth =
        (m_mode == DisplayMode::grid ? m_items->gridSize().width() : m_items->viewport()->width()) -
        m_items->iconSize().width() - 24;
    for (const Row& row : shown) {
        const QString name = CappedLines::lines(row.title, m_items->font(), textWidth, 2).lines.join('\n');
        const QString detail = CappedLines::lines(row.detail, m_items->font(), textWidth, 1).lines.join('\n');
        auto* item = new QListWidgetItem(row.icon, m_mode == DisplayMode::list && !row.detail.isEmpty()
                                                       ? name + QLatin1Char('\n') + detail
                                                       : name);
        item->setToolTip(row.detail.isEmpty() ? row.title : row.title + QLatin1Char('\n') + row.detail);
        item->setData(Qt::UserRole, row.title);
        item->setSizeHint(m_mode == DisplayMode::grid ? QSize(196, 64) : QSize(0, 48));
        m_items->addItem(item);
    }
    const QString query = m_search->text().trimmed();
    m_empty->setText(query.isEmpty() ? builderText(BuilderText::noResults, m_language)
                                     : builderText(BuilderText::noResults, m_language) + QLatin1Char('\n') +
                                           builderText(BuilderText::noResultsFor, m_language, {query}));
    m_empty->setVisible(shown.isEmpty() && !m_status->isVisible());
    m_items->setVisible(!shown.isEmpty());
}

QStringList ResourcePickerSheet::shownTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_items->count(); ++i) {
        titles.append(m_items->item(i)->data(Qt::UserRole).toString());
    }
    return titles;
}

void ResourcePickerSheet::choose(int row)
{
    if (row < 0 || row >= m_items->count()) {
        return;
    }
    chosen(row);
    accept();
}
