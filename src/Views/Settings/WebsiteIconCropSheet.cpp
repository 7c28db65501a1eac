/*
 * Lets the user frame a picture in a square and hands the result on as PNG data. The sheet owns
 * the mode, zoom, offset and margin colour; the controls and the preview change them through its
 * methods, each of which ends in refresh() to bring the widgets back in line. The preview reads
 * those values while painting and reports drags as fractions of its square, so the framing does
 * not depend on the preview's size. useImage() renders from the same values, passes the bytes to
 * the callback and closes the sheet only if both steps succeed.
 */
#include "Views/Settings/WebsiteIconCropSheet.h"

#include "Views/Settings/SheetParts.h"
#include "Views/Shared/CappedLines.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/ScreenFittedSheet.h"
#include "Views/Shared/SymbolIcons.h"
#include "Views/Shared/WindowModalBox.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QVBoxLayout>

namespace {

using SheetParts::kAccentBlue;
using SheetParts::withAlpha;

// texts() fills these by position and they are all strings, so the compiler cannot notice two that
// are swapped. A new field needs its text at the same place in both lists.
struct CropTexts {
    QString title, subtitle, close, fitTitle, fitCaption, fillTitle, fillCaption, background, backgroundHint,
        automatic, zoom, reset, cancel, use;
};

// Any language other than English gets the Japanese texts.
CropTexts texts(AppLanguage language)
{
    if (language == AppLanguage::english) {
        return {"Square icon",
                "Drag the picture to position it, then zoom to finish.",
                "Close",
                "Show whole picture",
                "Margins filled with the background colour",
                "Crop to fill",
                "The picture fills the square",
                "Margin colour",
                "Guessed from the picture's corners. Change it freely.",
                "Auto",
                "Zoom",
                "Reset",
                "Cancel",
                "Use this look"};
    }
    return {QStringLiteral("正方形アイコンを整える"),
            QStringLiteral("画像をドラッグして位置を調整し、拡大・縮小で仕上げます。"),
            QStringLiteral("閉じる"),
            QStringLiteral("全体を表示"),
            QStringLiteral("余白を背景色で自然に補う"),
            QStringLiteral("全面クロップ"),
            QStringLiteral("正方形いっぱいに画像を表示"),
            QStringLiteral("余白の背景色"),
            QStringLiteral("画像の四隅から自動推定。自由に変更できます。"),
            QStringLiteral("自動"),
            QStringLiteral("拡大・縮小"),
            QStringLiteral("リセット"),
            QStringLiteral("キャンセル"),
            QStringLiteral("この見た目を使う")};
}

} // namespace

// One of the two mode choices: a symbol, a title and a caption on a rounded card.
class WebsiteIconCropModeButton : public QAbstractButton {
public:
    WebsiteIconCropModeButton(WebsiteIconCropMode mode, QString title, QString caption, QWidget* parent)
        : QAbstractButton(parent), m_mode(mode), m_title(std::move(title)), m_caption(std::move(caption))
    {
        setMinimumHeight(62);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }
    WebsiteIconCropMode mode() const { return m_mode; }
    // Changes only the look of the card. The sheet decides which mode is current and tells both
    // buttons in refresh(), so a click does not mark the button by itself.
    void setCurrent(bool current)
    {
        m_current = current;
        update();
    }
    QSize sizeHint() const override { return QSize(200, 62); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset is half the 1.5 wide outline, which keeps the whole stroke inside the widget
        // instead of cutting its outer half.
        const QRectF card = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        QPainterPath path;
        path.addRoundedRect(card, 12, 12);
        painter.fillPath(path, m_current ? withAlpha(kAccentBlue, 0.18) : palette().color(QPalette::Base));
        painter.setPen(QPen(m_current ? kAccentBlue : withAlpha(palette().color(QPalette::Text), 0.25), 1.5));
        painter.drawPath(path);

        // The symbol: arrows pointing in (fit) or out (fill) along a diagonal, in blue.
        const QString symbol = m_mode == WebsiteIconCropMode::fit
                                   ? QStringLiteral("arrow.down.right.and.arrow.up.left")
                                   : QStringLiteral("arrow.up.left.and.arrow.down.right");
        SymbolIcons::tinted(symbol, kAccentBlue).paint(&painter, QRect(12, height() / 2 - 11, 22, 22));

        // Margin, symbol and gap add up to 44. On a card 200 wide the text then has 200 - 44 - 12
        // = 144 left.
        const int left = 12 + 22 + 10;
        const QList<CappedLines::DrawnLine> lines = CappedLines::titleOverCaption(
            font(), m_title, m_caption, left, height() / 2, width() - left - 12);
        CappedLines::draw(painter, lines[0], palette().color(QPalette::Text));
        CappedLines::draw(painter, lines[1], withAlpha(palette().color(QPalette::Text), 0.6));
    }

private:
    WebsiteIconCropMode m_mode;
    QString m_title;
    QString m_caption;
    bool m_current = false;
};

// The live preview: the margin colour, the picture fitted or filling, zoomed about the centre and
// moved by the offset, in a rounded square that takes drags.
class WebsiteIconCropPreview : public QWidget {
public:
    // Keeps no framing values of its own, so a change in the sheet appears only after update() is
    // called here, which refresh() does. As a child of the sheet it cannot outlive the reference
    // it holds.
    explicit WebsiteIconCropPreview(WebsiteIconCropSheet& sheet) : QWidget(&sheet), m_sheet(sheet)
    {
        setFixedHeight(330);
        setCursor(Qt::OpenHandCursor);
    }

    // The largest centred square that fits the widget. At 650 by 330 the side is 330 and the left
    // edge (650 - 330) / 2 = 160.
    QRectF square() const
    {
        const qreal side = std::min(width(), height());
        return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
    }
    // Does not ask for a repaint: the sheet sets the picture while it is being built, before
    // anything is painted.
    void setImage(const QImage& image) { m_image = image; }

protected:
    // Paints from back to front: checkerboard, margin colour, picture, outline. The order matters,
    // as a clear or half-clear colour must let the checkerboard through and the picture must cover
    // both.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF s = square();
        QPainterPath clip;
        clip.addRoundedRect(s, 18, 18);
        painter.save();
        painter.setClipPath(clip);
        // A checkerboard shows through a clear margin colour.
        for (int y = 0; y * 10 < s.height(); ++y) {
            for (int x = 0; x * 10 < s.width(); ++x) {
                painter.fillRect(QRectF(s.left() + x * 10, s.top() + y * 10, 10, 10),
                                 (x + y) % 2 ? QColor(0xDD, 0xDD, 0xDD) : QColor(0xF7, 0xF7, 0xF7));
            }
        }
        painter.fillRect(s, m_sheet.backgroundColor());
        if (!m_image.isNull()) {
            // Fit scales the picture until it lies wholly inside the square, fill until it covers
            // it. In a square of 330, a picture of 800 by 400 becomes 330 by 165 in fit and 660 by
            // 330 in fill.
            const QSizeF base = QSizeF(m_image.size())
                                    .scaled(s.size(), m_sheet.mode() == WebsiteIconCropMode::fit
                                                          ? Qt::KeepAspectRatio
                                                          : Qt::KeepAspectRatioByExpanding);
            const QSizeF drawn = base * std::max(m_sheet.zoom(), 1.0);
            // The offset is a share of the square's side, so 0.1 moves the centre by 33 when the
            // side is 330. Because the picture is placed by its centre, zooming grows it evenly
            // around that point.
            const QPointF centre = s.center() + QPointF(s.width() * m_sheet.offset().width(),
                                                        s.height() * m_sheet.offset().height());
            painter.drawImage(QRectF(centre - QPointF(drawn.width() / 2, drawn.height() / 2), drawn),
                              m_image);
        }
        // Lifts the clip before the outline is drawn, which would otherwise lose the half of its
        // stroke outside the square.
        painter.restore();
        painter.setPen(QPen(withAlpha(kAccentBlue, 0.7), 1.5));
        painter.drawPath(clip);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressPoint = event->position();
        m_dragging = false;
    }
    // Movement under 10 pixels does not start a drag, so a slightly shaky click leaves the picture
    // alone. Once a drag has begun the limit no longer applies, and the picture can be brought
    // back to within 10 pixels of where it started.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPointF translation = event->position() - m_pressPoint;
        if (!m_dragging && std::hypot(translation.x(), translation.y()) < 10) {
            return;
        }
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
        // The distance is the whole way from the press point, not the step since the last event,
        // and is divided by the side: 33 pixels in a square of 330 become 0.1.
        m_sheet.drag(translation / square().width(), false);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A press and release without a drag must not reach the sheet. After a drag, the true
        // argument makes the final position the start of the next one.
        if (m_dragging) {
            m_sheet.drag((event->position() - m_pressPoint) / square().width(), true);
        }
        m_dragging = false;
        setCursor(Qt::OpenHandCursor);
    }

private:
    WebsiteIconCropSheet& m_sheet;
    QImage m_image;
    QPointF m_pressPoint;
    bool m_dragging = false;
};

// The margin colour is guessed from the member m_sourceImage because the parameter has been moved
// from by then. Members are initialised in the order of their declaration, so m_sourceImage has to
// stay declared before m_backgroundColor.
WebsiteIconCropSheet::WebsiteIconCropSheet(QImage sourceImage, OnUse onUse, AppLanguage language,
                                           QWidget* parent)
    : QDialog(parent), m_sourceImage(std::move(sourceImage)), m_onUse(std::move(onUse)), m_language(language),
      m_backgroundColor(WebsiteIconCropProcessor::suggestedBackgroundColor(m_sourceImage))
{
    const CropTexts t = texts(language);
    setWindowTitle(t.title);
    ScreenFittedSheet::fit(this, {700, 680}, true);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* header = SheetParts::header(*this, t.title, t.subtitle, t.close);
    header->setContentsMargins(24, 24, 24, 6);
    outer->addLayout(header);
    QVBoxLayout* column = ScreenFittedSheet::scrollingBody(outer, {24, 12, 24, 12}, 18).column;

    auto* modes = new QHBoxLayout;
    modes->setSpacing(12);
    for (const auto& [mode, modeTitle, caption] :
         {std::tuple{WebsiteIconCropMode::fit, t.fitTitle, t.fitCaption},
          std::tuple{WebsiteIconCropMode::fill, t.fillTitle, t.fillCaption}}) {
        auto* button = new WebsiteIconCropModeButton(mode, modeTitle, caption, this);
        // The mode is captured by a new name of its own, since a structured binding cannot be
        // captured directly before C++20.
        connect(button, &QAbstractButton::clicked, this, [this, mode = mode] { chooseMode(mode); });
        m_modeButtons << button;
        modes->addWidget(button, 1);
    }
    column->addLayout(modes);

    m_preview = new WebsiteIconCropPreview(*this);
    m_preview->setImage(m_sourceImage);
    column->addWidget(m_preview);

    auto* backgroundCard = new QFrame;
    backgroundCard->setObjectName(QStringLiteral("backgroundCard"));
    // The selector names the card, so the style does not spread to the labels and buttons inside
    // it.
    backgroundCard->setStyleSheet(
        QStringLiteral("#backgroundCard { background: palette(base); border-radius: 12px; }"));
    auto* background = new QHBoxLayout(backgroundCard);
    background->setContentsMargins(12, 12, 12, 12);
    background->setSpacing(14);
    auto* backgroundTexts = new QVBoxLayout;
    backgroundTexts->setSpacing(3);
    auto* backgroundTitle = new QLabel(t.background);
    QFont semibold = backgroundTitle->font();
    semibold.setWeight(QFont::DemiBold);
    backgroundTitle->setFont(semibold);
    auto* backgroundHint = new QLabel(t.backgroundHint);
    QFont caption = backgroundHint->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    backgroundHint->setFont(caption);
    backgroundHint->setForegroundRole(QPalette::PlaceholderText);
    backgroundTexts->addWidget(backgroundTitle);
    backgroundTexts->addWidget(backgroundHint);
    background->addLayout(backgroundTexts);
    background->addStretch();
    auto* automatic = new QPushButton(SymbolIcons::icon(QStringLiteral("eyedropper")), t.automatic);
    // Push buttons in a dialog are auto-default unless told otherwise, and Return could then press
    // this one when it has the focus. The same goes for the colour and reset buttons.
    automatic->setAutoDefault(false);
    connect(automatic, &QPushButton::clicked, this, [this] {
        setBackgroundColor(WebsiteIconCropProcessor::suggestedBackgroundColor(m_sourceImage));
    });
    background->addWidget(automatic);
    m_colorButton = new QPushButton;
    m_colorButton->setAutoDefault(false);
    m_colorButton->setFixedSize(44, 26);
    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        auto* dialog = new QColorDialog(m_backgroundColor, this);
        // The answer comes later through the callback. Cancelling the dialog leaves the margin
        // colour as it was.
        WindowModalBox::open(dialog, this, [this, dialog](int result) {
            if (result == QDialog::Accepted && dialog->selectedColor().isValid()) {
                setBackgroundColor(dialog->selectedColor());
            }
        });
    });
    background->addWidget(m_colorButton);
    column->addWidget(backgroundCard);

    auto* zoomRow = new QHBoxLayout;
    zoomRow->setSpacing(12);
    zoomRow->addWidget(new QLabel(t.zoom));
    m_zoomSlider = new QSlider(Qt::Horizontal);
    // The slider counts in hundredths of the zoom, so 100 to 300 matches the limits 1.0 to 3.0 in
    // setZoom(). The range is set before the connection because it lifts the slider from 0 to 100,
    // and that signal could otherwise reach refresh() before all its widgets exist.
    m_zoomSlider->setRange(100, 300);
    connect(m_zoomSlider, &QSlider::valueChanged, this, [this](int value) {
        // Skips a value the zoom already has. With a zoom of 1.0, a move to 150 differs from 100
        // and calls setZoom(1.5).
        if (std::lround(m_zoom * 100) != value) {
            setZoom(value / 100.0);
        }
    });
    zoomRow->addWidget(m_zoomSlider, 1);
    auto* reset = new QPushButton(t.reset);
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, &WebsiteIconCropSheet::resetFraming);
    zoomRow->addWidget(reset);
    column->addLayout(zoomRow);

    m_errorLabel = SheetParts::errorLabel();
    column->addWidget(m_errorLabel);
    column->addStretch();

    auto* use = new QuorlinPrimaryButton(QStringLiteral("✓  ") + t.use);
    connect(use, &QPushButton::clicked, this, &WebsiteIconCropSheet::useImage);
    QHBoxLayout* footer = SheetParts::footer(*this, t.cancel, use);
    footer->setContentsMargins(24, 6, 24, 24);
    outer->addLayout(footer);

    // Has to come last, as refresh() touches the mode buttons, the slider, the colour button, the
    // error label and the preview.
    refresh();
}

// Starts the framing afresh, even when the clicked mode is already current, since a position found
// in one mode need not suit the other. The margin colour is kept.
void WebsiteIconCropSheet::chooseMode(WebsiteIconCropMode mode)
{
    m_mode = mode;
    m_zoom = 1;
    m_offset = QSizeF(0, 0);
    m_dragStartOffset = QSizeF(0, 0);
    refresh();
}

// Values outside the range are brought to its nearest end, so 3.4 becomes 3.0.
void WebsiteIconCropSheet::setZoom(double zoom)
{
    // The offset is limited again by the next drag and by the render, not here.
    m_zoom = std::clamp(zoom, 1.0, 3.0);
    refresh();
}

void WebsiteIconCropSheet::resetFraming()
{
    m_zoom = 1;
    m_offset = QSizeF(0, 0);
    // Cleared along with the offset, or the next drag would start from the old position and make
    // the picture jump.
    m_dragStartOffset = QSizeF(0, 0);
    refresh();
}

void WebsiteIconCropSheet::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    refresh();
}

void WebsiteIconCropSheet::drag(QPointF translation, bool finished)
{
    QSizeF proposed(m_dragStartOffset.width() + translation.x(),
                    m_dragStartOffset.height() + translation.y());
    if (m_mode == WebsiteIconCropMode::fill) {
        proposed =
            WebsiteIconCropProcessor::clampedOffset(proposed, QSizeF(m_sourceImage.size()), m_zoom, m_mode);
    }
    m_offset = proposed;
    if (finished) {
        // Stores the offset after limiting, so the next drag begins from what is on screen.
        m_dragStartOffset = m_offset;
    }
    refresh();
}

// Both a failed render and a message returned by the callback keep the sheet open with the error
// shown and the framing untouched, so the user can try again. A missing callback counts as
// success.
void WebsiteIconCropSheet::useImage()
{
    const auto rendered =
        WebsiteIconCropProcessor::renderPNG(m_sourceImage, m_mode, m_zoom, m_offset, m_backgroundColor);
    if (const auto* error = std::get_if<WebsiteStoreError>(&rendered)) {
        m_errorMessage = description(*error, m_language);
        refresh();
        return;
    }
    if (const auto failure = m_onUse ? m_onUse(std::get<QByteArray>(rendered)) : std::nullopt) {
        m_errorMessage = *failure;
        refresh();
        return;
    }
    accept();
}

// The one place where the sheet's values are written to its widgets. Every method that changes a
// value calls it afterwards.
void WebsiteIconCropSheet::refresh()
{
    for (auto* button : m_modeButtons) {
        button->setCurrent(button->mode() == m_mode);
    }
    // Keeps the setValue() below from emitting valueChanged, so a change made by the sheet does
    // not come back as if the user had moved the slider.
    const QSignalBlocker blocker(m_zoomSlider);
    m_zoomSlider->setValue(static_cast<int>(std::lround(m_zoom * 100)));
    // A fully clear colour needs its own case, because the HexRgb form leaves out the alpha and
    // would show it as solid: clear black would become #000000.
    m_colorButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: 1px solid palette(mid); border-radius: 6px; }")
            .arg(m_backgroundColor.alpha() == 0 ? QStringLiteral("transparent")
                                                : m_backgroundColor.name(QColor::HexRgb)));
    m_errorLabel->setText(m_errorMessage.value_or(QString()));
    m_errorLabel->setVisible(m_errorMessage.has_value());
    m_preview->update();
}
