/*
 * Builds one line with a title, a detail text and a picker for each display limit. The static
 * functions hold what differs between the rows: the order, the values on offer, their labels and
 * the setting behind each. The constructor only walks through rows() and joins these together. A
 * choice goes through setValue() to the settings, and a change there is read back with value()
 * into the picker, so the settings remain the one place the numbers are kept.
 */
#include "Views/Settings/DisplaySettingsSection.h"

#include "Models/AppSettings.h"
#include "Views/Settings/SettingsWidgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// No default case, so that a compiler can warn when a new Row is not handled. The return after the
// switch serves only a value outside the enumeration.
SettingsText titleOf(DisplaySettingsSection::Row row)
{
    switch (row) {
    case DisplaySettingsSection::Row::visibleRows:
        return SettingsText::rowsTitle;
    case DisplaySettingsSection::Row::recentItems:
        return SettingsText::recentTitle;
    case DisplaySettingsSection::Row::pinnedItems:
        return SettingsText::pinnedTitle;
    case DisplaySettingsSection::Row::resultLimit:
        return SettingsText::resultTitle;
    }
    return SettingsText::rowsTitle;
}

// Follows the same cases as titleOf(); a new Row needs an entry in both.
SettingsText detailOf(DisplaySettingsSection::Row row)
{
    switch (row) {
    case DisplaySettingsSection::Row::visibleRows:
        return SettingsText::rowsDetail;
    case DisplaySettingsSection::Row::recentItems:
        return SettingsText::recentDetail;
    case DisplaySettingsSection::Row::pinnedItems:
        return SettingsText::pinnedDetail;
    case DisplaySettingsSection::Row::resultLimit:
        return SettingsText::resultDetail;
    }
    return SettingsText::rowsDetail;
}

} // namespace

// The order here is the order on screen. A Row missing from this list gets no line, and the
// array's size is part of the type, so adding one changes the header too.
std::array<DisplaySettingsSection::Row, 4> DisplaySettingsSection::rows()
{
    return {Row::visibleRows, Row::recentItems, Row::pinnedItems, Row::resultLimit};
}

// The 0 offered for recent and pinned items is not a plain count; optionLabel() gives it a meaning
// of its own for each.
QList<int> DisplaySettingsSection::options(Row row)
{
    switch (row) {
    case Row::visibleRows:
        return {5, 7, 10, 12};
    case Row::recentItems:
    case Row::pinnedItems:
        return {0, 3, 5, 8, 10};
    case Row::resultLimit:
        return {30, 60, 100, 150};
    }
    return {};
}

// Zero is worded by row: for recent items it reads as not shown, for pinned items as all of them.
// Other values get a unit, so 5 becomes "5" put into rowsUnit for visibleRows and into itemsUnit
// for the rest.
QString DisplaySettingsSection::optionLabel(Row row, int value, AppLanguage language)
{
    if (value == 0 && row == Row::recentItems) {
        return settingsText(SettingsText::doNotShow, language);
    }
    if (value == 0 && row == Row::pinnedItems) {
        return settingsText(SettingsText::all, language);
    }
    const SettingsText unit = row == Row::visibleRows ? SettingsText::rowsUnit : SettingsText::itemsUnit;
    return settingsText(unit, language, {QString::number(value)});
}

// Must read the same setting that setValue() writes for a row, or a picker would jump back to
// another number after a choice.
int DisplaySettingsSection::value(Row row, const AppSettings& settings)
{
    switch (row) {
    case Row::visibleRows:
        return settings.emptyStateVisibleRows();
    case Row::recentItems:
        return settings.recentItemLimit();
    case Row::pinnedItems:
        return settings.pinnedItemLimit();
    case Row::resultLimit:
        return settings.resultLimit();
    }
    return 0;
}

// Passes the number on as given, without checking it against options().
void DisplaySettingsSection::setValue(Row row, AppSettings& settings, int value)
{
    switch (row) {
    case Row::visibleRows:
        settings.setEmptyStateVisibleRows(value);
        break;
    case Row::recentItems:
        settings.setRecentItemLimit(value);
        break;
    case Row::pinnedItems:
        settings.setPinnedItemLimit(value);
        break;
    case Row::resultLimit:
        settings.setResultLimit(value);
        break;
    }
}

// The handlers below keep a reference to `settings`, which therefore has to outlive the pickers.
DisplaySettingsSection::DisplaySettingsSection(AppSettings& settings, QWidget* parent) : QWidget(parent)
{
    const AppLanguage language = settings.appLanguage();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* content = nullptr;
    outer->addWidget(
        SettingsWidgets::groupBox(settingsText(SettingsText::displayGroup, language), 10, content, this));
    bool first = true;
    for (Row row : rows()) {
        if (!first) {
            // Put before each row but the first, so four rows get three dividers and none at the
            // edges.
            content->addWidget(SettingsWidgets::divider());
        }
        first = false;
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new QLabel(settingsText(titleOf(row), language));
        texts->addWidget(title);
        texts->addWidget(SettingsWidgets::caption(settingsText(detailOf(row), language)));
        line->addLayout(texts, 1);
        auto* picker = new QComboBox;
        // Built from the enumerator's number, so reordering Row renames the pickers.
        picker->setObjectName(QStringLiteral("display-picker-%1").arg(int(row)));
        picker->setAccessibleName(title->text());
        picker->setFixedWidth(130);
        // The number travels as item data beside its label, so selecting and storing never depend
        // on the translated text.
        for (int option : options(row)) {
            picker->addItem(optionLabel(row, option, language), option);
        }
        SettingsWidgets::selectData(picker, value(row, settings));
        // activated is sent only for the user's choice, so selectData() calls from code do not
        // write to the settings again and no loop arises. `row` and `picker` are copied because
        // both change with each turn of the loop.
        connect(picker, &QComboBox::activated, picker, [&settings, row, picker](int index) {
            setValue(row, settings, picker->itemData(index).toInt());
        });
        // A change made elsewhere shows here at once.
        connect(&settings, &AppSettings::emptyStateVisibleRowsChanged, picker,
                [&settings, row, picker] { SettingsWidgets::selectData(picker, value(row, settings)); });
        // Every picker listens to all four signals and reads its own setting again; a signal meant
        // for another row just selects the same entry once more. With the picker as context, the
        // connections end when it is deleted.
        connect(&settings, &AppSettings::recentItemLimitChanged, picker,
                [&settings, row, picker] { SettingsWidgets::selectData(picker, value(row, settings)); });
        connect(&settings, &AppSettings::pinnedItemLimitChanged, picker,
                [&settings, row, picker] { SettingsWidgets::selectData(picker, value(row, settings)); });
        connect(&settings, &AppSettings::resultLimitChanged, picker,
                [&settings, row, picker] { SettingsWidgets::selectData(picker, value(row, settings)); });
        line->addWidget(picker);
        content->addLayout(line);
    }
}
