#pragma once

#include "Models/AppLanguage.h"

#include <QWidget>

class AliasRowsField;
class ElidedLabel;
class KeyCombinationRecorder;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class SettingsSaveBar;
class TagEditorField;
class WebsiteIconView;
class WebsiteSettingsModel;
namespace SiteEditorParts {
class NarrowColumn;
}

// The right half of the websites page: the edited site's name, address, shortcut, aliases, tags and
// icon, and the save bar with "保存" and "削除". It forwards every edit to the page's model and asks
// the page (through signals) for what needs a window: alerts, the image chooser, the crop sheet.
class WebsiteEditorPane : public QWidget {
    Q_OBJECT

public:
    WebsiteEditorPane(WebsiteSettingsModel& model, AppLanguage language, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* addressField() const { return m_address; }
    AliasRowsField* aliases() const { return m_aliases; }
    TagEditorField* tags() const { return m_tags; }
    KeyCombinationRecorder* shortcutField() const { return m_shortcut; }
    SettingsSaveBar* saveBar() const { return m_saveBar; }
    QPushButton* fetchButton() const { return m_fetch; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* clearImageButton() const { return m_clearImage; }

signals:
    void shortcutRefused(const QString& message);
    void chooseImageRequested();
    void imageDropped(const QUrl& url);
    void iconRulesRequested();
    void deleteRequested();

private:
    void reload();
    void refreshIcon();
    void refreshIconWork();
    void refreshStatus();

    WebsiteSettingsModel& m_model;
    AppLanguage m_language;
    WebsiteIconView* m_headerIcon;
    ElidedLabel* m_title;
    SiteEditorParts::NarrowColumn* m_narrow;
    QLineEdit* m_name;
    QLineEdit* m_address;
    KeyCombinationRecorder* m_shortcut;
    AliasRowsField* m_aliases;
    TagEditorField* m_tags;
    WebsiteIconView* m_icon;
    QPushButton* m_fetch;
    QProgressBar* m_fetchProgress;
    QPushButton* m_clearImage;
    QPushButton* m_fetchAll;
    SettingsSaveBar* m_saveBar;
    QPushButton* m_delete;
};
