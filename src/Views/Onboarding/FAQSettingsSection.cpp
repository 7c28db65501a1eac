/*
 * Builds a box of questions that open to their answers and keeps a live hot-key status under one
 * of them. The constructor walks the item table once, making a checkable question, a hidden answer
 * and a divider for each entry, and two ids get extra widgets. From then on the status has one
 * path: a change reported by the clash check, or a new interface language, leads to refreshStatus,
 * which rewrites the text, icon and buttons. The status widgets are made inside the loop, so
 * refreshStatus may run only after it.
 */
#include "Views/Onboarding/FAQSettingsSection.h"

#include "Models/AppSettings.h"
#include "Views/Onboarding/HotKeyClashButtons.h"
#include "Views/Onboarding/HotKeyClashCheck.h"
#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Settings/SettingsText.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/QuorlinButtons.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using T = OnboardingText;

// The status icon's colours: orange while the hot key clashes, green while it does not.
const QColor kOrange = QColor(255, 149, 0);
const QColor kGreen = QColor(52, 199, 89);

// The order here is the order on the page. The id becomes part of the object names, and the
// constructor compares it with "hotkey" and "permissions" to add their extra widgets, so renaming
// an id means changing those comparisons too.
constexpr std::array<FAQSettingsSection::Item, 5> kItems{{
    {"hotkey", T::faqHotKeyQuestion, T::faqHotKeyAnswer},
    {"quit", T::faqQuitQuestion, T::faqQuitAnswer},
    {"permissions", T::faqPermissionsQuestion, T::faqPermissionsAnswer},
    {"shared", T::faqSharedQuestion, T::faqSharedAnswer},
    {"update", T::faqUpdateQuestion, T::faqUpdateAnswer},
}};

// A question that opens to its answer: an arrow, then the question, wrapped to the width the
// section has (a long question on a small screen takes two lines rather than widening the page).
class FAQQuestionButton : public QAbstractButton {
public:
    explicit FAQQuestionButton(QWidget* parent) : QAbstractButton(parent)
    {
        // The checked state is the open state: it picks the arrow, and its toggled signal shows or
        // hides the answer.
        setCheckable(true);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setAttribute(Qt::WA_Hover);
        // Drawn here, not by the style: the program's ring goes around the whole row.
        FocusRing::installOn(this);
    }

    // The size with the whole question on one line. A text 200 wide and 17 high gives 20 + 200 + 8
    // = 228 by 17 + 8 = 25.
    QSize sizeHint() const override
    {
        const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
        return {kArrowRoom + text.width() + 2 * kPadding, rowHeight(text.height())};
    }
    QSize minimumSizeHint() const override
    {
        // As narrow as its longest word; taller as it narrows (its height for a width).
        int word = 0;
        for (const QString& each : text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            word = std::max(word, fontMetrics().horizontalAdvance(each));
        }
        // A word counts for at most 120, so one very long word cannot force the page wider: a word
        // of 150 gives 20 + 120 + 8 = 148. The height is that of one line; heightForWidth supplies
        // the real one.
        return {kArrowRoom + std::min(word, 120) + 2 * kPadding, rowHeight(fontMetrics().height())};
    }
    bool hasHeightForWidth() const override { return true; }
    // Uses the same textRect as the painting, so the height reserved for a width is the height the
    // wrapped text fills.
    int heightForWidth(int width) const override { return rowHeight(textRect(width).height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse() && isEnabled()) {
            QColor hover = palette().color(QPalette::WindowText);
            hover.setAlphaF(0.06f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(hover);
            // The half-pixel inset keeps the antialiased edge of the hover patch inside the
            // widget.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        }
        QStyleOption arrow;
        arrow.initFrom(this);
        const int side = 10;
        // The arrow is centred in its column and then moved 2 to the left: x is 4 + (20 - 10) / 2
        // - 2 = 7. Vertically it is centred on the first text line, so it stays beside the start
        // of a question that wraps.
        arrow.rect = QRect(kPadding + (kArrowRoom - side) / 2 - 2,
                           (fontMetrics().height() - side) / 2 + kPadding, side, side);
        // initFrom copies the widget's focus state into the option. It is cleared because the
        // focus ring is drawn around the whole row, not by the style at the arrow.
        arrow.state &= ~QStyle::State_HasFocus;
        style()->drawPrimitive(isChecked() ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight,
                               &arrow, &painter, this);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(textRect(width()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
    }

private:
    static constexpr int kArrowRoom = 20;
    static constexpr int kPadding = 4;

    static int rowHeight(int textHeight) { return textHeight + 2 * kPadding; }
    // Gives the place of the wrapped question in a row of this width. For a width of 300 the text
    // gets 300 - 20 - 8 = 272, and its height is whatever the wrapping needs.
    QRect textRect(int width) const
    {
        // At least 1, so a row narrower than its arrow and padding still gives a valid rectangle
        // to wrap in.
        const int textWidth = std::max(1, width - kArrowRoom - 2 * kPadding);
        // The almost unlimited height leaves only the width to limit the text, so the result shows
        // how tall the wrapped question really is.
        const QRect needed = fontMetrics().boundingRect(QRect(0, 0, textWidth, QWIDGETSIZE_MAX),
                                                        Qt::TextWordWrap | Qt::AlignLeft, text());
        return {kPadding + kArrowRoom, kPadding, textWidth, needed.height()};
    }
};

} // namespace

const std::array<FAQSettingsSection::Item, 5>& FAQSettingsSection::items()
{
    return kItems;
}

// The check and the keyboard-settings callback are set in the initialiser list because
// buildHotKeyStatus, called from the loop below, passes both on to the clash buttons.
FAQSettingsSection::FAQSettingsSection(AppSettings& settings, const OnboardingServices& services,
                                       std::function<void()> onShowPermissions, QWidget* parent)
    : QWidget(parent), m_settings(settings),
      m_check(new HotKeyClashCheck(settings, services.symbolicHotKeys, this)),
      m_openKeyboardSettings(services.openKeyboardSettings)
{
    setObjectName(QStringLiteral("faq-section"));
    const AppLanguage language = settings.appLanguage();
    const ColorScheme scheme = ColorSchemes::current();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QuorlinGroupBox(onboardingText(T::faqTitle, language), this);
    outer->addWidget(box);
    auto* column = new QVBoxLayout(box);
    column->setSpacing(10);

    for (std::size_t i = 0; i < kItems.size(); ++i) {
        const Item& item = kItems[i];
        auto* disclosure = new FAQQuestionButton(box);
        disclosure->setObjectName(QStringLiteral("faq-") + QString::fromLatin1(item.id));
        disclosure->setText(onboardingText(item.question, language));
        disclosure->setFont(OnboardingStyle::font(box, 13, QFont::DemiBold));
        disclosure->setCursor(Qt::PointingHandCursor);
        m_disclosures.append(disclosure);
        column->addWidget(disclosure);

        auto* content = new QWidget(box);
        content->setObjectName(QStringLiteral("faq-answer-") + QString::fromLatin1(item.id));
        auto* answerColumn = new QVBoxLayout(content);
        // The left margin keeps the answer clear of the column that holds the question's arrow.
        answerColumn->setContentsMargins(20, 4, 0, 0);
        answerColumn->setSpacing(8);
        auto* answer = new QLabel(onboardingText(item.answer, language), content);
        answer->setTextFormat(Qt::PlainText);
        answer->setWordWrap(true);
        answer->setFont(OnboardingStyle::font(content, 13));
        QPalette palette = answer->palette();
        palette.setColor(QPalette::WindowText, OnboardingStyle::secondaryInk(scheme));
        answer->setPalette(palette);
        answerColumn->addWidget(answer);
        const QString id = QString::fromLatin1(item.id);
        // Only these two ids add something under the answer text; the other items stay plain text.
        if (id == QLatin1String("hotkey")) {
            answerColumn->addWidget(buildHotKeyStatus(content));
        } else if (id == QLatin1String("permissions")) {
            m_permissions = new QuorlinSecondaryButton(settingsText(SettingsText::checkPermissions, language),
                                                       false, content);
            m_permissions->setObjectName(QStringLiteral("faq-check-permissions"));
            // The lambda keeps its own copy of the callback, which may be empty; calling an empty
            // std::function would throw, hence the test.
            connect(m_permissions, &QPushButton::clicked, this, [onShowPermissions] {
                if (onShowPermissions) {
                    onShowPermissions();
                }
            });
            auto* row = new QHBoxLayout;
            row->addWidget(m_permissions);
            row->addStretch(1);
            answerColumn->addLayout(row);
        }
        // Starts closed, to match a question button that starts unchecked.
        content->setVisible(false);
        column->addWidget(content);
        // Listens to toggled rather than clicked, so opening a question from code with setChecked
        // shows its answer as well. The answer widget is the connection's context, so the
        // connection ends with it.
        connect(disclosure, &QAbstractButton::toggled, content, [disclosure, content](bool open) {
            disclosure->update();
            content->setVisible(open);
        });
        // Dividers stand between items only: five items get four lines, with none after the last.
        if (i + 1 < kItems.size()) {
            auto* line = new QFrame(box);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Plain);
            line->setObjectName(QStringLiteral("faq-divider"));
            QPalette linePalette = line->palette();
            linePalette.setColor(QPalette::WindowText, OnboardingStyle::hairline(scheme));
            line->setPalette(linePalette);
            column->addWidget(line);
        }
    }
    connect(m_check, &HotKeyClashCheck::changed, this, &FAQSettingsSection::refreshStatus);
    connect(&m_settings, &AppSettings::appLanguageChanged, this, &FAQSettingsSection::refreshStatus);
    // The first fill of the status, whose labels were left empty by buildHotKeyStatus.
    refreshStatus();
}

// Makes the status widgets without any content and stores them in the members that refreshStatus
// writes to. The constructor calls it once, for the hot-key item.
QWidget* FAQSettingsSection::buildHotKeyStatus(QWidget* parent)
{
    auto* status = new QWidget(parent);
    status->setObjectName(QStringLiteral("faq-hotkey-status"));
    auto* column = new QVBoxLayout(status);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    m_statusIcon = new QLabel(status);
    m_status = new QLabel(status);
    m_status->setObjectName(QStringLiteral("faq-hotkey-status-text"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setFont(OnboardingStyle::font(status, 13));
    // Aligned to the top so that the icon stays beside the first line when the status text wraps.
    line->addWidget(m_statusIcon, 0, Qt::AlignTop);
    line->addWidget(m_status, 1);
    column->addLayout(line);

    m_statusButtons = new HotKeyClashButtons(*m_check, m_openKeyboardSettings, 12, status);
    column->addWidget(m_statusButtons);
    return status;
}

// Shortcuts may have changed while the section was hidden, so each showing asks the check to read
// them again. Its changed signal then brings the result to the labels.
void FAQSettingsSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_check->reload();
}

QString FAQSettingsSection::statusText() const
{
    return m_status->text();
}

// Asks the check itself, while statusText reads the label; the two match once refreshStatus has
// run.
bool FAQSettingsSection::statusIsClash() const
{
    return !m_check->conflicts().isEmpty();
}

void FAQSettingsSection::refreshStatus()
{
    const AppLanguage language = m_settings.appLanguage();
    const AppSettings::HotKeyChoice current = m_settings.hotKey();
    const bool clash = statusIsClash();
    std::optional<SystemShortcutConflictPolicy::Conflict> first;
    if (clash) {
        // Only the first conflict goes into the status line. The list may be read here because
        // clash has just shown that it is not empty; without a clash the optional stays empty.
        first = m_check->conflicts().constFirst();
    }
    m_status->setText(HotKeyClashCheck::statusLine(current, first, language));
    m_statusIcon->setPixmap(OnboardingStyle::symbol(clash ? QStringLiteral("exclamationmark.triangle.fill")
                                                          : QStringLiteral("checkmark.circle.fill"),
                                                    clash ? kOrange : kGreen, 15));
    m_statusButtons->setVisible(clash);
    // Refreshed even while hidden, so the buttons are already in the current language when a clash
    // makes them appear.
    m_statusButtons->refresh(language);
}
