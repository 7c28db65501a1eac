#pragma once

#include "Models/ActivityHistoryItem.h"
#include "Models/AppLanguage.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class ElidedLabel;
class QKeyEvent;
class QPainter;
class QScrollArea;

// The recorded runs, newest first, as one tall widget inside the page's scrolling area: each row
// shows the input (at most two lines, cut with "…"), the chosen result and when, how a command
// ended, and a copy button; a divider under every row but the last. Only the rows in view are
// measured and painted, and a change of the history touches only the rows that changed, so a
// thousand inputs of any length cost no more than the few on screen.
//
// Keyboard: one Tab stop; ↑ ↓ Page Up/Down Home End choose a row (scrolled into view and
// ringed), Return, Space or the copy keys copy its input. The input under the pointer can
// be selected with the mouse; the copy keys then copy the part selected.
class ActivityHistoryList : public QWidget {
    Q_OBJECT

public:
    explicit ActivityHistoryList(AppLanguage language, QWidget* parent = nullptr);

    // The list shown; rows whose run is already shown keep what they measured.
    void setItems(const QList<ActivityHistoryItem>& items);
    int rowCount() const { return int(m_rows.size()); }
    // The row the keyboard is on; -1 when there are no rows.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);

    // Where things are at the widget's present width.
    QRect rowRect(int row) const;
    QRect copyButtonRect(int row) const;
    QRect inputRect(int row) const;
    QRect captionRect(int row) const;
    // The outcome's line beside its symbol; null for a run without one.
    QRect outcomeRect(int row) const;
    // The fonts the input and the caption and outcome are drawn in.
    QFont inputFont() const { return m_inputFont; }
    QFont captionFont() const { return m_captionFont; }
    bool hasDividerBelow(int row) const { return row >= 0 && row + 1 < rowCount(); }
    // The lines of the row's input as drawn, and whether part of it is not shown.
    QStringList shownInput(int row) const;
    bool isInputCut(int row) const;
    // The caption and the outcome as drawn (one line each, cut with "…" when too long).
    QString shownCaption(int row) const;
    QString shownOutcome(int row) const;
    // Rows measured for painting since the history or the width last changed (for tests of what a
    // change costs).
    int rowsLaidOut() const { return m_rowsLaidOut; }

    std::function<void(const QString&)> onCopy;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    struct Row {
        ActivityHistoryItem item;
        QString caption;
        QString outcome;
        bool succeeded = false;
        bool inputHasBreak = false;
        // The input's width on one line in the input font; -1 until measured (only short inputs
        // are: a longer one cannot fit any line).
        mutable int inputWidth = -1;
        // What was laid out for painting, at `shownWidth`; -1: nothing yet.
        int shownWidth = -1;
        QStringList inputLines;
        bool inputCut = false;
        QString captionLine;
        QString outcomeLine;
    };
    struct Metrics {
        int oneLine = 0;  // input
        int twoLines = 0; // input
        int caption = 0;
        QSize button;
    };

    Row makeRow(const ActivityHistoryItem& item) const;
    // Draws the row of one run: its symbol, input, caption, outcome, copy button, ring and divider.
    void historyRow(QPainter& painter, int index);
    void remeasure();
    int inputLines(const Row& row, int textWidth) const;
    int rowHeight(const Row& row, int textWidth) const;
    int textWidth(int width) const;
    void relayout();
    const Row& laidOut(int row) const;
    int rowAt(int y) const;
    void ensureVisible(int row);
    // The page's scrolling area the list lies in; null when it lies in none.
    QScrollArea* scrollingArea() const;
    void copy(int row);
    // Whether the key copies: Return, Enter or Space alone, or the copy keys.
    static bool isCopyKey(const QKeyEvent& key);
    void setHover(int row, bool onButton);
    void updateRow(int row);
    void placeSelectableInput(int row);

    AppLanguage m_language;
    QFont m_inputFont;
    QFont m_captionFont;
    Metrics m_metrics;
    mutable std::vector<Row> m_rows;
    // Each row's top at `m_laidOutWidth`, and the bottom of the last as the final entry.
    std::vector<int> m_tops;
    int m_laidOutWidth = -1;
    mutable int m_rowsLaidOut = 0;
    int m_current = -1;
    int m_hover = -1;
    bool m_hoverButton = false;
    int m_pressed = -1;
    // A selectable copy of the input under the pointer, over its painted text.
    QPointer<ElidedLabel> m_selectable;
    int m_selectableRow = -1;
};
