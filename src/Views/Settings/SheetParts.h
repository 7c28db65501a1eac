#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class WebsiteStore;

// The pieces the website icon sheets share, so that their headers, footers and error lines look and
// behave alike.
namespace SheetParts {

// The accent of selected cards, outlines and drop targets.
inline const QColor kAccentBlue(0x0A, 0x84, 0xFF);

QColor withAlpha(QColor color, qreal alpha);

// A semibold title, `scale` times the standard size.
QLabel* titleLabel(const QString& text, qreal scale);
// Title and wrapped subtitle on the left, a close button that rejects the sheet on the right.
QHBoxLayout* header(QDialog& sheet, const QString& title, const QString& subtitle, const QString& closeText);
// Cancel (rejects the sheet) on the left, the default action on the right.
QHBoxLayout* footer(QDialog& sheet, const QString& cancelText, QPushButton* primary);
// A hidden red plain-text line; shown where a failure is reported.
QLabel* errorLabel();

// A stored icon, read with the same size limits as any chosen picture; null when there is none.
QImage storedIcon(const WebsiteStore& store, const std::optional<QString>& filename);

} // namespace SheetParts
