#include "Views/Builder/InspectorField.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The text of a wrapping check row: a click on it toggles the box, as a click on a check box's own
// text does.
class InspectorCheckText : public QLabel {
public:
    InspectorCheckText(const QString& text, QCheckBox* box) : QLabel(text), m_box(box)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setMinimumWidth(40);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_box->isEnabled()) {
            m_box->click();
        }
        QLabel::mouseReleaseEvent(event);
    }

private:
    QCheckBox* m_box;
};

} // namespace

InspectorField::InspectorField(const QString& title, const QString& help, QWidget* parent) : QFrame(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(3);
    m_title = new QLabel(title);
    m_title->setTextFormat(Qt::PlainText);
    // A long title wraps in the narrow pane rather than widening it.
    m_title->setWordWrap(true);
    QFont font = m_title->font();
    font.setPointSizeF(font.pointSizeF() * 0.95);
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    heading->addWidget(m_title);
    if (!help.isEmpty()) {
        m_help = caption(help);
        heading->addWidget(m_help);
    }
    column->addLayout(heading);
    m_content = new QVBoxLayout;
    m_content->setSpacing(6);
    column->addLayout(m_content);
}

QLabel* InspectorField::caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // A wrapping label's own minimum is its longest line; the narrow pane decides instead.
    label->setMinimumWidth(40);
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    return label;
}

QWidget* InspectorField::wrappingCheckRow(QCheckBox* box, const QString& text)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    box->setText(QString());
    box->setAccessibleName(text);
    line->addWidget(box, 0, Qt::AlignTop);
    line->addWidget(new InspectorCheckText(text, box), 1);
    return row;
}

QString InspectorField::title() const
{
    return m_title->text();
}

void InspectorField::addContent(QWidget* widget)
{
    m_content->addWidget(widget);
}

void InspectorField::addContent(QLayout* layout)
{
    m_content->addLayout(layout);
}

void InspectorField::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // The text colour at a low opacity: a faint panel on light and on dark windows alike.
    QColor fill = palette().color(QPalette::WindowText);
    QColor stroke = fill;
    fill.setAlphaF(0.035f);
    stroke.setAlphaF(0.07f);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 11, 11);
    painter.fillPath(path, fill);
    painter.setPen(QPen(stroke, 1));
    painter.drawPath(path);
}
