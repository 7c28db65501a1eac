#include "Views/Settings/SiteEditorParts.h"

#include "Views/Settings/SettingsText.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/SettingsSaveBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The column's side margins: roomy where the pane allows, narrower on a small screen.
constexpr int kSiteColumnMargin = 28;
constexpr int kSiteNarrowColumnMargin = 12;

bool siteIsHiragana(QChar c)
{
    return c.unicode() >= 0x3041 && c.unicode() <= 0x309F;
}

// The text on two lines, broken where a line may break nearest its middle: at a space, or in
// Japanese where a particle ends a word ("無い|サイト"), else at any place a line may break.
QString siteTwoLineText(const QString& text)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype best = -1;
    bool bestAtWord = false;
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < text.size(); at = breaks.toNextBoundary()) {
        const bool atWord =
            text.at(at - 1).isSpace() || (siteIsHiragana(text.at(at - 1)) && !siteIsHiragana(text.at(at)));
        const bool nearer = std::abs(2 * at - text.size()) < std::abs(2 * best - text.size());
        if (best < 0 || (atWord && !bestAtWord) || (atWord == bestAtWord && nearer)) {
            best = at;
            bestAtWord = atWord;
        }
    }
    if (best < 0) {
        return text;
    }
    return text.left(best).trimmed() + QLatin1Char('\n') + text.mid(best).trimmed();
}

} // namespace

namespace SiteEditorParts {

NarrowColumn::NarrowColumn(QScrollArea* scroll, QWidget* content, QVBoxLayout* column)
    : QObject(scroll), m_scroll(scroll), m_content(content), m_column(column)
{
    scroll->viewport()->installEventFilter(this);
}

void NarrowColumn::stacksInNarrowPane(QBoxLayout* row)
{
    m_rows.append(row);
}

void NarrowColumn::setButtonText(QPushButton* button, const QString& text)
{
    auto known = std::find_if(m_buttons.begin(), m_buttons.end(),
                              [button](const Button& held) { return held.button == button; });
    if (known == m_buttons.end()) {
        m_buttons.append({button, text});
        known = m_buttons.end() - 1;
    }
    known->text = text;
    button->setAccessibleName(text);
    showButtonText(*known);
}

void NarrowColumn::showButtonText(const Button& button) const
{
    button.button->setText(m_narrow ? siteTwoLineText(button.text) : button.text);
}

bool NarrowColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (!m_narrow) {
            m_wideNeed = m_content->minimumSizeHint().width();
        }
        // The pane's width with no vertical bar: the bar comes and goes with the arrangement.
        const int pane = m_scroll->width() - m_scroll->frameWidth() * 2;
        const int room = pane - (m_scroll->verticalScrollBar()->isVisible()
                                     ? m_scroll->verticalScrollBar()->sizeHint().width()
                                     : 0);
        const bool narrow = m_wideNeed > room;
        if (narrow != m_narrow) {
            arrange(narrow);
        }
    }
    return QObject::eventFilter(watched, event);
}

void NarrowColumn::arrange(bool narrow)
{
    m_narrow = narrow;
    const int side = narrow ? kSiteNarrowColumnMargin : kSiteColumnMargin;
    m_column->setContentsMargins(side, kSiteColumnMargin, side, kSiteColumnMargin);
    for (QBoxLayout* row : std::as_const(m_rows)) {
        row->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        // Stacked, each piece keeps its own width at the left; a piece that stretched across
        // still fills the line.
        for (int index = 0; index < row->count(); ++index) {
            QLayoutItem* item = row->itemAt(index);
            if (!item->widget() || row->stretch(index) > 0) {
                continue;
            }
            const Qt::Alignment vertical = item->alignment() & Qt::AlignVertical_Mask;
            item->setAlignment(narrow ? (vertical | Qt::AlignLeft) : vertical);
        }
        row->invalidate();
    }
    for (const Button& button : std::as_const(m_buttons)) {
        showButtonText(button);
    }
    m_content->updateGeometry();
}

ScrollingColumn scrollingColumn(QVBoxLayout* outer, int maxWidth, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // On a small screen the editor may be narrower than its fields: it scrolls across with a bar
    // rather than cutting them off.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No Tab stop of its own: the editor scrolls to whichever field takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* holder = new QWidget;
    auto* holderRow = new QHBoxLayout(holder);
    holderRow->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(holder);
    content->setMaximumWidth(maxWidth);
    holderRow->addWidget(content, 1);
    holderRow->addStretch(0);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kSiteColumnMargin, kSiteColumnMargin, kSiteColumnMargin, kSiteColumnMargin);
    column->setSpacing(20);
    scroll->setWidget(holder);
    outer->addWidget(scroll, 1);
    return {scroll, content, column, new NarrowColumn(scroll, content, column)};
}

ElidedLabel* title(const QString& objectName, QWidget* parent)
{
    auto* label = new ElidedLabel(QString(), parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPixelSize(22);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

SettingsSaveBar* saveBar(const QString& prefix, AppLanguage language, QWidget* parent)
{
    auto* bar = new SettingsSaveBar(settingsText(SettingsText::save, language), true, parent);
    bar->setObjectName(prefix + QStringLiteral("-save-bar"));
    bar->setBindsReturnKey(true);
    bar->saveButton()->setObjectName(prefix + QStringLiteral("-save"));
    return bar;
}

} // namespace SiteEditorParts
