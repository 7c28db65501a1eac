#pragma once

#include <QMargins>
#include <QSize>

#include <optional>

class QScrollArea;
class QVBoxLayout;
class QWidget;

// A sheet larger than a small screen stays whole on it: the sheet takes its own size where the
// screen has room and the screen's free area where it has not; its body scrolls inside, and what
// stays outside the body (its header and buttons) stays in view.
namespace ScreenFittedSheet {

// The body in a pane that scrolls down (and across only where even its least width does not fit),
// added to `outer` to take the height the header and footer leave. Lay the body out in the
// returned pane's widget with the given margins.
struct Body {
    QScrollArea* scroll;
    QWidget* widget;
    QVBoxLayout* column;
};
Body scrollingBody(QVBoxLayout* outer, const QMargins& margins, int spacing);

// The size for a sheet: `natural` bounded by the free area of `sheet`'s screen (less room for the
// window frame). With `fixed` the sheet keeps that size; otherwise it opens at it and may be
// resized down to what its layout needs.
void fit(QWidget* sheet, QSize natural, bool fixed);
// What of the screen a sheet of `sheet`'s may cover (none: the primary screen).
QSize room(const QWidget* sheet);

// The free area of the screen as a test sets it (none: the sheet's own screen).
void setFreeAreaForTests(std::optional<QSize> freeArea);

} // namespace ScreenFittedSheet
