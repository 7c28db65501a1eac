#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QHBoxLayout;
class QPushButton;
class QFrame;
class QLineEdit;
class QShortcut;

// The result of a save or a bulk action, shown verbatim above the save bar's buttons.
struct SettingsSaveBarStatus {
    QString text;
    bool isError = false;
    // A word about what the user put in that reports neither a done thing nor a failure (a paste
    // cut to a field's limit, or refused by a full field): drawn neutral, with no check mark.
    bool isNotice = false;

    bool operator==(const SettingsSaveBarStatus&) const = default;
};

// The bar at the bottom of an editing page or sheet: an optional result line, then the page's own
// controls on the left and the primary save button on the right. The page owns the status and
// the actions; the bar only shows them.
class SettingsSaveBar : public QWidget {
    Q_OBJECT

public:
    SettingsSaveBar(const QString& saveTitle, bool showsDivider, QWidget* parent = nullptr);

    void setStatus(const std::optional<SettingsSaveBarStatus>& status);
    std::optional<SettingsSaveBarStatus> status() const { return m_status; }
    void setSaveDisabled(bool disabled);
    // Return anywhere in the window presses save (unless it is disabled), except in a field that
    // keeps Return for itself (see `keepReturnKeyIn`).
    void setBindsReturnKey(bool binds);
    // For a field that acts on Return itself (adds a word, a tag, a row): while it has the
    // keyboard, Return reaches the field and goes no further, whatever a save bar of its window
    // binds. Anywhere else in the window the save bar's Return still saves.
    static void keepReturnKeyIn(QLineEdit* field);
    static bool keepsReturnKey(const QWidget* widget);
    // Page controls, placed left of the flexible space.
    void addLeading(QWidget* widget);

    QPushButton* saveButton() const { return m_save; }
    QLabel* statusLabel() const { return m_statusLabel; }

signals:
    void saveRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateStatusLook();

    std::optional<SettingsSaveBarStatus> m_status;
    QWidget* m_statusRow;
    QLabel* m_statusIcon;
    QLabel* m_statusLabel;
    QHBoxLayout* m_leading;
    QPushButton* m_save;
    QShortcut* m_returnShortcut = nullptr;
};

// A secondary button of the save bar's row: a title with an optional symbol.
QPushButton* makeSettingsSaveBarSecondaryButton(const QString& title, const QString& systemImage,
                                                bool isDestructive, QWidget* parent = nullptr);

// The header of a sheet: the title (and a subtitle that wraps), and a close button that Escape
// presses.
class QuorlinSheetHeader : public QWidget {
    Q_OBJECT

public:
    QuorlinSheetHeader(const QString& title, const QString& subtitle, const QString& closeTitle,
                       QWidget* parent = nullptr);
    QPushButton* closeButton() const { return m_close; }

signals:
    void closeRequested();

private:
    QPushButton* m_close;
};
