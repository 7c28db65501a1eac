#pragma once

#include "Support/Eventually.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <utility>

// Pictures of views go to build/screenshots/, next to the test programs' folder.
inline void saveScreenshot(QWidget& widget, const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Lets queued layout and paint events run.
inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

// Handles events until the widgets under `root` keep their places and sizes over a turn of the
// event loop: every layout that the last change started is done, nested ones included (each
// settles on a turn of its own). True once they keep them, false when they still move after
// `timeoutMs`.
inline bool laidOut(const QWidget* root, int timeoutMs = 5000)
{
    const auto places = [root] {
        QList<QRect> rects;
        for (const QWidget* widget : root->findChildren<QWidget*>()) {
            rects.append(widget->isVisible() ? QRect(widget->mapTo(root, QPoint()), widget->size())
                                             : QRect());
        }
        return rects;
    };
    QList<QRect> before = places();
    return eventually(
        [&] {
            settle();
            QList<QRect> now = places();
            const bool kept = now == before;
            before = std::move(now);
            return kept;
        },
        timeoutMs);
}

// A menu's entries as shown, a separator as "-".
inline QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

// The tool tip's window while one is shown (Qt keeps it as a private top-level label), else nothing.
inline QWidget* shownToolTip()
{
    QWidget* tip = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible()) {
            tip = window;
        }
    }
    return tip;
}
