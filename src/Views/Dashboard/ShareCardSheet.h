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
        // The path the user picks for the suggested file name, written as it is; empty when cancelled.
        std::function<QString(const QString& suggestedName)> chooseSavePath;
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
    // is the name written, always ending in ".png". Empty when cancelled.
    static QString askSavePath(QWidget* parent, const QString& title, const QString& suggestedPath);
    // Writes the bytes through a temporary file that replaces the target only when complete.
    // Why the file could not be written, to be said in the interface's language.
    static std::optional<FileProblem> writeFile(const QByteArray& data, const QString& path);
    // Replaces the clipboard once, with the image, only when there is an image: an empty or
    // undecodable PNG leaves what the user had there.
    static bool copyPNG(const QByteArray& data, QClipboard& clipboard);

private:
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
