#pragma once

#include "Core/LauncherInteractionPolicies.h"
#include "Models/AppLanguage.h"
#include "Views/Shared/SafePasteTextEdit.h"

#include <QTimer>

#include <functional>

// The launcher's one input: a growable plain-text editor that turns keys into launcher actions
// (submit, reveal, move, cancel, dock shortcuts) while leaving editing and input-method composition
// alone. Text being composed (preedit) is never written to the query, never submitted, and never
// thrown away by a model update whose committed part already matches.
class LauncherSearchField : public SafePasteTextEdit {
    Q_OBJECT

public:
    explicit LauncherSearchField(QWidget* parent = nullptr);

    // Command and a digit: the dock index 0-8; true when the key was used.
    std::function<bool(int)> onDockShortcut;
    // The keys for a context menu (Menu, Shift+F10): the selected row's menu; true when one
    // opened, else the field's own menu opens at the caret.
    std::function<bool()> onRowMenu;

    QString text() const { return toPlainText(); }
    // Pushes the model's query into the field, keeping an open composition where it can.
    void setModelText(const QString& text);
    void setPlaceholder(const QString& placeholder);
    QString placeholder() const { return m_placeholder; }
    void setFontSize(int fontSize);
    void setInputFont(const QFont& font);
    // The language of the field's context menu.
    void setLanguage(AppLanguage language) { m_language = language; }
    // Asks the input method for Latin input (the "alphabet" input mode).
    void setPrefersLatinInput(bool prefersLatin);

    // Takes the focus once per change of either token (a new presentation, a request of the host),
    // and once more shortly after, for a window that was not yet active.
    void setFocusTokens(int presentation, int request);
    // Focus with the caret at the end; does nothing while a composition is open.
    void focusField();

    bool hasMarkedText() const;
    QString markedText() const;
    // Cancels an open composition: the preedit text is dropped, the committed text stays.
    void discardComposition();

    const SpaceNavigationPolicy& spacePolicy() const { return m_spacePolicy; }
    // Hands on at once an edit of a long text that is waiting for the next turn of the event loop.
    void flushPendingEdit();

signals:
    // The text changed through the field (typing, paste, a committed composition).
    void textEdited(const QString& text);
    void submitRequested();
    void revealRequested();
    void moveRequested(int step);
    void cancelRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void pasteAboutToBeInserted(QStringView before, QStringView pasted, QStringView after) override;

private:
    // True when the key is one of the field's own (so window shortcuts must not take it).
    bool isOwnKey(const QKeyEvent* event) const;
    bool handleSpace(double timestamp);
    void replaceText(const QString& text);
    // The size of font the panel gives `text`, taken before the text goes in.
    void fitFontTo(const QString& text);
    qsizetype markedStart() const;
    // Drops an edit of a long text that is waiting to be handed on.
    void stopPendingEdit();

    QString m_placeholder;
    QString m_lastText;
    QTimer m_armPendingEdit;
    QTimer m_pendingEdit;
    QTimer m_releasePaint;
    SpaceNavigationPolicy m_spacePolicy;
    AppLanguage m_language = AppLanguage::japanese;
    bool m_isSettingText = false;
    bool m_longTextFontReady = false;
    int m_presentationToken = -1;
    int m_requestToken = -1;
};
