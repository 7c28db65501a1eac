#pragma once

#include "Models/AppLanguage.h"
#include "Models/RegisteredWebsite.h"

#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class WebsiteIconCropSheet;
class WebsiteIconDropTarget;
class WebsiteRuleOverwriteSheet;
class WebsiteStore;

// Where the next cropped icon goes: a stored rule (by id) or the rule being typed.
struct WebsiteRuleIconCropTarget {
    std::optional<QUuid> existingRule;
};

// The pair the overwrite sheet shows: the stored rule with the same text and the rule being added.
struct WebsiteRuleOverwriteRequest {
    WebsiteIconRule existing;
    WebsiteIconRule incoming;
};

// Edits the icon rules: a rule pairs a piece of address text with an icon, used by every website
// whose address contains the text unless it has an icon of its own. Lists the rules in localized
// standard order, adds a rule from typed text and a chosen or dropped picture (cropped first),
// changes a rule's text (stored on Return or when the field loses focus) or picture, deletes after a
// confirmation and asks before a new rule replaces one with the same text. Only local files are
// taken from a drop, so a dragged web link is never fetched.
class WebsiteIconRulesSheet : public QDialog {
    Q_OBJECT

public:
    WebsiteIconRulesSheet(WebsiteStore& store, AppLanguage language, QWidget* parent = nullptr);
    ~WebsiteIconRulesSheet() override;

    // The file panel, a box of the sheet's window: `chosen` gets the picked file, never when the user
    // cancelled. Replaceable so that tests pick a file without a window.
    using ImageFileChooser = std::function<void(std::function<void(const QString& path)> chosen)>;
    void setImageFileChooser(ImageFileChooser chooser);

    // Operations of the sheet's controls.
    void addRule();
    void chooseImage(WebsiteRuleIconCropTarget target);
    bool importDroppedUrls(const QList<QUrl>& urls);
    void prepareIcon(const QString& path, WebsiteRuleIconCropTarget target);
    std::optional<QString> applyCroppedIcon(const QByteArray& png);
    void overwrite(const WebsiteRuleOverwriteRequest& request);
    void updateRule(const QUuid& id, const QString& urlContains);
    void confirmDelete(const WebsiteIconRule& rule);
    void deletePendingRule();

    QString urlContains() const;
    void setUrlContains(const QString& text);
    std::optional<QString> newIconFilename() const { return m_newIconFilename; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    WebsiteIconCropSheet* cropSheet() const;
    WebsiteRuleOverwriteSheet* overwriteSheet() const;
    QDialog* deleteConfirmation() const;
    // The rules in the order the list shows them.
    QList<WebsiteIconRule> listedRules() const;
    QLineEdit* ruleField(const QUuid& id) const;

private:
    void commitRule(const QUuid& id, QLineEdit* field);
    void rebuildRows();
    void refresh();
    void setError(std::optional<QString> message);

    WebsiteStore& m_store;
    AppLanguage m_language;
    ImageFileChooser m_chooseImageFile;
    std::optional<QString> m_newIconFilename;
    std::optional<QString> m_errorMessage;
    WebsiteRuleIconCropTarget m_iconCropTarget;
    std::optional<WebsiteIconRule> m_pendingDelete;

    QPointer<WebsiteIconCropSheet> m_cropSheet;
    QPointer<WebsiteRuleOverwriteSheet> m_overwriteSheet;
    QPointer<QDialog> m_deleteConfirmation;
    WebsiteIconDropTarget* m_dropTarget = nullptr;
    QLineEdit* m_newText = nullptr;
    QPushButton* m_addButton = nullptr;
    QLabel* m_errorLabel = nullptr;
    QLabel* m_headline = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QMap<QUuid, QLineEdit*> m_ruleFields;
};
