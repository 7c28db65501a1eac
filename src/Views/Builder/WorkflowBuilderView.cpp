#include "Views/Builder/WorkflowBuilderView.h"

#include "Core/Builder/BuilderText.h"
#include "Core/GlobalShortcutPolicy.h"
#include "Core/Workflow/WorkflowShortcutCatalog.h"
#include "Services/AccessibilityPermissionMonitor.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowBuilderSessionStore.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Services/WorkflowStore.h"
#include "Views/Builder/ApplicationPickerSheet.h"
#include "Views/Builder/BuilderPalette.h"
#include "Views/Builder/InspectorPane.h"
#include "Views/Builder/InspectorText.h"
#include "Views/Builder/WebsitePickerSheet.h"
#include "Views/Builder/WorkflowActionIcon.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowCanvasPane.h"
#include "Views/Builder/WorkflowListPane.h"
#include "Views/Settings/SheetParts.h"
#include "Views/Settings/SiteSettingsText.h"
#include "Views/Settings/WebsiteSettingsModel.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/KeyboardInView.h"
#include "Views/Shared/ScreenFittedSheet.h"
#include "Views/Shared/SymbolIcons.h"
#include "Views/Shared/TextPaste.h"
#include "Views/Shared/WindowModalBox.h"
#include "Views/ShortcutLibrary/ShortcutLibraryEditorSheet.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// A note of the header: a symbol before a short text in caption size and medium weight. The
// symbol's label is named `symbolName` so that the note can be redrawn.
QWidget* workflowBuilderHeaderNote(QLabel* text, const QString& symbolName)
{
    auto* note = new QWidget;
    auto* line = new QHBoxLayout(note);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    auto* symbol = new QLabel;
    symbol->setObjectName(symbolName);
    line->addWidget(symbol);
    QFont font = text->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    font.setWeight(QFont::Medium);
    text->setFont(font);
    line->addWidget(text);
    return note;
}

// The key permission as the header shows it: a green shield while it is granted, a red lock
// while it is missing.
void workflowBuilderShowPermission(QLabel& text, bool trusted, AppLanguage language)
{
    // A darker green than the blocks' tint: the text stays readable on the light header.
    const QColor color = trusted ? QColor(0x28, 0xA7, 0x45) : BuilderPalette::tint(QStringLiteral("red"));
    text.setText(builderText(trusted ? BuilderText::keyPermissionGranted : BuilderText::keyPermissionMissing,
                             language));
    text.setStyleSheet(QStringLiteral("color: %1;").arg(BuilderPalette::css(color)));
    if (auto* symbol = text.parentWidget()->findChild<QLabel*>(QStringLiteral("builderPermissionSymbol"))) {
        const int side = QFontMetrics(text.font()).height();
        symbol->setPixmap(SymbolIcons::tinted(trusted ? QStringLiteral("checkmark.shield.fill")
                                                      : QStringLiteral("lock.shield"),
                                              color)
                              .pixmap(side, side));
    }
}

bool takesTab(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() &&
           widget->isVisible() && !widget->focusProxy();
}

// The first widget the focus chain reaches from `from` (forward or backward) that takes Tab and
// lies outside `view`: where the focus goes on leaving the builder.
QWidget* outsideInChain(QWidget* view, bool next)
{
    for (QWidget* widget = next ? view->nextInFocusChain() : view->previousInFocusChain(); widget != view;
         widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain()) {
        if (!view->isAncestorOf(widget) && widget->window() == view->window() && takesTab(widget)) {
            return widget;
        }
    }
    return nullptr;
}

// The inspector's least width beside the canvas, and the list's width where the page is too narrow
// for the three panes side by side.
constexpr int kInspectorMinimumWidth = 232;
// The page scrolls down there (its bar takes part of the width), so the list keeps what its rows
// and its footer's symbols need.
constexpr int kNarrowListWidth = 205;

QFrame* rule(QFrame::Shape shape)
{
    auto* line = new QFrame;
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

WorkflowBuilderView::WorkflowBuilderView(Services services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services))
{
    WorkflowBuilderSession::Options options;
    options.language = m_services.language;
    options.isTerminal = m_services.isTerminal;
    SearchCoordinator* index = m_services.applications;
    // The installed applications by path, made at the first question after each reading of the
    // index: the list asks once per command, and there may be thousands of both.
    auto namesByPath = std::make_shared<std::optional<QHash<QString, QString>>>();
    if (index) {
        connect(index, &SearchCoordinator::applicationsRefreshed, this,
                [namesByPath] { namesByPath->reset(); });
    }
    options.applicationName = [index, namesByPath](const QString& path) -> std::optional<QString> {
        if (!index) {
            return std::nullopt;
        }
        if (!*namesByPath) {
            QHash<QString, QString>& names = namesByPath->emplace();
            for (const IndexedApplication& application : index->applications()) {
                // The first application at a path names it.
                const QString at = application.url.toLocalFile();
                if (!names.contains(at)) {
                    names.insert(at, application.name);
                }
            }
        }
        const auto found = (*namesByPath)->constFind(path);
        return found != (*namesByPath)->constEnd() ? std::optional<QString>(*found) : std::nullopt;
    };
    options.confirmTerminalSave = [this](std::function<void()> save) {
        const AppLanguage language = m_services.language;
        confirm(builderText(BuilderText::terminalWarning, language),
                builderText(BuilderText::terminalWarningDetail, language),
                builderText(BuilderText::save, language), std::move(save));
    };
    options.chooseOverNewerCommand = [this](const QString& name,
                                            std::function<void(NewerCommandChoice)> answer) {
        chooseOverNewerCommand(name, std::move(answer));
    };
    std::optional<WorkflowBuilderSessionStore> sessionFile;
    if (!m_services.sessionFile.isEmpty()) {
        sessionFile.emplace(m_services.sessionFile);
        // A typed key's quiet save waits for no disk: the file is written on a worker, in order.
        m_sessionWriter = std::make_unique<WorkflowBuilderSessionWriter>(*sessionFile);
        options.preserveSession =
            [writer = m_sessionWriter.get()](const WorkflowBuilderSessionSnapshot& snapshot) {
                writer->save(snapshot);
            };
    }
    if (!m_services.fileDialogs) {
        m_services.fileDialogs = [this] {
            return CommandFileTransfer::widgetDialogs(this, m_services.language);
        };
    }
    options.globalShortcutHolder = [this](const QString& canonical, const QString& commandID) {
        return globalShortcutHolder(canonical, commandID);
    };
    m_session = std::make_unique<WorkflowBuilderSession>(m_services.workflows, std::move(options));
    if (WorkflowShortcutLibraryStore* library = m_services.shortcutLibrary) {
        // The library sheet lists every service of a library that mirrors tens of thousands of
        // sites: that list is made on a worker while the builder is looked at.
        // Held while the builder is: nothing of it stays once the builder is gone.
        m_libraryListingAhead = ShortcutLibraryEditorSheet::prepareListingAhead(library->profiles());
        connect(library, &WorkflowShortcutLibraryStore::profilesChanged, this, [this, library] {
            m_libraryListingAhead = ShortcutLibraryEditorSheet::prepareListingAhead(library->profiles());
        });
    }
    connect(m_session.get(), &WorkflowBuilderSession::globalShortcutRefused, this,
            &WorkflowBuilderView::showGlobalShortcutAlert);
    // A paste cut to a field's limit is told on the builder's status line, beside any error.
    TextPaste::setCutTeller(*this, [this](TextPaste::Cut cut) {
        m_session->showNotice(TextPaste::cutMessage(cut, m_services.language));
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = header();
    column->addWidget(m_header);
    column->addWidget(rule(QFrame::HLine));
    auto* panes = new QHBoxLayout;
    panes->setSpacing(0);
    WorkflowListPane::Services list;
    list.usage = m_services.usage;
    list.defaults = m_services.defaults;
    list.openFolder = m_services.openWorkflowsFolder;
    list.shortcutLibrary = m_services.shortcutLibrary;
    list.applicationIcon = m_services.applicationIcon;
    list.confirm = [this](const QString& title, const QString& message, const QString& action,
                          std::function<void()> confirmed) {
        confirm(title, message, action, std::move(confirmed));
    };
    m_list = new WorkflowListPane(*m_session, std::move(list));
    if (index) {
        connect(index, &SearchCoordinator::applicationsRefreshed, m_list,
                &WorkflowListPane::applicationsChanged);
    }
    panes->addWidget(m_list);
    panes->addWidget(rule(QFrame::VLine));
    // The canvas and the inspector are read together: the canvas's header tells what became of
    // an edit in the inspector (a paste cut to the field's limit). Where the page scrolls across
    // (the smallest screen), the keyboard in either brings both into view; the list may go.
    auto* work = new QWidget;
    work->setObjectName(QStringLiteral("builder-work"));
    KeyboardInView::keepWholeAcross(*work);
    auto* workPanes = new QBoxLayout(QBoxLayout::LeftToRight, work);
    m_workPanes = workPanes;
    workPanes->setContentsMargins(0, 0, 0, 0);
    workPanes->setSpacing(0);
    m_canvas = new WorkflowCanvasPane(*m_session, [this](const WorkflowBuilderStepDraft& step) {
        return new WorkflowActionIcon(step, m_services.websites, m_services.applicationIcon);
    });
    // Room for a block with its four buttons beside its title; on a narrower page (the smallest
    // screen) the canvas gives way down to a block with its buttons under its title, so that the
    // canvas and the inspector still fit side by side.
    m_canvas->setMinimumWidth(WorkflowCanvasPane::minimumPaneWidth);
    workPanes->addWidget(m_canvas, 3);
    m_workRule = rule(QFrame::VLine);
    workPanes->addWidget(m_workRule);
    workPanes->addWidget(inspector(), 1);
    panes->addWidget(work, 1);
    column->addLayout(panes, 1);
    // Where the page has less across than the three panes need side by side (the smallest screen),
    // the list narrows and the inspector goes under the canvas, rather than the page scrolling
    // across with the list out of view.
    setMinimumWidth(kNarrowListWidth + 1 + WorkflowCanvasPane::minimumPaneWidth);
    fitPanesToWidth();
    // A notice or an error about an edit shows with the field it is about, also where the field
    // was clicked (a click scrolls nothing by itself).
    connect(m_session.get(), &WorkflowBuilderSession::messagesChanged, this, [this, work] {
        QWidget* focus = QApplication::focusWidget();
        const bool tells = (m_session->statusIsNotice() && !m_session->statusMessage().isEmpty()) ||
                           !m_session->errorMessage().isEmpty();
        if (tells && focus && work->isAncestorOf(focus)) {
            KeyboardInView::bringIntoView(focus);
        }
    });

    connect(m_canvas, &WorkflowCanvasPane::applicationPickRequested, this,
            [this] { pickApplication(ResourcePickerTarget::firstOpen()); });
    connect(m_canvas, &WorkflowCanvasPane::websitePickRequested, this,
            [this] { pickWebsite(ResourcePickerTarget::firstOpen()); });
    qApp->installEventFilter(this);
    // Quitting stores a pending edit and the session file while every window is still whole.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        m_session->close();
        if (m_sessionWriter) {
            m_sessionWriter->flush();
        }
        m_quitting = true;
    });
    FocusRing::install(this);
    if (sessionFile) {
        // Where the user left off, with any unsaved edits; the stored commands win otherwise.
        m_session->restore(
            WorkflowBuilderSessionRestore::make(sessionFile->load(), m_services.workflows.workflows()));
    }
    m_session->loadInitialWorkflow();
}

WorkflowBuilderView::~WorkflowBuilderView()
{
    qApp->removeEventFilter(this);
    // The panes are going: they no longer follow the stores and the session, whose signals the
    // last save below still sends.
    const QObject* senders[] = {&m_services.workflows, m_services.usage, m_services.shortcutLibrary,
                                m_services.applications, m_session.get()};
    for (const QObject* sender : senders) {
        for (const QObject* pane : {static_cast<QObject*>(m_list), static_cast<QObject*>(m_canvas),
                                    static_cast<QObject*>(m_inspector)}) {
            if (sender && pane) {
                QObject::disconnect(sender, nullptr, pane, nullptr);
            }
        }
    }
    // Closing the page stores what can be stored; nothing is left waiting on a timer.
    if (!m_quitting) {
        m_session->close();
    }
    // The session file holds the last of it before the page is gone.
    if (m_sessionWriter) {
        m_sessionWriter->flush();
    }
}

void WorkflowBuilderView::fitPanesToWidth()
{
    const bool narrow = width() < WorkflowListPane::paneWidth + 1 + WorkflowCanvasPane::minimumPaneWidth + 1 +
                                      kInspectorMinimumWidth;
    m_list->setFixedWidth(narrow ? kNarrowListWidth : WorkflowListPane::paneWidth);
    m_list->setCompact(narrow);
    m_workPanes->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_workRule->setFrameShape(narrow ? QFrame::HLine : QFrame::VLine);
    // Under each other the two share the height evenly; side by side the canvas takes the most.
    m_workPanes->setStretchFactor(m_canvas, narrow ? 1 : 3);
    m_headerAutosave->setVisible(!narrow);
    if (narrow != m_narrow) {
        m_narrow = narrow;
        updateGeometry();
    }
}

int WorkflowBuilderView::heightForWidth(int width) const
{
    // Under each other the canvas and the inspector would ask for the sum of their heights, and
    // the page would scroll down with the inspector's foot out of view; each scrolls inside the
    // height there is instead, so that the canvas's title and a field in the inspector show
    // together.
    return m_narrow ? -1 : QWidget::heightForWidth(width);
}

void WorkflowBuilderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitPanesToWidth();
}

QWidget* WorkflowBuilderView::header()
{
    const AppLanguage language = m_services.language;
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("builderHeader"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 16, 24, 16);
    row->setSpacing(16);
    auto* icon = new QLabel;
    icon->setPixmap(
        SymbolIcons::tinted(QStringLiteral("point.3.connected.trianglepath.dotted"), BuilderPalette::accent())
            .pixmap(26, 26));
    row->addWidget(icon);
    QLabel* title = SheetParts::titleLabel(builderText(BuilderText::title, language), 1.6);
    row->addWidget(title);
    row->addStretch();
    m_permission = new QLabel;
    row->addWidget(workflowBuilderHeaderNote(m_permission, QStringLiteral("builderPermissionSymbol")));
    auto* help = new QPushButton(builderText(BuilderText::permissionHelp, language));
    help->setObjectName(QStringLiteral("builder-permission-help"));
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_services.showPermissionHelp) {
            m_services.showPermissionHelp();
        }
    });
    m_permissionHelp = help;
    row->addWidget(help);
    showPermission();
    if (m_services.accessibilityMonitor) {
        connect(m_services.accessibilityMonitor, &AccessibilityPermissionMonitor::isTrustedChanged, this,
                &WorkflowBuilderView::showPermission);
    }
    row->addWidget(CommandFileTransfer::shareButton(*m_session, m_services.fileDialogs));
    // Said again over the canvas; only there where the header is narrow.
    auto* autosave = new QLabel(builderText(BuilderText::autosave, language));
    autosave->setForegroundRole(QPalette::PlaceholderText);
    m_headerAutosave = workflowBuilderHeaderNote(autosave, QStringLiteral("builderAutosaveSymbol"));
    const int side = QFontMetrics(autosave->font()).height();
    m_headerAutosave->findChild<QLabel*>(QStringLiteral("builderAutosaveSymbol"))
        ->setPixmap(SymbolIcons::tinted(QStringLiteral("checkmark.circle"),
                                        autosave->palette().color(QPalette::PlaceholderText))
                        .pixmap(side, side));
    row->addWidget(m_headerAutosave);
    return bar;
}

QWidget* WorkflowBuilderView::inspector()
{
    ActionInspector::Services services;
    services.websites = m_services.websites;
    services.pickApplication = [this](const QUuid& step) {
        pickApplication(ResourcePickerTarget::forStep(step));
    };
    services.pickWebsite = [this](const QUuid& step) { pickWebsite(ResourcePickerTarget::forStep(step)); };
    if (WorkflowShortcutLibraryStore* library = m_services.shortcutLibrary) {
        // Every key typed into a step asks again; what is found depends on the address's host or
        // the application's path alone, so a key elsewhere in the step finds it here instead of
        // reading the whole library (tens of thousands of mirrored websites) once more.
        auto found = std::make_shared<QHash<QString, QList<WorkflowShortcutProfile>>>();
        connect(library, &WorkflowShortcutLibraryStore::profilesChanged, this, [found] { found->clear(); });
        services.suggestions.matching = [library, found](WorkflowStep::Kind kind, const QString& value) {
            QString key = QString::number(int(kind)) + QLatin1Char(' ');
            if (kind == WorkflowStep::Kind::openURL) {
                key += WorkflowShortcutCatalog::hostOf(value);
            } else {
                key += value;
            }
            if (const auto known = found->constFind(key); known != found->constEnd()) {
                return *known;
            }
            if (found->size() >= 64) {
                found->clear();
            }
            return *found->insert(key, library->matchingIncludingCatalog(kind, value));
        };
        services.suggestions.openLibrary = [this](const ShortcutLibraryContext& context) {
            openShortcutLibrary(context);
        };
    }
    services.suggestions.openUrl = m_services.openUrl;
    m_inspector = new InspectorPane(*m_session, std::move(services), m_services.language);
    // Inside the settings window the canvas keeps what a block needs and the inspector gets the
    // rest; a wider window gives the suggestion cards more room.
    m_inspector->setMinimumWidth(kInspectorMinimumWidth);
    m_inspector->setMaximumWidth(340);
    if (m_services.shortcutLibrary) {
        connect(m_services.shortcutLibrary, &WorkflowShortcutLibraryStore::profilesChanged, m_inspector,
                &InspectorPane::refresh);
    }
    connect(&m_services.workflows, &WorkflowStore::workflowsChanged, m_inspector, &InspectorPane::refresh);
    return m_inspector;
}

std::optional<QString> WorkflowBuilderView::globalShortcutHolder(const QString& canonical,
                                                                 const QString& commandID) const
{
    if (m_services.launcherHotKey) {
        const AppSettings::HotKeyChoice hotKey = m_services.launcherHotKey();
        if (canonical == WebsiteSettingsModel::hotKeyCanonical(hotKey)) {
            return siteText(SiteText::launcherOwner, m_services.language,
                            {HotKeyChoices::displayName(hotKey)});
        }
    }
    // Disabled commands keep their keys too: handing them out twice would break one of the two.
    const auto holders = GlobalShortcutPolicy::assignments(
        m_services.workflows.workflows(),
        m_services.websites ? m_services.websites->websites() : QList<RegisteredWebsite>(),
        m_services.applicationAliases ? m_services.applicationAliases->registrations()
                                      : QList<RegisteredApplicationAlias>(),
        false);
    const GlobalShortcutAssignment::Target self = GlobalShortcutAssignment::Workflow{commandID};
    for (const GlobalShortcutAssignment& holder : holders) {
        if (holder.shortcut.canonicalValue() == canonical && !(holder.target == self)) {
            return holder.ownerName;
        }
    }
    return std::nullopt;
}

void WorkflowBuilderView::showGlobalShortcutAlert(const QString& message)
{
    // The title in bold over the reason, as desktop alerts are laid out; the window title repeats it.
    const QString title = builderText(BuilderText::shortcutUnusable, m_services.language);
    auto* alert = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::Ok, this);
    alert->setObjectName(QStringLiteral("globalShortcutAlert"));
    alert->setTextFormat(Qt::PlainText);
    alert->setInformativeText(message);
    // The reason may quote a command's name: never let it be read as markup.
    if (auto* reason = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        reason->setTextFormat(Qt::PlainText);
    }
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

void WorkflowBuilderView::openShortcutLibrary(const ShortcutLibraryContext& context)
{
    if (!m_services.shortcutLibrary) {
        return;
    }
    auto* sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("shortcutLibrarySheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setWindowTitle(inspectorText(InspectorText::editHotkeys, m_services.language));
    ShortcutLibraryEditorSheet::Environment environment;
    SearchCoordinator* index = m_services.applications;
    environment.scanApplications = [index] {
        return index ? index->applications() : QList<IndexedApplication>();
    };
    environment.applicationIcon = m_services.applicationIcon;
    environment.dialogs = ShortcutLibrarySheetDialogs::standard(sheet, m_services.language);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* editor = new ShortcutLibraryEditorSheet(*m_services.shortcutLibrary, std::move(environment),
                                                  context, true, m_services.language);
    connect(editor, &ShortcutLibraryEditorSheet::closeRequested, sheet, &QDialog::reject);
    layout->addWidget(editor);
    // On a screen smaller than the library's least size the sheet takes the screen's room.
    editor->setMinimumSize(editor->minimumSize().boundedTo(ScreenFittedSheet::room(sheet)));
    ScreenFittedSheet::fit(sheet, {820, 600}, false);
    sheet->open();
}

void WorkflowBuilderView::confirm(const QString& title, const QString& message, const QString& action,
                                  std::function<void()> confirmed)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(message);
    QPushButton* go = box->addButton(action, QMessageBox::AcceptRole);
    box->addButton(builderText(BuilderText::cancel, m_services.language), QMessageBox::RejectRole);
    box->setDefaultButton(go);
    WindowModalBox::open(box, this, [box, go, confirmed = std::move(confirmed)](int) {
        if (box->clickedButton() == go) {
            confirmed();
        }
    });
}

void WorkflowBuilderView::chooseOverNewerCommand(const QString& name,
                                                 std::function<void(NewerCommandChoice)> answer)
{
    const AppLanguage language = m_services.language;
    const QString title = builderText(BuilderText::newerCommandTitle, language, {name});
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(builderText(BuilderText::newerCommandMessage, language));
    // The box wraps its question at half a small screen's width, which leaves the last characters
    // of a Japanese sentence on a line of their own; a question of ordinary length stays on one line.
    if (auto* question = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        question->setMinimumWidth(std::min(question->fontMetrics().horizontalAdvance(title) + 8, 560));
    }
    QPushButton* replace =
        box->addButton(builderText(BuilderText::replaceWithDraft, language), QMessageBox::DestructiveRole);
    replace->setObjectName(QStringLiteral("newer-command-replace"));
    QPushButton* stored =
        box->addButton(builderText(BuilderText::openStoredCommand, language), QMessageBox::DestructiveRole);
    stored->setObjectName(QStringLiteral("newer-command-open-stored"));
    // Return or Escape, as while typing, loses nothing: the draft stays unsaved.
    QPushButton* keep = box->addButton(builderText(BuilderText::cancel, language), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("newer-command-keep"));
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    WindowModalBox::open(box, this, [box, replace, stored, answer = std::move(answer)](int) {
        if (box->clickedButton() == replace) {
            answer(NewerCommandChoice::replaceWithDraft);
        } else {
            answer(box->clickedButton() == stored ? NewerCommandChoice::openStored
                                                  : NewerCommandChoice::keepDraft);
        }
    });
}

void WorkflowBuilderView::pickApplication(const ResourcePickerTarget& target)
{
    if (!m_services.applications) {
        return;
    }
    QSet<QString> registered;
    if (m_services.applicationAliases) {
        for (const RegisteredApplicationAlias& alias : m_services.applicationAliases->registrations()) {
            registered.insert(alias.applicationPath);
        }
    }
    const auto icons = m_services.applicationIcon;
    auto* sheet = new ApplicationPickerSheet(
        *m_services.applications, registered,
        [icons](const IndexedApplication& application) {
            return icons ? icons(application.url.toLocalFile()) : QIcon();
        },
        m_services.language,
        [this, target](const QString& path) {
            m_session->applyPickedResource(target, WorkflowStep::Kind::openApplication, path);
        },
        this);
    sheet->setObjectName(QStringLiteral("applicationPicker"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

void WorkflowBuilderView::pickWebsite(const ResourcePickerTarget& target)
{
    if (!m_services.websites) {
        return;
    }
    auto* sheet = new WebsitePickerSheet(
        *m_services.websites, m_services.language,
        [this, target](const RegisteredWebsite& website) {
            m_session->applyPickedResource(target, WorkflowStep::Kind::openURL, website.urlString);
        },
        this);
    sheet->setObjectName(QStringLiteral("websitePicker"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

bool WorkflowBuilderView::handleKey(int key, Qt::KeyboardModifiers modifiers, bool perform, QWidget* target)
{
    const Qt::KeyboardModifiers relevant =
        modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const bool undo = key == Qt::Key_Z && relevant == Qt::ControlModifier;
    const bool redo = (key == Qt::Key_Z && relevant == (Qt::ControlModifier | Qt::ShiftModifier)) ||
                      (key == Qt::Key_Y && relevant == Qt::ControlModifier);
    const bool duplicate = key == Qt::Key_D && relevant == Qt::ControlModifier;
    if (!undo && !redo && !duplicate) {
        return false;
    }
    // Typing is undone by the field that has it; the blocks' history only when it has nothing.
    QWidget* focus = target ? target : QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if ((undo && line->isUndoAvailable()) || (redo && line->isRedoAvailable())) {
            return false;
        }
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        if ((undo && text->document()->isUndoAvailable()) || (redo && text->document()->isRedoAvailable())) {
            return false;
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        if ((undo && plain->document()->isUndoAvailable()) ||
            (redo && plain->document()->isRedoAvailable())) {
            return false;
        }
    }
    if (!perform) {
        return true;
    }
    if (undo) {
        m_session->undoStructuralChange();
    } else if (redo) {
        m_session->redoStructuralChange();
    } else if (const auto selected = m_session->selectedStepID()) {
        m_session->duplicateStep(*selected);
    }
    return true;
}

bool WorkflowBuilderView::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == this || isAncestorOf(widget)) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (event->type() == QEvent::ShortcutOverride) {
                // Claim the keys before a text field takes them as its own, unless it has typing
                // to undo; the key press that follows then does the work.
                if (handleKey(key->key(), key->modifiers(), false, widget)) {
                    key->accept();
                    return true;
                }
                return false;
            }
            if (handleKey(key->key(), key->modifiers(), true, widget)) {
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QList<QWidget*> WorkflowBuilderView::tabOrder() const
{
    // The focus chain holds each pane's widgets in the order they were made, which is the order
    // they are laid out in; widgets made by a later rebuild are at the chain's end, so the panes
    // are gathered one by one.
    QList<QWidget*> order;
    for (const QWidget* pane : {m_header, static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_canvas),
                                static_cast<QWidget*>(m_inspector)}) {
        for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
            if (pane->isAncestorOf(widget) && takesTab(widget)) {
                order.append(widget);
            }
        }
    }
    return order;
}

bool WorkflowBuilderView::focusNextPrevChild(bool next)
{
    const QList<QWidget*> order = tabOrder();
    QWidget* focus = QApplication::focusWidget();
    while (focus && focus != this && !order.contains(focus)) {
        focus = focus->parentWidget();
    }
    const qsizetype index = focus ? order.indexOf(focus) : -1;
    if (index < 0) {
        return QWidget::focusNextPrevChild(next);
    }
    const qsizetype target = index + (next ? 1 : -1);
    QWidget* widget = target >= 0 && target < order.size() ? order[target] : outsideInChain(this, next);
    if (!widget) {
        // Nothing outside the builder takes the focus (the builder is a window of its own): round again.
        widget = next ? order.first() : order.last();
    }
    widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // A widget inside a scrolling pane comes into view.
    KeyboardInView::bringIntoView(widget);
    return true;
}

void WorkflowBuilderView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_services.accessibilityMonitor) {
        // Announces a change, which the header follows.
        m_services.accessibilityMonitor->refresh();
    }
    showPermission();
}

bool WorkflowBuilderView::isAccessibilityTrusted() const
{
    if (m_services.accessibilityMonitor) {
        return m_services.accessibilityMonitor->isTrusted();
    }
    return !m_services.isAccessibilityTrusted || m_services.isAccessibilityTrusted();
}

void WorkflowBuilderView::showPermission()
{
    const bool trusted = isAccessibilityTrusted();
    workflowBuilderShowPermission(*m_permission, trusted, m_services.language);
    m_permissionHelp->setVisible(!trusted && m_services.showPermissionHelp);
}

void WorkflowBuilderView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!m_quitting) {
        m_session->close();
    }
    // The session file holds the last of it before the page is gone.
    if (m_sessionWriter) {
        m_sessionWriter->flush();
    }
}
