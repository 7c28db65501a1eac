/*
 * Builds the modal sheet that holds an editor's cards between a close button and a save bar, and
 * decides what the bar says and when saving is possible. A derived sheet adds its cards and then
 * calls setUp(), which takes the picker and gives the bar its first state. An edit in a card goes
 * to the draft first and to draftEdited() second, which drops old notices and validates again. The
 * first show queues one load of the destinations, and a save request closes the sheet before
 * save() runs.
 */
#include "Views/Scheduling/EditorSheetFrame.h"

#include "Views/Scheduling/DestinationPicker.h"
#include "Views/Scheduling/EditorSheetParts.h"
#include "Views/Scheduling/LinkedURLCard.h"
#include "Views/Scheduling/SchedulingText.h"
#include "Views/Scheduling/SheetTitleField.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/TextPaste.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

// The save bar gets no status here: validationMessage() is pure virtual and the derived sheet does
// not exist yet while this runs, so the first refresh waits for setUp().
EditorSheetFrame::EditorSheetFrame(AppLanguage language, const QString& saveTitle, int heightCap,
                                   QWidget* parent)
    : QDialog(parent), m_language(language)
{
    setModal(true);
    // Closing only hides the sheet. The object must outlive accept(), because save() is called on
    // it afterwards; whoever created the sheet deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const QScreen* screen = QGuiApplication::primaryScreen();
    resize(720, sheetHeight(heightCap, screen ? std::optional<int>(screen->availableGeometry().height())
                                              : std::nullopt));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* closeRow = new QHBoxLayout;
    closeRow->setContentsMargins(16, 14, 16, 2);
    QPushButton* close = EditorSheetParts::closeButton(schedulingText(SchedulingText::close, language));
    closeRow->addWidget(close);
    closeRow->addStretch(1);
    column->addLayout(closeRow);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A sheet made narrower than its fields scrolls across with a bar rather than cutting them off.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* body = new QWidget;
    m_content = new QVBoxLayout(body);
    m_content->setContentsMargins(24, 8, 24, 24);
    m_content->setSpacing(16);
    scroll->setWidget(body);
    // The stretch gives all spare height to the scroll area, so the close row and the save bar
    // stay in view however long the cards grow.
    column->addWidget(scroll, 1);

    m_saveBar = new SettingsSaveBar(saveTitle, true);
    QPushButton* cancel = makeSettingsSaveBarSecondaryButton(schedulingText(SchedulingText::cancel, language),
                                                             QString(), false);
    m_saveBar->addLeading(cancel);
    m_saveBar->setBindsReturnKey(true);
    column->addWidget(m_saveBar);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Validation is asked again at this moment, since the draft may have changed without a refresh
    // of the button.
    connect(m_saveBar, &SettingsSaveBar::saveRequested, this, [this] {
        if (validationMessage()) {
            return;
        }
        // The sheet closes at once; the launcher reports the outcome (and reopens it on a failure).
        accept();
        // Slots connected directly to accepted() or finished() have already run by now, so they
        // must not delete the sheet on the spot.
        save();
    });
    // draftEdited() clears this notice, so a cut told before the edit signal of the same paste
    // would vanish at once.
    TextPaste::setCutTeller(*this, [this](TextPaste::Cut cut) {
        m_pasteNotice = TextPaste::cutMessage(cut, m_language);
        refreshSaveBar();
    });
}

// Leaves 60 pixels of the screen free but does not shrink below 460 for it, and the cap wins over
// both. With a cap of 760, a screen height of 700 gives 640 and one of 480 gives 460; a cap of 400
// gives 400 on either.
int EditorSheetFrame::sheetHeight(int heightCap, std::optional<int> availableHeight)
{
    if (!availableHeight) {
        return heightCap;
    }
    return std::min(heightCap, std::max(460, *availableHeight - 60));
}

void EditorSheetFrame::setSaveFailure(const std::optional<QString>& message)
{
    m_saveFailure = message;
    refreshSaveBar();
}

// The draft must already hold the new value, because the refresh validates it as it stands.
void EditorSheetFrame::draftEdited()
{
    m_saveFailure.reset();
    m_pasteNotice.reset();
    refreshSaveBar();
}

void EditorSheetFrame::refreshSaveBar()
{
    const std::optional<QString> message = validationMessage();
    // Only validation disables saving. A paste notice or an earlier failure leaves the button
    // enabled, so the user can try again without editing.
    m_saveBar->setSaveDisabled(message.has_value());
    // The word about a paste or drop answers what the user just did, and goes at the next edit: it
    // shows over what the sheet still lacks (a new sheet lacks its title, the very field a failed
    // drop was meant to fill), which shows again after it.
    if (m_pasteNotice) {
        m_saveBar->setStatus(SettingsSaveBarStatus{*m_pasteNotice, false, true});
    } else if (message) {
        m_saveBar->setStatus(SettingsSaveBarStatus{*message, true});
    } else if (m_saveFailure) {
        m_saveBar->setStatus(SettingsSaveBarStatus{*m_saveFailure, true});
    } else {
        m_saveBar->setStatus(std::nullopt);
    }
}

// Call it once the draft and the fields that validationMessage() reads are in place, since the
// refresh calls it right away.
void EditorSheetFrame::setUp(DestinationPicker* picker, DestinationLoader loader)
{
    m_picker = picker;
    m_loader = std::move(loader);
    refreshSaveBar();
}

SheetTitleField* EditorSheetFrame::addHeading(const Heading& heading, const QString& title,
                                              std::function<void(const QString&)> edited)
{
    setWindowTitle(heading.title);
    m_content->addWidget(EditorSheetParts::header(heading.title, heading.subtitle, heading.symbol));
    QVBoxLayout* card = nullptr;
    m_content->addWidget(
        EditorSheetParts::card(heading.contentCard, QStringLiteral("text.alignleft"), 8, card));
    // The text is filled in before the signal is connected, so the starting value cannot count as
    // an edit and wipe a failure set for a reopened sheet. The other cards keep the same order.
    SheetTitleField* field = EditorSheetParts::titleField(heading.placeholder, title);
    card->addWidget(field);
    connect(field, &SheetTitleField::textEdited, this, [this, edited](const QString& text) {
        edited(text);
        draftEdited();
    });
    return field;
}

// The picker is returned but not remembered here: until the sheet passes it to setUp(),
// reloadDestinations() does nothing, and neither does the request for access.
DestinationPicker* EditorSheetFrame::addDestinationCard(const QString& cardTitle, const QString& symbol,
                                                        const QString& selection,
                                                        std::function<void(const QString&)> edited)
{
    QVBoxLayout* card = nullptr;
    m_content->addWidget(EditorSheetParts::card(cardTitle, symbol, 10, card));
    auto* picker = new DestinationPicker(m_language);
    picker->setSelection(selection);
    card->addWidget(picker);
    connect(picker, &DestinationPicker::selectionEdited, this, [this, edited](const QString& title) {
        edited(title);
        draftEdited();
    });
    connect(picker, &DestinationPicker::requestAccess, this, &EditorSheetFrame::reloadDestinations);
    connect(picker, &DestinationPicker::openSettings, this, &EditorSheetFrame::openSettings);
    return picker;
}

LinkedURLCard* EditorSheetFrame::addLinkCard(const QString& url, std::function<void(const QString&)> edited)
{
    auto* link = new LinkedURLCard(m_language);
    link->setText(url);
    m_content->addWidget(link);
    connect(link, &LinkedURLCard::textEdited, this, [this, edited](const QString& text) {
        edited(text);
        draftEdited();
    });
    return link;
}

AttachmentPickerCard* EditorSheetFrame::addAttachmentsCard(const QList<QUrl>& urls,
                                                           AttachmentPickerCard::FileChooser chooser,
                                                           std::function<void(const QList<QUrl>&)> edited)
{
    auto* attachments = new AttachmentPickerCard(m_language, std::move(chooser));
    attachments->setUrls(urls);
    m_content->addWidget(attachments);
    connect(attachments, &AttachmentPickerCard::urlsEdited, this, [this, edited](const QList<QUrl>& chosen) {
        edited(chosen);
        draftEdited();
    });
    return attachments;
}

// The loader runs synchronously, so the sheet does not respond until it returns.
void EditorSheetFrame::reloadDestinations()
{
    if (!m_picker || !m_loader) {
        return;
    }
    // The previous list stays until the new one arrives.
    m_picker->setList(m_loader());
}

void EditorSheetFrame::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_loadedOnce) {
        return;
    }
    // Set before the timer fires, so hiding and showing the sheet again in between does not queue
    // a second load.
    m_loadedOnce = true;
    // After the first paint, so the sheet appears before the calendar store is read.
    QPointer<EditorSheetFrame> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->reloadDestinations();
        }
    });
}
