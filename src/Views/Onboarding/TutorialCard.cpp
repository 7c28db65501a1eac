/*
 * Paints the card's background and keeps the widgets put in its column a fixed inset from the
 * edge.
 */
#include "Views/Onboarding/TutorialCard.h"

#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Shared/QuorlinVisualTheme.h"

#include <QPainter>
#include <QVBoxLayout>

TutorialCard::TutorialCard(int spacing, QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    const int inset = OnboardingStyle::cardInset;
    m_column->setContentsMargins(inset, inset, inset, inset);
    m_column->setSpacing(spacing);
}

// The content moves into the new card, which becomes its parent; the card itself has no parent
// yet, so the caller has to place it.
QWidget* TutorialCard::optional(QWidget* content, bool isOn)
{
    if (!isOn) {
        return content;
    }
    auto* card = new TutorialCard(0);
    card->column()->addWidget(content);
    return card;
}

void TutorialCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    OnboardingStyle::paintCard(painter, QRectF(rect()), OnboardingStyle::cardRadius,
                               OnboardingStyle::schemeOf(this));
}
