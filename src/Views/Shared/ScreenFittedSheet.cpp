#include "Views/Shared/ScreenFittedSheet.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

// Room left around a sheet on its screen for the window frame and its title bar.
constexpr int kSheetFrameRoom = 48;

std::optional<QSize>& sheetFreeAreaForTests()
{
    static std::optional<QSize> area;
    return area;
}

} // namespace

namespace ScreenFittedSheet {

Body scrollingBody(QVBoxLayout* outer, const QMargins& margins, int spacing)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sheet-body-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No Tab stop of its own: the pane scrolls to whichever control takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The sheet's own background shows through, as it did before the body scrolled.
    scroll->viewport()->setAutoFillBackground(false);
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("sheet-body"));
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    scroll->setWidget(widget);
    widget->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);
    return {scroll, widget, column};
}

QSize room(const QWidget* sheet)
{
    QSize free;
    if (const std::optional<QSize>& area = sheetFreeAreaForTests()) {
        free = *area;
    } else {
        const QWidget* anchor = sheet && sheet->parentWidget() ? sheet->parentWidget()->window() : sheet;
        const QScreen* screen =
            anchor && anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
        if (!screen) {
            return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
        }
        free = screen->availableGeometry().size();
    }
    return {std::max(1, free.width() - kSheetFrameRoom), std::max(1, free.height() - kSheetFrameRoom)};
}

void fit(QWidget* sheet, QSize natural, bool fixed)
{
    const QSize bounds = room(sheet);
    const QSize size = natural.boundedTo(bounds);
    if (fixed) {
        sheet->setFixedSize(size);
        return;
    }
    sheet->resize(size);
}

void setFreeAreaForTests(std::optional<QSize> freeArea)
{
    sheetFreeAreaForTests() = freeArea;
}

} // namespace ScreenFittedSheet
