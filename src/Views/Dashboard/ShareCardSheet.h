#pragma once

#include "Models/FileProblem.h"

#include "Core/Clock.h"
#include "Core/ShareCardComposer.h"
#include "Views/Shared/SettingsSaveBar.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QClipboard;
class QPushButton;
class SettingsSaveBar;
class UsageItemIconCache;

// The sheet that turns the dashboard's summary into a share card: a live preview at the card's own
// size, switches that hide site names, command names (both hidden at first) or counts, and the
// PNG export to a file or to the clipboard. It writes only the file the user picks; a card with
// nothing ranked on it cannot be exported.
class ShareCardSheet : public QDialog {
    Q_OBJECT

public:
    struct Services {
        // Asks for the path to write for the suggested file name; `chosen` gets it as the user
        // picked it, at once or later, and is not called when the user cancelled.
        std::function<void(const QString& suggestedName, std::function<void(const QString& path)> chosen)>
            chooseSavePath;
        QByteArray timeZoneID; // empty: the system's
    };

    ShareCardSheet(UsageDashboardSummary summary, AppLanguage language, UsageItemIconCache& icons,
                   Services services, QWidget* parent = nullptr);

    ShareCardContent content() const;
    QString suggestedFileName() const;
    void save();
    void copy(QClipboard& clipboard);
    std::optional<SettingsSaveBarStatus> status() const { return m_status; }
    QCheckBox* hideSitesBox() const { return m_hideSites; }
    QCheckBox* hideCommandsBox() const { return m_hideCommands; }
    QCheckBox* hideCountsBox() const { return m_hideCounts; }
    SettingsSaveBar* saveBar() const { return m_saveBar; }
    QPushButton* copyButton() const { return m_copyButton; }

    // The save dialog the dashboard opens: the name asked about, the overwrite question included,
    // is the name written, always ending in ".png". A box of `parent`'s window; `chosen` runs once
    // the user picked a path (never when cancelled, nor once `parent` is gone).
    static void askSavePath(QWidget* parent, const QString& title, const QString& suggestedPath,
                            std::function<void(const QString& path)> chosen);
    // Writes the bytes through a temporary file that replaces the target only when complete.
    // Why the file could not be written, to be said in the interface's language.
    static std::optional<FileProblem> writeFile(const QByteArray& data, const QString& path);
    // Replaces the clipboard once, with the image, only when there is an image: an empty or
    // undecodable PNG leaves what the user had there.
    static bool copyPNG(const QByteArray& data, QClipboard& clipboard);

private:
    void writeChosen(const QByteArray& data, const QString& path);
    void setStatus(std::optional<SettingsSaveBarStatus> status);
    void contentChanged();

    UsageDashboardSummary m_summary;
    AppLanguage m_language;
    UsageItemIconCache& m_icons;
    Services m_services;
    QWidget* m_preview;
    QCheckBox* m_hideSites;
    QCheckBox* m_hideCommands;
    QCheckBox* m_hideCounts;
    SettingsSaveBar* m_saveBar;
    QPushButton* m_copyButton;
    std::optional<SettingsSaveBarStatus> m_status;
};
