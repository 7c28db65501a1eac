/*
 * Builds a modal dialog that shows two icons side by side, the one an existing rule uses and the
 * one a new rule brings, and asks whether to overwrite. The constructor does all the work: it
 * takes over the request, lays out title, question, previews and buttons, and has both icons read
 * from the store. The store is used only during construction and no reference to it is kept. The
 * dialog replaces nothing itself: it ends with a dialog result, and the request stays readable
 * through its accessor.
 */
#include "Views/Settings/WebsiteRuleOverwriteSheet.h"

#include "Services/WebsiteStore.h"
#include "Views/Settings/SheetParts.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SymbolIcons.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

using SheetParts::kAccentBlue;

// A 112-point tile filled with a stored icon (cropped to the tile), or a placeholder.
class PreviewTile : public QWidget {
public:
    explicit PreviewTile(QImage image) : m_image(std::move(image)) { setFixedSize(112, 112); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath path;
        // The inset is half the 1.5-point pen, so the outline drawn later along this path covers 0
        // to 1.5 points from the edge and isn't cut off by the widget.
        path.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 22, 22);
        // The clip must end before the outline is drawn, or the outer half of the stroke would be
        // lost.
        painter.save();
        painter.setClipPath(path);
        // A null image is valid input and gets the placeholder symbol, 40 points square (112 less
        // 36 on each side).
        if (m_image.isNull()) {
            QColor secondary = palette().color(QPalette::Text);
            secondary.setAlphaF(0.45f);
            SymbolIcons::tinted(QStringLiteral("photo"), secondary)
                .paint(&painter, rect().adjusted(36, 36, -36, -36));
        } else {
            // Scales the image to cover the tile, keeping its proportions. A 200×100 image becomes
            // 224×112 and is drawn at x = -56, so the clip cuts 56 points from each side.
            const QSizeF filled =
                QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(
                QRectF(QPointF((width() - filled.width()) / 2, (height() - filled.height()) / 2), filled),
                m_image);
        }
        painter.restore();
        QColor outline = kAccentBlue;
        outline.setAlphaF(0.55f);
        painter.setPen(QPen(outline, 1.5));
        painter.drawPath(path);
    }

private:
    QImage m_image;
};

// The returned widget has no parent yet; it gets one when the layout holding it joins the
// dialog's.
QWidget* preview(const WebsiteStore& store, const QString& title, const QString& filename)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* label = new QLabel(title);
    QFont headline = label->font();
    headline.setWeight(QFont::DemiBold);
    label->setFont(headline);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
    column->addWidget(new PreviewTile(SheetParts::storedIcon(store, filename)), 0, Qt::AlignHCenter);
    return box;
}

} // namespace

WebsiteRuleOverwriteSheet::WebsiteRuleOverwriteSheet(const WebsiteStore& store,
                                                     WebsiteRuleOverwriteRequest request,
                                                     AppLanguage language, QWidget* parent)
    : QDialog(parent), m_request(std::move(request))
{
    const bool english = language == AppLanguage::english;
    setWindowTitle(english ? QStringLiteral("An icon is already set for this text")
                           : QStringLiteral("同じURLのアイコンが登録されています"));
    setFixedWidth(560);
    setModal(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);

    column->addWidget(SheetParts::titleLabel(windowTitle(), 1.3));

    // Read from the member, because the parameter has already been moved from.
    const QString text = m_request.existing.urlContains;
    auto* message =
        new QLabel(english ? QStringLiteral("“%1” already has the icon on the left. Replace it with the "
                                            "new icon on the right?")
                                 .arg(text)
                           : QStringLiteral("「%1」には、すでに左のアイコンが設定されています。"
                                            "右の新しいアイコンで上書きしますか？")
                                 .arg(text));
    // Without this, QLabel could take a rule text containing tags for rich text and not show it as
    // typed.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(message);

    auto* previews = new QHBoxLayout;
    previews->setSpacing(22);
    previews->addStretch();
    previews->addWidget(preview(store, english ? QStringLiteral("Current") : QStringLiteral("既存"),
                                m_request.existing.iconFilename));
    auto* arrow = new QLabel(QStringLiteral("→"));
    QFont arrowFont = arrow->font();
    arrowFont.setPointSizeF(arrowFont.pointSizeF() * 1.6);
    arrow->setFont(arrowFont);
    arrow->setForegroundRole(QPalette::PlaceholderText);
    previews->addWidget(arrow, 0, Qt::AlignVCenter);
    previews->addWidget(preview(store,
                                english ? QStringLiteral("New icon") : QStringLiteral("新しいアイコン"),
                                m_request.incoming.iconFilename));
    previews->addStretch();
    // Joining the dialog's layout gives the previews and the arrow their parent, which then
    // deletes them.
    column->addLayout(previews);

    auto* overwrite = new QuorlinPrimaryButton(english ? QStringLiteral("Overwrite")
                                                       : QStringLiteral("既存の設定を上書き"));
    connect(overwrite, &QPushButton::clicked, this, &QDialog::accept);
    column->addLayout(SheetParts::footer(
        *this, english ? QStringLiteral("Cancel") : QStringLiteral("キャンセル"), overwrite));
}
