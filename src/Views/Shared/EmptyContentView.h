#pragma once

#include <QWidget>

class QLabel;

// What a list shows when it has nothing to show: a large symbol in the secondary colour, a title
// in semibold and a description under it, all centred. The texts change with the reason (nothing
// there yet, or nothing matching a search).
class EmptyContentView : public QWidget {
    Q_OBJECT

public:
    explicit EmptyContentView(QWidget* parent = nullptr);

    void setContent(const QString& symbol, const QString& title, const QString& description);
    const QString& symbol() const { return m_symbol; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* descriptionLabel() const { return m_description; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void drawSymbol();

    QString m_symbol;
    QLabel* m_picture = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
};
