#include "App/SettingsWindowTrace.h"

#include "App/SettingsWindowController.h"
#include "Models/AppSettings.h"
#include "Services/WorkflowStore.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Builder/WorkflowListPane.h"
#include "Views/Dashboard/ActivityHistoryList.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shared/DrawnLayout.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/KeyCombinationRecorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <memory>

namespace {

const char* const kTracedControls[] = {"settings-hot-key",
                                       "settings-language-en",
                                       "settings-language-ja",
                                       "settings-launch-at-login",
                                       "settings-sidebar-websites",
                                       "settings-sidebar-applications",
                                       "websites-bulk-import",
                                       "website-bulk-import-refused",
                                       "alias-field",
                                       "website-save",
                                       "website-delete",
                                       "website-name",
                                       "application-save",
                                       "websites-link-confirmation",
                                       "applications-search",
                                       "settings-sidebar-commands",
                                       "builderShare",
                                       "settings-sidebar-dashboard",
                                       "settings-sidebar-settings",
                                       "settings-category-history",
                                       "dashboard-period-days7",
                                       "dashboard-period-days30",
                                       "dashboard-share",
                                       "share-card-save",
                                       "activity-history-list",
                                       "activity-history-clear",
                                       "activity-history-clear-confirm",
                                       "activity-history-empty",
                                       "application-shortcut-recorder",
                                       "website-shortcut-recorder",
                                       "builder-shortcut-recorder",
                                       "builder-key-recorder",
                                       "hotkey-keys-recorder",
                                       "settings-sidebar-hotkeys",
                                       "triggerBlock",
                                       "stepCard",
                                       "settings-sidebar-scheduling",
                                       "call-word-field-calendar",
                                       "callWordRemove-t",
                                       "scheduling-save",
                                       "templateEditor",
                                       "settings-sidebar-dock",
                                       "settings-sidebar-files",
                                       "settings-sidebar-guide",
                                       "dock-automatic-count",
                                       "dock-top-count",
                                       "builder-pick-site",
                                       "builder-edit-hotkeys",
                                       "library-search",
                                       "picker-search"};

// Whether the control with the keyboard shows it, judged from what is drawn: the window around it
// with the focus and without differ by a clear contrast. Its kind says nothing: a flat button or a
// tool button can look the same either way.
bool settingsTraceFocusShown(QWidget* focus)
{
    return FocusRing::focusVisible(focus);
}

// Where the control with the keyboard lies on its page (in the page's own coordinates, the same
// however far the page or a pane of it is scrolled), so that a walk can tell whether Tab follows the
// order on screen.
void logFocusPlace(SettingsView* view, QWidget* focus)
{
    QWidget* page = view->currentPage();
    if (auto* area = qobject_cast<QScrollArea*>(page); area && area->widget()) {
        page = area->widget();
    }
    if (!page || !page->isAncestorOf(focus)) {
        return;
    }
    // As if every scrolling area on the way were scrolled to its start; and in which of them (a
    // place in one scrolling area says nothing of the order against a control fixed beside it).
    QPoint at;
    const QScrollArea* part = nullptr;
    for (QWidget* each = focus; each && each != page; each = each->parentWidget()) {
        QWidget* holder = each->parentWidget();
        auto* area = holder ? qobject_cast<QScrollArea*>(holder->parentWidget()) : nullptr;
        const bool scrolled = area && area->widget() == each;
        at += scrolled ? QPoint() : each->pos();
        part = scrolled && !part ? area : part;
    }
    qInfo().noquote() << QStringLiteral("Quorlin: settings focused control %1 lies at %2,%3 %4x%5 in %6")
                             .arg(focus->objectName().isEmpty() ? QStringLiteral("-") : focus->objectName())
                             .arg(at.x())
                             .arg(at.y())
                             .arg(focus->width())
                             .arg(focus->height())
                             .arg(part ? QString::number(quintptr(part), 16) : QStringLiteral("page"));
}

QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral(" / "));
}

// The command builder: the command it shows, what is left unsaved, its error line, and where
// each row of its list is.
void logBuilder(QWidget* view)
{
    auto* builder = view->findChild<WorkflowBuilderView*>();
    if (!builder || !builder->isVisible()) {
        return;
    }
    const WorkflowBuilderSession& session = builder->session();
    QSet<QString> unsaved(session.cachedDrafts().keyBegin(), session.cachedDrafts().keyEnd());
    if (session.isDirty()) {
        unsaved.insert(session.draft()->id);
    }
    qInfo().noquote() << QStringLiteral("Quorlin: builder shows \"%1\" unsaved %2 error \"%3\"")
                             .arg(session.draft() ? session.draft()->name : QString())
                             .arg(unsaved.size())
                             .arg(oneLine(session.errorMessage()));
    QListView* list = builder->listPane().list();
    int row = 0;
    for (int i = 0; i < list->model()->rowCount(); ++i) {
        const QModelIndex index = list->model()->index(i, 0);
        if (index.data(Qt::UserRole).toString().isEmpty()) {
            continue;
        }
        const QPoint centre = list->viewport()->mapToGlobal(list->visualRect(index).center());
        qInfo().noquote() << QStringLiteral("Quorlin: settings control builder-row-%1 at %2,%3")
                                 .arg(row++)
                                 .arg(centre.x())
                                 .arg(centre.y());
    }
}

// The review of a command file about to be imported, with how its texts are drawn.
void logImportReview()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* summary =
            window->isVisible() ? window->findChild<QLabel*>(QStringLiteral("reviewSummary")) : nullptr;
        if (!summary) {
            continue;
        }
        auto* full = window->findChild<QPlainTextEdit*>(QStringLiteral("reviewFullText"));
        qInfo().noquote() << QStringLiteral("Quorlin: import review (%1): %2 / %3")
                                 .arg(summary->textFormat() == Qt::PlainText ? QStringLiteral("plain text")
                                                                             : QStringLiteral("rich text"),
                                      oneLine(summary->text()),
                                      full ? oneLine(full->toPlainText()) : QString());
    }
}

// Which kind of control has the keyboard, and whether it shows that it has it: said once each time
// the keyboard moves (the window merely losing and taking back the keyboard moves nothing), so that
// a walk reads one line per key. Then where on the screen it can be seen, for a test judging its
// ring from a picture of the screen.
void settingsTraceLogFocus(SettingsView* view)
{
    QWidget* focus = QApplication::focusWidget();
    static QPointer<const QWidget> focusSaid;
    if (focus && !view->isAncestorOf(focus)) {
        focusSaid = nullptr;
    }
    if (!focus || !view->isAncestorOf(focus) || focus == focusSaid) {
        return;
    }
    focusSaid = focus;
    qInfo().noquote() << QStringLiteral("Quorlin: settings focus %1 %2 %3")
                             .arg(focus->objectName().isEmpty() ? QStringLiteral("-") : focus->objectName(),
                                  QString::fromLatin1(focus->metaObject()->className()),
                                  settingsTraceFocusShown(focus) ? QStringLiteral("shown")
                                                                 : QStringLiteral("hidden"));
    // The part of it its panes let show.
    QRect seen(focus->mapToGlobal(QPoint(0, 0)), focus->size());
    for (const QWidget* pane = focus->parentWidget(); pane; pane = pane->parentWidget()) {
        seen &= QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size());
    }
    qInfo().noquote() << QStringLiteral("Quorlin: settings keyboard place %1,%2 %3x%4")
                             .arg(seen.x())
                             .arg(seen.y())
                             .arg(seen.width())
                             .arg(seen.height());
    logFocusPlace(view, focus);
}

// Says where the keyboard went as soon as the window has painted it there, rather than after the
// pause the other lines wait for: the window's next paint after the focus moved.
class SettingsTraceFocusPainted : public QObject {
public:
    explicit SettingsTraceFocusPainted(SettingsView* view) : QObject(view), m_view(view)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { watch(now); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::UpdateRequest && m_waiting) {
            m_waiting = false;
            // Once this paint is done and on the screen.
            QMetaObject::invokeMethod(
                this, [this] { settingsTraceLogFocus(m_view); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QWidget* now)
    {
        if (!now || !m_view->isAncestorOf(now)) {
            return;
        }
        QWidget* window = now->window();
        if (window != m_window) {
            if (m_window) {
                m_window->removeEventFilter(this);
            }
            m_window = window;
            window->installEventFilter(this);
        }
        m_waiting = true;
    }

    SettingsView* m_view;
    QPointer<QWidget> m_window;
    bool m_waiting = false;
};

void logControls(SettingsWindowController& window)
{
    QWidget* view = window.view();
    qInfo().noquote()
        << QStringLiteral("Quorlin: settings window \"%1\"").arg(window.window()->windowTitle());
    // The page shown and the control the keyboard is on, for the walks made with the keyboard alone.
    QWidget* focus = QApplication::focusWidget();
    qInfo().noquote() << QStringLiteral("Quorlin: settings page %1 focus %2")
                             .arg(window.view()->selectedPage() ? toRaw(*window.view()->selectedPage())
                                                                : QStringLiteral("none"),
                                  focus && view->isAncestorOf(focus) ? focus->objectName()
                                                                     : QStringLiteral("-"));
    settingsTraceLogFocus(window.view());
    // A sheet or a question over the window holds controls of its own.
    QWidget* modal = QApplication::activeModalWidget();
    for (const char* name : kTracedControls) {
        QWidget* control = view->findChild<QWidget*>(QString::fromLatin1(name));
        if ((!control || !control->isVisible()) && modal) {
            control = modal->findChild<QWidget*>(QString::fromLatin1(name));
        }
        if (!control || !control->isVisible() || control->visibleRegion().isEmpty()) {
            continue;
        }
        const auto* button = qobject_cast<QAbstractButton*>(control);
        QString checked = button && button->isChecked() ? QStringLiteral(" checked") : QString();
        if (const auto* recorder = qobject_cast<KeyCombinationRecorder*>(control)) {
            checked = QStringLiteral(" value \"%1\"").arg(recorder->value());
        }
        // A check box answers only on its box and label, not across the whole row it spans.
        // The history list's place is its first row's input, where a click chooses the row.
        const auto* history = qobject_cast<ActivityHistoryList*>(control);
        const QPoint local = qobject_cast<QCheckBox*>(control)    ? QPoint(8, control->height() / 2)
                             : history && history->rowCount() > 0 ? history->inputRect(0).center()
                                                                  : control->rect().center();
        const QPoint centre = control->mapToGlobal(local);
        qInfo().noquote() << QStringLiteral("Quorlin: settings control %1 at %2,%3%4")
                                 .arg(QLatin1String(name))
                                 .arg(centre.x())
                                 .arg(centre.y())
                                 .arg(checked);
    }
    // How wide the page area is against what the page needs, and whether it scrolls across: a page
    // wider than its area must scroll, not be cut.
    for (const char* frame : {"settings-page-scroll", "settings-page-fit"}) {
        auto* area = view->findChild<QScrollArea*>(QString::fromLatin1(frame));
        if (area && area->isVisible() && area->widget()) {
            qInfo().noquote() << QStringLiteral("Quorlin: settings page area %1 wide, page needs %2, "
                                                "scrolls across %3")
                                     .arg(area->viewport()->width())
                                     .arg(area->widget()->minimumSizeHint().width())
                                     .arg(area->horizontalScrollBar()->isVisible() ? QStringLiteral("yes")
                                                                                   : QStringLiteral("no"));
        }
    }
    // Where the page's scroll bar is once the page is laid out (right edge, half-way down): a wheel
    // there scrolls without touching any control. Then how far the page is scrolled: scrolled to its
    // end, it can move no further, so the places said with it are where the controls stay.
    if (auto* scroll = view->findChild<QScrollArea*>(QStringLiteral("settings-page-scroll"))) {
        const QPoint centre = scroll->mapToGlobal(QPoint(scroll->width() - 6, scroll->height() / 2));
        qInfo().noquote() << QStringLiteral(
                                 "Quorlin: settings control settings-scroll-bar at %1,%2 scrolled %3 of %4")
                                 .arg(centre.x())
                                 .arg(centre.y())
                                 .arg(scroll->verticalScrollBar()->value())
                                 .arg(scroll->verticalScrollBar()->maximum());
    }
    logBuilder(view);
    logImportReview();
    // The end of what is said of this moment: a test reads the places above as one whole.
    qInfo("Quorlin: settings places said");
}

// One page after another, each given time to lay out, then the other language, then back.
void takePictures(SettingsWindowController& window, AppSettings& settings, const QString& folder)
{
    struct Step {
        AppLanguage language;
        SettingsPage page;
    };
    auto steps = std::make_shared<QList<Step>>();
    const AppLanguage first = settings.appLanguage();
    const AppLanguage second = first == AppLanguage::english ? AppLanguage::japanese : AppLanguage::english;
    for (AppLanguage language : {first, second}) {
        for (SettingsPage page : SettingsPages::allCases()) {
            steps->append({language, page});
        }
    }
    auto next = std::make_shared<std::function<void(int)>>();
    QPointer<QWidget> guard = window.window();
    *next = [&window, &settings, folder, steps, next, guard, first](int index) {
        if (!guard) {
            return;
        }
        if (index > 0) {
            const Step& shown = steps->at(index - 1);
            const QString base = QDir(folder).filePath(
                QStringLiteral("settings-%1-%2").arg(shown.language.rawValue(), toRaw(shown.page)));
            window.window()->grab().save(base + QStringLiteral(".png"));
            // What is drawn cut on the page: a control outside its pane or a text shown short.
            for (const DrawnLayout::Fault& fault : DrawnLayout::faults(window.window())) {
                qInfo().noquote() << QStringLiteral("Quorlin: settings drawn cut on %1 in %2: %3")
                                         .arg(toRaw(shown.page), shown.language.rawValue(),
                                              DrawnLayout::describe(fault));
            }
            // A long page is also taken whole, as if the window were tall enough.
            if (auto* scroll =
                    window.view()->findChild<QScrollArea*>(QStringLiteral("settings-page-scroll"))) {
                if (scroll->widget() && scroll->widget()->height() > scroll->viewport()->height()) {
                    scroll->widget()->grab().save(base + QStringLiteral("-full.png"));
                }
            }
        }
        if (index == steps->size()) {
            settings.setAppLanguage(first);
            window.view()->selectPage(SettingsPage::settings);
            qInfo("Quorlin: settings pictures saved");
            return;
        }
        const Step& step = steps->at(index);
        if (settings.appLanguage() != step.language) {
            settings.setAppLanguage(step.language);
        }
        window.view()->selectPage(step.page);
        QTimer::singleShot(400, window.window(), [next, index] { (*next)(index + 1); });
    };
    QTimer::singleShot(600, window.window(), [next] { (*next)(0); });
}

// Says where the controls are again whenever a traced control appears (an inspector switching to
// another part of a command, say), which moves no focus.
class TracedControlWatcher : public QObject {
public:
    TracedControlWatcher(std::shared_ptr<QTimer> pending, QObject* parent)
        : QObject(parent), m_pending(std::move(pending))
    {
        for (const char* name : kTracedControls) {
            m_names.insert(QString::fromLatin1(name));
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            m_names.contains(watched->objectName())) {
            m_pending->start();
            // A recording ends without the focus moving: its value is said again then.
            if (auto* recorder = qobject_cast<KeyCombinationRecorder*>(watched)) {
                connect(recorder, &KeyCombinationRecorder::recordingChanged, this,
                        &TracedControlWatcher::changed, Qt::UniqueConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void changed() { m_pending->start(); }

    std::shared_ptr<QTimer> m_pending;
    QSet<QString> m_names;
};

// Says when a click has been taken in: its button's release handled, with all it set off at once.
// A window manager lets a click through to the program only after handling it itself, so a test
// that sends a key after a click waits for this line; the key would overtake the click otherwise.
class SettingsTraceClickTaken : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window the release comes to, once for each release: its widgets hear it after.
        if (event->type() == QEvent::MouseButtonRelease && watched->isWindowType()) {
            QMetaObject::invokeMethod(
                this, [] { qInfo("Quorlin: click taken"); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace SettingsWindowTrace {

void install(SettingsWindowController& window, AppSettings& settings)
{
    SettingsView* view = window.view();
    auto pending = std::make_shared<QTimer>();
    pending->setSingleShot(true);
    pending->setInterval(300);
    QObject::connect(pending.get(), &QTimer::timeout, view, [&window] { logControls(window); });
    QObject::connect(view, &SettingsView::pageShown, view, [view, pending] {
        pending->start();
        // The builder changes what it shows without the focus moving (a quiet save, a restore).
        if (auto* builder = view->findChild<WorkflowBuilderView*>()) {
            QObject::connect(&builder->session(), &WorkflowBuilderSession::messagesChanged, builder,
                             [pending] { pending->start(); });
            QObject::connect(&builder->session(), &WorkflowBuilderSession::draftChanged, builder,
                             [pending] { pending->start(); });
            // A quiet save changes neither the draft nor the lines, only what is left unsaved.
            QObject::connect(&builder->session().store(), &WorkflowStore::workflowsChanged, builder,
                             [pending] { pending->start(); });
        }
        if (auto* scroll = view->findChild<QScrollArea*>(QStringLiteral("settings-page-scroll"))) {
            QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, scroll,
                             [pending] { pending->start(); });
        }
    });
    // A sheet closing or a field taking the focus changes what is on screen too.
    QObject::connect(qApp, &QApplication::focusChanged, view, [pending] { pending->start(); });
    new SettingsTraceFocusPainted(view);
    qApp->installEventFilter(new TracedControlWatcher(pending, view));
    qApp->installEventFilter(new SettingsTraceClickTaken(view));
    // The window's first showing starts the pictures once.
    const QString folder = qEnvironmentVariable("QUORLIN_SETTINGS_PICTURES");
    auto started = std::make_shared<bool>(false);
    window.onShown = [&window, &settings, folder, started, pending] {
        pending->start();
        if (!folder.isEmpty() && !*started) {
            *started = true;
            takePictures(window, settings, folder);
        }
    };
}

} // namespace SettingsWindowTrace
