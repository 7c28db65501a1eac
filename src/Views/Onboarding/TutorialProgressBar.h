#pragma once

#include <QWidget>

class TutorialAnimatedValue;

// The tutorial's progress: a faint track and a gradient bar as long as the steps reached.
class TutorialProgressBar : public QWidget {
    Q_OBJECT

public:
    explicit TutorialProgressBar(QWidget* parent = nullptr);

    double fraction() const; // once settled
    void setFraction(double fraction, bool animated);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TutorialAnimatedValue* m_fraction;
};
