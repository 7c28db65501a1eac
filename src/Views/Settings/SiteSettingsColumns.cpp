/*
 * Lays a page out as a list column, a divider line and an editor that takes the remaining width.
 * An event filter on the page recomputes the list's width when the page is resized or shown, so
 * the list shrinks before the editor falls under its least width. The constructor gives the list
 * its layout before installing that filter, which reads the layout's minimum size.
 */
#include "Views/Settings/SiteSettingsColumns.h"

#include "Views/Settings/SettingsColumnBackground.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The width below which the editor column would have to scroll across: the list column gives way
// down to its own least width before the editor does.
constexpr int kSiteEditorLeastWidth = 300;

// Keeps the list column at its width while the page has room for the editor beside it, and
// narrower (never below what its own rows need) when the page is small.
class SiteListWidthKeeper : public QObject {
public:
    // Being a child of the page, the keeper is deleted with it, so no pointer to it is kept.
    SiteListWidthKeeper(QWidget* page, QWidget* list, QWidget* divider, int width)
        : QObject(page), m_page(page), m_list(list), m_divider(divider), m_width(width)
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_page && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            // Capping the minimum at the wanted width keeps the lower bound of `clamp` from
            // exceeding the upper one, which would be undefined. It is read on each event, so rows
            // added later count.
            const int least = std::min(m_width, m_list->layout()->minimumSize().width());
            const int room = m_page->width() - m_divider->sizeHint().width() - kSiteEditorLeastWidth;
            // With a width of 280, a minimum of 220 and a divider 1 wide, a page of 700 gives 280,
            // one of 550 gives 249 and one of 400 gives 220.
            const int width = std::clamp(room, least, m_width);
            // Setting the width only when it differs avoids needless layout passes.
            if (m_list->width() != width || m_list->minimumWidth() != width) {
                m_list->setFixedWidth(width);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_page;
    QWidget* m_list;
    QWidget* m_divider;
    int m_width;
};

} // namespace

SiteSettingsColumns::SiteSettingsColumns(QWidget* page, const QString& title, int listWidth)
{
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_list = new SettingsColumnBackground(SettingsColumnBackground::Column::list, page);
    m_list->setFixedWidth(listWidth);
    m_column = new QVBoxLayout(m_list);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_header = new QHBoxLayout;
    m_header->setContentsMargins(16, 16, 16, 16);
    m_header->setSpacing(8);
    auto* titleLabel = new QLabel(title, m_list);
    QFont headline = titleLabel->font();
    headline.setWeight(QFont::DemiBold);
    headline.setPointSizeF(headline.pointSizeF() * 1.15);
    titleLabel->setFont(headline);
    m_header->addWidget(titleLabel);
    m_header->addStretch(1);
    m_column->addLayout(m_header);
    row->addWidget(m_list);

    auto* divider = new QFrame(page);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    row->addWidget(divider);
    new SiteListWidthKeeper(page, m_list, divider, listWidth);
    m_editorHolder = new SettingsColumnBackground(SettingsColumnBackground::Column::editor, page);
    auto* editorColumn = new QVBoxLayout(m_editorHolder);
    editorColumn->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_editorHolder, 1);
}

QLineEdit* SiteSettingsColumns::addSearchField(const QString& objectName, const QString& placeholder)
{
    auto* search = new QLineEdit(m_list);
    search->setObjectName(objectName);
    search->setPlaceholderText(placeholder);
    search->setClearButtonEnabled(true);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 0, 16, 0);
    searchRow->addWidget(search);
    // The row is appended, so call this before adding the list's rows if the field is to sit right
    // under the title.
    m_column->addLayout(searchRow);
    return search;
}

void SiteSettingsColumns::setEditor(QWidget* editor)
{
    // Adds below whatever the holder already has; an earlier editor is not removed.
    m_editorHolder->layout()->addWidget(editor);
}
