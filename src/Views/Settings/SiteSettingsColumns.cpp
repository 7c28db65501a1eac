#include "Views/Settings/SiteSettingsColumns.h"

#include "Views/Settings/SettingsColumnBackground.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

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
    m_column->addLayout(searchRow);
    return search;
}

void SiteSettingsColumns::setEditor(QWidget* editor)
{
    m_editorHolder->layout()->addWidget(editor);
}
