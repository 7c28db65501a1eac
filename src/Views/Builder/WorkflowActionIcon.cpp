#include "Views/Builder/WorkflowActionIcon.h"

#include "Core/Builder/WorkflowBuilderFormatting.h"
#include "Services/WebsiteStore.h"
#include "Views/Builder/BuilderPalette.h"
#include "Views/Shared/SymbolIcons.h"
#include "Views/Shared/WebsiteIconView.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

WorkflowActionIcon::WorkflowActionIcon(const WorkflowBuilderStepDraft& step, WebsiteStore* websites,
                                       const ApplicationIcon& applicationIcon, QWidget* parent)
    : QWidget(parent), m_step(step)
{
    // The website icon's badge and a wide picture reach a little beyond its square; every case
    // keeps that room around its square so the cards' squares and texts line up whatever the icon.
    setFixedSize(WebsiteIconView::outerSide(side), WebsiteIconView::outerSide(side));
    if (step.kind == WorkflowStep::Kind::openURL && websites) {
        if (const std::optional<RegisteredWebsite> website = websites->registeredWebsite(step.value)) {
            m_drawn = Drawn::website;
            auto* view = new WebsiteIconView(*websites, *website, side, this);
            view->move(0, 0);
            return;
        }
    }
    // The path as written: "~/…" is not expanded, so it never names someone else's file.
    if (step.kind == WorkflowStep::Kind::openApplication && applicationIcon && !step.value.isEmpty() &&
        QFileInfo::exists(step.value)) {
        m_picture = applicationIcon(step.value);
        if (!m_picture.isNull()) {
            m_drawn = Drawn::applicationIcon;
        }
    }
}

QString WorkflowActionIcon::symbolName() const
{
    return WorkflowBuilderFormatting::symbol(m_step.kind);
}

void WorkflowActionIcon::paintEvent(QPaintEvent*)
{
    if (m_drawn == Drawn::website) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(WebsiteIconView::room, WebsiteIconView::room);
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, side, side), 9, 9);
    if (m_drawn == Drawn::applicationIcon) {
        painter.setClipPath(square);
        m_picture.paint(&painter, QRect(0, 0, side, side));
        return;
    }
    const QColor tint = BuilderPalette::tint(WorkflowBuilderFormatting::tintName(m_step.kind));
    QColor fill = tint;
    fill.setAlphaF(0.12f);
    painter.fillPath(square, fill);
    // The title-3 font's symbol: about 20 pixels in the 38-point square.
    constexpr int glyph = 20;
    const int inset = (side - glyph) / 2;
    SymbolIcons::tinted(symbolName(), tint).paint(&painter, QRect(inset, inset, glyph, glyph));
}
