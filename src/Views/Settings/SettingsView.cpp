#include "Views/Settings/SettingsView.h"

#include "Models/AppSettings.h"
#include "Platform/FreedMemory.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Views/Settings/SettingsSidebar.h"
#include "Views/Settings/SettingsText.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Settings/WebsiteListModel.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/FocusHandover.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The page area's wash behind the scrolling pages.
class PageBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool dark = ColorSchemes::fromPalette(palette()) == ColorScheme::dark;
        painter.fillRect(rect(), QColor::fromRgbF(1, 1, 1, dark ? 0.065f : 0.67f));
    }
};

QLabel* pageHeader(SettingsPage page, AppLanguage language, QWidget* parent)
{
    auto* header = new QLabel(parent);
    header->setObjectName(QStringLiteral("settings-page-header"));
    header->setTextFormat(Qt::PlainText);
    header->setText(language.localized(SettingsPages::title(page)));
    QFont font = header->font();
    font.setPixelSize(24);
    font.setWeight(QFont::DemiBold);
    header->setFont(font);
    return header;
}

QWidget* headerRow(SettingsPage page, AppLanguage language, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* icon = new QLabel(row);
    icon->setPixmap(SymbolIcons::icon(SettingsPages::symbol(page)).pixmap(26, 26));
    layout->addWidget(icon);
    layout->addWidget(pageHeader(page, language, row));
    layout->addStretch(1);
    return row;
}

} // namespace

SettingsView::SettingsView(SettingsContext context, const SettingsPageRegistry& registry, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_registry(registry)
{
    setObjectName(QStringLiteral("settings-view"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new SettingsSidebar(m_context.settings.appLanguage(), this);
    row->addWidget(m_sidebar);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    row->addWidget(divider);
    auto* area = new QWidget(this);
    area->setMinimumWidth(0);
    m_pageArea = new QVBoxLayout(area);
    m_pageArea->setContentsMargins(0, 0, 0, 0);
    row->addWidget(area, 1);

    // The keyboard goes with a click to the row clicked, where the arrows then go on from.
    connect(m_sidebar, &SettingsSidebar::pageClicked, this, [this](SettingsPage page) {
        selectPage(page);
        m_sidebar->focusSelectedRow();
    });
    connect(&m_context.settings, &AppSettings::appLanguageChanged, this, [this] {
        m_sidebar->setLanguage(m_context.settings.appLanguage());
        rebuildPage();
    });
    // A window opened at the start, before the sites are read, has their rows made once they are in.
    if (m_context.websites && !m_context.websites->isLoaded()) {
        connect(m_context.websites, &WebsiteStore::websitesLoaded, this,
                &SettingsView::prepareWebsiteRowsAhead, Qt::SingleShotConnection);
    }
    m_sidebar->setSelectedPage(m_selectedPage);
    rebuildPage();
}

SettingsView::~SettingsView()
{
    WebsiteListModel::dropRowsAhead();
}

void SettingsView::selectPage(std::optional<SettingsPage> page)
{
    // The page already shown, chosen again (Space or a click on its row): nothing changes, and an
    // edit not yet saved stays as it is.
    if (page == m_selectedPage && m_page) {
        m_sidebar->setSelectedPage(page);
        return;
    }
    const bool leftAtOnce = whenPageMayBeLeft([this, page] {
        m_selectedPage = page;
        m_sidebar->setSelectedPage(page);
        rebuildPage(PageBuild::anotherPage);
    });
    if (!leftAtOnce) {
        // Asked, or the user stays: the row of the page still shown stays chosen meanwhile.
        m_sidebar->setSelectedPage(m_selectedPage);
    }
}

void SettingsView::selectCategory(SettingsCategory category)
{
    m_selectedCategory = category;
    if (!m_selectedPage || *m_selectedPage == SettingsPage::settings) {
        rebuildPage();
    }
}

void SettingsView::showLifecycleError(const QString& title, const QString& message)
{
    const AppLanguage language = m_context.settings.appLanguage();
    SettingsWidgets::tell(window(), title,
                          message.isEmpty() ? settingsText(SettingsText::unknownError, language) : message);
}

namespace {

// The guards of a page asked in turn, each once the one before let the page go.
struct SettingsPageLeaving {
    QList<QPointer<QWidget>> guards;
    std::function<void()> leave;
};

void askSettingsPageGuards(const std::shared_ptr<SettingsPageLeaving>& leaving, qsizetype index)
{
    while (index < leaving->guards.size() && !leaving->guards[index]) {
        ++index;
    }
    if (index == leaving->guards.size()) {
        leaving->leave();
        return;
    }
    auto* guard = dynamic_cast<SettingsPageLeaveGuard*>(leaving->guards[index].data());
    guard->confirmLeave([leaving, index] { askSettingsPageGuards(leaving, index + 1); });
}

} // namespace

bool SettingsView::whenPageMayBeLeft(std::function<void()> leave)
{
    auto leaving = std::make_shared<SettingsPageLeaving>();
    if (m_page) {
        QList<QWidget*> widgets = m_page->findChildren<QWidget*>();
        widgets.prepend(m_page);
        for (QWidget* widget : widgets) {
            if (dynamic_cast<SettingsPageLeaveGuard*>(widget)) {
                leaving->guards.append(widget);
            }
        }
    }
    // Whether the guards are still being asked inside this call, and whether they let go there.
    auto atOnce = std::make_shared<std::pair<bool, bool>>(true, false);
    leaving->leave = [atOnce, view = QPointer<SettingsView>(this), leave = std::move(leave)] {
        if (atOnce->first) {
            atOnce->second = true;
            leave();
        } else if (view) {
            QMetaObject::invokeMethod(view, leave, Qt::QueuedConnection);
        }
    };
    askSettingsPageGuards(leaving, 0);
    atOnce->first = false;
    return atOnce->second;
}

void SettingsView::dropUnsavedEdits()
{
    QList<QWidget*> widgets = m_page ? m_page->findChildren<QWidget*>() : QList<QWidget*>();
    widgets.prepend(m_page);
    for (QWidget* widget : widgets) {
        if (auto* guard = dynamic_cast<SettingsPageLeaveGuard*>(widget);
            guard && guard->hasUnsavedChanges()) {
            rebuildPage();
            break;
        }
    }
}

bool SettingsView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && watched != this && event->type() == QEvent::Close && isVisible()) {
        // Once the user answered, the window is closed again; by then nothing is left to ask.
        auto closeOnceAnswered = std::make_shared<bool>(false);
        const bool leftAtOnce = whenPageMayBeLeft([this, closeOnceAnswered] {
            dropUnsavedEdits();
            if (*closeOnceAnswered) {
                window()->close();
            }
        });
        if (!leftAtOnce) {
            *closeOnceAnswered = true;
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsView::keyPressEvent(QKeyEvent* event)
{
    const bool escape = event->key() == Qt::Key_Escape &&
                        (event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier;
    if (escape || event->matches(QKeySequence::Close)) {
        window()->close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsView::focusSidebar()
{
    m_sidebar->focusSelectedRow();
}

void SettingsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    WebsiteListModel::dropRowsAhead();
    FreedMemory::giveBackSoon();
}

void SettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window's closing (Escape, Ctrl+W, its close button) passes by this view first.
    if (window() != this) {
        window()->installEventFilter(this);
    }
    focusSidebar();
    QTimer::singleShot(0, this, &SettingsView::prepareWebsiteRowsAhead);
    if (!m_context.settings.initialSetupCompleted()) {
        // Once the window is on screen, so that the sheet has a window to sit over.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !m_context.settings.initialSetupCompleted()) {
                showFirstRunTutorial();
            }
        });
    }
}

void SettingsView::prepareWebsiteRowsAhead()
{
    // The websites page lists every site: with tens of thousands of them, their rows are made while
    // the window is looked at (not while it is hidden), ready for the page's first showing.
    if (isVisible() && m_context.websites && m_context.websites->isLoaded() &&
        m_selectedPage != SettingsPage::websites) {
        WebsiteListModel::prepareRowsAhead(m_context.websites->websites());
    }
}

void SettingsView::showPermissionSetup()
{
    if (m_context.actions.showPermissionSetup) {
        m_context.actions.showPermissionSetup(window());
    }
}

void SettingsView::focusHotKeyChoice()
{
    if (QWidget* choice =
            m_page ? m_page->findChild<QWidget*>(QStringLiteral("settings-hot-key")) : nullptr) {
        choice->setFocus(Qt::OtherFocusReason);
    }
}

void SettingsView::showFirstRunTutorial()
{
    if (m_tutorial) {
        m_tutorial->raise();
        m_tutorial->activateWindow();
        return;
    }
    const TutorialSheetFactory& factory = m_registry.tutorialSheet();
    if (!factory) {
        return;
    }
    QPointer<SettingsView> self(this);
    m_tutorial = factory(m_context, window(), [self](bool setUpPermissions) {
        if (!self || !self->m_tutorial) {
            return;
        }
        // Recorded at once, so a later start does not show it again; then the sheet closes and the
        // window goes on with the launcher or the permission setup.
        self->m_context.settings.setInitialSetupCompleted(true);
        QWidget* sheet = self->m_tutorial;
        self->m_tutorial = nullptr;
        sheet->hide();
        sheet->deleteLater();
        qInfo("Quorlin: first-run tutorial finished");
        QTimer::singleShot(0, self, [self, setUpPermissions] {
            if (!self) {
                return;
            }
            if (setUpPermissions) {
                self->showPermissionSetup();
            } else if (self->m_context.actions.openLauncher) {
                self->m_context.actions.openLauncher();
            }
        });
    });
    if (!m_tutorial) {
        return;
    }
    m_tutorial->setWindowModality(Qt::WindowModal);
    m_tutorial->show();
    m_tutorial->raise();
    m_tutorial->activateWindow();
    qInfo("Quorlin: first-run tutorial shown");
}

void SettingsView::rebuildPage(PageBuild build)
{
    // A control of the old page with the keyboard (the category or language button that asked for
    // this) hands it to its place in the new page, never to nothing.
    FocusHandover handover(m_pageArea->parentWidget());
    if (build == PageBuild::anotherPage && m_selectedPage) {
        // Another page has no place of the old one's control: the keyboard taken to the same Tab
        // place there would scroll the page to it, which then opens far from its heading. The
        // keyboard goes to the page's row in the sidebar, and the page opens at its top, Tab
        // entering it from its first control.
        handover.setSuccessor(m_sidebar->row(*m_selectedPage));
    }
    // The shortcut library the old page read, held while the new page is made: a page over the same
    // library (the hot keys page, the command builder) borrows the copy decoded already instead of
    // reading and decoding tens of megabytes again, and the old copy's memory is not churned.
    std::shared_ptr<ShortcutLibraryFile> keptLibrary;
    // The old page goes first, so that the new one starts afresh from the stores.
    if (m_pageHolder) {
        if (auto* store = m_pageHolder->findChild<WorkflowShortcutLibraryStore*>()) {
            keptLibrary = store->library();
        }
        m_pageArea->removeWidget(m_pageHolder);
        delete m_pageHolder;
        // A page over tens of thousands of sites or library services leaves its lists freed in the
        // heaps of the threads that made them: given back once the user has paused, so that what a
        // page took does not stay with the program after it is left.
        FreedMemory::giveBackSoon();
    }
    const SettingsPage page = m_selectedPage.value_or(SettingsPage::settings);
    QWidget* built = nullptr;
    QWidget* holder = nullptr;
    if (SettingsPages::isWide(page)) {
        const SettingsPageFactory* factory = m_registry.factory(page);
        built = factory ? (*factory)(m_context, *this) : buildScrollingPage(buildEmptyPage());
        holder = fittingFrame(built);
    } else {
        built = buildScrollingPage(buildPageContent(page));
        holder = built;
    }
    holder->setParent(this);
    m_page = built;
    m_pageHolder = holder;
    m_pageArea->addWidget(holder);
    holder->show();
    handover.handOver();
    emit pageShown(m_selectedPage);
}

QWidget* SettingsView::fittingFrame(QWidget* page)
{
    // A wide page fills the area; only where the screen leaves less than the page needs (the window
    // fits a small screen) do scroll bars appear, so that no part of it is cut off.
    auto* frame = new QScrollArea;
    frame->setObjectName(QStringLiteral("settings-page-fit"));
    frame->setWidgetResizable(true);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFocusPolicy(Qt::NoFocus);
    frame->viewport()->setAutoFillBackground(false);
    frame->setWidget(page);
    // The window's own background shows through, as it does around a page without the frame.
    page->setAutoFillBackground(false);
    return frame;
}

QWidget* SettingsView::buildScrollingPage(QWidget* content)
{
    const AppLanguage language = m_context.settings.appLanguage();
    const SettingsPage page = m_selectedPage.value_or(SettingsPage::settings);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("settings-page-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // On a screen too narrow for the page (the window fits the screen), it scrolls across rather
    // than being cut on the right.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No Tab stop of its own (it draws no focus): Tab goes from the sidebar straight to the page's
    // first control, and the area scrolls to whichever control takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* inner = new PageBackground;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(20);
    column->addWidget(headerRow(page, language, inner));
    column->addWidget(content);
    column->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

QWidget* SettingsView::buildPageContent(SettingsPage page)
{
    if (page == SettingsPage::settings) {
        return buildSettingsPage();
    }
    if (const SettingsPageFactory* factory = m_registry.factory(page)) {
        return (*factory)(m_context, *this);
    }
    return buildEmptyPage();
}

QWidget* SettingsView::buildSettingsPage()
{
    const AppLanguage language = m_context.settings.appLanguage();
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    auto* picker = new QWidget(page);
    picker->setObjectName(QStringLiteral("settings-category-picker"));
    picker->setAccessibleName(settingsText(SettingsText::categoryPicker, language));
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(0);
    auto* group = new QButtonGroup(picker);
    for (SettingsCategory category : SettingsCategories::allCases()) {
        auto* button = new QPushButton(language.localized(SettingsCategories::title(category)), picker);
        button->setObjectName(QStringLiteral("settings-category-") + toRaw(category));
        button->setCheckable(true);
        button->setChecked(category == m_selectedCategory);
        button->setMinimumWidth(120);
        group->addButton(button);
        pickerRow->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, category] {
            // After the click has finished: the button belongs to the page being replaced.
            QMetaObject::invokeMethod(
                this, [this, category] { selectCategory(category); }, Qt::QueuedConnection);
        });
    }
    pickerRow->addStretch(1);
    column->addWidget(picker);
    const SettingsPageFactory* factory = m_registry.categoryFactory(m_selectedCategory);
    column->addWidget(factory ? (*factory)(m_context, *this) : buildEmptyPage());
    return page;
}

QWidget* SettingsView::buildEmptyPage()
{
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("settings-page-empty"));
    return empty;
}

void SettingsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QuorlinVisualTheme::paintAmbientBackground(painter, QRectF(rect()), ColorSchemes::fromPalette(palette()));
}
