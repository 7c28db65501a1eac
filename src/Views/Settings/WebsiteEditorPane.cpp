/*
 * Builds the editing form for the model's draft website and keeps the two in step. An edit in a
 * field goes straight into the model through a setter, while the model's signals come back either
 * as reload(), which refills the whole form, or as a narrower refresh of the icon, the icon
 * fetching or the status text. The pane holds no draft of its own, so what it shows can be rebuilt
 * from the model at any moment. Choosing an image, taking a dropped one, opening the icon rules
 * and deleting the site leave here as signals for the owner to act on.
 */
#include "Views/Settings/WebsiteEditorPane.h"

#include "Services/WebsiteStore.h"
#include "Views/Settings/AliasRowsField.h"
#include "Views/Settings/SettingsText.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Settings/SiteEditorParts.h"
#include "Views/Settings/SiteSettingsText.h"
#include "Views/Settings/TagEditorField.h"
#include "Views/Settings/WebsiteSettingsModel.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/KeyCombinationRecorder.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/SymbolIcons.h"
#include "Views/Shared/TextPaste.h"
#include "Views/Shared/WebsiteIconView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The icon in the icon group: takes dropped files and hands over the first.
class IconDropTarget : public QWidget {
public:
    // Adding the content to the layout makes it a child of this widget, so the drop area covers
    // exactly the picture and the two are destroyed together.
    IconDropTarget(QWidget* content, std::function<void(const QUrl&)> dropped, QWidget* parent)
        : QWidget(parent), m_dropped(std::move(dropped))
    {
        // Without this Qt sends the widget no drag or drop events at all.
        setAcceptDrops(true);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }

protected:
    // An enter event left unaccepted means no drop follows, so a drag without files ends here and
    // dropEvent() is not reached.
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Files only, told by what the drag offers: a drag of image data alone is refused.
        if (TextPaste::offersFiles(event->mimeData())) {
            TextPaste::acceptKeepingTheOriginal(*event);
        }
    }
    // The files arrive by one of two routes: later, through the callback given to
    // readDroppedFiles(), or at once from filesAtHand(). A true result from readDroppedFiles()
    // must end the method, or the same drop could be handed on twice. If several files are
    // dropped, the first is used and the rest are dropped silently.
    void dropEvent(QDropEvent* event) override
    {
        // A copy of the picture is taken: the file dropped stays where it was.
        if (!TextPaste::acceptKeepingTheOriginal(*event)) {
            return;
        }
        // Another program's files come over after the drop was answered: taken, and handed on then.
        if (TextPaste::readDroppedFiles(*this, *event,
                                        [this](const QList<QUrl>& urls) { m_dropped(urls.first()); })) {
            return;
        }
        const QList<QUrl> urls = TextPaste::filesAtHand(*event);
        // first() may not be called on an empty list, so a drop that yields no file is refused
        // before it gets that far.
        if (urls.isEmpty()) {
            event->ignore();
            return;
        }
        m_dropped(urls.first());
    }

private:
    // Called without a check for an empty function, so the constructor must be given a real one.
    std::function<void(const QUrl&)> m_dropped;
};

QPushButton* symbolButton(const QString& symbol, const QString& title, QWidget* parent)
{
    return new QPushButton(SymbolIcons::icon(symbol), title, parent);
}

} // namespace

// Creates the widgets from top to bottom, then connects them, then fills them with reload(). The
// model is kept by reference and must outlive the pane.
WebsiteEditorPane::WebsiteEditorPane(WebsiteSettingsModel& model, AppLanguage language, QWidget* parent)
    : QWidget(parent), m_model(model), m_language(language)
{
    setObjectName(QStringLiteral("website-editor"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const auto [scroll, content, column, narrow] = SiteEditorParts::scrollingColumn(outer, 860, this);
    scroll->setObjectName(QStringLiteral("website-editor-scroll"));
    WebsiteStore& store = model.store();

    // Header
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    // The icon's square, not the room around it, lines up with the groups below.
    header->setContentsMargins(-WebsiteIconView::room, 0, 0, 0);
    // Both this icon and the larger one in the icon group show the draft, and refreshIcon() has to
    // update the two together.
    m_headerIcon = new WebsiteIconView(store, model.draft(), 52, content);
    header->addWidget(m_headerIcon);
    m_title = SiteEditorParts::title(QStringLiteral("website-editor-title"), content);
    header->addWidget(m_title, 1);
    column->addLayout(header);

    // Site
    QVBoxLayout* group = nullptr;
    // Each groupBox() call points group at the layout of the box it has just made, so the
    // addWidget() lines that follow fill that box. Moving a line past the next call would put its
    // widget in another group.
    column->addWidget(SettingsWidgets::groupBox(siteText(SiteText::siteInfo, language), 12, group, content));
    m_name = new QLineEdit(content);
    m_name->setObjectName(QStringLiteral("website-name"));
    m_name->setPlaceholderText(siteText(SiteText::namePlaceholder, language));
    group->addWidget(m_name);
    m_address = new QLineEdit(content);
    m_address->setObjectName(QStringLiteral("website-address"));
    m_address->setPlaceholderText(QStringLiteral("https://www.example.com"));
    group->addWidget(m_address);

    // Shortcut
    column->addWidget(
        SettingsWidgets::groupBox(siteText(SiteText::shortcutGroup, language), 9, group, content));
    group->addWidget(SettingsWidgets::caption(siteText(SiteText::siteShortcutCaption, language), content));
    m_shortcut = new KeyCombinationRecorder(KeyRecording::Mode::globalShortcut, language, content);
    m_shortcut->setObjectName(QStringLiteral("website-shortcut-recorder"));
    group->addWidget(m_shortcut);

    // Aliases
    column->addWidget(SettingsWidgets::groupBox(siteText(SiteText::aliasGroup, language), 8, group, content));
    m_aliases = new AliasRowsField(language, content);
    group->addWidget(m_aliases);

    // Tags
    column->addWidget(SettingsWidgets::groupBox(siteText(SiteText::tagsGroup, language), 8, group, content));
    m_tags = new TagEditorField(language, content);
    group->addWidget(m_tags);
    narrow->stacksInNarrowPane(m_tags->inputRow());

    // Icon
    column->addWidget(SettingsWidgets::groupBox(siteText(SiteText::iconGroup, language), 8, group, content));
    auto* iconRow = new QHBoxLayout;
    iconRow->setSpacing(16);
    iconRow->setContentsMargins(-WebsiteIconView::room, 0, 0, 0);
    m_icon = new WebsiteIconView(store, model.draft(), 72, content);
    // The drop is only passed on as imageDropped(): the draft's icon stays as it is until the
    // model reports a change.
    iconRow->addWidget(new IconDropTarget(
                           m_icon, [this](const QUrl& url) { emit imageDropped(url); }, content),
                       0, Qt::AlignTop);
    auto* iconColumn = new QVBoxLayout;
    iconColumn->setSpacing(8);
    auto* fetchRow = new QHBoxLayout;
    m_fetch =
        symbolButton(QStringLiteral("arrow.down.circle"), siteText(SiteText::fetchIcon, language), content);
    m_fetch->setObjectName(QStringLiteral("website-fetch-icon"));
    fetchRow->addWidget(m_fetch);
    m_fetchProgress = new QProgressBar(content);
    // A range of 0 to 0 turns the bar into Qt's busy indicator, as no percentage is known for a
    // fetch. It is shown only while one runs, by refreshIconWork().
    m_fetchProgress->setRange(0, 0);
    m_fetchProgress->setMaximumWidth(60);
    m_fetchProgress->setTextVisible(false);
    fetchRow->addWidget(m_fetchProgress);
    fetchRow->addStretch(1);
    iconColumn->addLayout(fetchRow);
    auto* imageRow = new QHBoxLayout;
    auto* choose = symbolButton(QStringLiteral("photo"), siteText(SiteText::chooseImage, language), content);
    choose->setObjectName(QStringLiteral("website-choose-image"));
    imageRow->addWidget(choose);
    m_clearImage = new QPushButton(siteText(SiteText::clearImage, language), content);
    m_clearImage->setObjectName(QStringLiteral("website-clear-image"));
    // Starting from the button's own palette keeps its other colours, and only the text turns red.
    QPalette red = m_clearImage->palette();
    red.setColor(QPalette::ButtonText, QColor(0xD7, 0x3A, 0x31));
    m_clearImage->setPalette(red);
    imageRow->addWidget(m_clearImage);
    auto* rules = new QPushButton(siteText(SiteText::iconRuleDefaults, language), content);
    imageRow->addWidget(rules);
    imageRow->addStretch(1);
    iconColumn->addLayout(imageRow);
    narrow->stacksInNarrowPane(imageRow);
    iconColumn->addWidget(SettingsWidgets::caption(siteText(SiteText::iconDropCaption, language), content));
    iconColumn->addWidget(
        SettingsWidgets::caption(siteText(SiteText::iconPrivacyCaption, language), content));
    // Made without a label, because the text depends on whether a fetch of all icons is running:
    // refreshIconWork() sets it.
    m_fetchAll = new QPushButton(content);
    m_fetchAll->setObjectName(QStringLiteral("website-fetch-all-icons"));
    m_fetchAll->setFlat(true);
    QFont small = m_fetchAll->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_fetchAll->setFont(small);
    auto* fetchAllRow = new QHBoxLayout;
    fetchAllRow->addWidget(m_fetchAll);
    fetchAllRow->addStretch(1);
    iconColumn->addLayout(fetchAllRow);
    iconRow->addLayout(iconColumn, 1);
    group->addLayout(iconRow);
    narrow->stacksInNarrowPane(iconRow);
    // Must be set before the reload() at the end, since refreshIconWork() changes a button's text
    // through it.
    m_narrow = narrow;
    column->addStretch(1);

    // The save bar goes into the outer layout and not the scrolling column, so it stays in view
    // however far the form is scrolled.
    m_saveBar = SiteEditorParts::saveBar(QStringLiteral("website"), language, this);
    m_delete = makeSettingsSaveBarSecondaryButton(siteText(SiteText::deleteButton, language), QString(), true,
                                                  m_saveBar);
    m_delete->setObjectName(QStringLiteral("website-delete"));
    m_saveBar->addLeading(m_delete);
    outer->addWidget(m_saveBar);

    // textEdited is emitted for the user's typing but not for setText(), so reload() can fill the
    // field without writing back to the draft. The title is updated here because typing does not
    // depend on a reload: emptying the name shows the text for a new website at once.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.setDraftName(text);
        m_title->setFullText(text.isEmpty() ? siteText(SiteText::newWebsite, m_language) : text);
    });
    connect(m_address, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setDraftAddress(text); });
    // The recorder already shows the new combination when this runs. After a refusal it is set
    // back to what the draft holds, and after a success the same line shows the value as the model
    // stored it.
    connect(m_shortcut, &KeyCombinationRecorder::valueChanged, this, [this](const QString& text) {
        if (const auto refusal = m_model.setGlobalShortcut(text)) {
            emit shortcutRefused(*refusal);
        }
        m_shortcut->setValue(m_model.draft().globalShortcut.value_or(QString()));
    });
    m_aliases->editRowsOf(m_model);
    // Finished tags and the text still being typed are sent to the model separately, so that
    // reload() can restore a half-typed tag as well.
    connect(m_tags, &TagEditorField::tagsEdited, this,
            [this](const QStringList& tags) { m_model.setDraftTags(tags); });
    connect(m_tags, &TagEditorField::pendingTextEdited, this,
            [this](const QString& text) { m_model.setTagInput(text); });
    connect(m_fetch, &QPushButton::clicked, this, [this] { m_model.fetchDraftIcon(); });
    connect(choose, &QPushButton::clicked, this, &WebsiteEditorPane::chooseImageRequested);
    connect(m_clearImage, &QPushButton::clicked, this, [this] { m_model.clearOwnIcon(); });
    connect(rules, &QPushButton::clicked, this, &WebsiteEditorPane::iconRulesRequested);
    connect(m_fetchAll, &QPushButton::clicked, this, [this] { m_model.fetchAllMissingIcons(); });
    connect(m_saveBar, &SettingsSaveBar::saveRequested, this, [this] { m_model.save(); });
    connect(m_delete, &QPushButton::clicked, this, &WebsiteEditorPane::deleteRequested);

    connect(&m_model, &WebsiteSettingsModel::editorReloaded, this, &WebsiteEditorPane::reload);
    connect(&m_model, &WebsiteSettingsModel::draftIconChanged, this, &WebsiteEditorPane::refreshIcon);
    connect(&m_model, &WebsiteSettingsModel::iconWorkChanged, this, &WebsiteEditorPane::refreshIconWork);
    connect(&m_model, &WebsiteSettingsModel::messageChanged, this, &WebsiteEditorPane::refreshStatus);
    // The two signals must keep the same parameter list, since the braced list needs a single
    // pointer type. Either can change whether a stored website is selected, which decides if there
    // is anything to delete.
    for (const auto signal : {&WebsiteSettingsModel::listChanged, &WebsiteSettingsModel::selectionChanged}) {
        connect(&m_model, signal, this,
                [this] { m_delete->setEnabled(m_model.selectedWebsite().has_value()); });
    }
    // The connections cover later changes only, so the first fill is done by hand, once all
    // widgets exist.
    reload();
}

// Copies the whole draft into the form, replacing what the fields show. It also runs the three
// refreshes, so a caller that reloads needs no further call.
void WebsiteEditorPane::reload()
{
    const RegisteredWebsite& draft = m_model.draft();
    m_title->setFullText(draft.name.isEmpty() ? siteText(SiteText::newWebsite, m_language) : draft.name);
    m_name->setText(draft.name);
    m_address->setText(draft.urlString);
    m_shortcut->setValue(draft.globalShortcut.value_or(QString()));
    // Alias rows, tag suggestions and the half-typed tag are asked of the model itself and not
    // read from the draft.
    m_aliases->setRows(m_model.aliasRows());
    m_tags->setSuggestions(m_model.tagSuggestions());
    m_tags->setTags(draft.tags);
    m_tags->setPendingText(m_model.tagInput());
    m_delete->setEnabled(m_model.selectedWebsite().has_value());
    refreshIcon();
    refreshIconWork();
    refreshStatus();
}

// The button that clears the image is shown only when the draft names an icon file of its own, as
// otherwise there is nothing to clear.
void WebsiteEditorPane::refreshIcon()
{
    m_headerIcon->setWebsite(m_model.draft());
    m_icon->setWebsite(m_model.draft());
    m_clearImage->setVisible(m_model.draft().iconFilename.has_value());
}

// The draft's icon can be fetched when its address gives a usable URL and no fetch for it is
// running. Fetching all missing icons is tracked apart, so one fetch does not disable the other's
// button. Only reload() and iconWorkChanged lead here, so a change of address reaches the fetch
// button through one of them.
void WebsiteEditorPane::refreshIconWork()
{
    const bool fetching = m_model.isFetchingDraftIcon();
    m_fetch->setEnabled(m_model.draft().normalizedURL().has_value() && !fetching);
    m_fetchProgress->setVisible(fetching);
    const bool all = m_model.isFetchingMissingIcons();
    m_narrow->setButtonText(m_fetchAll,
                            siteText(all ? SiteText::fetchingAll : SiteText::fetchAllMissing, m_language));
    m_fetchAll->setEnabled(!all);
}

void WebsiteEditorPane::refreshStatus()
{
    m_saveBar->setStatus(m_model.status());
}
