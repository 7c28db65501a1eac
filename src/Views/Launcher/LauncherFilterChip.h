#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

class QMenu;

// One capsule of the filter bar: a symbol, a word and, on the menu chips, a chevron. Active chips
// take their colour (text, a faint fill, a stronger outline); inactive ones are grey.
class LauncherFilterChip : public QAbstractButton {
    Q_OBJECT

public:
    enum class Inactive { secondary, tertiary };

    LauncherFilterChip(QString symbolName, bool hasChevron, QWidget* parent = nullptr);

    void setActive(bool active, const QColor& activeColor, Inactive inactiveStyle);
    bool isActive() const { return m_active; }
    // A menu chip opens this menu under itself when clicked.
    void setMenu(QMenu* menu) { m_menu = menu; }
    QMenu* menu() const { return m_menu; }

    // The room inside the capsule before the symbol and after the word (or chevron).
    void setPadding(int padding);
    int padding() const { return m_padding; }
    // The chip's width with that room: always the whole word.
    int widthWith(int padding) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int height = 22;
    static constexpr int launcherPadding = 10;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor foreground() const;

    QString m_symbolName;
    bool m_hasChevron = false;
    bool m_active = false;
    int m_padding = launcherPadding;
    QColor m_activeColor;
    Inactive m_inactiveStyle = Inactive::secondary;
    QMenu* m_menu = nullptr;
};
