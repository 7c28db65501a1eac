#pragma once

#include "Models/AppLanguage.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

class QPushButton;
class QuorlinSecondaryButton;
class QVBoxLayout;

// Files the event or reminder refers to: one row per file with "remove", and a button that adds
// files through the file dialog. Only the addresses are kept; nothing is opened, copied or moved.
class AttachmentPickerCard : public QWidget {
    Q_OBJECT

public:
    // `chooseFiles` asks the user for files; empty when cancelled.
    using FileChooser = std::function<QList<QUrl>(QWidget* parent)>;

    AttachmentPickerCard(AppLanguage language, FileChooser chooseFiles = {}, QWidget* parent = nullptr);

    const QList<QUrl>& urls() const { return m_urls; }
    void setUrls(const QList<QUrl>& urls);
    void chooseAndAdd();

    QuorlinSecondaryButton* addButton() const { return m_add; }
    QList<QPushButton*> removeButtons() const;

signals:
    void urlsEdited(const QList<QUrl>& urls);

private:
    void rebuild();
    void edit(const QList<QUrl>& urls);

    AppLanguage m_language;
    FileChooser m_choose;
    QList<QUrl> m_urls;
    QVBoxLayout* m_rows;
    QuorlinSecondaryButton* m_add;
};
