#include "App/SettingsWindowController.h"

#include "Models/AppSettings.h"
#include "Services/WebsiteLibraryMirroring.h"
#include "Views/Settings/SettingsText.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Settings/SettingsWindowLayout.h"
#include "Views/Shared/SheetKeyboardReturn.h"

#include <QApplication>
#include <QCloseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Closing hides the window and remembers its size; the same window is shown again.
class SettingsWindow : public QWidget {
public:
    std::function<void()> onHide;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        hide();
    }
    void hideEvent(QHideEvent* event) override
    {
        if (onHide) {
            onHide();
        }
        QWidget::hideEvent(event);
    }
};

std::optional<QSize> parseSize(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

} // namespace

SettingsWindowController::SettingsWindowController(SettingsContext context,
                                                   const SettingsPageRegistry& registry, QObject* parent)
    : QObject(parent), m_settings(context.settings), m_registry(registry)
{
    if (context.websites && !context.dataFolder.isEmpty()) {
        m_libraryMirroring = std::make_unique<WebsiteLibraryMirroring>(*context.websites, context.dataFolder);
    }
    m_context.emplace(std::move(context));
    connect(&m_settings, &AppSettings::appLanguageChanged, this,
            [this] { applyLanguage(m_settings.appLanguage()); });
}

void SettingsWindowController::build()
{
    if (m_window) {
        return;
    }
    auto* window = new SettingsWindow;
    m_window.reset(window);
    window->setObjectName(QStringLiteral("settings-window"));
    window->setWindowFlags(Qt::Window);
    SheetKeyboardReturn::install(window);
    window->setMinimumSize(SettingsWindowLayout::minimumContentSizeOnLargeScreens);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new SettingsView(std::move(*m_context), m_registry, window);
    m_context.reset();
    layout->addWidget(m_view);
    const QSize restored =
        parseSize(m_settings.settingsWindowFrame()).value_or(SettingsWindowLayout::naturalContentSize);
    window->resize(restored.expandedTo(SettingsWindowLayout::minimumContentSizeOnLargeScreens));
    window->onHide = [this] { rememberSize(); };
    applyLanguage(m_settings.appLanguage());
}

QWidget* SettingsWindowController::window()
{
    build();
    return m_window.get();
}

SettingsView* SettingsWindowController::view()
{
    build();
    return m_view;
}

SettingsWindowController::~SettingsWindowController()
{
    // Hidden while whole: the pages store what they keep pending on hiding, before any of the
    // window is taken apart.
    if (m_window) {
        m_window->hide();
    }
}

QString SettingsWindowController::title(AppLanguage language)
{
    return settingsText(SettingsText::windowTitle, language);
}

void SettingsWindowController::applyLanguage(AppLanguage language)
{
    if (m_window) {
        m_window->setWindowTitle(title(language));
    }
}

void SettingsWindowController::show()
{
    build();
    if (onWillShow) {
        onWillShow();
    }
    if (m_window->isVisible()) {
        // Chosen again while open: the keyboard goes where an opening puts it, as the window comes
        // forward; but while a sheet or box of the window is open, the window takes no keys, and the
        // keyboard stays in that sheet (below).
        if (!frontSheet()) {
            m_view->focusSidebar();
        }
    } else {
        // Each time the window appears the websites are mirrored into the shortcut library, off the
        // main thread: with tens of thousands of sites it would hold the window for seconds.
        if (m_libraryMirroring) {
            m_libraryMirroring->request();
        }
        QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect free = screen->availableGeometry();
            // The minimum gives way on a small screen first, or the window could not shrink to fit.
            m_window->setMinimumSize(SettingsWindowLayout::minimumContentSize(free.size()));
            m_window->resize(SettingsWindowLayout::contentSizeForPresentation(m_window->size(), free.size()));
            // The frame with its title bar is centred, once the window manager has told its size
            // (until then Qt may give a frame smaller than the window; a frame holds its window).
            QRect frame = m_window->frameGeometry().united(m_window->geometry());
            frame.moveCenter(free.center());
            m_window->move(frame.topLeft());
        }
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    if (QWidget* sheet = frontSheet()) {
        // The window comes forward with its open sheet over it, the keyboard in the sheet.
        sheet->raise();
        sheet->activateWindow();
    }
    if (onShown) {
        onShown();
    }
}

QWidget* SettingsWindowController::frontSheet() const
{
    QWidget* front = nullptr;
    const QWidget* over = m_window.get();
    for (bool found = true; found && over;) {
        found = false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != over && window->isVisible() && window->isModal() && window->parentWidget() &&
                window->parentWidget()->window() == over) {
                front = window;
                over = window;
                found = true;
                break;
            }
        }
    }
    return front;
}

void SettingsWindowController::rememberSize()
{
    const QSize size = m_window->size();
    const QString text = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    if (text != m_settings.settingsWindowFrame()) {
        m_settings.setSettingsWindowFrame(text);
    }
}
