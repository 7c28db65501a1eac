/*
 * Shows the shortcut suggestions that fit one workflow step, as a rounded box of cards with
 * clickable rows. The owner calls refresh with a step's id; it looks up the matching profiles,
 * compares them with what is shown and rebuilds the cards if something differs. The stored step id
 * and profiles are shared state: a clicked row sends its shortcut to the session for that step,
 * and the edit button builds the library's context from both. Until the first refresh the box
 * holds no cards.
 */
#include "Views/Builder/ShortcutSuggestionBox.h"
#include "Views/Shared/FocusHandover.h"
#include "Views/Shared/FocusRing.h"

#include "Core/Workflow/WorkflowShortcutRecorder.h"
#include "Views/Builder/InspectorField.h"
#include "Views/Builder/InspectorText.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Plain text keeps a title containing something like "<b>" as written instead of letting Qt read
// it as markup. Being transparent to the mouse, the label leaves presses and hovering to the
// widget behind it, which matters inside a SuggestionButton.
QLabel* passiveLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Scales relative to the font passed in, which is expected to be sized in points. The size stays
// fractional: 10 pt at a factor of 0.78 gives 7.8 pt.
QFont suggestionFont(QFont font, qreal factor, QFont::Weight weight)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

// A blue that reads on the box's light and dark fills alike.
QString linkColor()
{
    return ColorSchemes::current() == ColorScheme::dark ? QStringLiteral("#64B5FF")
                                                        : QStringLiteral("#0A64D2");
}

} // namespace

// The button has no text of its own; child labels in a layout draw the content, and paintEvent
// adds just the background. The accessible name is therefore set by hand, or a screen reader would
// find a button without a name.
SuggestionButton::SuggestionButton(const WorkflowShortcutSuggestion& suggestion, AppLanguage language,
                                   QWidget* parent)
    : QAbstractButton(parent), m_suggestion(suggestion)
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(suggestion.title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(9);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    QLabel* title = passiveLabel(suggestion.title);
    title->setWordWrap(true);
    // An explicit minimum replaces the label's own minimum hint, so a long word in the title does
    // not stop the pane from getting narrower.
    title->setMinimumWidth(40);
    title->setFont(suggestionFont(title->font(), 1.0, QFont::Medium));
    text->addWidget(title);
    // The badge sits under the title: the pane is narrow, and a badge beside a wrapped title would
    // squeeze it to a few characters a line.
    const bool official = suggestion.verification == WorkflowShortcutSuggestion::Verification::official;
    QLabel* badge = passiveLabel(
        inspectorText(official ? InspectorText::official : InspectorText::localPreset, language));
    badge->setFont(suggestionFont(badge->font(), 0.78, QFont::Normal));
    badge->setStyleSheet(official ? QStringLiteral("color: #28A745;") : QStringLiteral("color: #E08600;"));
    text->addWidget(badge);
    if (!suggestion.detail.isEmpty()) {
        QLabel* detail = InspectorField::caption(suggestion.detail);
        detail->setAttribute(Qt::WA_TransparentForMouseEvents);
        text->addWidget(detail);
    }
    // The text column takes the spare width, while the keys beside it keep the width they ask for.
    row->addLayout(text, 1);
    QLabel* keys = passiveLabel(WorkflowShortcutRecorder::displayText(suggestion.shortcut));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed font comes with its own size, so it is sized from the label's font
    // instead: 10 pt there gives 8.5 pt here.
    mono.setPointSizeF(keys->font().pointSizeF() * 0.85);
    mono.setWeight(QFont::DemiBold);
    keys->setFont(mono);
    // The style rule below selects by this name, so the two must change together or the keys lose
    // their padding and fill.
    keys->setObjectName(QStringLiteral("suggestionKeys"));
    const bool dark = ColorSchemes::current() == ColorScheme::dark;
    keys->setStyleSheet(
        QStringLiteral("QLabel#suggestionKeys { padding: 5px 8px; border-radius: 6px; "
                       "background: %1; }")
            .arg(dark ? QStringLiteral("rgba(255,255,255,0.10)") : QStringLiteral("rgba(0,0,0,0.07)")));
    // Aligned to the top, the keys keep their natural height instead of stretching along a text
    // column of several lines.
    row->addWidget(keys, 0, Qt::AlignTop);
}

QSize SuggestionButton::sizeHint() const
{
    return layout()->sizeHint();
}

QSize SuggestionButton::minimumSizeHint() const
{
    return layout()->minimumSize();
}

// The wrapped title makes the button's height depend on its width. The surrounding layout learns
// this here and then asks heightForWidth, so a narrower pane gets a taller button rather than cut
// text.
bool SuggestionButton::hasHeightForWidth() const
{
    return layout()->hasHeightForWidth();
}

int SuggestionButton::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

void SuggestionButton::paintEvent(QPaintEvent*)
{
    // At rest nothing is drawn and the box's own fill shows through. Hover and shown focus share
    // the faint fill of 0.06; a press doubles it to 0.12.
    if (!underMouse() && !isDown() && !FocusRing::showsFocus(this)) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(isDown() ? 0.12f : 0.06f);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(path, fill);
}

// Builds the parts that stay for the box's lifetime: the heading, the edit button and an empty
// holder for cards. Refresh fills that holder later, so replacing cards leaves the top row alone.
ShortcutSuggestionBox::ShortcutSuggestionBox(WorkflowBuilderSession& session, Actions actions,
                                             AppLanguage language, QWidget* parent)
    : QWidget(parent), m_session(session), m_actions(std::move(actions)), m_language(language)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    QLabel* title = passiveLabel(inspectorText(InspectorText::nextActions, language));
    title->setFont(suggestionFont(title->font(), 0.95, QFont::DemiBold));
    title->setWordWrap(true);
    title->setMinimumWidth(40);
    top->addWidget(title, 1);
    m_edit = new QPushButton(inspectorText(InspectorText::editHotkeys, language));
    m_edit->setObjectName(QStringLiteral("builder-edit-hotkeys"));
    m_edit->setFlat(true);
    m_edit->setCursor(Qt::PointingHandCursor);
    m_edit->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 0 2px; }").arg(linkColor()));
    connect(m_edit, &QPushButton::clicked, this, &ShortcutSuggestionBox::editHotkeys);
    top->addWidget(m_edit);
    column->addLayout(top);
    m_cards = new QWidget;
    m_cardLayout = new QVBoxLayout(m_cards);
    m_cardLayout->setContentsMargins(0, 0, 0, 0);
    m_cardLayout->setSpacing(8);
    column->addWidget(m_cards);
}

// Safe to call repeatedly with the same step, since unchanged results end early. An id the session
// does not know gives no kind, which counts as a value of its own in the comparison.
void ShortcutSuggestionBox::refresh(const QUuid& stepID)
{
    const std::optional<WorkflowBuilderStepDraft> step = m_session.step(stepID);
    const std::optional<WorkflowStep::Kind> kind = step ? std::optional(step->kind) : std::nullopt;
    QList<WorkflowShortcutProfile> profiles =
        InspectorSuggestions::catalogProfiles(stepID, m_session.draft(), m_actions.matching);
    // Returning here keeps the existing buttons, and with them any hover or focus. The kind is
    // compared too because the rows' tool tip depends on it, even when the profiles are equal.
    if (stepID == m_stepID && kind == m_kind && profiles == m_profiles) {
        return;
    }
    m_stepID = stepID;
    m_kind = kind;
    // The local list is moved from here, so the code below has to read m_profiles.
    m_profiles = std::move(profiles);
    // Old cards go later: a suggestion's own click may have led here.
    FocusHandover handover(m_cardLayout->parentWidget());
    handover.retire(m_cardLayout);
    for (const WorkflowShortcutProfile& profile : m_profiles) {
        m_cardLayout->addWidget(card(profile, kind == WorkflowStep::Kind::keyboardShortcut));
    }
    // Without profiles the holder is hidden and takes no room in the column; the heading and edit
    // button remain.
    m_cards->setVisible(!m_profiles.isEmpty());
}

QList<SuggestionButton*> ShortcutSuggestionBox::suggestionButtons() const
{
    QList<SuggestionButton*> buttons;
    for (SuggestionButton* button : m_cards->findChildren<SuggestionButton*>()) {
        // Leaves out hidden buttons and those on hidden cards. Visibility is judged up to m_cards,
        // so a hidden widget further out does not empty the list.
        if (!button->isHidden() && button->parentWidget()->isVisibleTo(m_cards)) {
            buttons.append(button);
        }
    }
    return buttons;
}

// Makes the card for one profile: a header with symbol, name and source, then a button per
// suggestion. keyStep picks the tool tip alone; the click handler is the same either way.
QWidget* ShortcutSuggestionBox::card(const WorkflowShortcutProfile& profile, bool keyStep)
{
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* symbol = new QLabel;
    // The symbol is drawn as a square one text line high, so it grows with the box's font.
    const int side = QFontMetrics(font()).height();
    symbol->setPixmap(
        SymbolIcons::tinted(profile.symbol, palette().color(QPalette::WindowText)).pixmap(side, side));
    header->addWidget(symbol);
    QLabel* name = passiveLabel(profile.name);
    name->setWordWrap(true);
    name->setMinimumWidth(40);
    name->setFont(suggestionFont(name->font(), 0.95, QFont::DemiBold));
    header->addWidget(name, 1);
    if (!profile.sourceLabel.isEmpty()) {
        // The source becomes a link when its address is valid, uses http or https, and a handler
        // for opening it was supplied. Otherwise, as with a "file" address, the label is shown as
        // plain text.
        const bool link = profile.sourceURL.isValid() && !profile.sourceURL.isEmpty() &&
                          (profile.sourceURL.scheme() == QLatin1String("https") ||
                           profile.sourceURL.scheme() == QLatin1String("http")) &&
                          m_actions.openUrl;
        if (link) {
            auto* source = new QPushButton(profile.sourceLabel);
            source->setFlat(true);
            source->setCursor(Qt::PointingHandCursor);
            source->setToolTip(profile.sourceURL.toString());
            source->setFont(suggestionFont(source->font(), 0.85, QFont::Normal));
            source->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 0; }").arg(linkColor()));
            // The handler keeps its own copy of the address, because the profile is a reference
            // into a list that the next refresh replaces.
            const QUrl url = profile.sourceURL;
            connect(source, &QPushButton::clicked, this, [this, url] { m_actions.openUrl(url); });
            header->addWidget(source);
        } else {
            QLabel* source = passiveLabel(profile.sourceLabel);
            source->setFont(suggestionFont(source->font(), 0.85, QFont::Normal));
            source->setStyleSheet(QStringLiteral("color: #E08600;"));
            header->addWidget(source);
        }
    }
    column->addLayout(header);
    const QString tip =
        inspectorText(keyStep ? InspectorText::applyToBlock : InspectorText::insertAfter, m_language);
    for (const WorkflowShortcutSuggestion& suggestion : profile.suggestions) {
        auto* button = new SuggestionButton(suggestion, m_language);
        button->setToolTip(tip);
        // The suggestion is copied for the same reason, while m_stepID is read at the time of the
        // click. That matches the card, since a refresh for another step replaces the cards.
        connect(button, &QAbstractButton::clicked, this, [this, suggestion] {
            m_session.applySuggestion(suggestion.shortcut, suggestion.minimumDelay, m_stepID);
        });
        column->addWidget(button);
    }
    return card;
}

void ShortcutSuggestionBox::editHotkeys()
{
    const std::optional<ShortcutLibraryContext> context =
        InspectorSuggestions::editorContext(m_stepID, m_session.draft(), m_profiles);
    // Nothing opens when no context can be made for the step or when no library handler was
    // supplied.
    if (context && m_actions.openLibrary) {
        m_actions.openLibrary(*context);
    }
}

// The fill is translucent, 0.38 opaque in dark and 0.64 in light, so what lies behind the box
// tints it. The scheme is taken from the box's own palette at each paint.
void ShortcutSuggestionBox::paintEvent(QPaintEvent*)
{
    const bool dark = ColorSchemes::fromPalette(palette()) == ColorScheme::dark;
    const QColor fill =
        dark ? QColor::fromRgbF(0.36f, 0.41f, 0.50f, 0.38f) : QColor::fromRgbF(0.77f, 0.81f, 0.87f, 0.64f);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(path, fill);
}
