#include "Views/Builder/WorkflowBuilderView.h"

#include "Core/Builder/BuilderText.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/SearchCoordinator.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowBuilderSessionStore.h"
#include "Services/WorkflowStore.h"
#include "Views/Builder/ApplicationPickerSheet.h"
#include "Views/Builder/BuilderPalette.h"
#include "Views/Builder/WebsitePickerSheet.h"
#include "Views/Builder/WorkflowActionIcon.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowCanvasPane.h"
#include "Views/Builder/WorkflowListPane.h"
#include "Views/Settings/SheetParts.h"
#include "Views/Shared/SymbolIcons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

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
    options.applicationName = [index](const QString& path) -> std::optional<QString> {
        if (index) {
            for (const IndexedApplication& application : index->applications()) {
                if (application.url.toLocalFile() == path) {
                    return application.name;
                }
            }
        }
        return std::nullopt;
    };
    options.confirmTerminalSave = [this] {
        const AppLanguage language = m_services.language;
        return confirm(builderText(BuilderText::terminalWarning, language),
                       builderText(BuilderText::terminalWarningDetail, language),
                       builderText(BuilderText::save, language));
    };
    std::optional<WorkflowBuilderSessionStore> sessionFile;
    if (!m_services.sessionFile.isEmpty()) {
        sessionFile.emplace(m_services.sessionFile);
        options.preserveSession = [file = *sessionFile](const WorkflowBuilderSessionSnapshot& snapshot) {
            file.save(snapshot);
        };
    }
    if (!m_services.fileDialogs) {
        m_services.fileDialogs = [this] {
            return CommandFileTransfer::widgetDialogs(this, m_services.language);
        };
    }
    m_session = std::make_unique<WorkflowBuilderSession>(m_services.workflows, std::move(options));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header());
    column->addWidget(rule(QFrame::HLine));
    auto* panes = new QHBoxLayout;
    panes->setSpacing(0);
    WorkflowListPane::Services list;
    list.usage = m_services.usage;
    list.defaults = m_services.defaults;
    list.openFolder = m_services.openWorkflowsFolder;
    list.shortcutLibrary = m_services.shortcutLibrary;
    list.applicationIcon = m_services.applicationIcon;
    list.confirm = [this](const QString& title, const QString& message, const QString& action) {
        return confirm(title, message, action);
    };
    m_list = new WorkflowListPane(*m_session, std::move(list));
    panes->addWidget(m_list);
    panes->addWidget(rule(QFrame::VLine));
    m_canvas = new WorkflowCanvasPane(*m_session, [this](const WorkflowBuilderStepDraft& step) {
        return new WorkflowActionIcon(step, m_services.websites, m_services.applicationIcon);
    });
    // Room for a block with its four buttons; the inspector's place gives way first.
    m_canvas->setMinimumWidth(430);
    panes->addWidget(m_canvas, 1);
    panes->addWidget(rule(QFrame::VLine));
    panes->addWidget(inspectorPlaceholder());
    column->addLayout(panes, 1);

    connect(m_canvas, &WorkflowCanvasPane::applicationPickRequested, this,
            [this] { pickApplication(ResourcePickerTarget::firstOpen()); });
    connect(m_canvas, &WorkflowCanvasPane::websitePickRequested, this,
            [this] { pickWebsite(ResourcePickerTarget::firstOpen()); });
    qApp->installEventFilter(this);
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
    // Closing the page stores what can be stored; nothing is left waiting on a timer.
    m_session->close();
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
    const bool trusted = !m_services.isAccessibilityTrusted || m_services.isAccessibilityTrusted();
    m_permission = new QLabel(builderText(
        trusted ? BuilderText::keyPermissionGranted : BuilderText::keyPermissionMissing, language));
    m_permission->setStyleSheet(trusted ? QStringLiteral("color: #28A745;")
                                        : QStringLiteral("color: #FF3B30;"));
    row->addWidget(m_permission);
    auto* help = new QPushButton(builderText(BuilderText::permissionHelp, language));
    help->setVisible(!trusted && m_services.showPermissionHelp);
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_services.showPermissionHelp) {
            m_services.showPermissionHelp();
        }
    });
    m_permissionHelp = help;
    row->addWidget(help);
    row->addWidget(CommandFileTransfer::shareButton(*m_session, m_services.fileDialogs));
    auto* autosave = new QLabel(builderText(BuilderText::autosave, language));
    autosave->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(autosave);
    return bar;
}

QWidget* WorkflowBuilderView::inspectorPlaceholder()
{
    const AppLanguage language = m_services.language;
    auto* pane = new QWidget;
    // Narrower than the list, so that the flow keeps its room inside the settings window.
    pane->setFixedWidth(232);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch();
    auto* icon = new QLabel;
    icon->setPixmap(
        SymbolIcons::tinted(QStringLiteral("slider.horizontal.3"), palette().color(QPalette::PlaceholderText))
            .pixmap(32, 32));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel* title = SheetParts::titleLabel(builderText(BuilderText::inspectorTitle, language), 1.1);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* detail = new QLabel(builderText(BuilderText::inspectorLater, language));
    detail->setWordWrap(true);
    detail->setAlignment(Qt::AlignCenter);
    detail->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(detail);
    column->addStretch();
    return pane;
}

bool WorkflowBuilderView::confirm(const QString& title, const QString& message, const QString& action)
{
    QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(message);
    QPushButton* go = box.addButton(action, QMessageBox::AcceptRole);
    box.addButton(builderText(BuilderText::cancel, m_services.language), QMessageBox::RejectRole);
    box.setDefaultButton(go);
    box.exec();
    return box.clickedButton() == go;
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

void WorkflowBuilderView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const bool trusted = !m_services.isAccessibilityTrusted || m_services.isAccessibilityTrusted();
    m_permission->setText(
        builderText(trusted ? BuilderText::keyPermissionGranted : BuilderText::keyPermissionMissing,
                    m_services.language));
    m_permission->setStyleSheet(trusted ? QStringLiteral("color: #28A745;")
                                        : QStringLiteral("color: #FF3B30;"));
}

void WorkflowBuilderView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_session->close();
}
