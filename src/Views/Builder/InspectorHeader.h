#pragma once

#include <QWidget>

class QLabel;

// The inspector's title: a symbol and a semibold title a size above the body text.
class InspectorHeader : public QWidget {
    Q_OBJECT
public:
    InspectorHeader(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    QString title() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshIcon();

    QString m_symbol;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
};
