#pragma once

#include "Models/AppLanguage.h"
#include "Services/EventKitService.h"
#include "Views/Scheduling/AttachmentPickerCard.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QVBoxLayout;
class SettingsSaveBar;
class DestinationPicker;
class LinkedURLCard;
class SheetTitleField;

// The frame both editor sheets share: a close button, a scrolling column of cards and the save bar
// with "cancel". The save button is disabled while the sheet's validation gives a message; Return
// saves when it is enabled, Escape cancels. A sheet reopened after a failed save shows that failure
// until the user edits.
class EditorSheetFrame : public QDialog {
    Q_OBJECT

public:
    using DestinationLoader = std::function<SchedulingDestinationList()>;

    EditorSheetFrame(AppLanguage language, const QString& saveTitle, int heightCap,
                     QWidget* parent = nullptr);

    SettingsSaveBar* saveBar() const { return m_saveBar; }
    // The failure of the previous attempt, shown as the save bar's error until the next edit.
    void setSaveFailure(const std::optional<QString>& message);
    // Loads the destinations now (the sheet shows a progress line until they arrive).
    void reloadDestinations();

    static int sheetHeight(int heightCap, std::optional<int> availableHeight);

signals:
    // The destination picker's way to the system's privacy settings.
    void openSettings(const QUrl& url);

protected:
    // What the sheet's top says: the window title and header, and the card around the title field.
    struct Heading {
        QString title;
        QString subtitle;
        QString symbol;
        QString contentCard;
        QString placeholder;
    };
    QVBoxLayout* content() const { return m_content; }
    AppLanguage language() const { return m_language; }
    // Called by the sheets after every edit of their draft.
    void draftEdited();
    void setUp(DestinationPicker* picker, DestinationLoader loader);
    // The sheet's parts that both editors have. Each hands the user's edits to `edited` (which puts
    // them in the draft) and then counts them as an edit of the draft.
    SheetTitleField* addHeading(const Heading& heading, const QString& title,
                                std::function<void(const QString&)> edited);
    DestinationPicker* addDestinationCard(const QString& cardTitle, const QString& symbol,
                                          const QString& selection,
                                          std::function<void(const QString&)> edited);
    LinkedURLCard* addLinkCard(const QString& url, std::function<void(const QString&)> edited);
    AttachmentPickerCard* addAttachmentsCard(const QList<QUrl>& urls,
                                             AttachmentPickerCard::FileChooser chooser,
                                             std::function<void(const QList<QUrl>&)> edited);
    virtual std::optional<QString> validationMessage() const = 0;
    virtual void save() = 0;
    void showEvent(QShowEvent* event) override;

private:
    void refreshSaveBar();

    AppLanguage m_language;
    QVBoxLayout* m_content;
    SettingsSaveBar* m_saveBar;
    std::optional<QString> m_saveFailure;
    // A paste cut to a field's limit, told until the next edit.
    std::optional<QString> m_pasteNotice;
    DestinationPicker* m_picker = nullptr;
    DestinationLoader m_loader;
    bool m_loadedOnce = false;
};
