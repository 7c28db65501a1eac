#pragma once

#include "Models/AppLanguage.h"

#include <QFileDialog>
#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

class QPushButton;
class QuorlinSecondaryButton;
class QVBoxLayout;

// The chooser of attachments: any kind of item, files and folders alike, several at once. Open
// with a folder chosen takes that folder; a double click on it still opens it to look inside.
class AttachmentFileDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit AttachmentFileDialog(QWidget* parent = nullptr);

    // What was chosen, once the dialog was accepted.
    const QList<QUrl>& chosenUrls() const { return m_chosen; }

    // Asks with the dialog, a box of `parent`'s window: `chosen` gets what was chosen, never when
    // the user cancelled or once `parent` is gone.
    static void choose(QWidget* parent, std::function<void(const QList<QUrl>&)> chosen);

public slots:
    void accept() override;

private:
    QList<QUrl> m_chosen;
};

// Files the event or reminder refers to: one row per file with "remove", and a button that adds
// files through the file dialog. Only the addresses are kept; nothing is opened, copied or moved.
class AttachmentPickerCard : public QWidget {
    Q_OBJECT

public:
    // `chooseFiles` asks the user for files over `parent`'s window; `chosen` gets them, at once or
    // later, never when the user cancelled.
    using FileChooser = std::function<void(QWidget* parent, std::function<void(const QList<QUrl>&)> chosen)>;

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
