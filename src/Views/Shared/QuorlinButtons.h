#pragma once

#include <QGroupBox>
#include <QPushButton>

// Capsule buttons of the program's look. Both shrink slightly while pressed (not when disabled).
class QuorlinPrimaryButton : public QPushButton {
    Q_OBJECT

public:
    explicit QuorlinPrimaryButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class QuorlinSecondaryButton : public QPushButton {
    Q_OBJECT

public:
    explicit QuorlinSecondaryButton(const QString& text, bool isDestructive = false,
                                    QWidget* parent = nullptr);
    QSize sizeHint() const override;
    bool isDestructive() const { return m_destructive; }
    // A symbol (see SymbolIcons) drawn before the label in the label's colour; empty for none.
    void setSymbol(const QString& symbolName);
    QString symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_destructive;
    QString m_symbol;
};

// A titled group on a glass background (radius 16, padding 16, title semibold above the content).
class QuorlinGroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit QuorlinGroupBox(const QString& title, QWidget* parent = nullptr);

    // The font for what the box holds: the title's is semibold, and its controls would take that
    // weight from the box unless they are given the ordinary one.
    static QFont contentFont();

protected:
    void paintEvent(QPaintEvent* event) override;
};
