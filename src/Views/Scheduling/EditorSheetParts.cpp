/*
 * Creates the styled widgets that the editor sheets are put together from, and the colours they
 * share. The widgets are returned without a parent, so the caller takes them over by adding them
 * to a layout. Colours are read from the palette when a piece is built and written into pixmaps,
 * palettes and style sheets, so a later change of appearance does not recolour a finished piece by
 * itself. Where a piece has an inner part to fill, that part comes back through a reference
 * argument and still belongs to the returned widget.
 */
#include "Views/Scheduling/EditorSheetParts.h"

#include "Views/Scheduling/SheetTitleField.h"

#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace EditorSheetParts {

namespace {
using ColorSchemes::isDark;

QLabel* symbolLabel(const QString& symbol, const QColor& color, int size)
{
    auto* label = new QLabel;
    label->setPixmap(SymbolIcons::tinted(symbol, color).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

// The alpha is written in fixed notation with three decimals and a point in every locale, as a
// style sheet needs: black at 0.045 becomes rgba(0,0,0,0.045).
QString rgba(const QColor& color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}
} // namespace

QColor warningColor(const QWidget* widget)
{
    return isDark(widget) ? QColor::fromRgbF(0.94f, 0.44f, 0.42f) : QColor::fromRgbF(0.75f, 0.20f, 0.18f);
}

QColor accentColor(const QWidget* widget)
{
    return isDark(widget) ? QColor::fromRgbF(0.79f, 0.84f, 0.91f) : QColor::fromRgbF(0.27f, 0.32f, 0.40f);
}

// Without a widget the application's default palette is used. Since the tint starts from the text
// colour, the same small alpha darkens a light background and lightens a dark one.
QString textTint(const QWidget* widget, qreal alpha)
{
    QColor color = (widget ? widget->palette() : QPalette()).color(QPalette::Text);
    color.setAlphaF(float(alpha));
    return rgba(color);
}

QWidget* header(const QString& title, const QString& subtitle, const QString& symbol)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    const QColor accent = row->palette().color(QPalette::Highlight);
    auto* badge = new QLabel;
    badge->setFixedSize(42, 42);
    badge->setAlignment(Qt::AlignCenter);
    QColor tint = accent;
    // The badge is the highlight colour at 12 percent, behind a symbol in the same colour at full
    // strength.
    tint.setAlphaF(0.12f);
    badge->setStyleSheet(QStringLiteral("background:%1;border-radius:12px;").arg(rgba(tint)));
    badge->setPixmap(SymbolIcons::tinted(symbol, accent).pixmap(22, 22));
    layout->addWidget(badge);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    auto* titleLabel = new QLabel(title);
    titleLabel->setTextFormat(Qt::PlainText);
    QFont titleFont = titleLabel->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);
    auto* subtitleLabel = caption(subtitle);
    column->addWidget(titleLabel);
    column->addWidget(subtitleLabel);
    // The stretch hands the remaining width to the texts, which gives the subtitle room before it
    // wraps.
    layout->addLayout(column, 1);
    return row;
}

// Any value passed in as `content` is overwritten. The layout it then points to belongs to the
// card, so the caller adds to it but does not delete it.
QWidget* card(const QString& title, const QString& symbol, int spacing, QVBoxLayout*& content)
{
    auto* frame = new QFrame;
    // The style sheet selects by this name. Without a selector the border and background would
    // also be applied to the widgets inside the card.
    frame->setObjectName(QStringLiteral("editorCard"));
    frame->setStyleSheet(QStringLiteral("#editorCard{background:palette(base);border:1px solid %1;"
                                        "border-radius:16px;}")
                             .arg(textTint(frame, 0.08)));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* label = new QWidget;
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(6);
    const QColor secondary = frame->palette().color(QPalette::PlaceholderText);
    labelRow->addWidget(symbolLabel(symbol, secondary, 14));
    auto* text = new QLabel(title);
    text->setTextFormat(Qt::PlainText);
    QFont font = text->font();
    font.setWeight(QFont::DemiBold);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, secondary);
    text->setPalette(palette);
    labelRow->addWidget(text);
    labelRow->addStretch(1);
    column->addWidget(label);
    content = new QVBoxLayout;
    content->setSpacing(spacing);
    column->addLayout(content);
    return frame;
}

// The class name serves as the selector, so the border, padding and background do not spread to
// child widgets such as scroll bars. It replaces the field's whole style sheet, so further rules
// have to be added after this call.
void applyPlainFieldLook(QWidget* field)
{
    const QString name = field->metaObject()->className();
    field->setStyleSheet(QStringLiteral("%1{border:none;padding:9px 12px;border-radius:11px;background:%2;}")
                             .arg(name, textTint(field, 0.045)));
}

SheetTitleField* titleField(const QString& placeholder, const QString& text)
{
    auto* field = new SheetTitleField;
    field->setPlaceholderText(placeholder);
    QFont font = field->font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    font.setWeight(QFont::Medium);
    field->setFont(font);
    applyPlainFieldLook(field);
    // Past four lines the field scrolls: a slim bar inside the rounded field, without arrow buttons.
    field->setStyleSheet(
        field->styleSheet() +
        QStringLiteral("QScrollBar:vertical{width:6px;margin:2px 0;background:transparent;}"
                       "QScrollBar::handle:vertical{background:%1;border-radius:3px;"
                       "min-height:18px;}"
                       "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
                       "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{"
                       "background:none;}")
            .arg(textTint(field, 0.28)));
    field->setText(text);
    return field;
}

// Plain text format shows characters such as < as typed instead of reading them as markup.
QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    return label;
}

// The row starts with an empty text, which the caller sets through `text`. The caption's secondary
// colour is replaced by `color`, so symbol and words match.
QWidget* symbolLine(const QString& symbol, const QColor& color, QLabel*& text)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Aligned to the top so that the symbol stays beside the first line when the text wraps.
    layout->addWidget(symbolLabel(symbol, color, 14), 0, Qt::AlignTop);
    text = caption(QString());
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, color);
    text->setPalette(palette);
    layout->addWidget(text, 1);
    return row;
}

// Setting the text does not reveal the line: the caller must also show the returned row, which was
// hidden explicitly and so stays hidden when its parent is shown.
QWidget* warningLine(const QString& symbol, QLabel*& text)
{
    // The colour depends on whether a widget looks dark, and the row does not exist yet, so a
    // short-lived widget with the default palette answers instead.
    auto* probe = new QWidget;
    const QColor color = warningColor(probe);
    delete probe;
    QWidget* row = symbolLine(symbol, color, text);
    row->hide();
    return row;
}

QPushButton* closeButton(const QString& tooltip)
{
    auto* button = new QPushButton;
    button->setFixedSize(28, 28);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    // Kept out of the focus order, so the sheet does not open with the focus on it and a click
    // leaves the focus in the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(
        SymbolIcons::tinted(QStringLiteral("xmark"), button->palette().color(QPalette::PlaceholderText)));
    button->setIconSize(QSize(12, 12));
    // A radius of 14 is half of the 28 pixel side, which makes the button a circle.
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:14px;background:%1;}"
                                         "QPushButton:hover{background:%2;}")
                              .arg(textTint(button, 0.07), textTint(button, 0.12)));
    return button;
}

} // namespace EditorSheetParts
