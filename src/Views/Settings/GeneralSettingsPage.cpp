/*
 * Builds the general settings page as a column of group boxes and ties their controls to the
 * settings, the context's actions and the page host. Most controls are filled once while their box
 * is built. The browser picker and the login rows are filled separately from the model, once at
 * construction and again whenever it emits `changed`, which each show of the page sets off. The
 * boxes must therefore exist before the first fill, since building them sets the member pointers
 * it uses. Texts are fixed in the language current at construction.
 */
#include "Views/Settings/GeneralSettingsPage.h"

#include "Core/ProductConfiguration.h"
#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Services/DraftStore.h"
#include "Services/LaunchAtLoginService.h"
#include "Views/Settings/GeneralSettingsModel.h"
#include "Views/Settings/SettingsText.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/FlowLayout.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/QuorlinProductIcon.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Maps a link's kind to its title. The switch has no default label, so a compiler with switch
// warnings on can point out a kind added later without a title.
SettingsText linkTitle(ProductInformationLink::Kind kind)
{
    switch (kind) {
    case ProductInformationLink::Kind::website:
        return SettingsText::linkWebsite;
    case ProductInformationLink::Kind::support:
        return SettingsText::linkSupport;
    case ProductInformationLink::Kind::updates:
        return SettingsText::linkUpdates;
    case ProductInformationLink::Kind::privacy:
        return SettingsText::linkPrivacy;
    case ProductInformationLink::Kind::terms:
        return SettingsText::linkTerms;
    case ProductInformationLink::Kind::licenses:
        return SettingsText::linkLicenses;
    }
    // Reached only by a value outside the listed kinds; the function must still return a title.
    return SettingsText::linkWebsite;
}

// The browser picker: 260 wide where the card has the room, or as wide as its longest browser;
// where it has less (a small screen) it gives way down to its longest browser, so that the refresh
// button beside it stays in the card.
class GeneralBrowserPicker : public QComboBox {
public:
    using QComboBox::QComboBox;

    // The larger of each dimension wins: a hint of 180 by 30 becomes 260 by 30, while one of 310
    // by 30 stays as it is. Only the hint is raised, not the minimum size, which is what lets the
    // picker shrink in a narrow card.
    QSize sizeHint() const override { return QComboBox::sizeHint().expandedTo(QSize(260, 0)); }
};

QFormLayout* pickerForm()
{
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignLeft);
    // Keeps each picker at its own preferred width instead of stretching it across the card.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setHorizontalSpacing(12);
    return form;
}

} // namespace

// The model is created in the initializer list because the web search and application boxes
// connect to it while they are being built.
GeneralSettingsPage::GeneralSettingsPage(SettingsContext& context, SettingsPageHost& host,
                                         QList<QWidget*> afterLauncher, QList<QWidget*> beforePermissions,
                                         QWidget* parent)
    : QWidget(parent), m_context(context), m_host(host), m_model(new GeneralSettingsModel(context, this))
{
    setObjectName(QStringLiteral("settings-general"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(languageGroup());
    column->addWidget(launcherGroup());
    // Adding a widget to this column makes it a child of the page, so the sections handed in are
    // destroyed together with the page. They keep the order of the list.
    for (QWidget* widget : afterLauncher) {
        column->addWidget(widget);
    }
    column->addWidget(webSearchGroup());
    for (QWidget* widget : beforePermissions) {
        column->addWidget(widget);
    }
    column->addWidget(permissionsGroup());
    column->addWidget(applicationGroup());
    // Connected only after all the boxes are built: both functions use widgets that
    // `webSearchGroup` and `applicationGroup` create.
    connect(m_model, &GeneralSettingsModel::changed, this, [this] {
        showBrowsers();
        showLoginItem();
    });
    // At this point the model has not read anything yet, so a stored browser path sits in the
    // missing row and the login item counts as disabled. The refresh in `showEvent` replaces both.
    showBrowsers();
    showLoginItem();
}

// The refresh emits `changed` before it returns, so the picker and the login rows are brought up
// to date within the show event. Browsers installed or login items changed while the page was
// hidden are picked up this way.
void GeneralSettingsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_model->refresh();
}

QWidget* GeneralSettingsPage::languageGroup()
{
    AppSettings& settings = m_context.settings;
    const AppLanguage language = settings.appLanguage();
    // `groupBox` hands back the layout inside the box through this pointer; the rows below go into
    // that layout, while the box itself is what the page's column receives. The other groups
    // follow the same pattern.
    QVBoxLayout* content = nullptr;
    QWidget* box =
        SettingsWidgets::groupBox(settingsText(SettingsText::languageGroup, language), 10, content, this);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new QLabel(settingsText(SettingsText::languagePicker, language)));
    // A button group is exclusive by default, so checking one language unchecks the other, and
    // clicking the checked one cannot leave both off.
    auto* group = new QButtonGroup(box);
    for (AppLanguage choice : AppLanguage::allCases()) {
        auto* button = new QPushButton(choice == AppLanguage::english ? QStringLiteral("English")
                                                                      : QStringLiteral("日本語"));
        button->setObjectName(QStringLiteral("settings-language-") + choice.rawValue());
        button->setCheckable(true);
        button->setChecked(choice == language);
        button->setMinimumWidth(96);
        group->addButton(button);
        // The queued call has the settings as its context object and captures nothing of the page,
        // so it can still run after the page and this button are gone.
        connect(button, &QPushButton::clicked, this, [&settings, choice] {
            // After the click: the language change rebuilds this page, button included.
            QMetaObject::invokeMethod(
                &settings, [&settings, choice] { settings.setAppLanguage(choice); }, Qt::QueuedConnection);
        });
        row->addWidget(button);
    }
    row->addStretch(1);
    content->addLayout(row);
    content->addWidget(SettingsWidgets::caption(settingsText(SettingsText::languageCaption, language)));
    return box;
}

QWidget* GeneralSettingsPage::launcherGroup()
{
    AppSettings& settings = m_context.settings;
    const AppLanguage language = settings.appLanguage();
    QVBoxLayout* content = nullptr;
    QWidget* box =
        SettingsWidgets::groupBox(settingsText(SettingsText::launcherGroup, language), 12, content, this);
    QFormLayout* form = pickerForm();
    auto* hotKey = new QComboBox;
    hotKey->setObjectName(QStringLiteral("settings-hot-key"));
    for (AppSettings::HotKeyChoice choice : HotKeyChoices::allCases()) {
        // The raw value travels with the row as item data, so storing and selecting go by value
        // and do not depend on the order of the rows.
        hotKey->addItem(HotKeyChoices::displayName(choice), toRaw(choice));
    }
    SettingsWidgets::selectData(hotKey, toRaw(settings.hotKey()));
    // `activated` comes only from a choice by the user, not from a selection made in code. The
    // selection made on `hotKeyChanged` below therefore does not write the setting again.
    connect(hotKey, &QComboBox::activated, this, [&settings, hotKey](int index) {
        // Data that matches no known choice leaves the setting as it was.
        if (const auto choice = fromRaw<AppSettings::HotKeyChoice>(hotKey->itemData(index).toString())) {
            settings.setHotKey(*choice);
        }
    });
    // Keeps the picker right when the hot key changes elsewhere. The picker is the connection's
    // context, so the connection ends with it and the captured pointer is not used after its
    // destruction.
    connect(&settings, &AppSettings::hotKeyChanged, hotKey,
            [&settings, hotKey] { SettingsWidgets::selectData(hotKey, toRaw(settings.hotKey())); });
    form->addRow(settingsText(SettingsText::hotKey, language), hotKey);
    auto* inputMode = new QComboBox;
    inputMode->addItem(language.text(UiText::inputModeKeepCurrent),
                       int(AppSettings::LauncherInputMode::keepCurrent));
    inputMode->addItem(language.text(UiText::inputModeAlphabet),
                       int(AppSettings::LauncherInputMode::alphabet));
    SettingsWidgets::selectData(inputMode, int(settings.launcherInputMode()));
    connect(inputMode, &QComboBox::activated, this, [&settings, inputMode](int index) {
        // The cast does no checking of its own; it relies on the two rows above being the only
        // source of the number.
        settings.setLauncherInputMode(AppSettings::LauncherInputMode(inputMode->itemData(index).toInt()));
    });
    form->addRow(settingsText(SettingsText::inputMode, language), inputMode);
    content->addLayout(form);
    content->addWidget(SettingsWidgets::toggle(
        settingsText(SettingsText::plusOne, language), settings.quorlinPlusOneEnabled(),
        [&settings](bool on) { settings.setQuorlinPlusOneEnabled(on); }));
    content->addWidget(SettingsWidgets::caption(settingsText(SettingsText::plusOneCaption, language)));
    content->addWidget(SettingsWidgets::toggle(
        settingsText(SettingsText::dismissOutside, language), settings.dismissOnOutsideClick(),
        [&settings](bool on) { settings.setDismissOnOutsideClick(on); }));
    content->addWidget(SettingsWidgets::toggle(
        settingsText(SettingsText::draftRetention, language), settings.draftRetentionEnabled(),
        [&settings](bool on) { settings.setDraftRetentionEnabled(on); }));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* clear = new QuorlinSecondaryButton(settingsText(SettingsText::clearDraft, language), true);
    clear->setObjectName(QStringLiteral("settings-clear-draft"));
    // Clearing needs both retention switched on and a draft store in the context. The handler
    // below repeats the same condition when the setting changes, so the two must be kept alike.
    clear->setEnabled(settings.draftRetentionEnabled() && m_context.drafts);
    connect(&settings, &AppSettings::draftRetentionEnabledChanged, clear, [this, clear] {
        clear->setEnabled(m_context.settings.draftRetentionEnabled() && m_context.drafts);
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        // The store is looked up again at the click, as it is an optional part of the context.
        if (m_context.drafts) {
            m_context.drafts->clear();
        }
    });
    row->addWidget(clear);
    content->addLayout(row);
    return box;
}

QWidget* GeneralSettingsPage::webSearchGroup()
{
    AppSettings& settings = m_context.settings;
    const AppLanguage language = settings.appLanguage();
    QVBoxLayout* content = nullptr;
    QWidget* box =
        SettingsWidgets::groupBox(settingsText(SettingsText::webSearchGroup, language), 10, content, this);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new QLabel(settingsText(SettingsText::browser, language)));
    // Left empty here; `showBrowsers` fills it once all the boxes exist.
    m_browser = new GeneralBrowserPicker;
    m_browser->setObjectName(QStringLiteral("settings-browser"));
    // The size hint follows the contents, so each refill can change the picker's width with its
    // longest browser name.
    m_browser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The list is rebuilt after storing because its rows depend on the stored path. If the missing
    // browser was selected and the user picks an installed one, the missing row has to go.
    connect(m_browser, &QComboBox::activated, this, [this](int index) {
        m_context.settings.setPreferredSearchBrowserPath(m_browser->itemData(index).toString());
        showBrowsers();
    });
    row->addWidget(m_browser);
    row->addStretch(1);
    auto* refresh = new QuorlinSecondaryButton(settingsText(SettingsText::refreshBrowsers, language));
    // Goes straight to the model; the new list comes back through `changed`, possibly later, when
    // a scan has finished.
    connect(refresh, &QPushButton::clicked, m_model, &GeneralSettingsModel::rescan);
    row->addWidget(refresh);
    content->addLayout(row);
    content->addWidget(SettingsWidgets::divider());
    QFormLayout* form = pickerForm();
    auto* engine = new QComboBox;
    for (SearchEngine choice : SearchEngines::allCases()) {
        engine->addItem(SearchEngines::displayName(choice), toRaw(choice));
    }
    SettingsWidgets::selectData(engine, toRaw(settings.searchEngine()));
    connect(engine, &QComboBox::activated, this, [&settings, engine](int index) {
        if (const auto choice = fromRaw<SearchEngine>(engine->itemData(index).toString())) {
            settings.setSearchEngine(*choice);
        }
    });
    // Follows changes made outside this picker, in the same way as the hot key picker.
    connect(&settings, &AppSettings::searchEngineChanged, engine,
            [&settings, engine] { SettingsWidgets::selectData(engine, toRaw(settings.searchEngine())); });
    form->addRow(settingsText(SettingsText::searchService, language), engine);
    content->addLayout(form);
    content->addWidget(SettingsWidgets::caption(settingsText(SettingsText::webSearchCaption, language)));
    return box;
}

QWidget* GeneralSettingsPage::permissionsGroup()
{
    const AppLanguage language = m_context.settings.appLanguage();
    QVBoxLayout* content = nullptr;
    QWidget* box =
        SettingsWidgets::groupBox(settingsText(SettingsText::permissionsGroup, language), 10, content, this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(settingsText(SettingsText::permissionsText, language)));
    row->addStretch(1);
    auto* check = new QuorlinSecondaryButton(settingsText(SettingsText::checkPermissions, language));
    // The host does the work, since the page itself holds no permission state.
    connect(check, &QPushButton::clicked, this, [this] { m_host.showPermissionSetup(); });
    row->addWidget(check);
    content->addLayout(row);
    return box;
}

QWidget* GeneralSettingsPage::applicationGroup()
{
    AppSettings& settings = m_context.settings;
    const AppLanguage language = settings.appLanguage();
    QVBoxLayout* content = nullptr;
    QWidget* box =
        SettingsWidgets::groupBox(settingsText(SettingsText::appGroup, language), 12, content, this);
    // Without a configured address for release information there is nothing to check, so the
    // toggle is left out together with its caption and divider, and the box starts with the
    // product's identity.
    if (ProductConfiguration::configuredURL(ProductConfiguration::latestReleaseInfoKey)) {
        content->addWidget(SettingsWidgets::toggle(
            settingsText(SettingsText::updateCheck, language), settings.updateCheckEnabled(),
            [&settings](bool on) { settings.setUpdateCheckEnabled(on); }));
        content->addWidget(
            SettingsWidgets::caption(settingsText(SettingsText::updateCheckCaption, language)));
        content->addWidget(SettingsWidgets::divider());
    }
    auto* identity = new QHBoxLayout;
    identity->setSpacing(14);
    identity->addWidget(new QuorlinProductIconView(36, true));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* version = new QLabel(settingsText(SettingsText::versionPrefix, language) + m_context.appVersion);
    // Plain text keeps a version string with characters such as "<" from being read as markup.
    version->setTextFormat(Qt::PlainText);
    QFont semibold = version->font();
    semibold.setWeight(QFont::DemiBold);
    version->setFont(semibold);
    names->addWidget(version);
    names->addWidget(SettingsWidgets::caption(settingsText(SettingsText::downloadEdition, language)));
    identity->addLayout(names);
    // The name and edition stay together beside the icon when the buttons take two rows.
    identity->setAlignment(names, Qt::AlignVCenter);
    identity->addStretch(1);
    // The handlers below hold a reference into the context and test the action at each click, not
    // now. The context must therefore outlive the page, and an action that is set later still
    // takes effect.
    const SettingsActions& actions = m_context.actions;
    auto* reveal = new QuorlinSecondaryButton(settingsText(SettingsText::revealApp, language));
    connect(reveal, &QPushButton::clicked, this, [&actions] {
        if (actions.revealApplication) {
            actions.revealApplication();
        }
    });
    auto* restart = new QuorlinSecondaryButton(settingsText(SettingsText::restart, language));
    restart->setObjectName(QStringLiteral("settings-restart"));
    connect(restart, &QPushButton::clicked, this, [this] {
        // Read at the click, so that both the alert's title and the fallback text use the language
        // in force then.
        const AppLanguage now = m_context.settings.appLanguage();
        // An empty result means that the restart was accepted. A missing restart action is treated
        // as a failure with the unknown error text, so the click does not pass without a response.
        const auto error = m_context.actions.restart
                               ? m_context.actions.restart()
                               : std::optional(settingsText(SettingsText::unknownError, now));
        if (error) {
            m_host.showLifecycleError(now.text(UiText::restartFailed), *error);
        }
    });
    auto* quit = new QuorlinSecondaryButton(settingsText(SettingsText::quit, language));
    connect(quit, &QPushButton::clicked, this, [&actions] {
        if (actions.quit) {
            actions.quit();
        }
    });
    // The buttons wrap onto another row, still at the card's right edge, where the card is narrow
    // (a small screen), rather than widening the page.
    auto* buttonsHolder = new QWidget;
    // The gap between the buttons is taken from the surrounding row, 14 here, so the two stay
    // equal if that spacing is changed.
    auto* buttons = new FlowLayout(identity->spacing(), buttonsHolder);
    buttons->setRowsAlignedRight(true);
    buttons->addWidget(reveal);
    buttons->addWidget(restart);
    buttons->addWidget(quit);
    identity->addWidget(buttonsHolder);
    content->addLayout(identity);
    content->addWidget(SettingsWidgets::divider());
    m_login = new QCheckBox(settingsText(SettingsText::launchAtLogin, language));
    m_login->setObjectName(QStringLiteral("settings-launch-at-login"));
    // `clicked` and not `toggled`: `showLoginItem` sets the check mark in code, and that must not
    // request another change. The model emits `changed` inside this call, so after a failure the
    // box already shows the real state when the alert appears.
    connect(m_login, &QCheckBox::clicked, this, [this](bool on) {
        if (const auto message = m_model->setLaunchAtLogin(on)) {
            // The window has one alert for the program's own start and stop, under one title; the
            // message says that it was the login item that did not change.
            m_host.showLifecycleError(m_context.settings.appLanguage().text(UiText::restartFailed), *message);
        }
    });
    content->addWidget(m_login);
    // A widget of its own around the caption and button, so that `showLoginItem` can show or hide
    // them together.
    m_approvalRow = new QWidget;
    auto* approval = new QHBoxLayout(m_approvalRow);
    approval->setContentsMargins(0, 0, 0, 0);
    approval->addWidget(SettingsWidgets::caption(settingsText(SettingsText::loginApprovalCaption, language)),
                        1);
    auto* openItems = new QuorlinSecondaryButton(settingsText(SettingsText::openLoginItems, language));
    // The desktop keeps its login items as autostart entries in this folder.
    connect(openItems, &QPushButton::clicked, this, [&actions] {
        if (actions.openURL) {
            // The entry's file name is dropped to get its folder: "/a/autostart/x.desktop" opens
            // "/a/autostart".
            actions.openURL(
                QUrl::fromLocalFile(QFileInfo(LaunchAtLoginService::autostartEntryPath()).absolutePath()));
        }
    });
    approval->addWidget(openItems);
    content->addWidget(m_approvalRow);
    m_loginCaption = SettingsWidgets::caption(settingsText(SettingsText::loginCaption, language));
    content->addWidget(m_loginCaption);

    const QList<ProductInformationLink> links = ProductConfiguration::informationLinks();
    // With no links configured the divider is left out too, so the box does not end in an empty
    // section.
    if (!links.isEmpty()) {
        content->addWidget(SettingsWidgets::divider());
        auto* flowHolder = new QWidget;
        auto* flow = new FlowLayout(6, flowHolder);
        // The scheme is read once from the palette as the box is built, and the color is then
        // fixed in each button's style sheet. A later palette change does not recolor these links.
        const bool dark = ColorSchemes::fromPalette(palette()) == ColorScheme::dark;
        const QColor linkColor =
            dark ? QColor::fromRgbF(0.79f, 0.84f, 0.91f) : QColor::fromRgbF(0.27f, 0.32f, 0.40f);
        for (const ProductInformationLink& link : links) {
            auto* button = new QPushButton(settingsText(linkTitle(link.kind), language));
            button->setFlat(true);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 5px 9px; border: none; }")
                                      .arg(linkColor.name()));
            // The handler needs its own copy, because `link` refers into a list that is gone when
            // this function returns.
            const QUrl url = link.url;
            connect(button, &QPushButton::clicked, this, [this, url] {
                if (m_context.actions.openURL) {
                    m_context.actions.openURL(url);
                }
            });
            flow->addWidget(button);
        }
        content->addWidget(flowHolder);
    }
    return box;
}

// Rebuilds the picker from the model's rows and then restores the selection from the settings,
// which hold the choice; the picker's own selection is lost when it is cleared.
void GeneralSettingsPage::showBrowsers()
{
    const QList<GeneralSettingsModel::BrowserOption> options = m_model->browserOptions();
    // Clearing and refilling move the current index several times; blocking keeps those steps from
    // reaching listeners as if they were choices.
    const QSignalBlocker blocker(m_browser);
    m_browser->clear();
    for (const GeneralSettingsModel::BrowserOption& option : options) {
        m_browser->addItem(option.label, option.path);
    }
    // Selection goes by path. An empty stored path belongs to the system default row, and a path
    // that is not installed has its missing row to land on.
    SettingsWidgets::selectData(m_browser, m_context.settings.preferredSearchBrowserPath());
}

void GeneralSettingsPage::showLoginItem()
{
    const QSignalBlocker blocker(m_login);
    // The toggle counts every state but disabled as on, so an item that still waits for approval
    // is shown checked.
    m_login->setChecked(m_model->loginToggleIsOn());
    const bool awaitingApproval = m_model->loginItemState() == LaunchAtLoginService::State::requiresApproval;
    // The approval row and the ordinary caption take turns: exactly one of them is set visible for
    // any state.
    m_approvalRow->setVisible(awaitingApproval);
    m_loginCaption->setVisible(!awaitingApproval);
}
