/*
 * Keeps a list of file and folder addresses and shows it as removable rows, with a dialog that
 * adds more. The add button runs the chooser, ScheduleEditRules joins its answer to the current
 * list, and the result goes to edit(), which a row's remove button also ends in. edit() stores the
 * list, rebuilds the rows and emits urlsEdited, while setUrls() stores and rebuilds silently. The
 * rows and the add button's label are derived from m_urls, so a change to that list needs a
 * rebuild() after it.
 */
#include "Views/Scheduling/AttachmentPickerCard.h"
#include "Views/Shared/FocusHandover.h"

#include "Core/ScheduleEditRules.h"
#include "Views/Scheduling/EditorSheetParts.h"
#include "Views/Scheduling/SchedulingText.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SymbolIcons.h"
#include "Views/Shared/WindowModalBox.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

AttachmentFileDialog::AttachmentFileDialog(QWidget* parent) : QFileDialog(parent)
{
    // The toolkit's own dialog: the desktop's may let only files or only folders be chosen.
    setOption(QFileDialog::DontUseNativeDialog);
    // In this mode QFileDialog returns several existing files but enters a chosen folder instead
    // of returning it; accept() below is what lets folders through.
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
}

// With rows selected that all exist on this machine, the addresses are taken and QDialog::accept()
// closes the dialog directly, passing over QFileDialog's own step of entering a folder. A selected
// folder together with a selected file thus gives two addresses. In the other cases
// QFileDialog::accept() decides, and it may leave the dialog open.
void AttachmentFileDialog::accept()
{
    // Rows chosen in the list, folders among them, are taken as they are. Without a chosen row the
    // dialog goes its usual way: a name typed into its field, a folder's opening it.
    bool rowsChosen = false;
    // The folder's list and its detailed form; not the side bar of places, which always has one.
    for (const char* name : {"listView", "treeView"}) {
        // These are the object names Qt gives the two views of its own dialog. If neither is
        // found, rowsChosen stays false and the usual way is taken.
        const auto* view = findChild<QAbstractItemView*>(QLatin1String(name));
        if (view && view->isVisible() && view->selectionModel() && view->selectionModel()->hasSelection()) {
            rowsChosen = true;
        }
    }
    QList<QUrl> chosen = selectedUrls();
    // all_of is true for an empty list, so the condition below tests for emptiness separately.
    const bool allThere = std::all_of(chosen.cbegin(), chosen.cend(), [](const QUrl& url) {
        return url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
    });
    if (!rowsChosen || chosen.isEmpty() || !allThere) {
        QFileDialog::accept();
        if (result() == QDialog::Accepted) {
            m_chosen = selectedUrls();
        }
        return;
    }
    // Stored first, because QDialog::accept() emits the closing signals and a handler may read
    // chosenUrls() at that moment.
    m_chosen = std::move(chosen);
    QDialog::accept();
}

void AttachmentFileDialog::choose(QWidget* parent, std::function<void(const QList<QUrl>&)> chosen)
{
    auto* dialog = new AttachmentFileDialog(parent);
    // The handler holds a plain pointer to the dialog, so the dialog must still exist when the
    // handler runs.
    WindowModalBox::open(dialog, parent, [dialog, chosen = std::move(chosen)](int result) {
        if (result == QDialog::Accepted && !dialog->chosenUrls().isEmpty()) {
            chosen(dialog->chosenUrls());
        }
    });
}

AttachmentPickerCard::AttachmentPickerCard(AppLanguage language, FileChooser chooseFiles, QWidget* parent)
    : QWidget(parent), m_language(language), m_choose(std::move(chooseFiles))
{
    // Calling an empty std::function throws, so a missing chooser is replaced here once and
    // chooseAndAdd() needs no test.
    if (!m_choose) {
        m_choose = [](QWidget* owner, std::function<void(const QList<QUrl>&)> chosen) {
            AttachmentFileDialog::choose(owner, std::move(chosen));
        };
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // card() points this at the layout inside the card; nothing can be added to it before that
    // call.
    QVBoxLayout* content = nullptr;
    outer->addWidget(EditorSheetParts::card(schedulingText(SchedulingText::attachmentsCard, language),
                                            QStringLiteral("paperclip"), 9, content));
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(9);
    content->addLayout(m_rows);
    // Made without a label, since rebuild() sets one that depends on whether the list is empty.
    m_add = new QuorlinSecondaryButton(QString());
    m_add->setSymbol(QStringLiteral("plus"));
    content->addWidget(m_add, 0, Qt::AlignLeft);
    content->addWidget(
        EditorSheetParts::caption(schedulingText(SchedulingText::attachmentsCaption, language)));
    connect(m_add, &QPushButton::clicked, this, &AttachmentPickerCard::chooseAndAdd);
    rebuild();
}

// Emits nothing, so an owner can fill the card without getting its own list back as a user's edit.
void AttachmentPickerCard::setUrls(const QList<QUrl>& urls)
{
    m_urls = urls;
    rebuild();
}

void AttachmentPickerCard::chooseAndAdd()
{
    // The answer may come after the card is gone, hence the guarded pointer. The new files are
    // joined to m_urls as it stands when the answer arrives, not as it was at the click.
    m_choose(window(), [card = QPointer<AttachmentPickerCard>(this)](const QList<QUrl>& chosen) {
        if (card && !chosen.isEmpty()) {
            card->edit(ScheduleEditRules::addingAttachments(card->m_urls, chosen));
        }
    });
}

// Follows the layout, so the buttons come in the order of the rows. The remove button is the one
// push button in a row, which is why a search by type is enough.
QList<QPushButton*> AttachmentPickerCard::removeButtons() const
{
    QList<QPushButton*> buttons;
    for (int i = 0; i < m_rows->count(); ++i) {
        if (QWidget* row = m_rows->itemAt(i)->widget()) {
            buttons.append(row->findChild<QPushButton*>());
        }
    }
    return buttons;
}

// A list equal to the present one causes neither a rebuild nor a signal. Otherwise the rows are
// renewed before the signal, so a listener that looks back at the card finds urls() and the rows
// in agreement.
void AttachmentPickerCard::edit(const QList<QUrl>& urls)
{
    if (urls == m_urls) {
        return;
    }
    m_urls = urls;
    rebuild();
    emit urlsEdited(m_urls);
}

void AttachmentPickerCard::rebuild()
{
    // A row may be rebuilt from its own remove button's click, so it goes once that click returns.
    FocusHandover handover(this);
    handover.setFallback(m_add);
    handover.setTabOrderBefore(m_add);
    handover.retire(m_rows);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    for (const QUrl& url : m_urls) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* icon = new QLabel;
        icon->setPixmap(SymbolIcons::tinted(QStringLiteral("doc"), secondary).pixmap(16, 16));
        // A file at /home/a/plan.pdf is shown as "plan.pdf", with the full path in the tool tip.
        auto* name = new QLabel(url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName() : url.fileName());
        // Keeps a name that contains something like <b> from being drawn as rich text.
        name->setTextFormat(Qt::PlainText);
        name->setToolTip(url.toDisplayString(QUrl::PreferLocalFile));
        auto* remove = new QPushButton(schedulingText(SchedulingText::removeAttachment, m_language));
        remove->setObjectName(QStringLiteral("attachment-remove"));
        remove->setFlat(true);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setIcon(SymbolIcons::tinted(QStringLiteral("xmark"), secondary));
        remove->setIconSize(QSize(10, 10));
        remove->setToolTip(schedulingText(SchedulingText::removeAttachmentTip, m_language));
        layout->addWidget(icon);
        layout->addWidget(name, 1);
        layout->addWidget(remove);
        m_rows->addWidget(row);
        // The address is copied, as the click comes long after the loop. Removal goes by address
        // rather than by row number, against the list current at the click.
        connect(remove, &QPushButton::clicked, this,
                [this, url] { edit(ScheduleEditRules::removingAttachment(m_urls, url)); });
    }
    m_add->setText(schedulingText(m_urls.isEmpty() ? SchedulingText::chooseFiles : SchedulingText::addFiles,
                                  m_language));
}
