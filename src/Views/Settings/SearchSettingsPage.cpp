/*
 * Builds the page for file search: its switch, the folders searched, and the folders and
 * extensions left out. The two folder lists share `addFolder()` and `rebuildList()`, where a flag
 * picks the searched or the excluded side. Both adding and removing read the current list from the
 * settings, change a copy and store it whole; the settings' change signal then has the rows made
 * again. The extension field stores each edit directly and is rewritten from the settings when it
 * isn't being typed in. The layouts and add buttons must exist before the first `rebuildList()`.
 */
#include "Views/Settings/SearchSettingsPage.h"
#include "Views/Shared/FocusHandover.h"

#include "Core/HomeRelativePath.h"
#include "Models/AppSettings.h"
#include "Views/Settings/SettingsText.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SymbolIcons.h"

#include <QCheckBox>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

// For display alone: `rebuildList()` puts the result in a label, while removal works on the stored
// list by position.
QString SearchSettingsPage::displayPath(const QString& path, const QString& homePath)
{
    return HomeRelativePath::shown(path, homePath);
}

QStringList SearchSettingsPage::parsedExtensions(const QString& text)
{
    QStringList result;
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = piece.trimmed();
        // `SkipEmptyParts` drops pieces of no length but keeps those made of spaces. "log, tmp,
        // ,," splits into "log", " tmp" and " "; the last is empty once trimmed and is dropped
        // here, leaving "log" and "tmp".
        if (!trimmed.isEmpty()) {
            result.append(trimmed);
        }
    }
    return result;
}

SearchSettingsPage::SearchSettingsPage(AppSettings& settings, SettingsActions::FolderChooser chooseFolder,
                                       QWidget* parent)
    : QWidget(parent), m_settings(settings), m_chooseFolder(std::move(chooseFolder))
{
    const AppLanguage language = settings.appLanguage();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    QVBoxLayout* files = nullptr;
    column->addWidget(
        SettingsWidgets::groupBox(settingsText(SettingsText::filesGroup, language), 6, files, this));
    // This handler and others below hold `settings` by reference, so the settings object has to
    // outlive the page.
    auto* enabled = SettingsWidgets::toggle(settingsText(SettingsText::fileSearch, language),
                                            settings.fileSearchEnabled(),
                                            [&settings](bool on) { settings.setFileSearchEnabled(on); });
    enabled->setObjectName(QStringLiteral("settings-file-search"));
    files->addWidget(enabled);
    files->addWidget(SettingsWidgets::caption(settingsText(SettingsText::fileSearchCaption, language)));

    QVBoxLayout* scopes = nullptr;
    QWidget* scopeBox =
        SettingsWidgets::groupBox(settingsText(SettingsText::scopesGroup, language), 10, scopes, this);
    scopeBox->setObjectName(QStringLiteral("settings-search-scopes"));
    column->addWidget(scopeBox);
    // The rows get a widget of their own, so that `rebuildList()` can replace everything in its
    // layout without touching the button, divider and switch below it.
    auto* scopeList = new QWidget;
    m_scopes = new QVBoxLayout(scopeList);
    m_scopes->setContentsMargins(0, 0, 0, 0);
    m_scopes->setSpacing(0);
    scopes->addWidget(scopeList);
    m_addScope = new QuorlinSecondaryButton(settingsText(SettingsText::addFolder, language));
    m_addScope->setObjectName(QStringLiteral("settings-add-search-folder"));
    connect(m_addScope, &QPushButton::clicked, this, [this] { addFolder(false); });
    scopes->addWidget(m_addScope, 0, Qt::AlignLeft);
    scopes->addWidget(SettingsWidgets::divider());
    scopes->addWidget(SettingsWidgets::toggle(
        settingsText(SettingsText::includeFolders, language), settings.includeFoldersInSearch(),
        [&settings](bool on) { settings.setIncludeFoldersInSearch(on); }));
    scopes->addWidget(SettingsWidgets::caption(settingsText(SettingsText::includeFoldersCaption, language)));
    // The effect fades the box with all it contains, whatever the children paint themselves;
    // `setGraphicsEffect()` makes the box its owner.
    auto* dim = new QGraphicsOpacityEffect(scopeBox);
    scopeBox->setGraphicsEffect(dim);
    // Disabling the box disables every control inside it, so the folders cannot be edited while
    // file search is off; the opacity of 0.55 shows that state.
    const auto followEnabled = [&settings, scopeBox, dim] {
        scopeBox->setEnabled(settings.fileSearchEnabled());
        dim->setOpacity(settings.fileSearchEnabled() ? 1.0 : 0.55);
    };
    // The signal tells of changes only, so the starting state is applied by hand.
    followEnabled();
    // The box is the context object: the connection ends with it, and the captured `scopeBox` and
    // `dim` are not used after they are deleted.
    connect(&settings, &AppSettings::fileSearchEnabledChanged, scopeBox, followEnabled);

    QVBoxLayout* exclusion = nullptr;
    column->addWidget(
        SettingsWidgets::groupBox(settingsText(SettingsText::exclusionGroup, language), 10, exclusion, this));
    auto* excludedList = new QWidget;
    m_excluded = new QVBoxLayout(excludedList);
    m_excluded->setContentsMargins(0, 0, 0, 0);
    m_excluded->setSpacing(0);
    exclusion->addWidget(excludedList);
    auto* row = new QHBoxLayout;
    m_addExcluded = new QuorlinSecondaryButton(settingsText(SettingsText::addExcludedFolder, language));
    m_addExcluded->setObjectName(QStringLiteral("settings-add-excluded-folder"));
    connect(m_addExcluded, &QPushButton::clicked, this, [this] { addFolder(true); });
    row->addWidget(m_addExcluded);
    m_extensions = new QLineEdit;
    m_extensions->setObjectName(QStringLiteral("settings-excluded-extensions"));
    m_extensions->setPlaceholderText(settingsText(SettingsText::extensionsPlaceholder, language));
    m_extensions->setText(settings.excludedExtensions().join(QLatin1Char(',')));
    // Every edit is stored, but the field keeps what the user typed ("log," with its comma) while
    // it has the focus; the stored form is shown once the user leaves it.
    // The field itself is the context and nothing of the page is captured: the page's destructor
    // takes the focus away from the field, which then reports its editing finished.
    connect(m_extensions, &QLineEdit::textEdited, m_extensions,
            [&settings](const QString& text) { settings.setExcludedExtensions(parsedExtensions(text)); });
    // `textEdited` reports the user's typing and not `setText()`, so writing the stored form back
    // here doesn't store it a second time.
    connect(m_extensions, &QLineEdit::editingFinished, m_extensions, [&settings, field = m_extensions] {
        field->setText(settings.excludedExtensions().join(QLatin1Char(',')));
    });
    connect(&settings, &AppSettings::excludedExtensionsChanged, this, [this] {
        // A change that arrives while the user is in the field is not shown at once; the
        // `editingFinished` handler above catches up when the focus leaves.
        if (!m_extensions->hasFocus()) {
            m_extensions->setText(m_settings.excludedExtensions().join(QLatin1Char(',')));
        }
    });
    row->addWidget(m_extensions, 1);
    exclusion->addLayout(row);
    // Takes up the spare height, so the groups stay together at the top of a tall window.
    column->addStretch(1);

    // Each list follows its own signal, so a change to the searched folders leaves the excluded
    // rows and their focus alone.
    connect(&settings, &AppSettings::searchScopesChanged, this, [this] { rebuildList(m_scopes, false); });
    connect(&settings, &AppSettings::excludedPathsChanged, this, [this] { rebuildList(m_excluded, true); });
    rebuildList(m_scopes, false);
    rebuildList(m_excluded, true);
}

// The answer may come after this function has returned and even after the page is gone, so the
// callback holds a guarded pointer to the page and reaches the settings through it.
void SearchSettingsPage::addFolder(bool excluded)
{
    // Calling an empty `std::function` would throw, so without a chooser the button does nothing.
    if (!m_chooseFolder) {
        return;
    }
    m_chooseFolder(this, settingsText(SettingsText::chooseFolder, m_settings.appLanguage()),
                   [page = QPointer<SearchSettingsPage>(this), excluded](const QString& path) {
                       // Checked before anything else is touched: `page` turns null when the page
                       // is deleted. An empty path adds nothing.
                       if (!page || path.isEmpty()) {
                           return;
                       }
                       AppSettings& settings = page->m_settings;
                       if (excluded) {
                           // The list is read when the answer arrives and not when the button was
                           // pressed, so changes made while the chooser was open are kept.
                           settings.setExcludedPaths(settings.excludedPaths() << path);
                       } else {
                           settings.setSearchScopes(settings.searchScopes() << path);
                       }
                   });
}

void SearchSettingsPage::rebuildList(QVBoxLayout* list, bool excluded)
{
    // The rows are made after the button below them: they go before it in the Tab order, where they
    // are seen. A removed row's button hands the keyboard to the next row's, or to that button (which
    // only offers to choose a folder) when none is left or the row went by a click.
    QPushButton* add = excluded ? m_addExcluded : m_addScope;
    FocusHandover handover(list->parentWidget());
    handover.setFallback(add);
    handover.setTabOrderBefore(add);
    // Retiring comes before the new rows are added, since old and new share this layout. The text
    // shown for an empty list sits in it too and goes the same way.
    handover.retire(list);
    const AppLanguage language = m_settings.appLanguage();
    const QStringList paths = excluded ? m_settings.excludedPaths() : m_settings.searchScopes();
    // An empty list shows a line of text in place of rows, and the add button below stays as it
    // is.
    if (paths.isEmpty()) {
        auto* empty = SettingsWidgets::caption(
            settingsText(excluded ? SettingsText::noExclusions : SettingsText::noScopes, language));
        empty->setObjectName(QStringLiteral("settings-path-list-empty"));
        empty->setContentsMargins(8, 8, 8, 8);
        list->addWidget(empty);
        return;
    }
    const QString home = QDir::homePath();
    for (int i = 0; i < paths.size(); ++i) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("settings-path-row"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 7, 0, 7);
        line->setSpacing(8);
        auto* icon = new QLabel(row);
        icon->setPixmap(SymbolIcons::icon(QStringLiteral("folder")).pixmap(16, 16));
        line->addWidget(icon);
        // A long path loses its middle, so both its start and the folder's own name stay readable.
        auto* label = new ElidedLabel(displayPath(paths.at(i), home), row, Qt::ElideMiddle);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(label, 1);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("settings-path-remove"));
        remove->setAutoRaise(true);
        QColor red = QColor::fromRgbF(0.85f, 0.2f, 0.2f, 0.82f);
        remove->setIcon(SymbolIcons::tinted(QStringLiteral("minus.circle"), red));
        remove->setFixedSize(32, 32);
        remove->setToolTip(settingsText(SettingsText::removeLocation, language));
        remove->setAccessibleName(settingsText(SettingsText::removeLocation, language));
        // The row is known by its position, so if the same path is listed twice, the one clicked
        // is the one removed.
        connect(remove, &QToolButton::clicked, this, [this, excluded, i] {
            QStringList current = excluded ? m_settings.excludedPaths() : m_settings.searchScopes();
            // The list is read again at the click and may be shorter than when the row was made:
            // position 2 in a list now of two entries removes nothing.
            if (i < current.size()) {
                current.removeAt(i);
                // Nothing is taken out of the layout here; the setter's change signal leads back
                // to `rebuildList()`, which also gives the remaining rows their new positions.
                excluded ? m_settings.setExcludedPaths(current) : m_settings.setSearchScopes(current);
            }
        });
        line->addWidget(remove);
        list->addWidget(row);
        if (i + 1 < paths.size()) {
            list->addWidget(SettingsWidgets::divider());
        }
    }
}
