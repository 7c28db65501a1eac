/*
 * Builds the scheduling settings page and runs its editing cycle over one draft. Field handlers go
 * through edit(), which changes m_draft, clears the status line and calls refresh(); refresh()
 * writes the draft back into the controls while m_refreshing makes edit() ignore the signals this
 * causes. Settings are not written until save(), which checks the folder, saves the call words and
 * then applies the rest. Permission states, destination lists and note accounts come from the
 * services and live outside the draft.
 */
#include "Views/Scheduling/SchedulingSettingsPage.h"

#include "Core/CanonicalText.h"
#include "Core/EventDateTimePolicy.h"
#include "Core/WallTime.h"
#include "Models/AppSettings.h"
#include "Services/AppleNotesService.h"
#include "Services/CallWordStore.h"
#include "Views/Scheduling/CallWordEditor.h"
#include "Views/Scheduling/EditorSheetParts.h"
#include "Views/Scheduling/SchedulingPermissionBanner.h"
#include "Views/Scheduling/SchedulingSettingsText.h"
#include "Views/Scheduling/SchedulingTimeField.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SettingsStatusBadge.h"
#include "Views/Shared/SymbolIcons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using PageText = SchedulingSettingsText;

// The reminder time is edited as a clock time on a fixed day, so only its hour and minute matter.
QDateTime referenceTime(int minutes)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime reference = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    // Splits minutes since midnight into hour and minute: 570 gives 570 / 60 = 9 and 570 % 60 =
    // 30, so 9:30. If atTime() has no result, the current time stands in, so the field still gets
    // a valid date.
    return WallTime::atTime(reference, minutes / 60, minutes % 60, zone)
        .value_or(QDateTime::currentDateTimeUtc());
}

QLabel* pageLabel(const QString& text)
{
    auto* label = new QLabel(text);
    // Plain text keeps Qt from reading a label that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

// Builds the header, the three sections and the save bar, connects the services and then loads the
// draft. m_language reads the member m_services because the parameter has been moved from by then,
// so m_services must be declared before m_language.
SchedulingSettingsPage::SchedulingSettingsPage(Services services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_language(m_services.settings.appLanguage())
{
    // The message is shared with whoever supplied it, so it can outlast this page. Without one the
    // page makes its own, because later code dereferences the pointer unchecked.
    if (!m_services.noteMessage) {
        m_services.noteMessage = std::make_shared<std::optional<QString>>();
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // No Tab stop of its own: the page scrolls to whichever control takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(18);

    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(
        SymbolIcons::tinted(QStringLiteral("calendar.badge.clock"), palette().color(QPalette::Text))
            .pixmap(24, 24));
    auto* title = pageLabel(schedulingSettingsText(PageText::pageTitle, m_language));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.7);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    titleRow->addWidget(icon);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    headerColumn->addLayout(titleRow);
    headerColumn->addWidget(
        EditorSheetParts::caption(schedulingSettingsText(PageText::pageSubtitle, m_language)));
    column->addWidget(header);

    m_sections = new QWidget;
    auto* sections = new QVBoxLayout(m_sections);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(18);
    sections->addWidget(calendarSection());
    sections->addWidget(reminderSection());
    sections->addWidget(notesSection());
    // Hidden until refresh() finds a draft to show in them.
    m_sections->hide();
    column->addWidget(m_sections);
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    m_saveBar = new SettingsSaveBar(schedulingSettingsText(PageText::save, m_language), true);
    QPushButton* reset = makeSettingsSaveBarSecondaryButton(
        schedulingSettingsText(PageText::reset, m_language), QStringLiteral("arrow.counterclockwise"), false);
    m_saveBar->addLeading(reset);
    m_saveBar->setBindsReturnKey(true);
    m_saveBar->setSaveDisabled(true);
    m_saveBar->saveButton()->setObjectName(QStringLiteral("scheduling-save"));
    // Added beside the scroll area and not inside it, so the save bar stays in view while the page
    // scrolls.
    outer->addWidget(m_saveBar);
    connect(reset, &QPushButton::clicked, this, &SchedulingSettingsPage::resetDraft);
    connect(m_saveBar, &SettingsSaveBar::saveRequested, this, &SchedulingSettingsPage::save);
    // A change in the event service repaints the permission rows alone, while a change of the
    // stored call words refreshes the whole page.
    connect(&m_services.eventKit, &EventKitService::changed, this,
            &SchedulingSettingsPage::refreshPermissions);
    connect(&m_services.callWords, &CallWordStore::settingsChanged, this, &SchedulingSettingsPage::refresh);

    // These three steps need the finished widgets and this order: loadDraft() may write an error
    // to the save bar, and refresh() reads both the draft and the Notes permission.
    loadDraft();
    m_notesPermission = m_services.appleNotes.automationPermissionState();
    refresh();
}

// Creates one permission line and stores its badge and banner in row, where refreshPermissions()
// finds them to fill in later. Until then the badge has no text and the banner is hidden.
// onRequest runs when the banner's button asks for access; a request to open settings goes to
// openURL, which may be empty.
QWidget* SchedulingSettingsPage::permissionRow(PermissionRow& row, std::function<void()> onRequest)
{
    auto* widget = new QWidget;
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* line = new QHBoxLayout;
    line->addWidget(pageLabel(schedulingSettingsText(PageText::permission, m_language)));
    line->addStretch(1);
    row.badge = new SettingsStatusBadge(QString(), SettingsStatusBadge::State::pending);
    line->addWidget(row.badge);
    column->addLayout(line);
    row.banner = new SchedulingPermissionBanner;
    column->addWidget(row.banner);
    connect(row.banner, &SchedulingPermissionBanner::requestAccess, this, std::move(onRequest));
    connect(row.banner, &SchedulingPermissionBanner::openSettings, this, [this](const QUrl& url) {
        if (m_services.openURL) {
            m_services.openURL(url);
        }
    });
    return widget;
}

// Creates a destination picker with its load button, hint and warning, and stores in row the
// widgets that refreshDestination() fills. onLoad fetches the list, and onChoose receives the
// title the user picked, or an empty string for the system default.
QWidget* SchedulingSettingsPage::destinationRow(DestinationRow& row, const QString& title,
                                                const QString& loadTitle, std::function<void()> onLoad,
                                                std::function<void(const QString&)> onChoose)
{
    auto* widget = new QWidget;
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    line->addWidget(pageLabel(title));
    row.picker = new QComboBox;
    row.picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row.picker->setAccessibleName(title);
    auto* load = new QuorlinSecondaryButton(loadTitle);
    line->addWidget(row.picker);
    line->addWidget(load);
    line->addStretch(1);
    column->addLayout(line);
    row.hint = EditorSheetParts::caption(schedulingSettingsText(PageText::loadHint, m_language));
    column->addWidget(row.hint);
    row.warning = EditorSheetParts::warningLine(QStringLiteral("exclamationmark.circle"), row.warningText);
    column->addWidget(row.warning);
    connect(load, &QPushButton::clicked, this, std::move(onLoad));
    QComboBox* picker = row.picker;
    // activated fires for the user's choice but not when refreshDestination() rebuilds the list.
    // The title is taken from the item's data, since the visible text may be a longer phrase
    // around it.
    connect(picker, &QComboBox::activated, this, [picker, onChoose = std::move(onChoose)](int index) {
        onChoose(picker->itemData(index).toString());
    });
    return widget;
}

// Makes a checkbox whose state is written to the draft by the given function. toggled also fires
// when refresh() calls setChecked(); the m_refreshing test in edit() drops those calls.
QCheckBox* SchedulingSettingsPage::toggle(const QString& text,
                                          std::function<void(SchedulingSettingsDraft&, bool)> write)
{
    auto* box = new QCheckBox(text);
    connect(box, &QCheckBox::toggled, this, [this, write = std::move(write)](bool on) {
        edit([&](SchedulingSettingsDraft& draft) { write(draft, on); });
    });
    return box;
}

// Creates the call-word editor for one target and gives it functions to reach the draft instead of
// the draft itself. They look at m_draft on each call, so the editor follows along when
// resetDraft() replaces it. The reserved words are likewise asked of the store each time.
CallWordEditor* SchedulingSettingsPage::wordEditor(CallWordTarget target, const QString& example)
{
    CallWordEditor::Draft access;
    // The pointer leads into m_draft and is null while there is none, so it should be used at once
    // and not kept.
    access.read = [this]() -> const SchedulingSettingsDraft* { return m_draft ? &*m_draft : nullptr; };
    access.edit = [this](const std::function<void(SchedulingSettingsDraft&)>& change) {
        if (m_draft) {
            // A call-word edit keeps the status line, as only field edits clear it.
            change(*m_draft);
            refresh();
        }
    };
    CallWordStore* store = &m_services.callWords;
    access.reserved = [store] { return store->currentReservedWords(); };
    auto* editor = new CallWordEditor(target, example, m_language, access);
    editor->field()->setObjectName(QStringLiteral("call-word-field-") + toRaw(target));
    // The target's enum value is the index. refresh() and resetDraft() call every entry without a
    // null check, so each target needs its editor before either of them runs.
    m_wordEditors[std::size_t(target)] = editor;
    return editor;
}

// Builds the calendar group: permission, destination, default length, all-day, folder and call
// words. The controls get no values here, because refresh() sets them from the draft once the page
// is complete.
QWidget* SchedulingSettingsPage::calendarSection()
{
    QVBoxLayout* rows = nullptr;
    QWidget* box =
        SettingsWidgets::groupBox(schedulingSettingsText(PageText::calendarGroup, m_language), 14, rows);
    rows->addWidget(permissionRow(m_calendarPermission, [this] {
        m_services.eventKit.requestAccess(SchedulingPermissionKind::calendar);
        loadDestinations(SchedulingPermissionKind::calendar);
    }));
    rows->addWidget(destinationRow(
        m_calendarRow, schedulingSettingsText(PageText::calendarDestination, m_language),
        schedulingSettingsText(PageText::loadCalendars, m_language),
        [this] { loadDestinations(SchedulingPermissionKind::calendar); },
        [this](const QString& title) {
            edit([&](SchedulingSettingsDraft& d) { d.calendarTitle = title; });
        }));
    // These pointers are copied after destinationRow() has run, as that call is what sets them in
    // the row.
    m_calendarPicker = m_calendarRow.picker;
    m_calendarWarningText = m_calendarRow.warningText;

    auto* lengthRow = new QHBoxLayout;
    lengthRow->setSpacing(10);
    lengthRow->addWidget(pageLabel(schedulingSettingsText(PageText::defaultLength, m_language)));
    m_duration = new QComboBox;
    m_duration->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const QDateTime reference = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    for (const int minutes : {15, 30, 60, 90, 120}) {
        // The formatter speaks Japanese only; the English interface names the lengths itself.
        const std::optional<QString> label =
            m_language == AppLanguage::english
                ? std::nullopt
                : EventRangeFormatter::durationText(reference, reference.addSecs(minutes * 60), false,
                                                    QTimeZone::systemTimeZone());
        // The minutes travel as item data, so storing and finding a length does not depend on the
        // label's language. For 90 the formatter gets a span of 90 * 60 = 5400 seconds; if it
        // returns nothing, the page's own minutes text is used.
        m_duration->addItem(
            label.value_or(schedulingSettingsText(PageText::minutes, m_language, {QString::number(minutes)})),
            minutes);
    }
    lengthRow->addWidget(m_duration);
    lengthRow->addStretch(1);
    rows->addLayout(lengthRow);
    connect(m_duration, &QComboBox::activated, this, [this](int index) {
        const int minutes = m_duration->itemData(index).toInt();
        edit([minutes](SchedulingSettingsDraft& d) { d.calendarDurationMinutes = minutes; });
    });
    m_calendarAllDay = toggle(schedulingSettingsText(PageText::calendarAllDay, m_language),
                              [](SchedulingSettingsDraft& d, bool on) { d.calendarAllDay = on; });
    rows->addWidget(m_calendarAllDay);

    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(10);
    folderRow->addWidget(pageLabel(schedulingSettingsText(PageText::calendarFolder, m_language)));
    m_calendarFolder = new QLineEdit;
    m_calendarFolder->setPlaceholderText(
        schedulingSettingsText(PageText::calendarFolderPlaceholder, m_language));
    // It takes the row's room beside its label and button. On a small screen it gives way rather
    // than widening the page, its placeholder (what an empty field means) then ending in …: the
    // whole of it is the field's tooltip.
    m_calendarFolder->setMinimumWidth(160);
    m_calendarFolder->setToolTip(m_calendarFolder->placeholderText());
    auto* choose = new QuorlinSecondaryButton(schedulingSettingsText(PageText::chooseFolder, m_language));
    folderRow->addWidget(m_calendarFolder, 1);
    folderRow->addWidget(choose);
    rows->addLayout(folderRow);
    rows->addWidget(
        EditorSheetParts::caption(schedulingSettingsText(PageText::calendarFolderCaption, m_language)));
    // Typing updates the draft on every keystroke. Whether the path is acceptable is checked in
    // save(), so a half-typed path raises no error.
    connect(m_calendarFolder, &QLineEdit::textEdited, this, [this](const QString& path) {
        edit([&](SchedulingSettingsDraft& d) { d.calendarFolderPath = path; });
    });
    connect(choose, &QPushButton::clicked, this, [this] {
        if (!m_services.chooseFolder) {
            return;
        }
        // The answer may arrive after the page has been destroyed, so the callback holds a
        // QPointer and tests it first. An empty path leaves the draft as it was.
        m_services.chooseFolder(this, schedulingSettingsText(PageText::calendarFolder, m_language),
                                [page = QPointer<SchedulingSettingsPage>(this)](const QString& path) {
                                    if (page && !path.isEmpty()) {
                                        page->edit(
                                            [&](SchedulingSettingsDraft& d) { d.calendarFolderPath = path; });
                                    }
                                });
    });

    rows->addWidget(SettingsWidgets::divider());
    rows->addWidget(wordEditor(CallWordTarget::calendar,
                               schedulingSettingsText(SchedulingSettingsText::calendarExample, m_language)));
    return box;
}

// Builds the reminder group in the same way as the calendar group: permission, list, due-date
// defaults, time, alert and call words. Its values also come from refresh().
QWidget* SchedulingSettingsPage::reminderSection()
{
    QVBoxLayout* rows = nullptr;
    QWidget* box =
        SettingsWidgets::groupBox(schedulingSettingsText(PageText::reminderGroup, m_language), 14, rows);
    rows->addWidget(permissionRow(m_reminderPermission, [this] {
        m_services.eventKit.requestAccess(SchedulingPermissionKind::reminders);
        loadDestinations(SchedulingPermissionKind::reminders);
    }));
    rows->addWidget(destinationRow(
        m_reminderRow, schedulingSettingsText(PageText::reminderDestination, m_language),
        schedulingSettingsText(PageText::loadLists, m_language),
        [this] { loadDestinations(SchedulingPermissionKind::reminders); },
        [this](const QString& title) {
            edit([&](SchedulingSettingsDraft& d) { d.reminderListTitle = title; });
        }));
    m_reminderDueToday = toggle(schedulingSettingsText(PageText::reminderDueToday, m_language),
                                [](SchedulingSettingsDraft& d, bool on) { d.reminderDueToday = on; });
    m_reminderAllDay = toggle(schedulingSettingsText(PageText::reminderAllDay, m_language),
                              [](SchedulingSettingsDraft& d, bool on) { d.reminderAllDay = on; });
    rows->addWidget(m_reminderDueToday);
    rows->addWidget(m_reminderAllDay);
    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(10);
    timeRow->addWidget(pageLabel(schedulingSettingsText(PageText::reminderTime, m_language)));
    m_reminderTime = new SchedulingTimeField(m_language);
    timeRow->addWidget(m_reminderTime);
    timeRow->addStretch(1);
    rows->addLayout(timeRow);
    connect(m_reminderTime, &SchedulingTimeField::dateEdited, this, [this](const QDateTime& date) {
        // The reverse of referenceTime(), so it has to use the same zone: 9:30 becomes 9 * 60 + 30
        // = 570. The date part is dropped.
        const QTime time = date.toTimeZone(QTimeZone::systemTimeZone()).time();
        edit(
            [time](SchedulingSettingsDraft& d) { d.reminderTimeMinutes = time.hour() * 60 + time.minute(); });
    });
    m_reminderAlert = toggle(schedulingSettingsText(PageText::reminderAlert, m_language),
                             [](SchedulingSettingsDraft& d, bool on) { d.reminderAlert = on; });
    rows->addWidget(m_reminderAlert);
    rows->addWidget(SettingsWidgets::divider());
    rows->addWidget(wordEditor(CallWordTarget::reminder,
                               schedulingSettingsText(SchedulingSettingsText::reminderExample, m_language)));
    return box;
}

// Builds the Notes group: permission, account, folder, a notice line and call words. Account and
// folder are free text, and the account can also be picked from a menu that loadNoteAccounts()
// fills.
QWidget* SchedulingSettingsPage::notesSection()
{
    QVBoxLayout* rows = nullptr;
    QWidget* box =
        SettingsWidgets::groupBox(schedulingSettingsText(PageText::notesGroup, m_language), 14, rows);
    rows->addWidget(permissionRow(m_notesPermissionRow, [this] {
        // Asking Notes for its accounts is what makes the desktop ask for the permission.
        const std::variant<QStringList, AppleNotesError> answer = m_services.appleNotes.accountNames();
        if (const auto* error = std::get_if<AppleNotesError>(&answer)) {
            *m_services.noteMessage = error->description(m_language);
        }
        // The Notes permission is kept in a member that refreshPermissions() shows without asking
        // again, so it must be read anew after the question, whether that succeeded or failed.
        m_notesPermission = m_services.appleNotes.automationPermissionState();
        refresh();
    }));

    auto* accountRow = new QHBoxLayout;
    accountRow->setSpacing(10);
    accountRow->addWidget(pageLabel(schedulingSettingsText(PageText::notesAccount, m_language)));
    m_notesAccount = new QLineEdit;
    m_notesAccount->setPlaceholderText(schedulingSettingsText(PageText::notesAccountPlaceholder, m_language));
    m_notesAccount->setMaximumWidth(260);
    m_accountMenu = new QToolButton;
    m_accountMenu->setText(schedulingSettingsText(PageText::chooseAccount, m_language));
    m_accountMenu->setPopupMode(QToolButton::InstantPopup);
    // The menu exists from the start and is empty; loadNoteAccounts() refills this same object.
    // refresh() hides the button while no accounts are known.
    m_accountMenu->setMenu(new QMenu(m_accountMenu));
    auto* loadAccounts =
        new QuorlinSecondaryButton(schedulingSettingsText(PageText::loadAccounts, m_language));
    accountRow->addWidget(m_notesAccount, 1);
    accountRow->addWidget(m_accountMenu);
    accountRow->addWidget(loadAccounts);
    accountRow->addStretch(0);
    rows->addLayout(accountRow);
    connect(m_notesAccount, &QLineEdit::textEdited, this, [this](const QString& text) {
        edit([&](SchedulingSettingsDraft& d) { d.notesAccountName = text; });
    });
    connect(loadAccounts, &QPushButton::clicked, this, &SchedulingSettingsPage::loadNoteAccounts);

    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(10);
    folderRow->addWidget(pageLabel(schedulingSettingsText(PageText::notesFolder, m_language)));
    m_notesFolder = new QLineEdit;
    m_notesFolder->setPlaceholderText(schedulingSettingsText(PageText::notesFolderPlaceholder, m_language));
    m_notesFolder->setMaximumWidth(260);
    folderRow->addWidget(m_notesFolder, 1);
    folderRow->addStretch(0);
    rows->addLayout(folderRow);
    connect(m_notesFolder, &QLineEdit::textEdited, this, [this](const QString& text) {
        edit([&](SchedulingSettingsDraft& d) { d.notesFolderName = text; });
    });
    rows->addWidget(
        EditorSheetParts::caption(schedulingSettingsText(PageText::notesFolderCaption, m_language)));
    m_noteNotice = EditorSheetParts::symbolLine(QStringLiteral("info.circle"),
                                                palette().color(QPalette::Text), m_noteNoticeText);
    rows->addWidget(m_noteNotice);
    rows->addWidget(SettingsWidgets::divider());
    rows->addWidget(wordEditor(CallWordTarget::note,
                               schedulingSettingsText(SchedulingSettingsText::noteExample, m_language)));
    m_noteWordsCaption =
        EditorSheetParts::caption(schedulingSettingsText(PageText::noteWordsCaption, m_language));
    rows->addWidget(m_noteWordsCaption);
    return box;
}

// Asks Notes for its accounts and rebuilds the account menu. A list with names clears the notice,
// an empty list says that there are none, and an error shows its description. After an error
// m_noteAccounts keeps the names from the last answer, so the menu still offers them.
void SchedulingSettingsPage::loadNoteAccounts()
{
    const std::variant<QStringList, AppleNotesError> answer = m_services.appleNotes.accountNames();
    if (const auto* names = std::get_if<QStringList>(&answer)) {
        m_noteAccounts = *names;
        *m_services.noteMessage =
            names->isEmpty()
                ? std::optional<QString>(schedulingSettingsText(PageText::noAccounts, m_language))
                : std::nullopt;
    } else {
        *m_services.noteMessage = std::get<AppleNotesError>(answer).description(m_language);
    }
    m_notesPermission = m_services.appleNotes.automationPermissionState();
    QMenu* menu = m_accountMenu->menu();
    // Clearing first keeps a second load from listing the accounts twice.
    menu->clear();
    for (const QString& name : std::as_const(m_noteAccounts)) {
        // The name is captured by value, because the loop's reference would no longer be valid
        // when the user picks the entry.
        menu->addAction(name, this, [this, name] {
            edit([&](SchedulingSettingsDraft& d) { d.notesAccountName = name; });
        });
    }
    refresh();
}

// Fetches the list for one kind, leaves the other kind's list alone and shows the result. It runs
// from the load buttons and after an access request, not from refresh(), so redrawing the page
// does not query the destinations.
void SchedulingSettingsPage::loadDestinations(SchedulingPermissionKind kind)
{
    if (kind == SchedulingPermissionKind::calendar) {
        m_calendars = m_services.eventKit.calendarDestinations();
    } else {
        m_reminderLists = m_services.eventKit.reminderDestinations();
    }
    refresh();
}

// Reads the stored settings into the draft once. A second call returns at once, since loading
// again would overwrite edits that have not been saved.
void SchedulingSettingsPage::loadDraft()
{
    if (m_draft) {
        return;
    }
    m_draft = SchedulingSettingsDraft::loaded(m_services.settings, m_services.defaults,
                                              m_services.callWords.settings());
    // The copy records what is stored. save() renews it, while edits and resetDraft() leave it
    // alone.
    m_savedDraft = m_draft;
    if (const auto error = m_services.callWords.lastError(m_language)) {
        setStatus(SettingsSaveBarStatus{*error, true});
    }
}

// Stores the draft in an order that keeps a failure from being half applied: the folder is checked
// and the call words are saved before apply() writes the other settings. Either failure returns
// early with an error in the status line, and the draft keeps the user's input.
void SchedulingSettingsPage::save()
{
    if (!m_draft) {
        return;
    }
    // A relative folder would be made wherever the program happens to start.
    if (!SchedulingSettingsDraft::calendarFolder(m_draft->calendarFolderPath)) {
        setStatus(SettingsSaveBarStatus{schedulingSettingsText(PageText::calendarFolderRelative, m_language),
                                        true});
        refresh();
        return;
    }
    if (const auto failure = m_services.callWords.save(m_draft->callWords)) {
        setStatus(SettingsSaveBarStatus{description(*failure, m_language), true});
        refresh();
        return;
    }
    m_draft->apply(m_services.settings, m_services.defaults);
    // The words are read back from the store, so draft and saved copy both hold what the store now
    // has, even if it differs from what was handed in.
    m_draft->callWords = m_services.callWords.settings();
    m_savedDraft = m_draft;
    setStatus(SettingsSaveBarStatus{schedulingSettingsText(PageText::saved, m_language), false});
    refresh();
}

// Puts default values into the draft without storing them; the user still has to save. The store's
// current reserved words are passed in for building the default call words.
void SchedulingSettingsPage::resetDraft()
{
    SchedulingSettingsDraft reset =
        SchedulingSettingsDraft::reset(m_services.callWords.currentReservedWords());
    // The calendar folder is where the user's data lives, not a preference to forget.
    reset.calendarFolderPath = m_draft ? m_draft->calendarFolderPath : QString();
    m_draft = reset;
    // An error shown in an editor belongs to the words just replaced, so it goes with them.
    for (CallWordEditor* editor : m_wordEditors) {
        editor->clearError();
    }
    setStatus(SettingsSaveBarStatus{schedulingSettingsText(PageText::resetDone, m_language), false});
    refresh();
}

// The single way in for field edits: change the draft, clear the status line, show the result. It
// does nothing without a draft or during refresh(). Without the second test, a checkbox set by
// refresh() would come back here, wipe a status such as the one save() has just set and start
// another refresh.
void SchedulingSettingsPage::edit(const std::function<void(SchedulingSettingsDraft&)>& change)
{
    if (!m_draft || m_refreshing) {
        return;
    }
    change(*m_draft);
    setStatus(std::nullopt);
    refresh();
}

void SchedulingSettingsPage::setStatus(const std::optional<SettingsSaveBarStatus>& status)
{
    m_saveBar->setStatus(status);
}

// Rebuilds one picker: the system default first, then the saved title if the list lacks it, then
// the listed titles. With "Old" saved and only "Home" listed, the entries are default, "Old"
// marked as not found, and "Home", with index 1 selected. Without a loaded list the saved title
// appears unmarked and the hint is shown instead of the warning.
void SchedulingSettingsPage::refreshDestination(DestinationRow& row, const QString& selection,
                                                const std::optional<SchedulingDestinationList>& list)
{
    const QStringList titles = list ? list->titles : QStringList();
    const std::optional<QString> listed = CanonicalText::find(titles, selection);
    const bool unlisted = !selection.isEmpty() && !listed;
    row.picker->clear();
    row.picker->addItem(
        list && list->defaultTitle
            ? schedulingSettingsText(PageText::systemDefaultNamed, m_language, {*list->defaultTitle})
            : schedulingSettingsText(PageText::systemDefault, m_language),
        QString());
    if (unlisted) {
        row.picker->addItem(list ? schedulingSettingsText(PageText::notFoundSuffix, m_language, {selection})
                                 : selection,
                            selection);
    }
    for (const QString& title : titles) {
        row.picker->addItem(title, title);
    }
    // Searches for the title as the list spells it, since findData() needs an exact match. An
    // empty selection matches the default entry, whose data is an empty string; max() turns a
    // failed search (-1) into that entry too.
    row.picker->setCurrentIndex(std::max(0, row.picker->findData(listed.value_or(selection))));
    row.hint->setVisible(!list);
    // A title can be called missing only once a list has been loaded to compare it with.
    row.warning->setVisible(list && unlisted);
    row.warningText->setText(schedulingSettingsText(PageText::missingSaved, m_language, {selection}));
}

// Shows the current permission of all three kinds without touching the draft, so it can run by
// itself when the event service changes. Calendar and reminders are asked of the service here,
// while Notes uses the state last stored in m_notesPermission.
void SchedulingSettingsPage::refreshPermissions()
{
    const auto show = [](PermissionRow& row, const SchedulingPermissionGuidance& guidance) {
        // Granted wins over the other test. Without a grant, the badge is pending if saving can
        // still be attempted and critical if it cannot.
        const SettingsStatusBadge::State state =
            guidance.state == SchedulingPermissionState::granted ? SettingsStatusBadge::State::done
            : guidance.canAttemptSave                            ? SettingsStatusBadge::State::pending
                                                                 : SettingsStatusBadge::State::critical;
        row.badge->setStatus(guidance.statusLabel, state);
        row.banner->setGuidance(guidance);
    };
    for (const SchedulingPermissionKind kind :
         {SchedulingPermissionKind::calendar, SchedulingPermissionKind::reminders}) {
        show(kind == SchedulingPermissionKind::calendar ? m_calendarPermission : m_reminderPermission,
             SchedulingPermissionPolicy::guidance(kind, m_services.eventKit.permissionState(kind),
                                                  m_language));
    }
    show(m_notesPermissionRow, SchedulingPermissionPolicy::guidance(SchedulingPermissionKind::notes,
                                                                    m_notesPermission, m_language));
}

// Writes the whole state into the controls and can be called at any time after construction. The
// save button and the permission rows are updated even without a draft; the rest needs one.
void SchedulingSettingsPage::refresh()
{
    // The rollback restores the former value on every way out, including the early return. A
    // nested call finds true and puts true back, so the outer refresh stays guarded.
    const QScopedValueRollback<bool> guard(m_refreshing, true);
    m_sections->setVisible(m_draft.has_value());
    m_saveBar->setSaveDisabled(!isDirty());
    refreshPermissions();
    if (!m_draft) {
        return;
    }
    const SchedulingSettingsDraft& d = *m_draft;
    refreshDestination(m_calendarRow, d.calendarTitle, m_calendars);
    refreshDestination(m_reminderRow, d.reminderListTitle, m_reminderLists);
    // A stored length the list does not offer leaves the picker without a choice.
    m_duration->setCurrentIndex(m_duration->findData(d.calendarDurationMinutes));
    m_calendarAllDay->setChecked(d.calendarAllDay);
    // The text is set only if it differs. While the user types, each keystroke comes through here,
    // and setText() would send the cursor to the end in the middle of an edit. The account and
    // folder names below follow the same rule.
    if (m_calendarFolder->text() != d.calendarFolderPath) {
        m_calendarFolder->setText(d.calendarFolderPath);
    }
    m_reminderDueToday->setChecked(d.reminderDueToday);
    m_reminderAllDay->setChecked(d.reminderAllDay);
    // All-day has meaning only for a reminder with a due date, so the box is greyed out without
    // one; its value stays in the draft.
    m_reminderAllDay->setEnabled(d.reminderDueToday);
    m_reminderTime->setDate(referenceTime(d.reminderTimeMinutes));
    m_reminderAlert->setChecked(d.reminderAlert);
    if (m_notesAccount->text() != d.notesAccountName) {
        m_notesAccount->setText(d.notesAccountName);
    }
    if (m_notesFolder->text() != d.notesFolderName) {
        m_notesFolder->setText(d.notesFolderName);
    }
    m_accountMenu->setVisible(!m_noteAccounts.isEmpty());
    m_noteNotice->setVisible(m_services.noteMessage->has_value());
    m_noteNoticeText->setText(m_services.noteMessage->value_or(QString()));
    m_noteWordsCaption->setVisible(m_services.callWords.noteWordsAreHandledByCommand());
    // Last, the call-word editors redraw themselves, reading the draft through the access
    // functions from wordEditor().
    for (CallWordEditor* editor : m_wordEditors) {
        editor->refresh();
    }
}
