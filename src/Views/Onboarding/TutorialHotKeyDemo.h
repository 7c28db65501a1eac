#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QWidget>

#include <functional>

class TutorialAnimatedValue;
class TutorialDemoLoop;

// The first step's picture: the hot key's cap is pressed and a little launcher bar drops in beside
// it, stays, and fades away; over and over while it is on screen. With animations off the bar
// simply stands there.
class TutorialHotKeyDemo : public QWidget {
    Q_OBJECT

public:
    TutorialHotKeyDemo(const QString& hotKeyTitle, AppLanguage language, std::function<bool()> reducesMotion,
                       QWidget* parent = nullptr);

    // The cap's text follows the chosen key at once; the loop goes on where it is.
    void setHotKeyTitle(const QString& title);
    QString hotKeyTitle() const { return m_title; }

    bool isPressed() const;
    bool showsBar() const;
    bool isLooping() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString m_title;
    AppLanguage m_language;
    std::function<bool()> m_reducesMotion;
    TutorialAnimatedValue* m_press;
    TutorialAnimatedValue* m_bar;
    TutorialDemoLoop* m_loop;
};
