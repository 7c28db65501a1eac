#pragma once

#include <QPixmap>
#include <QPointF>
#include <QSize>
#include <QWidget>

#include <memory>
#include <optional>

class AppSettings;
class CandidateIconProvider;
class ElidedLabel;
class LauncherKindFilterBar;
class LauncherDockBar;
class LauncherFooterControls;
class LauncherModel;
class LauncherResultList;
class LauncherSearchField;
class QLabel;
class QToolButton;

// The whole content of the launcher panel: a card holding the search header, the kind filter bar's
// row, the result list, the dock bar's row and the footer. Everything shown comes from the model and
// the settings; every click and key is handed to the model.
class LauncherView : public QWidget {
    Q_OBJECT

public:
    // Without an icon provider, rows show the pictures of image files and the kinds' symbols.
    LauncherView(LauncherModel& model, AppSettings& settings,
                 std::shared_ptr<CandidateIconProvider> icons = nullptr, QWidget* parent = nullptr);

    // The card's size for the current query and settings.
    QSize panelSize() const;
    // True while the trimmed query is empty: the smaller rows of the empty-query list.
    bool isInitialMode() const;

    LauncherSearchField* searchField() const { return m_field; }
    LauncherResultList* resultList() const { return m_list; }
    QToolButton* clearButton() const { return m_clearButton; }
    QWidget* progressIndicator() const { return m_progress; }
    // The footer's texts in order, as shown (the status line or the key hints).
    QStringList footerTexts() const;
    QToolButton* undoButton() const { return m_undoButton; }
    LauncherKindFilterBar* filterBar() const;
    LauncherFooterControls* footerControls() const { return m_footerControls; }
    // The dock's row under the results, shown while the dock has items; the view takes it and
    // sends Ctrl and a digit in the field to it.
    void setDockBar(LauncherDockBar* bar);
    LauncherDockBar* dockBar() const { return m_dockBar; }

    // The card's corner radius.
    static constexpr qreal cardRadius = 22;
    // Without a compositor nothing behind the window shows through: the card is drawn opaque.
    void setOpaqueBackdrop(bool opaque);
    bool hasOpaqueBackdrop() const { return m_opaqueBackdrop; }

signals:
    // The card's size changed (the typed text grew or shrank, the row setting changed).
    void panelSizeChanged(QSize size);
    // The window manager has been asked to move the panel with the pointer: it takes the pointer
    // and the keyboard until the button is let go.
    void systemMoveStarted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeFooter();
    void bindFilterBar(LauncherKindFilterBar* bar);
    void fieldEdited(const QString& text);
    void syncQuery();
    void syncFooter();
    void syncLanguage();
    void syncColors();
    void syncDock();
    void syncPanelSize();
    void requestFocus();
    void reloadList();
    void paintCard(QPainter& painter) const;

    LauncherModel& m_model;
    AppSettings& m_settings;
    int m_focusRequestToken = 0;
    bool m_isApplyingEdit = false;
    bool m_opaqueBackdrop = false;
    QPixmap m_card;
    QString m_cardKey;

    QLabel* m_magnifier = nullptr;
    LauncherSearchField* m_field = nullptr;
    QWidget* m_progress = nullptr;
    QToolButton* m_clearButton = nullptr;
    QWidget* m_filterBarSlot = nullptr;
    LauncherResultList* m_list = nullptr;
    QWidget* m_dockSlot = nullptr;
    LauncherDockBar* m_dockBar = nullptr;
    LauncherFooterControls* m_footerControls = nullptr;
    QWidget* m_footer = nullptr;
    ElidedLabel* m_status = nullptr;
    QToolButton* m_undoButton = nullptr;
    QList<QLabel*> m_hints;
    QSize m_lastPanelSize;
    // Where the left button went down on the card's background, until it is let go or the panel
    // is handed to the window manager to move.
    std::optional<QPointF> m_movePressAt;
};
