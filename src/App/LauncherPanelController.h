#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class AppSettings;
class CandidateIconProvider;
class LauncherModel;
class LauncherPanel;
class LauncherView;
class PanelWindowSystem;
struct LauncherWindowNode;

// Owns the launcher panel: shows it on the hot key and hides it again, keeps its size in step with
// the typed text and the settings, places it once and keeps it on screen, puts the keyboard into the
// search field, and hides the panel on a click outside it. Main thread only.
class LauncherPanelController : public QObject {
    Q_OBJECT

public:
    // `windowSystem` keeps the panel on every workspace, above the others and focused; absent where
    // the desktop needs no asking beyond Qt's window flags (no X11).
    // `icons` gives the rows their pictures; without it rows show image files and the kinds' symbols.
    LauncherPanelController(LauncherModel& model, AppSettings& settings,
                            std::unique_ptr<PanelWindowSystem> windowSystem,
                            std::shared_ptr<CandidateIconProvider> icons = nullptr,
                            QObject* parent = nullptr);
    ~LauncherPanelController() override;

    // Prepares the model for a new presentation, places the panel, shows and activates it and
    // focuses the search field; the keyboard comes a moment later, when the window system hands it.
    void show();
    // Closes the editors and any composition, and hides the panel.
    void hide();
    // Hides a visible panel (on every workspace it is the current one), shows a hidden one.
    void handleHotKey();
    bool isVisible() const;

    LauncherPanel* panel() const { return m_panel.get(); }
    LauncherView* view() const { return m_view; }

    // Hides the panel for a click at a global position when all hold: the panel is visible, the
    // setting asks for it, no composition is open, no alert is waiting for an answer, and the point
    // is outside the panel, its child windows and its sheets.
    void hideAfterOutsideClickIfNeeded(const QPoint& globalPosition);
    LauncherWindowNode windowNode() const;

    // The saved frame: "x y width height" of the panel, then the same four numbers of its screen's
    // available area, in desktop pixels with the origin at the top left.
    static QString frameText(const QRect& frame, const QRect& screenArea);
    static std::optional<QRect> frameFromText(const QString& text);

    // The placement rules work with y growing upwards; the desktop's y grows downwards. Mirroring
    // about the bottom edge of the primary screen converts either way.
    static QRectF mirrored(const QRectF& rect, qreal referenceBottom);
    static QRect initialGeometry(const QSize& size, const QRect& availableArea, qreal referenceBottom);
    static QPoint clampedPosition(const QRect& frame, const QRect& availableArea, qreal referenceBottom);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How long after the start of a move the program's losing the keyboard is taken for the window
    // manager's taking it for the move.
    static constexpr int kSystemMoveFocusLossMs = 2000;
    void restoreOrPlace();
    void placeInitially(const QSize& size);
    void keepOnScreen();
    void focusSearchField();
    void startActivationWait();
    void activationTick();
    void resizeToView();
    void saveFrame();
    void installOutsideClickMonitoring();
    void removeOutsideClickMonitoring();
    void focusWindowChanged();
    void matchCompositor();
    // After a sheet or an alert over the panel closes, for a moment: the keyboard comes back to the
    // search field wherever the window manager puts it.
    void reclaimFocusAfterDialog();
    void reclaimFocusIfNeeded();
    bool hasOpenDialog() const;

    LauncherModel& m_model;
    AppSettings& m_settings;
    std::unique_ptr<LauncherPanel> m_panel;
    LauncherView* m_view = nullptr;
    std::unique_ptr<PanelWindowSystem> m_windowSystem;
    bool m_didRestorePlacement = false;
    bool m_isShowing = false;
    bool m_isMonitoring = false;
    // The window manager was asked to move the panel: the keyboard it takes for the move leaves
    // no window of the program focused, which is no click elsewhere. Over when one of them has the
    // keyboard again, or a moment after the start where the window manager took no keyboard.
    QDeadlineTimer m_systemMoveStart{0};
    QMetaObject::Connection m_focusConnection;
    QTimer m_frameSaveTimer;
    // Asks for the keyboard after the panel is shown, until it has it or the deadline passes.
    QTimer m_activationTimer;
    QDeadlineTimer m_activationDeadline{0};
    bool m_focusTaken = false;
    QDeadlineTimer m_reclaimFocusUntil{0};
};
