/*
 * Runs the first-run tutorial as a modal sheet with a sidebar of steps and a card that shows one
 * step at a time. The two build functions make the lasting widgets with empty texts; retitle then
 * fills in what is the same for every step, and showStep fills in what depends on m_step. Sidebar
 * rows, Back and Next all pass through goTo, which records the direction and the new step before
 * calling showStep. A language change runs retitle and showStep again. The sheet does not close
 * itself: its finishing buttons emit finishRequested and leave the rest to the receiver.
 */
#include "Views/Onboarding/FirstRunTutorialSheet.h"
#include "Views/Shared/FocusHandover.h"

#include "Models/AppSettings.h"
#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Onboarding/OnboardingSymbolTile.h"
#include "Views/Onboarding/OnboardingText.h"
#include "Views/Onboarding/TutorialProgressBar.h"
#include "Views/Onboarding/TutorialStepPreview.h"
#include "Views/Onboarding/TutorialStepRow.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/QuorlinProductIcon.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/ScreenFittedSheet.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

using T = OnboardingText;
constexpr int kCardPadding = 30;
constexpr int kCompactCardPadding = 18;

// The least width of the sidebar; retitle widens it for long step titles.
int sidebarWidth(bool compact)
{
    return compact ? 210 : 250;
}

// The sidebar's margin on each side. retitle adds it twice to the widest row, so the layout and
// that sum must use the same value.
int sidebarInset(bool compact)
{
    return compact ? 12 : 22;
}

// The step counter's capsule.
class CounterLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // A radius of half the height makes the ends full half circles: a label 24 high gets a
        // radius of 12.
        path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(path, OnboardingStyle::faintFill(OnboardingStyle::schemeOf(this)));
        // The painter must end before QLabel paints, because QLabel opens its own painter on the
        // same widget and only one may be active at a time.
        painter.end();
        QLabel::paintEvent(event);
    }
};

} // namespace

FirstRunTutorialSheet::FirstRunTutorialSheet(AppSettings& settings, OnboardingServices services,
                                             QWidget* parent)
    : QDialog(parent), m_settings(settings), m_services(std::move(services))
{
    setObjectName(QStringLiteral("first-run-tutorial"));
    setAccessibleName(QStringLiteral("first-run-tutorial"));
    // On a screen smaller than the sheet it takes what the screen has room for: narrower margins
    // and sidebar, the step's text and example scrolling between the counter and the buttons,
    // which stay in view.
    const QSize room = ScreenFittedSheet::room(this);
    // Too little room in either direction is enough to make the whole sheet compact. This is
    // decided once, before the build functions read it for their margins and spacing.
    m_compact = room.width() < sheetWidth || room.height() < sheetHeight;
    ScreenFittedSheet::fit(this, {sheetWidth, sheetHeight}, true);
    setModal(true);
    auto* root = new QHBoxLayout(this);
    const int margin = m_compact ? 10 : 26;
    root->setContentsMargins(margin, margin, margin, margin);
    root->setSpacing(0);
    root->addWidget(buildSidebar());
    root->addWidget(buildContent(), 1);
    // Both calls need the widgets made by buildSidebar and buildContent, so they come after them.
    // Nothing slides in here, as there is no earlier step to come from.
    retitle();
    showStep(false);
    connect(&m_settings, &AppSettings::appLanguageChanged, this, [this] {
        retitle();
        // The headline and body are written only in showStep, so the section is made anew for the
        // new language. It is the same step, hence no animation.
        showStep(false);
    });
}

FirstRunTutorialSheet::~FirstRunTutorialSheet() = default;

// The callback is optional; without one, motion counts as allowed.
bool FirstRunTutorialSheet::reducesMotion() const
{
    return m_services.reducesMotion && m_services.reducesMotion();
}

QWidget* FirstRunTutorialSheet::buildSidebar()
{
    const ColorScheme scheme = ColorSchemes::current();
    auto* sidebar = new QWidget(this);
    m_sidebar = sidebar;
    sidebar->setFixedWidth(sidebarWidth(m_compact));
    auto* column = new QVBoxLayout(sidebar);
    const int inset = sidebarInset(m_compact);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(m_compact ? 12 : 24);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new QuorlinProductIconView(48, true, sidebar));
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    auto* product = OnboardingStyle::label(QString(), OnboardingStyle::font(sidebar, 22, QFont::Bold),
                                           OnboardingStyle::primaryInk(scheme), sidebar);
    product->setText(QStringLiteral("Quorlin"));
    m_quickStart = OnboardingStyle::label(QString(), OnboardingStyle::font(sidebar, 10, QFont::Bold),
                                          OnboardingStyle::secondaryInk(scheme), sidebar);
    QFont spaced = m_quickStart->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.3);
    m_quickStart->setFont(spaced);
    names->addWidget(product);
    names->addWidget(m_quickStart);
    header->addLayout(names);
    header->addStretch(1);
    column->addLayout(header);

    auto* steps = new QVBoxLayout;
    steps->setSpacing(8);
    // Rows are appended in the order of allCases, and stepRow later uses the step's number as an
    // index into them, so the two orders must agree.
    for (const FirstRunTutorialStep step : FirstRunTutorialSteps::allCases()) {
        auto* row = new TutorialStepRow(step, sidebar);
        // Object names count from 1, while the steps' numbers start one lower: the step with
        // number 0 is "tutorial-step-1".
        row->setObjectName(QStringLiteral("tutorial-step-%1").arg(int(step) + 1));
        connect(row, &QAbstractButton::clicked, this, [this, step] { goTo(step); });
        m_rows.append(row);
        steps->addWidget(row);
    }
    column->addLayout(steps);
    m_progress = new TutorialProgressBar(sidebar);
    column->addWidget(m_progress);
    // Takes up the spare height, which keeps the footer at the bottom of the sidebar.
    column->addStretch(1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(6);
    auto* shield = new QLabel(sidebar);
    shield->setPixmap(OnboardingStyle::symbol(QStringLiteral("checkmark.shield.fill"),
                                              OnboardingStyle::secondaryInk(scheme), 14));
    m_footer = OnboardingStyle::label(QString(), OnboardingStyle::font(sidebar, 11, QFont::Medium),
                                      OnboardingStyle::secondaryInk(scheme), sidebar);
    m_footer->setWordWrap(true);
    footer->addWidget(shield, 0, Qt::AlignTop);
    footer->addWidget(m_footer, 1);
    column->addLayout(footer);
    return sidebar;
}

// Builds the card's fixed frame: counter and Skip above, the scrolling step in the middle, the
// buttons below. The card widget paints no background; the sheet's paintEvent draws it from the
// card's geometry.
QWidget* FirstRunTutorialSheet::buildContent()
{
    const ColorScheme scheme = ColorSchemes::current();
    auto* card = new QWidget(this);
    m_card = card;
    auto* column = new QVBoxLayout(card);
    const int padding = m_compact ? kCompactCardPadding : kCardPadding;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    m_counter = new CounterLabel(card);
    m_counter->setObjectName(QStringLiteral("tutorial-counter"));
    m_counter->setTextFormat(Qt::PlainText);
    m_counter->setFont(OnboardingStyle::font(card, 11, QFont::Bold));
    m_counter->setContentsMargins(10, 5, 10, 5);
    QPalette counterPalette = m_counter->palette();
    counterPalette.setColor(QPalette::WindowText, OnboardingStyle::accent(scheme));
    m_counter->setPalette(counterPalette);
    top->addWidget(m_counter);
    top->addStretch(1);
    m_skip = new QPushButton(card);
    m_skip->setObjectName(QStringLiteral("tutorial-skip"));
    m_skip->setFlat(true);
    // A focused auto-default button would take over the default role in a dialog. Skip, Back and
    // the permissions button give that up, so the default stays with the step's main button.
    m_skip->setAutoDefault(false);
    m_skip->setCursor(Qt::PointingHandCursor);
    QPalette skipPalette = m_skip->palette();
    skipPalette.setColor(QPalette::ButtonText, OnboardingStyle::secondaryInk(scheme));
    m_skip->setPalette(skipPalette);
    // The style sheet sets no text colour, which leaves that to the palette set just above.
    m_skip->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; padding: 2px 4px; }"));
    top->addWidget(m_skip);
    column->addLayout(top);
    column->addSpacing(m_compact ? 10 : 20);

    // The step's text and example, scrolling down where the sheet is shorter than they are.
    const ScreenFittedSheet::Body body = ScreenFittedSheet::scrollingBody(column, {}, 0);
    body.scroll->setObjectName(QStringLiteral("tutorial-step-scroll"));
    // An empty holder for the current step's section, which showStep replaces each time. The
    // stretch added after it keeps a short section at the top.
    m_sectionHost = new QVBoxLayout;
    m_sectionHost->setContentsMargins(0, 0, 0, 0);
    body.column->addLayout(m_sectionHost);
    body.column->addStretch(1);
    column->addSpacing(m_compact ? 10 : 16);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    m_back = new QuorlinSecondaryButton(QString(), false, card);
    m_back->setObjectName(QStringLiteral("tutorial-back"));
    m_back->setAutoDefault(false);
    m_back->setMinimumHeight(34);
    bottom->addWidget(m_back);
    bottom->addStretch(1);
    m_permissions = new QuorlinSecondaryButton(QString(), false, card);
    m_permissions->setObjectName(QStringLiteral("tutorial-permissions"));
    m_permissions->setAutoDefault(false);
    m_permissions->setMinimumHeight(34);
    bottom->addWidget(m_permissions);
    // Try and Next share the right end of the row; showStep shows one of them at a time.
    m_try = new QuorlinPrimaryButton(QString(), card);
    m_try->setObjectName(QStringLiteral("tutorial-try"));
    bottom->addWidget(m_try);
    m_next = new QuorlinPrimaryButton(QString(), card);
    m_next->setObjectName(QStringLiteral("tutorial-next"));
    bottom->addWidget(m_next);
    column->addLayout(bottom);

    // The flag says whether the user asked for the permission setup: Skip and Try send false, the
    // permissions button true.
    connect(m_skip, &QPushButton::clicked, this, [this] { emit finishRequested(false); });
    connect(m_try, &QPushButton::clicked, this, [this] { emit finishRequested(false); });
    connect(m_permissions, &QPushButton::clicked, this, [this] { emit finishRequested(true); });
    connect(m_back, &QPushButton::clicked, this, [this] { move(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { move(1); });
    return card;
}

// Sets the texts that do not depend on the current step. The counter, headline and body belong to
// showStep, so a language change needs both.
void FirstRunTutorialSheet::retitle()
{
    const AppLanguage language = m_settings.appLanguage();
    m_quickStart->setText(onboardingText(T::quickStart, language));
    m_footer->setText(onboardingText(T::privacyFooter, language));
    for (TutorialStepRow* row : m_rows) {
        row->setText(FirstRunTutorialSteps::title(row->step(), language));
    }
    m_skip->setText(onboardingText(T::skip, language));
    m_back->setText(onboardingText(T::back, language));
    m_next->setText(onboardingText(T::next, language));
    m_permissions->setText(onboardingText(T::setUpPermissions, language));
    m_try->setText(onboardingText(T::tryIt, language));
    // The sidebar widens where a step's title in this language would be cut.
    int widest = 0;
    for (const TutorialStepRow* row : m_rows) {
        widest = std::max(widest, row->widthNeeded());
    }
    // Measured after the new titles are set, and from the base width rather than the present one,
    // so the sidebar can also shrink again. In the full layout a widest row of 240 gives max(250,
    // 240 + 44) = 284; in the compact one 180 gives max(210, 180 + 24) = 210.
    m_sidebar->setFixedWidth(std::max(sidebarWidth(m_compact), widest + 2 * sidebarInset(m_compact)));
}

TutorialStepRow* FirstRunTutorialSheet::stepRow(FirstRunTutorialStep step) const
{
    // value gives a null pointer for a number outside the list instead of failing.
    return m_rows.value(int(step));
}

QString FirstRunTutorialSheet::counterText() const
{
    return m_counter->text();
}

double FirstRunTutorialSheet::progress() const
{
    return m_progress->fraction();
}

void FirstRunTutorialSheet::goTo(FirstRunTutorialStep step)
{
    if (step == m_step) {
        return; // the direction stays as it was
    }
    // The direction has to be worked out before m_step is overwritten. Going from step 1 to step 2
    // is forward, from 2 to 1 is not, and showStep picks the side of the slide by it.
    m_forward = int(m_step) < int(step);
    m_step = step;
    showStep(!reducesMotion());
}

void FirstRunTutorialSheet::move(int offset)
{
    goTo(FirstRunTutorialSteps::moved(m_step, offset));
}

void FirstRunTutorialSheet::paintEvent(QPaintEvent*)
{
    // The ambient background behind everything, and the content card with its shadow around it.
    QPainter painter(this);
    const ColorScheme scheme = OnboardingStyle::schemeOf(this);
    QuorlinVisualTheme::paintAmbientBackground(painter, QRectF(rect()), scheme);
    // The card is a direct child of the sheet, so its geometry is already in the coordinates of
    // this painter. The layout's margin leaves room around it for the shadow.
    QuorlinVisualTheme::paintGlassCard(painter, QRectF(m_card->geometry()), 24, scheme);
}

void FirstRunTutorialSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The step's main button has the keyboard first, so Return and Space both go on.
    (m_step == FirstRunTutorialStep::permissions ? m_try : m_next)->setFocus();
}

// QDialog calls reject for Escape and also when a visible dialog is asked to close, so leaving it
// empty blocks both. Whoever receives finishRequested has to end the sheet in another way.
void FirstRunTutorialSheet::reject()
{
    // Only the finishing buttons end the tutorial.
}

// Brings everything that depends on m_step up to date: row marks, progress, counter, buttons,
// keyboard focus and finally the section. It can run again for the same step, as a language change
// does; animated affects only the progress bar and the section's entrance.
void FirstRunTutorialSheet::showStep(bool animated)
{
    const AppLanguage language = m_settings.appLanguage();
    const ColorScheme scheme = ColorSchemes::current();
    const bool first = m_step == FirstRunTutorialStep::launch;
    const bool last = m_step == FirstRunTutorialStep::permissions;

    for (TutorialStepRow* row : m_rows) {
        const int index = int(row->step());
        // Rows before the current step are passed and those after it upcoming: at number 2, rows 0
        // and 1 are passed and row 2 is current.
        row->setMark(index < int(m_step)    ? TutorialStepRow::Mark::passed
                     : index == int(m_step) ? TutorialStepRow::Mark::current
                                            : TutorialStepRow::Mark::upcoming);
    }
    // Counts the current step as reached, so the bar is never empty and is full on the last step.
    // With a count of 4, say, number 1 gives 2 / 4 = 0.5; the conversion to double prevents
    // integer division.
    m_progress->setFraction((int(m_step) + 1) / double(FirstRunTutorialSteps::count), animated);
    m_counter->setText(
        onboardingText(T::stepCounter, language,
                       {QString::number(int(m_step) + 1), QString::number(FirstRunTutorialSteps::count)}));
    // Read before any button hides: a hidden focused button hands the keyboard to the next widget in
    // the chain (the first sidebar row), and Space there would go back to the first step.
    QWidget* focused = focusWidget();
    // Skip goes away on the last step, Back on the first, and the permissions button on every step
    // but the last.
    const bool focusedButtonHides =
        (focused == m_skip && last) || (focused == m_back && first) || (focused == m_permissions && !last);
    // Focus anywhere else, such as on a sidebar row, is left alone as long as that widget stays
    // visible. The check further down uses isVisibleTo because this also runs from the
    // constructor, when the sheet itself is not on screen yet and isVisible would be false for
    // every child.
    const bool mainButtonFocused = !focused || focused == m_next || focused == m_try || focusedButtonHides;
    // The step's main button appears before the other one hides, so the keyboard never passes through
    // the sidebar.
    (last ? m_try : m_next)->setVisible(true);
    m_skip->setVisible(!last);
    m_back->setVisible(!first);
    m_permissions->setVisible(last);
    m_try->setVisible(last);
    m_next->setVisible(!last);
    // Return presses the step's main button.
    m_next->setDefault(!last);
    m_try->setDefault(last);
    // A hidden button cannot keep the keyboard: it goes to the step's main button, not to the sidebar.
    if (mainButtonFocused || !focusWidget() || !focusWidget()->isVisibleTo(this)) {
        (last ? m_try : m_next)->setFocus();
    }

    // The step's section is made anew, so its example starts from the beginning; the keyboard on its
    // example goes to the new step's example.
    FocusHandover handover(this);
    // The step's main button is the fallback for focus that was inside the old section.
    handover.setFallback(last ? m_try : m_next);
    if (m_section) {
        m_sectionHost->removeWidget(m_section);
        // Deleted at once, so the old and new sections never share the holder. A slide still
        // running is a child of the section and goes with it, so quick step changes leave no
        // animation behind.
        delete m_section;
    }
    // Made without a parent; adding it to m_sectionHost below gives it one.
    m_section = new QWidget;
    m_section->setObjectName(QStringLiteral("tutorial-step-section"));
    auto* column = new QVBoxLayout(m_section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new OnboardingSymbolTile(FirstRunTutorialSteps::symbol(m_step), 48, 24, 14, m_section));
    auto* headline = OnboardingStyle::label(QString(), OnboardingStyle::font(m_section, 25, QFont::Bold),
                                            OnboardingStyle::primaryInk(scheme), m_section);
    headline->setObjectName(QStringLiteral("tutorial-headline"));
    QFont tight = headline->font();
    tight.setLetterSpacing(QFont::AbsoluteSpacing, -0.6);
    headline->setFont(tight);
    headline->setWordWrap(true);
    headline->setText(FirstRunTutorialSteps::headline(m_step, language));
    column->addWidget(headline);
    auto* body = OnboardingStyle::label(QString(), OnboardingStyle::font(m_section, 14),
                                        OnboardingStyle::secondaryInk(scheme), m_section);
    body->setObjectName(QStringLiteral("tutorial-body"));
    body->setWordWrap(true);
    body->setText(FirstRunTutorialSteps::body(m_step, language));
    column->addWidget(body);
    column->addSpacing(10);
    column->addWidget(TutorialStepPreview::build(m_step, m_settings, m_services));
    m_sectionHost->addWidget(m_section);
    // Shown now rather than on the layout's queued showing, so that its example starts at once.
    m_section->show();

    if (animated) {
        // The new section slides in from the side it comes from and fades in.
        auto* fade = new QGraphicsOpacityEffect(m_section);
        // Fully transparent before the section is first painted, so it does not flash up before
        // the fade begins.
        fade->setOpacity(0);
        m_section->setGraphicsEffect(fade);
        auto* slide = new QVariantAnimation(m_section);
        slide->setStartValue(0.0);
        slide->setEndValue(1.0);
        slide->setDuration(380);
        slide->setEasingCurve(QEasingCurve::OutCubic);
        const int direction = m_forward ? 1 : -1;
        QWidget* section = m_section;
        connect(slide, &QVariantAnimation::valueChanged, section,
                [section, fade, direction](const QVariant& value) {
                    const double p = value.toDouble();
                    fade->setOpacity(p);
                    // The offset shrinks from 40 to 0 as the fade completes. Going forward at p =
                    // 0.25 the section stands int(40 * 0.75) = 30 to the right of its place; going
                    // back, 30 to the left.
                    section->move(int(direction * 40 * (1 - p)), section->y());
                });
        connect(slide, &QVariantAnimation::finished, section, [section] {
            // Removing the effect also deletes it, which is fine only because the last
            // valueChanged has already run. Sections without an effect are painted directly again.
            section->setGraphicsEffect(nullptr);
            if (section->parentWidget()) {
                // The slide moved the section by hand, so the layout is told to work out its place
                // afresh.
                section->parentWidget()->layout()->invalidate();
            }
        });
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
}
