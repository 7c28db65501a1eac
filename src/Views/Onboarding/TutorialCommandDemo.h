#pragma once

#include "Core/TutorialTimeline.h"
#include "Models/AppLanguage.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class TutorialAnimatedValue;
class TutorialDemoLoop;

// A sample command as a card: its name and numbered steps, ticked off one after another from the
// top (the last ticked one a little larger), held, then cleared; over and over while on screen.
// With animations off every step stands ticked.
class TutorialCommandDemo : public QWidget {
    Q_OBJECT

public:
    TutorialCommandDemo(const QString& name, QStringList steps, AppLanguage language, bool showsCard,
                        std::function<bool()> reducesMotion, QWidget* parent = nullptr);

    int done() const { return m_done; }
    bool isLooping() const;
    // The scale the step's mark is drawn at once settled: 1.2 for the step ticked last.
    double markScale(int step) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setDone(int done, const TutorialTimeline::Motion& motion);
    int contentHeight() const;

    QString m_name;
    QStringList m_steps;
    AppLanguage m_language;
    bool m_showsCard;
    std::function<bool()> m_reducesMotion;
    int m_done = 0;
    QList<TutorialAnimatedValue*> m_scales;
    TutorialDemoLoop* m_loop;
};

// The tutorial's closing badge: a seal that springs into view once, beside two lines.
class TutorialReadyBadge : public QWidget {
    Q_OBJECT

public:
    TutorialReadyBadge(AppLanguage language, std::function<bool()> reducesMotion, QWidget* parent = nullptr);

    bool isShown() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    AppLanguage m_language;
    std::function<bool()> m_reducesMotion;
    TutorialAnimatedValue* m_shown;
};
