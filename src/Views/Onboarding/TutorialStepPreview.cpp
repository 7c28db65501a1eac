/*
 * Builds the picture for a tutorial step: either a demo that stands alone or a card holding a demo
 * or badge with rows of labels and chips around it. The helpers make these parts from fixed sample
 * data and texts in the language the settings hold at that moment. Only the launch step is tied to
 * the settings afterwards. There a click on a choice writes the hot key, and the settings' change
 * signal brings the demo's title and the checked button into line, so the stored value decides
 * what is shown.
 */
#include "Views/Onboarding/TutorialStepPreview.h"
#include "Views/Shared/FocusRing.h"

#include "Models/AppSettings.h"
#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Onboarding/OnboardingText.h"
#include "Views/Onboarding/TutorialCard.h"
#include "Views/Onboarding/TutorialCommandDemo.h"
#include "Views/Onboarding/TutorialFilterDemo.h"
#include "Views/Onboarding/TutorialHotKeyConflictNote.h"
#include "Views/Onboarding/TutorialHotKeyDemo.h"
#include "Views/Onboarding/TutorialLauncherDemo.h"
#include "Views/Settings/SettingsText.h"
#include "Views/Shared/QuorlinVisualTheme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

using T = OnboardingText;

// The title doubles as the searchable text; fields not set here keep their defaults.
SearchCandidate sample(const QString& id, const QString& title, const QString& subtitle, CandidateKind kind)
{
    SearchCandidate candidate;
    candidate.id = id;
    candidate.title = title;
    candidate.subtitle = subtitle;
    candidate.kind = kind;
    candidate.searchableText = title;
    return candidate;
}

using OnboardingStyle::label;

// Dividers inside a card are drawn at half strength.
QFrame* faintDivider(QWidget* parent)
{
    QFrame* line = OnboardingStyle::divider(parent);
    // This is a copy, so the changed palette has to be set on the line again below.
    QPalette palette = line->palette();
    QColor color = palette.color(QPalette::WindowText);
    // Halves the alpha the divider already has instead of setting a fixed one, so a line at 0.2
    // goes to 0.1.
    color.setAlphaF(color.alphaF() * 0.5f);
    palette.setColor(QPalette::WindowText, color);
    line->setPalette(palette);
    return line;
}

// A small painted symbol.
QLabel* previewSymbol(const QString& name, const QColor& color, int size, int columnWidth, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(OnboardingStyle::symbol(name, color, size));
    // The fixed column keeps texts in successive rows aligned whatever the symbol's size: one of
    // 16 in a column of 28 has 6 free on either side.
    label->setFixedWidth(columnWidth);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A key-cap-like chip with fixed text.
class KeyChip : public QWidget {
public:
    KeyChip(const QString& text, int pixelSize, int height, int radius, int padding, bool monospace,
            QWidget* parent)
        : QWidget(parent), m_text(text), m_radius(radius)
    {
        // Kept as a member because the width is measured with it here and the text drawn with it
        // later; two different fonts could let the text outgrow the chip.
        m_font = OnboardingStyle::font(this, pixelSize, QFont::Bold);
        if (monospace) {
            // Qt tries the families in order, so the generic one serves where the first is not
            // installed.
            m_font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
        }
        // Never narrower than it is high, so a short text gives a square: with a height of 22 and
        // no padding, a letter 7 wide gets a chip of 22 by 22. A text 40 wide with a padding of 10
        // and a height of 30 gets 60 by 30.
        const int width = std::max(height, int(QFontMetrics(m_font).horizontalAdvance(text)) + 2 * padding);
        setFixedSize(width, height);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Looked up at each paint, so a repaint after a change of scheme uses the new colours.
        const ColorScheme scheme = OnboardingStyle::schemeOf(this);
        OnboardingStyle::paintChip(painter, QRectF(rect()), m_radius, scheme);
        painter.setFont(m_font);
        painter.setPen(OnboardingStyle::primaryInk(scheme));
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    int m_radius;
    QFont m_font;
};

// Puts a small monospaced key chip and its caption side by side in one widget, so that a row can
// space the pairs as units.
QWidget* callWordChip(const QString& word, const QString& caption, QWidget* parent)
{
    auto* chip = new QWidget(parent);
    auto* row = new QHBoxLayout(chip);
    // The 6 on the right adds to the spacing of the row the chip is put in: with the 8 used on the
    // commands step, neighbours stand 14 apart.
    row->setContentsMargins(0, 0, 6, 0);
    row->setSpacing(6);
    row->addWidget(new KeyChip(word, 12, 22, 6, 0, true, chip));
    row->addWidget(OnboardingStyle::label(caption, OnboardingStyle::font(chip, 11, QFont::Medium),
                                          OnboardingStyle::primaryInk(OnboardingStyle::schemeOf(chip)),
                                          chip));
    return chip;
}

// The status is just the text passed in; no permission is looked up here.
QWidget* permissionRow(const QString& title, const QString& status, const QString& symbolName,
                       QWidget* parent)
{
    const ColorScheme scheme = OnboardingStyle::schemeOf(parent);
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(previewSymbol(symbolName, OnboardingStyle::accent(scheme), 16, 28, row));
    layout->addWidget(label(title, OnboardingStyle::font(row, 13, QFont::Medium),
                            OnboardingStyle::primaryInk(scheme), row));
    // The stretch takes up the spare width and pushes the status to the right edge, so the
    // statuses of several rows end on one line.
    layout->addStretch(1);
    layout->addWidget(label(status, OnboardingStyle::font(row, 11, QFont::DemiBold),
                            OnboardingStyle::secondaryInk(scheme), row));
    return row;
}

// The settings are captured by reference in the connections below, so they must outlive the card.
// The card is created without a parent, and the caller has to give it one or delete it.
QWidget* launchCard(AppSettings& settings, const OnboardingServices& services)
{
    const AppLanguage language = settings.appLanguage();
    const ColorScheme scheme = ColorSchemes::current();
    auto* card = new TutorialCard(14);
    auto* demo = new TutorialHotKeyDemo(HotKeyChoices::displayName(settings.hotKey()), language,
                                        services.reducesMotion, card);
    card->column()->addWidget(demo);
    card->column()->addWidget(label(settingsText(SettingsText::hotKey, language),
                                    OnboardingStyle::font(card, 11, QFont::DemiBold),
                                    OnboardingStyle::secondaryInk(scheme), card));
    auto* choices = new QHBoxLayout;
    choices->setSpacing(8);
    // Pairs each button with its choice, so the settings handler below can tell which one to
    // check.
    QList<std::pair<AppSettings::HotKeyChoice, TutorialHotKeyChoiceButton*>> buttons;
    for (const AppSettings::HotKeyChoice choice : HotKeyChoices::allCases()) {
        auto* button = new TutorialHotKeyChoiceButton(HotKeyChoices::displayName(choice), card);
        button->setObjectName(QStringLiteral("tutorial-hotkey-") + toRaw(choice));
        // Sets the state at the start only; later changes come through hotKeyChanged.
        button->setChecked(choice == settings.hotKey());
        // The button is the context object as well as the sender, so the connection ends with it.
        // The choice is captured by value because the loop variable is gone by the time of a
        // click.
        QObject::connect(button, &QAbstractButton::clicked, button, [&settings, choice] {
            // The choice is stored at once and the launcher's hot key registered again.
            if (settings.hotKey() != choice) {
                // The button is not checked here: a click alone leaves its state as it was, and
                // the handler for the settings' signal moves the highlight.
                settings.setHotKey(choice);
            }
        });
        buttons.append({choice, button});
        // Equal stretch factors share the width evenly between the choices, however long their
        // titles are.
        choices->addWidget(button, 1);
    }
    card->column()->addLayout(choices);
    // The list is copied into the handler, since the local one ends with this function. With the
    // card as context the connection goes when the card does, so the handler does not reach for
    // the demo and buttons that are deleted with it.
    QObject::connect(&settings, &AppSettings::hotKeyChanged, card, [&settings, demo, buttons] {
        demo->setHotKeyTitle(HotKeyChoices::displayName(settings.hotKey()));
        for (const auto& [choice, button] : buttons) {
            // Each button is set, not just the new choice, because nothing else unchecks the old
            // one.
            button->setChecked(choice == settings.hotKey());
        }
    });
    card->column()->addWidget(new TutorialHotKeyConflictNote(settings, services, card));
    return card;
}

} // namespace

namespace TutorialStepPreview {

// The order is the order on screen, and the launcher demo draws the first row as selected. Ids are
// distinct within a list only: the same website id is used again by other steps.
QList<SearchCandidate> findRows(AppLanguage language)
{
    return {
        sample("tutorial:app", "Obsidian", onboardingText(T::sampleLatinMatch, language),
               CandidateKind::application),
        sample("tutorial:web", onboardingText(T::sampleNewsPage, language), "https://news.example.com/info",
               CandidateKind::website),
        sample("tutorial:cmd", onboardingText(T::sampleThankYouDraft, language),
               onboardingText(T::commandCaption, language), CandidateKind::workflow),
    };
}

// One website, one file and one folder, so the rows differ in kind while each title is about a
// report.
QList<SearchCandidate> filterRows(AppLanguage language)
{
    return {
        sample("tutorial:web", onboardingText(T::sampleWeeklyReport, language),
               "https://intra.example.com/reports/weekly", CandidateKind::website),
        sample("tutorial:file", "report_2026.pdf", "~/Documents", CandidateKind::file),
        sample("tutorial:folder", "Reports", "~/Documents", CandidateKind::folder),
    };
}

QList<SearchCandidate> fileRows(AppLanguage language)
{
    // Used as the folder's title and again in the file's path, so the two rows agree in any
    // language.
    const QString folder = onboardingText(T::sampleProposalFolder, language);
    return {
        sample("tutorial:folder", folder, "~/Documents/Projects", CandidateKind::folder),
        sample("tutorial:file", onboardingText(T::sampleProposalFile, language),
               "~/Documents/Projects/" + folder, CandidateKind::file),
    };
}

// Takes no language, as neither the name nor the address is translated.
QList<SearchCandidate> websiteRows()
{
    return {sample("tutorial:web", "YouTube", "https://www.youtube.com/", CandidateKind::website)};
}

// Returns a new widget without a parent, so the caller takes it over. The language is read once,
// which means that texts in a preview already built do not follow a later change.
QWidget* build(FirstRunTutorialStep step, AppSettings& settings, const OnboardingServices& services)
{
    const AppLanguage language = settings.appLanguage();
    const ColorScheme scheme = ColorSchemes::current();
    // Each case has to set this, because it is used right after the switch.
    QWidget* preview = nullptr;
    switch (step) {
    case FirstRunTutorialStep::launch:
        preview = launchCard(settings, services);
        break;
    case FirstRunTutorialStep::find:
        // No card surrounds this demo, so it is told to draw its own.
        preview = new TutorialLauncherDemo(QStringLiteral("お"), false, findRows(language), language, true,
                                           services.reducesMotion);
        break;
    case FirstRunTutorialStep::filter:
        preview = new TutorialFilterDemo(QStringLiteral("report"), filterRows(language), language,
                                         services.reducesMotion);
        break;
    case FirstRunTutorialStep::files:
        // The query ends in the same folder name that the first row shows, and it is marked as
        // pasted, so it is not typed out character by character.
        preview =
            new TutorialLauncherDemo("Projects/" + onboardingText(T::sampleProposalFolder, language) + "/",
                                     true, fileRows(language), language, true, services.reducesMotion);
        break;
    case FirstRunTutorialStep::websites: {
        auto* card = new TutorialCard(10);
        // The demo sits inside a card here, so its own is switched off; otherwise one card would
        // be drawn within another.
        card->column()->addWidget(new TutorialLauncherDemo(QStringLiteral("yt"), false, websiteRows(),
                                                           language, false, services.reducesMotion, card));
        card->column()->addWidget(faintDivider(card));
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new KeyChip(QStringLiteral("⌃⌥Y"), 13, 30, 8, 10, false, card));
        row->addWidget(previewSymbol(QStringLiteral("arrow.right"), OnboardingStyle::secondaryInk(scheme), 14,
                                     16, card));
        row->addWidget(label(onboardingText(T::siteKeyCaption, language), OnboardingStyle::font(card, 13),
                             OnboardingStyle::primaryInk(scheme), card));
        // The spare width goes to the end of the row, which keeps the key, arrow and caption
        // together on the left.
        row->addStretch(1);
        card->column()->addLayout(row);
        preview = card;
        break;
    }
    case FirstRunTutorialStep::commands: {
        auto* card = new TutorialCard(10);
        // The three step texts are handed over in the order open, paste, stop.
        card->column()->addWidget(new TutorialCommandDemo(onboardingText(T::sampleDailyReport, language),
                                                          {onboardingText(T::commandStepOpen, language),
                                                           onboardingText(T::commandStepPaste, language),
                                                           onboardingText(T::commandStepStop, language)},
                                                          language, false, services.reducesMotion, card));
        card->column()->addWidget(faintDivider(card));
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(
            callWordChip(QStringLiteral("r"), onboardingText(T::callWordReminder, language), card));
        row->addWidget(
            callWordChip(QStringLiteral("c"), onboardingText(T::callWordCalendar, language), card));
        row->addWidget(callWordChip(QStringLiteral("m"), onboardingText(T::callWordNotes, language), card));
        row->addStretch(1);
        card->column()->addLayout(row);
        card->column()->addWidget(label(onboardingText(T::callWordExample, language),
                                        OnboardingStyle::font(card, 11),
                                        OnboardingStyle::secondaryInk(scheme), card));
        preview = card;
        break;
    }
    case FirstRunTutorialStep::permissions: {
        auto* card = new TutorialCard(14);
        card->column()->addWidget(new TutorialReadyBadge(language, services.reducesMotion, card));
        auto* rows = new QVBoxLayout;
        rows->setSpacing(11);
        // The rows are alike in build and their symbols share one column width, so the titles line
        // up under each other.
        rows->addWidget(permissionRow(onboardingText(T::permissionSearch, language),
                                      onboardingText(T::permissionSearchStatus, language),
                                      QStringLiteral("magnifyingglass"), card));
        rows->addWidget(permissionRow(onboardingText(T::permissionCalendar, language),
                                      onboardingText(T::permissionCalendarStatus, language),
                                      QStringLiteral("calendar"), card));
        rows->addWidget(permissionRow(onboardingText(T::permissionKeys, language),
                                      onboardingText(T::permissionKeysStatus, language),
                                      QStringLiteral("keyboard"), card));
        card->column()->addLayout(rows);
        preview = card;
        break;
    }
    }
    // Replaces the name a demo gave itself: on the find step the launcher demo is no longer called
    // tutorial-launcher-demo, while the one inside the websites card keeps that name.
    preview->setObjectName(QStringLiteral("tutorial-preview"));
    return preview;
}

} // namespace TutorialStepPreview

TutorialHotKeyChoiceButton::TutorialHotKeyChoiceButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(title);
    setCheckable(true);
    // The buttons share a parent, and automatic exclusivity would let Qt uncheck siblings by
    // itself; here the stored hot key alone decides.
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    // Reached with the Tab key only, so a mouse click does not move the focus here.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TutorialHotKeyChoiceButton::sizeHint() const
{
    // The width is just a starting point, as the policy lets the button expand, while the height
    // of 34 is fixed.
    return {100, 34};
}

void TutorialHotKeyChoiceButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = OnboardingStyle::schemeOf(this);
    // Half a pixel in on each side, so the 1 wide hairline is not cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 9, 9);
    if (isChecked()) {
        painter.fillPath(path, QuorlinVisualTheme::primaryActionGradient(scheme, box));
    } else {
        painter.fillPath(path, OnboardingStyle::faintFill(scheme));
        painter.setPen(QPen(OnboardingStyle::hairline(scheme), 1));
        painter.drawPath(path);
    }
    // The program's ring, for focus the keyboard brought: on the chosen one's gradient, as blue as
    // the ring, with a line in the label's colour inside it.
    if (FocusRing::showsFocus(this) && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        // The ring follows the full rectangle, half a pixel outside the box, so its radius is 9.5
        // against the box's 9 and the corners run parallel.
        if (isChecked()) {
            QuorlinVisualTheme::paintFocusRingOnFill(painter, QRectF(rect()), 9.5, scheme,
                                                     OnboardingStyle::inkOnGradient(scheme));
        } else {
            QuorlinVisualTheme::paintFocusRing(painter, QRectF(rect()), 9.5, scheme);
        }
    }
    // The title is drawn last, so neither the fill nor the ring can cover it.
    painter.setFont(OnboardingStyle::font(this, 13, QFont::DemiBold));
    painter.setPen(isChecked() ? OnboardingStyle::inkOnGradient(scheme)
                               : OnboardingStyle::primaryInk(scheme));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
