#pragma once

#include "Views/Settings/SettingsContext.h"

#include <QStringList>
#include <QWidget>

class AppSettings;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The "ファイルとフォルダ" page: file search on or off, the folders it looks in, whether folders
// themselves are candidates, and the folders and extensions it leaves out. Every change is stored
// at once.
class SearchSettingsPage : public QWidget {
    Q_OBJECT

public:
    SearchSettingsPage(AppSettings& settings, SettingsActions::FolderChooser chooseFolder,
                       QWidget* parent = nullptr);

    // The path as shown: the home folder at its start written "~". The stored path stays absolute.
    static QString displayPath(const QString& path, const QString& homePath);
    // The extension field's text as a list: split at ASCII commas, each piece trimmed, empty pieces
    // dropped; nothing else changes (case, dots and repeats stay).
    static QStringList parsedExtensions(const QString& text);

    QLineEdit* extensionField() const { return m_extensions; }
    void addFolder(bool excluded);

private:
    void rebuildList(QVBoxLayout* list, bool excluded);

    AppSettings& m_settings;
    SettingsActions::FolderChooser m_chooseFolder;
    QVBoxLayout* m_scopes;
    QVBoxLayout* m_excluded;
    QLineEdit* m_extensions;
    QPushButton* m_addScope;
    QPushButton* m_addExcluded;
};
