#pragma once

#include "Models/AppLanguage.h"
#include "Views/Shared/SettingsSaveBar.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

// The pages that select many items at once (applications, websites, the dashboard) share these:
// a round check on each row, a summary line with "clear", the bar that pins or adds to the dock,
// and the result line kept once the selection is gone. They hold no state of their own beyond what
// they show; the pages own the selection and the last status.

// The row's check: a filled check while selected, an empty circle otherwise.
class BulkSelectionCheckbox : public QAbstractButton {
    Q_OBJECT

public:
    BulkSelectionCheckbox(const QString& title, AppLanguage language, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return {28, 28}; }

signals:
    void toggleRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncTexts();

    QString m_title;
    AppLanguage m_language;
    bool m_selected = false;
};

// "N件を選択中" and a link that clears the selection, under a divider.
class BulkSelectionSummaryRow : public QWidget {
    Q_OBJECT

public:
    BulkSelectionSummaryRow(AppLanguage language, QWidget* parent = nullptr);
    void setSelectedCount(int count);
    QLabel* countLabel() const { return m_count; }
    QPushButton* clearButton() const { return m_clear; }

signals:
    void clearRequested();

private:
    AppLanguage m_language;
    QLabel* m_count;
    QPushButton* m_clear;
};

// A save bar whose primary action adds the selection to the dock, with "pin" beside it.
class BulkDockPinBar : public SettingsSaveBar {
    Q_OBJECT

public:
    // `extra`: the page's own controls, placed after the pin button (may be null).
    BulkDockPinBar(AppLanguage language, bool showsCount, bool bindsReturnKey, QWidget* extra = nullptr,
                   QWidget* parent = nullptr);
    void setSelectedCount(int count);
    void setPinDisabled(bool disabled);
    QPushButton* pinButton() const { return m_pin; }
    QLabel* countLabel() const { return m_count; }

signals:
    void pinRequested();
    void addToDockRequested();

private:
    void sync();

    AppLanguage m_language;
    bool m_showsCount;
    int m_selectedCount = 0;
    bool m_pinDisabled = false;
    QPushButton* m_pin;
    QLabel* m_count;
};

// The last result, kept under the list once nothing is selected.
class BulkStatusFooter : public QWidget {
    Q_OBJECT

public:
    explicit BulkStatusFooter(QWidget* parent = nullptr);
    void setStatus(const SettingsSaveBarStatus& status);
    QLabel* textLabel() const { return m_text; }
    // The line's colour: green for a result, red for an error, each for light and dark.
    static QColor color(bool isError, bool dark);

protected:
    void changeEvent(QEvent* event) override;

private:
    void syncLook();

    SettingsSaveBarStatus m_status;
    QLabel* m_icon;
    QLabel* m_text;
};
