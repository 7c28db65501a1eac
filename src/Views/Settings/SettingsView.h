#pragma once

#include "Views/Settings/SettingsContext.h"
#include "Views/Settings/SettingsPage.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SettingsSidebar;

// The settings window's content: the sidebar of pages beside the page area. It keeps the selected
// page and category; the page area is built afresh from the stores each time a page is chosen (or
// the language changes) and thrown away when another is chosen, so a page never shows stale state.
class SettingsView : public QWidget, public SettingsPageHost {
    Q_OBJECT

public:
    SettingsView(SettingsContext context, const SettingsPageRegistry& registry, QWidget* parent = nullptr);
    ~SettingsView() override;

    std::optional<SettingsPage> selectedPage() const { return m_selectedPage; }
    SettingsCategory selectedCategory() const { return m_selectedCategory; }
    SettingsSidebar* sidebar() const { return m_sidebar; }
    // The widget the router built for the current page (inside the scrolling frame or alone).
    QWidget* currentPage() const { return m_page; }

    void selectPage(std::optional<SettingsPage> page) override;
    void selectCategory(SettingsCategory category) override;
    void showLifecycleError(const QString& title, const QString& message) override;
    // Shown over the window when it comes on screen before initial setup is complete, and when the
    // guide page asks; one at a time.
    void showFirstRunTutorial() override;
    void showPermissionSetup() override;
    void focusHotKeyChoice() override;
    QWidget* tutorialSheet() const { return m_tutorial; }
    // Every opening puts the keyboard in the sidebar, on the page shown, where the arrows go from
    // page to page; a control of the page left focused would take them as its own.
    void focusSidebar();

signals:
    void pageShown(std::optional<SettingsPage> page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Escape and Ctrl+W put the window away, as closing it does.
    void keyPressEvent(QKeyEvent* event) override;
    // Closing the window asks first when the page holds unsaved edits.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepareWebsiteRowsAhead();
    // Runs `leave` once every page guard lets the shown page go: at once (true) when none asks the
    // user, else after the answer, on a later turn of the event loop (the box that asked belongs to
    // the page `leave` may free), and never when the user stays.
    bool whenPageMayBeLeft(std::function<void()> leave);
    // Closing the window asks as leaving the page does; edits the user chose not to save are
    // dropped with the page, so the window opens again on the page as stored.
    void dropUnsavedEdits();
    // The page shown built again (its language, its category) or another page chosen.
    enum class PageBuild { again, anotherPage };
    void rebuildPage(PageBuild build = PageBuild::again);
    QWidget* buildScrollingPage(QWidget* content);
    QWidget* fittingFrame(QWidget* page);
    QWidget* buildSettingsPage();
    QWidget* buildPageContent(SettingsPage page);
    // Only for an address no feature registered (the program registers them all).
    QWidget* buildEmptyPage();

    SettingsContext m_context;
    const SettingsPageRegistry& m_registry;
    std::optional<SettingsPage> m_selectedPage = SettingsPage::settings;
    SettingsCategory m_selectedCategory = SettingsCategory::basic;
    SettingsSidebar* m_sidebar;
    QVBoxLayout* m_pageArea;
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_pageHolder; // the page, or the frame that holds a wide one
    QPointer<QWidget> m_tutorial;
};
