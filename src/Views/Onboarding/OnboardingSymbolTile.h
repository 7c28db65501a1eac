#pragma once

#include <QString>
#include <QWidget>

// A symbol in the accent colour, centred on a faint rounded square: the tutorial step's tile and
// the guide's tutorial card.
class OnboardingSymbolTile : public QWidget {
    Q_OBJECT

public:
    OnboardingSymbolTile(const QString& symbolName, int size, int symbolSize, qreal radius,
                         QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_symbolSize;
    qreal m_radius;
};
