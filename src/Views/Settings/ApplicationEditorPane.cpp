/*
 * Connects the editor widgets for one application to the settings model. Edits go straight into
 * the model as they happen, and save is a separate step requested by the save bar. In the other
 * direction, reload copies the whole selected application into the widgets, while refreshFrame
 * only picks the page and updates icon and name. Shortcuts take a longer path: the model judges a
 * recorded combination first, and a conflict or a removal needs the user's answer, after which the
 * widgets are set from the model again. The model is held by reference and must outlive the pane.
 */
#include "Views/Settings/ApplicationEditorPane.h"

#include "Core/Workflow/WorkflowShortcutRecorder.h"
#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Settings/AliasRowsField.h"
#include "Views/Settings/ApplicationSettingsModel.h"
#include "Views/Settings/SettingsText.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Settings/SiteEditorParts.h"
#include "Views/Settings/SiteSettingsText.h"
#include "Views/Settings/TagEditorField.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/KeyCombinationRecorder.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

ApplicationEditorPane::ApplicationEditorPane(ApplicationSettingsModel& model,
                                             std::shared_ptr<CandidateIconProvider> icons,
                                             AppLanguage language, QWidget* parent)
    : QWidget(parent), m_model(model), m_icons(std::move(icons)), m_language(language)
{
    setObjectName(QStringLiteral("application-editor"));
    // The cancel label is filled in here, so callers name only the action. Callers must not expect
    // an answer when this returns; what depends on it belongs in the confirmed callback.
    ask = [this, language](const QString& title, const QString& message, const QString& action,
                           bool destructive, std::function<void()> confirmed) {
        SettingsWidgets::ask(this, title, message, action, siteText(SiteText::cancel, language), destructive,
                             std::move(confirmed));
    };
    tell = [this](const QString& title, const QString& message) {
        SettingsWidgets::tell(this, title, message);
    };
    // Shows one of two pages at a time. The first page added, the empty one, is current until
    // reload chooses.
    m_stack = new QStackedLayout(this);

    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("application-editor-empty"));
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->addStretch(1);
    auto* emptyIcon = new QLabel(m_empty);
    emptyIcon->setPixmap(
        SymbolIcons::tinted(QStringLiteral("app.badge"), QColor(0x8E, 0x8E, 0x93)).pixmap(48, 48));
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyIcon);
    auto* emptyTitle = new QLabel(siteText(SiteText::selectApp, language), m_empty);
    QFont emptyFont = emptyTitle->font();
    emptyFont.setWeight(QFont::DemiBold);
    emptyFont.setPointSizeF(emptyFont.pointSizeF() * 1.3);
    emptyTitle->setFont(emptyFont);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyTitle);
    auto* emptyDetail = SettingsWidgets::caption(siteText(SiteText::selectAppDetail, language), m_empty);
    emptyDetail->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyDetail);
    emptyColumn->addStretch(1);
    m_stack->addWidget(m_empty);

    m_editor = new QWidget(this);
    auto* outer = new QVBoxLayout(m_editor);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const auto [scroll, content, column, narrow] = SiteEditorParts::scrollingColumn(outer, 760, m_editor);
    scroll->setObjectName(QStringLiteral("application-editor-scroll"));
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    m_icon = new QLabel(content);
    m_icon->setFixedSize(54, 54);
    header->addWidget(m_icon);
    m_title = SiteEditorParts::title(QStringLiteral("application-editor-title"), content);
    header->addWidget(m_title, 1);
    column->addLayout(header);

    // An output parameter: each groupBox call points it at the layout of the box just made.
    // Widgets of one group must therefore be added before the next call, or they land in the wrong
    // box.
    QVBoxLayout* group = nullptr;
    column->addWidget(
        SettingsWidgets::groupBox(siteText(SiteText::shortcutGroup, language), 9, group, content));
    group->addWidget(SettingsWidgets::caption(siteText(SiteText::appShortcutCaption, language), content));
    auto* shortcutRow = new QHBoxLayout;
    shortcutRow->setSpacing(8);
    m_shortcut = new KeyCombinationRecorder(KeyRecording::Mode::globalShortcut, language, content);
    m_shortcut->setObjectName(QStringLiteral("application-shortcut-recorder"));
    shortcutRow->addWidget(m_shortcut);
    m_removeShortcut = new QToolButton(content);
    m_removeShortcut->setObjectName(QStringLiteral("application-remove-shortcut"));
    m_removeShortcut->setAutoRaise(true);
    m_removeShortcut->setIcon(
        SymbolIcons::tinted(QStringLiteral("xmark.circle.fill"), QColor(0xD7, 0x3A, 0x31)));
    m_removeShortcut->setIconSize(QSize(20, 20));
    m_removeShortcut->setToolTip(siteText(SiteText::removeShortcut, language));
    m_removeShortcut->setAccessibleName(m_removeShortcut->toolTip());
    shortcutRow->addWidget(m_removeShortcut);
    shortcutRow->addStretch(1);
    group->addLayout(shortcutRow);

    column->addWidget(SettingsWidgets::groupBox(siteText(SiteText::aliasGroup, language), 9, group, content));
    group->addWidget(SettingsWidgets::caption(siteText(SiteText::appAliasCaption, language), content));
    m_aliases = new AliasRowsField(language, content);
    group->addWidget(m_aliases);

    column->addWidget(SettingsWidgets::groupBox(siteText(SiteText::tagsGroup, language), 8, group, content));
    m_tags = new TagEditorField(language, content);
    group->addWidget(m_tags);
    narrow->stacksInNarrowPane(m_tags->inputRow());
    column->addStretch(1);
    m_saveBar = SiteEditorParts::saveBar(QStringLiteral("application"), language, m_editor);
    // Added to the outer layout and not to the scrolling column, so the bar stays in view while
    // the groups scroll.
    outer->addWidget(m_saveBar);
    m_stack->addWidget(m_editor);

    connect(m_shortcut, &KeyCombinationRecorder::valueChanged, this, &ApplicationEditorPane::handleRecorded);
    connect(m_removeShortcut, &QToolButton::clicked, this, [this] {
        // Read when the button is clicked, since the selection changes during the pane's life.
        // Without a selection the name and the URL are simply empty.
        const auto application = m_model.selectedApplication();
        const QString message =
            siteText(SiteText::removeShortcutMessage, m_language,
                     {WorkflowShortcutRecorder::displayText(m_model.globalShortcutValue()),
                      application ? application->name : QString()});
        // The answer may come later, so the callback holds a QPointer, which turns null if the
        // pane is deleted, and a copy of the URL. If the question was asked for application A and
        // B is selected by the time of the answer, the URLs differ and nothing is removed.
        ask(siteText(SiteText::removeShortcutTitle, m_language), message,
            siteText(SiteText::removeShortcutButton, m_language), true,
            [pane = QPointer<ApplicationEditorPane>(this), url = application ? application->url : QUrl()] {
                // The answer is for the application it was asked about.
                const auto shown = pane ? pane->m_model.selectedApplication() : std::nullopt;
                if (shown && shown->url == url) {
                    pane->m_model.removeShortcut();
                    // The widgets take what the model now holds instead of assuming that the
                    // shortcut is gone.
                    pane->m_shortcut->setValue(pane->m_model.globalShortcutValue());
                    pane->m_removeShortcut->setVisible(!pane->m_model.globalShortcutValue().isEmpty());
                }
            });
    });
    // Alias edits pass between the rows and the model directly; the pane itself only refills the
    // rows in reload.
    m_aliases->editRowsOf(m_model);
    connect(m_tags, &TagEditorField::tagsEdited, this,
            [this](const QStringList& tags) { m_model.setTags(tags); });
    // Text typed but not yet made a tag is kept in the model as well, so that reload can put it
    // back through tagInput.
    connect(m_tags, &TagEditorField::pendingTextEdited, this,
            [this](const QString& text) { m_model.setTagInput(text); });
    connect(m_saveBar, &SettingsSaveBar::saveRequested, this, [this] { m_model.save(); });
    // Only editorReloaded refills the fields. A changed list refreshes just the frame, because a
    // full reload would rebuild the alias rows and overwrite the fields in the middle of an edit.
    connect(&m_model, &ApplicationSettingsModel::editorReloaded, this, &ApplicationEditorPane::reload);
    connect(&m_model, &ApplicationSettingsModel::listChanged, this, &ApplicationEditorPane::refreshFrame);
    connect(&m_model, &ApplicationSettingsModel::messageChanged, this,
            [this] { m_saveBar->setStatus(m_model.status()); });
    // A selection made before the pane existed sends it no signal, so the first fill is done here,
    // once all widgets and connections are in place.
    reload();
}

bool ApplicationEditorPane::showsEmptyState() const
{
    return m_stack->currentWidget() == m_empty;
}

void ApplicationEditorPane::refreshFrame()
{
    const auto application = m_model.selectedApplication();
    m_stack->setCurrentWidget(application ? m_editor : m_empty);
    if (!application) {
        return;
    }
    // The provider may be null and may return a null icon; both cases end in the generic symbol
    // below.
    const QIcon icon = m_icons ? m_icons->icon(application->url) : QIcon();
    m_icon->setPixmap(
        (icon.isNull() ? SymbolIcons::tinted(QStringLiteral("app.generic"), QColor(0x8E, 0x8E, 0x93)) : icon)
            .pixmap(54, 54));
    m_title->setFullText(application->name);
}

void ApplicationEditorPane::reload()
{
    refreshFrame();
    // With nothing selected the empty page is in front, so the hidden fields keep their old
    // contents until the next reload with a selection.
    if (!m_model.selectedApplication()) {
        return;
    }
    m_shortcut->setValue(m_model.globalShortcutValue());
    // The remove button shows only while there is a shortcut to remove; each place that sets the
    // recorder's value repeats this line to keep the two in step.
    m_removeShortcut->setVisible(!m_model.globalShortcutValue().isEmpty());
    m_aliases->setRows(m_model.aliasRows());
    m_tags->setSuggestions(m_model.tagSuggestions());
    m_tags->setTags(m_model.tags());
    m_tags->setPendingText(m_model.tagInput());
    m_saveBar->setStatus(m_model.status());
}

void ApplicationEditorPane::handleRecorded(const QString& text)
{
    // The outcome is a variant, and get_if gives null for an alternative it does not hold. An
    // outcome that is neither a refusal nor a takeover needs no dialog and goes straight to the
    // refresh at the end.
    const auto outcome = m_model.recordShortcut(text);
    if (const auto* refused = std::get_if<ApplicationSettingsModel::Refused>(&outcome)) {
        tell(siteText(SiteText::shortcutUnusable, m_language), refused->message);
    } else if (const auto* needs = std::get_if<ApplicationSettingsModel::NeedsTakeover>(&outcome)) {
        // A reference into the local outcome is enough for building the message, but the callback
        // below captures takeover by value because it may run after this method has returned.
        const ShortcutTakeover& takeover = needs->takeover;
        const QString message = siteText(SiteText::takeoverMessage, m_language,
                                         {WorkflowShortcutRecorder::displayText(takeover.value),
                                          takeover.owner.ownerName, takeover.application.name});
        ask(siteText(SiteText::takeoverTitle, m_language), message,
            siteText(SiteText::takeoverButton, m_language), false,
            [pane = QPointer<ApplicationEditorPane>(this), takeover] {
                if (pane) {
                    pane->m_model.takeOver(takeover);
                    // Needed besides the refresh at the end of the method, which has already run
                    // if the answer comes later.
                    pane->m_shortcut->setValue(pane->m_model.globalShortcutValue());
                    pane->m_removeShortcut->setVisible(!pane->m_model.globalShortcutValue().isEmpty());
                }
            });
    }
    // The recorder may still show the combination just pressed. Setting it from the model drops
    // one that was refused or still awaits an answer: with A stored and B refused, the field goes
    // back to A.
    m_shortcut->setValue(m_model.globalShortcutValue());
    m_removeShortcut->setVisible(!m_model.globalShortcutValue().isEmpty());
}
