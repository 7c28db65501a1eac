#pragma once

#include "Models/AppLanguage.h"

#include <QList>
#include <QObject>
#include <QString>

class ElidedLabel;
class QBoxLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class SettingsSaveBar;

// The pieces the application and website editors share: the scrolling column of groups, the title
// beside the icon and the save bar.
namespace SiteEditorParts {

// The editor's column in a pane narrower than its groups side by side need (a small screen): the
// column's side margins narrow, the rows handed over stack their pieces, the buttons handed over show
// their text on two lines. It turns back as soon as the pane is wide enough again.
class NarrowColumn : public QObject {
public:
    NarrowColumn(QScrollArea* scroll, QWidget* content, QVBoxLayout* column);

    void stacksInNarrowPane(QBoxLayout* row);
    // Sets the button's text, shown on two lines while the column is narrow.
    void setButtonText(QPushButton* button, const QString& text);
    bool isNarrow() const { return m_narrow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Button {
        QPushButton* button;
        QString text;
    };
    void arrange(bool narrow);
    void showButtonText(const Button& button) const;

    QScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_column;
    QList<QBoxLayout*> m_rows;
    QList<Button> m_buttons;
    // What the column needs side by side, measured while it last was.
    int m_wideNeed = 0;
    bool m_narrow = false;
};

struct ScrollingColumn {
    QScrollArea* scroll;
    QWidget* content; // the parent for the column's widgets
    QVBoxLayout* column;
    // How the column gives way in a narrow pane: rows handed to it stack, long buttons take two lines.
    NarrowColumn* narrow;
};

// A scrolling column at most `maxWidth` wide, kept at the left, added to `outer` to take its height.
// It scrolls across only when even its narrow arrangement does not fit the pane.
ScrollingColumn scrollingColumn(QVBoxLayout* outer, int maxWidth, QWidget* parent);
// The selected item's name at the top of the editor: large semibold plain text, cut with "…" (the
// whole name its tooltip) where the pane is narrower.
ElidedLabel* title(const QString& objectName, QWidget* parent);
// The save bar at the foot of the editor (Return saves), named "<prefix>-save-bar" with its
// button "<prefix>-save".
SettingsSaveBar* saveBar(const QString& prefix, AppLanguage language, QWidget* parent);

} // namespace SiteEditorParts
