#pragma once

#include <QWidget>

class QVBoxLayout;

// The glass card every tutorial demonstration sits in: radius 15, its content 16 pixels inside.
class TutorialCard : public QWidget {
    Q_OBJECT

public:
    explicit TutorialCard(int spacing, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }

    // The content in a card when `isOn`, or the content alone.
    static QWidget* optional(QWidget* content, bool isOn);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
};
