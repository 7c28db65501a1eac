/*
 * Shows the rules of `QuickCommandStore::fallbackRules()` as rows that can be moved and switched,
 * above two choices of search service. Data runs in a circle: a click writes to the store or the
 * settings, their change signals come back, and `rebuildRules()` makes the rows anew instead of
 * altering them in place. The two combo boxes are made once and just have their selection brought
 * up to date. The constructor has to set `m_rules` and `m_web` before its closing call to
 * `rebuildRules()`, which uses both.
 */
#include "Views/Settings/PlainTextCandidateSection.h"
#include "Views/Shared/FocusHandover.h"

#include "Models/AppSettings.h"
#include "Services/QuickCommandStore.h"
#include "Views/Settings/SettingsText.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Shared/SymbolIcons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The rule list's faint rounded background.
class RuleListBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::WindowText);
        // The tint is the text colour at 3.5 percent, so it follows the palette: a dark veil under
        // dark text, a light one under light text.
        fill.setAlphaF(0.035f);
        // Without this the painter's default pen would draw an outline around the fill.
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

// The button shows an icon and no text, so `help` serves both as its tooltip and as the name a
// screen reader speaks.
QToolButton* arrowButton(const QString& symbol, const QString& help, bool enabled, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(SymbolIcons::icon(symbol));
    button->setFixedSize(26, 26);
    button->setToolTip(help);
    button->setAccessibleName(help);
    button->setEnabled(enabled);
    return button;
}

} // namespace

// For the two searches the result depends on the settings as well as on the rule, so a title
// already shown goes stale when a service changes; the constructor rebuilds the rows on both
// service signals for that reason.
QString PlainTextCandidateSection::title(const QuickCommandRule& rule, const AppSettings& settings)
{
    const AppLanguage language = settings.appLanguage();
    switch (rule.action) {
    case QuickCommandRule::ActionKind::memo:
        return settingsText(SettingsText::saveToNotes, language);
    case QuickCommandRule::ActionKind::google:
        return settingsText(SettingsText::searchWith, language,
                            {SearchEngines::displayName(settings.searchEngine())});
    case QuickCommandRule::ActionKind::reminder:
        return settingsText(SettingsText::addReminder, language);
    case QuickCommandRule::ActionKind::aiSearch:
        return settingsText(SettingsText::searchWith, language,
                            {AISearchEngines::displayName(settings.aiSearchEngine(), language)});
    default:
        return rule.name;
    }
}

// Depends on the kind of action alone, so unlike `title()` it gives the same symbol whichever
// services are chosen.
QString PlainTextCandidateSection::symbol(const QuickCommandRule& rule)
{
    switch (rule.action) {
    case QuickCommandRule::ActionKind::memo:
        return QStringLiteral("note.text");
    case QuickCommandRule::ActionKind::google:
        return QStringLiteral("magnifyingglass");
    case QuickCommandRule::ActionKind::reminder:
        return QStringLiteral("checklist");
    case QuickCommandRule::ActionKind::aiSearch:
        return QStringLiteral("sparkles");
    default:
        return QStringLiteral("command");
    }
}

PlainTextCandidateSection::PlainTextCandidateSection(AppSettings& settings, QuickCommandStore& store,
                                                     QWidget* parent)
    : QWidget(parent), m_settings(settings), m_store(store)
{
    // The texts made in the constructor stay in this language as long as the section lives, while
    // `rebuildRules()` reads the language afresh for the rows.
    const AppLanguage language = settings.appLanguage();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* content = nullptr;
    // `groupBox()` returns the box and sets `content` to the layout inside it, so `content` is
    // null until this call is done.
    outer->addWidget(
        SettingsWidgets::groupBox(settingsText(SettingsText::plainTextGroup, language), 12, content, this));
    content->addWidget(SettingsWidgets::caption(settingsText(SettingsText::plainTextCaption, language)));
    auto* list = new RuleListBackground;
    list->setObjectName(QStringLiteral("settings-plain-text-rules"));
    // This layout belongs to `list`, which is how `rebuildRules()` gets back to the list widget
    // through `m_rules->parentWidget()`.
    m_rules = new QVBoxLayout(list);
    m_rules->setContentsMargins(10, 0, 10, 0);
    m_rules->setSpacing(0);
    content->addWidget(list);
    content->addWidget(SettingsWidgets::divider());

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto* web = new QComboBox;
    // Kept as the first control after the rows, the point `rebuildRules()` puts them before in the
    // Tab order.
    m_web = web;
    web->setObjectName(QStringLiteral("settings-web-search-service"));
    for (SearchEngine engine : SearchEngines::allCases()) {
        // The raw value travels as the item's data, so a choice is read back from that and not
        // from the display name or the position.
        web->addItem(SearchEngines::displayName(engine), toRaw(engine));
    }
    SettingsWidgets::selectData(web, toRaw(settings.searchEngine()));
    // `activated` is sent for a choice by the user and not for a selection set by code, so the
    // `selectData()` calls here and in the change handler don't write back to the settings. Data
    // that matches no engine leaves the setting as it was.
    connect(web, &QComboBox::activated, this, [this, web](int index) {
        if (const auto engine = fromRaw<SearchEngine>(web->itemData(index).toString())) {
            m_settings.setSearchEngine(*engine);
        }
    });
    form->addRow(settingsText(SettingsText::webSearchService, language), web);
    auto* ai = new QComboBox;
    ai->setObjectName(QStringLiteral("settings-ai-search-service"));
    for (AISearchEngine engine : AISearchEngines::allCases()) {
        ai->addItem(AISearchEngines::displayName(engine, language), toRaw(engine));
    }
    SettingsWidgets::selectData(ai, toRaw(settings.aiSearchEngine()));
    connect(ai, &QComboBox::activated, this, [this, ai](int index) {
        if (const auto engine = fromRaw<AISearchEngine>(ai->itemData(index).toString())) {
            m_settings.setAiSearchEngine(*engine);
        }
    });
    form->addRow(settingsText(SettingsText::aiSearchService, language), ai);
    content->addLayout(form);
    content->addWidget(SettingsWidgets::caption(settingsText(SettingsText::plainTextFootnote, language)));

    connect(&store, &QuickCommandStore::rulesChanged, this, &PlainTextCandidateSection::rebuildRules);
    // The setting may also change from outside this combo box, so the selection is matched to it
    // again; the rows follow because a search rule's title holds the service's name.
    connect(&settings, &AppSettings::searchEngineChanged, this, [this, web] {
        SettingsWidgets::selectData(web, toRaw(m_settings.searchEngine()));
        rebuildRules();
    });
    connect(&settings, &AppSettings::aiSearchEngineChanged, this, [this, ai] {
        SettingsWidgets::selectData(ai, toRaw(m_settings.aiSearchEngine()));
        rebuildRules();
    });
    // The signals report later changes, so the first set of rows needs a call of its own.
    rebuildRules();
}

void PlainTextCandidateSection::rebuildRules()
{
    // The rows are made after the service choices below them: they go before those in the Tab order,
    // where they are seen. Each control is named for its rule, so that the keyboard stays with
    // the rule, which an arrow moves to another row.
    FocusHandover handover(m_rules->parentWidget());
    handover.setTabOrderBefore(m_web);
    // The old rows are retired before a new one enters the same layout, since the handover is
    // given the layout as a whole. The handover itself lives until the function returns and so
    // spans both sets of rows.
    handover.retire(m_rules);
    const AppLanguage language = m_settings.appLanguage();
    // A list held for the whole loop; its indexes are the positions that `moveFallback()` is given
    // by the arrows.
    const QList<QuickCommandRule> rules = m_store.fallbackRules();
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const QuickCommandRule& rule = rules.at(i);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("settings-plain-text-rule"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(12);
        auto* icon = new QLabel(row);
        icon->setFixedWidth(20);
        icon->setPixmap(
            SymbolIcons::tinted(symbol(rule), palette().color(QPalette::PlaceholderText)).pixmap(16, 16));
        line->addWidget(icon);
        auto* name = new QLabel(title(rule, m_settings), row);
        // A rule's own name can hold any characters. Left to detect the format itself, the label
        // would show a name such as "<b>x</b>" as bold text.
        name->setTextFormat(Qt::PlainText);
        // A rule that is switched off keeps its row, greyed, so that it can be switched on again
        // here.
        name->setForegroundRole(rule.isEnabled ? QPalette::WindowText : QPalette::PlaceholderText);
        line->addWidget(name, 1);
        // The arrows at the two ends are disabled, which keeps the target position in range. With
        // three rules, row 0 cannot go up, and row 2 cannot go down because 2 + 1 < 3 is false.
        auto* up = arrowButton(QStringLiteral("chevron.up"), settingsText(SettingsText::moveUp, language),
                               i > 0, row);
        // The closure holds the position and not the rule: in row 2 it asks for a move from 2 to
        // 1. That stays right because `rulesChanged` replaces the rows, and with them the captured
        // positions.
        connect(up, &QToolButton::clicked, this, [this, i] { m_store.moveFallback(i, i - 1); });
        line->addWidget(up);
        auto* down = arrowButton(QStringLiteral("chevron.down"),
                                 settingsText(SettingsText::moveDown, language), i + 1 < rules.size(), row);
        connect(down, &QToolButton::clicked, this, [this, i] { m_store.moveFallback(i, i + 1); });
        line->addWidget(down);
        const QString id = rule.id.toString(QUuid::WithoutBraces);
        up->setObjectName(QStringLiteral("settings-rule-up-") + id);
        down->setObjectName(QStringLiteral("settings-rule-down-") + id);
        handover.followMovedRow(up, down);
        auto* enabled = new QCheckBox(row);
        enabled->setObjectName(QStringLiteral("settings-rule-shown-") + id);
        // Set before `toggled` is connected; otherwise showing an enabled rule would already write
        // to the store in the middle of the rebuild.
        enabled->setChecked(rule.isEnabled);
        enabled->setToolTip(settingsText(SettingsText::showRuleHelp, language));
        enabled->setAccessibleName(settingsText(SettingsText::showRule, language));
        // The id is copied into the closure because `rule` refers into the local list, which is
        // gone once this function returns.
        connect(enabled, &QCheckBox::toggled, this,
                [this, ruleId = rule.id](bool on) { m_store.setEnabled(ruleId, on); });
        line->addWidget(enabled);
        m_rules->addWidget(row);
        // Dividers stand between rows and not after the last: three rules get two.
        if (i + 1 < rules.size()) {
            m_rules->addWidget(SettingsWidgets::divider());
        }
    }
}
