#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
class SheetTitleField;

// The pieces the reminder and event editors are built from: the header, the titled cards, the plain
// field look, captions and warning lines, and the two fixed colours of the date and time controls.
namespace EditorSheetParts {

// Red of warnings (validation, blocked saving, an unreadable time), for the palette's appearance.
QColor warningColor(const QWidget* widget);
// The quiet slate accent of chips, badges and the focused time field.
QColor accentColor(const QWidget* widget);
// The palette's text colour at `alpha`, as a style-sheet colour.
QString textTint(const QWidget* widget, qreal alpha);

// Symbol, title and subtitle on one row.
QWidget* header(const QString& title, const QString& subtitle, const QString& symbol);
// A rounded card with a small titled label; its content column is returned through `content`.
QWidget* card(const QString& title, const QString& symbol, int spacing, QVBoxLayout*& content);
// A text field without a border on a faint rounded background.
void applyPlainFieldLook(QWidget* field);
// The large title field of a sheet, in the plain field look.
SheetTitleField* titleField(const QString& placeholder, const QString& text);
// A secondary-colour caption that wraps.
QLabel* caption(const QString& text);
// A red caption with a warning symbol, hidden until given a text.
QWidget* warningLine(const QString& symbol, QLabel*& text);
// A symbol and a text side by side, for notices under a control.
QWidget* symbolLine(const QString& symbol, const QColor& color, QLabel*& text);
// The round close button at the top left of a sheet.
QPushButton* closeButton(const QString& tooltip);

} // namespace EditorSheetParts
