#pragma once

#include "Models/AppLanguage.h"
#include "Views/Settings/SettingsText.h"

#include <QList>
#include <QWidget>

#include <array>

class AppSettings;

// "ランチャーの一覧": four pickers that size the launcher's list. Each offers a fixed list of values
// and stores the chosen one at once; a stored value outside the list shows no choice and stays
// as it is until the user picks one.
class DisplaySettingsSection : public QWidget {
    Q_OBJECT

public:
    enum class Row { visibleRows, recentItems, pinnedItems, resultLimit };

    DisplaySettingsSection(AppSettings& settings, QWidget* parent = nullptr);

    static std::array<Row, 4> rows();
    static QList<int> options(Row row);
    static QString optionLabel(Row row, int value, AppLanguage language);
    static int value(Row row, const AppSettings& settings);
    static void setValue(Row row, AppSettings& settings, int value);
};
