#include "Views/Scheduling/DestinationPicker.h"

#include "Core/CanonicalText.h"
#include "Core/ScheduleEditRules.h"
#include "Views/Scheduling/EditorSheetParts.h"
#include "Views/Scheduling/SchedulingPermissionBanner.h"
#include "Views/Scheduling/SchedulingText.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>

DestinationPicker::DestinationPicker(AppLanguage language, QWidget* parent)
    : QWidget(parent), m_language(language)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_box = new QComboBox;
    m_box->setMinimumWidth(kMinimumBoxWidth);
    m_box->setAccessibleName(schedulingText(SchedulingText::destinationLabel, language));
    column->addWidget(m_box, 0, Qt::AlignLeft);
    QLabel* missingText = nullptr;
    m_missing = EditorSheetParts::symbolLine(QStringLiteral("exclamationmark.circle"),
                                             palette().color(QPalette::PlaceholderText), missingText);
    missingText->setText(schedulingText(SchedulingText::missingNotice, language));
    column->addWidget(m_missing);
    m_progress = new QProgressBar;
    m_progress->setRange(0, 0);
    m_progress->setMaximumWidth(120);
    m_progress->setMaximumHeight(6);
    m_progress->setTextVisible(false);
    column->addWidget(m_progress);
    m_banner = new SchedulingPermissionBanner;
    column->addWidget(m_banner);
    connect(m_banner, &SchedulingPermissionBanner::requestAccess, this, &DestinationPicker::requestAccess);
    connect(m_banner, &SchedulingPermissionBanner::openSettings, this, &DestinationPicker::openSettings);
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        const QString chosen = m_box->itemData(index).toString();
        if (chosen != m_selection) {
            m_selection = chosen;
            rebuild();
            emit selectionEdited(m_selection);
        }
    });
    rebuild();
}

QString DestinationPicker::defaultLabel(const std::optional<QString>& defaultTitle, AppLanguage language)
{
    return defaultTitle ? schedulingText(SchedulingText::systemDefaultNamed, language, {*defaultTitle})
                        : schedulingText(SchedulingText::systemDefault, language);
}

void DestinationPicker::setSelection(const QString& selection)
{
    m_selection = selection;
    rebuild();
}

void DestinationPicker::setList(const std::optional<SchedulingDestinationList>& list)
{
    m_list = list;
    rebuild();
}

void DestinationPicker::rebuild()
{
    const std::optional<QStringList> titles =
        m_list ? std::optional<QStringList>(m_list->titles) : std::nullopt;
    const bool missing = ScheduleEditRules::isMissingSelection(m_selection, titles);
    const QSignalBlocker blocker(m_box);
    m_box->clear();
    m_box->addItem(defaultLabel(m_list ? m_list->defaultTitle : std::nullopt, m_language), QString());
    if (missing) {
        m_box->addItem(schedulingText(SchedulingText::missingEntry, m_language, {m_selection}), m_selection);
    }
    if (titles) {
        for (const QString& title : *titles) {
            m_box->addItem(title, title);
        }
    }
    fitBoxToEntries();
    // A saved title whose accents are stored otherwise still selects its calendar.
    const int index = m_box->findData(titles ? CanonicalText::find(*titles, m_selection).value_or(m_selection)
                                             : m_selection);
    // Before the list arrives a saved title has no entry yet; the default entry stands in.
    m_box->setCurrentIndex(index >= 0 ? index : 0);
    m_missing->setVisible(missing);
    m_progress->setVisible(!m_list);
    if (m_list) {
        m_banner->setGuidance(m_list->permission);
    } else {
        m_banner->hide();
    }
}

void DestinationPicker::fitBoxToEntries()
{
    // As wide as its longest entry ("システムのデフォルト（リマインダー）", a list's own title), which
    // arrives after the sheet is shown. The box's own size hint leaves the field its label is drawn
    // in a few pixels short of the text, so the width is worked out from that field. A title too
    // long for the card is cut in the box only: the popup is as wide as its entries.
    int longest = 0;
    for (int i = 0; i < m_box->count(); ++i) {
        longest = std::max(longest, m_box->fontMetrics().horizontalAdvance(m_box->itemText(i)));
    }
    QStyleOptionComboBox option;
    option.initFrom(m_box);
    option.rect = QRect(0, 0, kMaximumBoxWidth, m_box->sizeHint().height());
    const int field = m_box->style()
                          ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, m_box)
                          .width();
    // The label is drawn a pixel inside the field on either side.
    const int needed = longest + 2 + (kMaximumBoxWidth - field);
    m_box->setMinimumWidth(std::clamp(needed, kMinimumBoxWidth, kMaximumBoxWidth));
}
