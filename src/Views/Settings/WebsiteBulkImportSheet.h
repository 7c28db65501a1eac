#pragma once

#include "Core/WebsiteBulkImportPolicy.h"
#include "Models/AppLanguage.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The sheet in which the user pastes lines of websites to register at once. It shows how many are
// new and how many are skipped as already registered, and hands the new ones to `onImport`; it
// stores nothing itself. ⌃Return (or the button) registers; Escape closes without registering.
class WebsiteBulkImportSheet : public QDialog {
    Q_OBJECT

public:
    using OnImport = std::function<void(const QList<RegisteredWebsite>&)>;

    WebsiteBulkImportSheet(QList<RegisteredWebsite> existing, OnImport onImport, AppLanguage language,
                           QWidget* parent = nullptr);

    WebsiteBulkImportPolicy::Plan plan() const;
    QString summary() const;
    void setText(const QString& text);
    void registerWebsites();

    QPlainTextEdit* editor() const { return m_editor; }
    QPushButton* registerButton() const { return m_register; }
    QLabel* summaryLabel() const { return m_summary; }

    static QString summaryText(const WebsiteBulkImportPolicy::Plan& plan, AppLanguage language);

private:
    void refresh();

    QList<RegisteredWebsite> m_existing;
    OnImport m_onImport;
    AppLanguage m_language;
    QPlainTextEdit* m_editor;
    QLabel* m_placeholder;
    QLabel* m_mark;
    QLabel* m_summary;
    QPushButton* m_register;
};
