/*
 * Stores events and reminders as iCalendar files, one item per file, in folders directly under a
 * root directory. folders() reads the disk anew on each call and is the base for listing
 * calendars, choosing a default and checking where a save may go. saveEvent and saveReminder hand
 * write a function that builds the item; write checks the folder, makes a unique name and passes
 * it in as the item's UID. The libical objects have one owner at a time: properties go to their
 * item, the item goes to render, and render frees the whole tree.
 */
#include "Platform/Linux/VdirSchedulingBackend.h"

#include "Core/TextShape.h"
#include "Platform/Linux/ExclusiveFileWriter.h"
#include "Platform/Linux/PathComponent.h"
#include "Platform/RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <libical/ical.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

constexpr qint64 kSmallFileLimit = 4096;

QString componentFor(SchedulingPermissionKind kind)
{
    return kind == SchedulingPermissionKind::reminders ? QStringLiteral("VTODO") : QStringLiteral("VEVENT");
}

// A small regular file as text; never blocks on a pipe or a device.
std::optional<QString> readSmallText(const QString& path)
{
    const RegularFile::Result result = RegularFile::read(path, kSmallFileLimit);
    if (!result.ok()) {
        return std::nullopt;
    }
    return QString::fromUtf8(result.bytes);
}

// The kinds of item a folder holds, judged by its first few item files: enough to tell an events
// calendar from a task list without reading a large calendar whole.
QSet<QString> heldComponents(const QString& folder)
{
    // A file that cannot be read still uses up one of the eight tries, so the work stays bounded
    // in a folder full of bad entries. The iterator promises no order, so the sample is not the
    // first eight by name.
    constexpr int kSampledItems = 8;
    constexpr qint64 kItemLimit = 256 * 1024;
    QSet<QString> held;
    QDirIterator items(folder, {QStringLiteral("*.ics")}, QDir::Files);
    for (int sampled = 0; sampled < kSampledItems && items.hasNext(); ++sampled) {
        const RegularFile::Result item = RegularFile::read(items.next(), kItemLimit);
        if (!item.ok()) {
            continue;
        }
        for (const char* name : {"VEVENT", "VTODO"}) {
            // At the start of a line: a text value cannot hold a bare line break.
            if (item.bytes.contains(QByteArray("\nBEGIN:") + name)) {
                held.insert(QString::fromLatin1(name));
            }
        }
        if (held.size() == 2) {
            break;
        }
    }
    return held;
}

bool writeSmallText(const QString& path, const QString& text)
{
    // NewOnly makes the open fail when the file exists, so a name or mark already there is not
    // overwritten.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(text.toUtf8()) >= 0;
}

// Freeing a component frees its properties and nested components too, so only the outermost one
// may be held by a Component.
struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

icaltimetype utcTime(const QDateTime& moment)
{
    // The UTC zone makes libical write the time with a closing Z, which needs no time zone
    // definition in the file; parts of a second are lost.
    return icaltime_from_timet_with_zone(static_cast<time_t>(moment.toSecsSinceEpoch()), 0,
                                         icaltimezone_get_utc_timezone());
}

icaltimetype dateOnly(const QDate& day)
{
    // The null date is already flagged as a date without time, so 5 March 2024 is written as
    // 20240305.
    icaltimetype t = icaltime_null_date();
    t.year = day.year();
    t.month = day.month();
    t.day = day.day();
    return t;
}

void addText(icalcomponent* component, icalproperty* property)
{
    icalcomponent_add_property(component, property);
}

// The calendar object around one item, as text.
QByteArray render(icalcomponent* item)
{
    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Quorlin//Quorlin//EN"));
    icalcomponent_add_component(calendar.get(), item);
    // The _r form returns a buffer the caller must free, so the text is copied into the byte array
    // first.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    const QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

// A title as a calendar's text: one line, with no control character (a NUL would end the text
// libical reads, and iCalendar allows none but the tab). Line breaks and tabs become spaces.
QByteArray titleText(const QString& title)
{
    return TextShape::oneLine(title).toUtf8();
}

void addCommon(icalcomponent* item, const QString& uid, const QString& title, const std::optional<QUrl>& url,
               const std::optional<QString>& notes)
{
    // The UTF-8 temporaries live only to the end of each statement; that suffices because libical
    // copies the strings it is given.
    addText(item, icalproperty_new_uid(uid.toUtf8().constData()));
    addText(item, icalproperty_new_dtstamp(utcTime(QDateTime::currentDateTimeUtc())));
    addText(item, icalproperty_new_summary(titleText(title).constData()));
    if (url) {
        addText(item, icalproperty_new_url(url->toString(QUrl::FullyEncoded).toUtf8().constData()));
    }
    if (notes) {
        // Notes keep their lines (written escaped) and tabs, and no other control character.
        addText(item, icalproperty_new_description(TextShape::lines(*notes).toUtf8().constData()));
    }
}

} // namespace

VdirSchedulingBackend::VdirSchedulingBackend(QString root) : m_root(std::move(root))
{
    seedIfMissing();
}

void VdirSchedulingBackend::seedIfMissing()
{
    // An existing root is left alone, even an empty one, so folders the user has removed do not
    // come back at the next start.
    if (QFileInfo::exists(m_root)) {
        return;
    }
    const struct {
        QString title;
        QString components;
        QString fallback;
    } seeds[] = {
        {QStringLiteral("カレンダー"), QStringLiteral("VEVENT"), QStringLiteral("calendar")},
        {QStringLiteral("リマインダー"), QStringLiteral("VTODO"), QStringLiteral("reminders")},
    };
    for (const auto& seed : seeds) {
        const QString folder =
            m_root + QLatin1Char('/') + PathComponent::fromTitle(seed.title, seed.fallback);
        // The steps run in order and stop at the first failure, since the files need the folder. A
        // failure is only logged, and the other folder is still tried.
        if (!QDir().mkpath(folder) || !writeSmallText(folder + QStringLiteral("/displayname"), seed.title) ||
            !writeSmallText(folder + QStringLiteral("/quorlin-components"),
                            seed.components + QLatin1Char('\n'))) {
            qWarning("Quorlin: unable to prepare the calendar folder %s", qUtf8Printable(folder));
        }
    }
}

SchedulingPermissionState VdirSchedulingBackend::authorizationState(SchedulingPermissionKind kind)
{
    return kind == SchedulingPermissionKind::notes ? SchedulingPermissionState::unknown
                                                   : SchedulingPermissionState::granted;
}

SchedulingBackend::AccessAnswer VdirSchedulingBackend::requestFullAccess(SchedulingPermissionKind kind)
{
    return {kind != SchedulingPermissionKind::notes, std::nullopt};
}

// A folder's name serves as its identifier, and the order by name given here is what decides
// between equals in defaultCalendar.
QList<VdirSchedulingBackend::Folder> VdirSchedulingBackend::folders() const
{
    QList<Folder> found;
    const QDir root(m_root);
    for (const QFileInfo& entry : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString name = entry.fileName();
        if (!PathComponent::isSafe(name)) {
            continue;
        }
        const QString path = entry.absoluteFilePath();
        // A save never follows a link out of the root, so such a folder is not offered either.
        if (!PathComponent::isInside(path, m_root)) {
            continue;
        }
        // Trimming first drops leading blank lines, so "\nWork\nold" gives "Work" once the first
        // line is taken; a missing or blank file leaves the title empty and the folder name stands
        // in.
        QString title = readSmallText(path + QStringLiteral("/displayname")).value_or(QString()).trimmed();
        title = title.section(QLatin1Char('\n'), 0, 0).trimmed();
        QStringList components;
        if (const auto listed = readSmallText(path + QStringLiteral("/quorlin-components"))) {
            components =
                listed->toUpper().split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        }
        // Folders made by other programs may carry no mark; they are taken to accept both kinds.
        if (components.isEmpty()) {
            components = {QStringLiteral("VEVENT"), QStringLiteral("VTODO")};
        }
        // The owner's write bit decides, so that a folder made read-only stays so even for root.
        const bool writable = entry.isWritable() && entry.permission(QFileDevice::WriteOwner);
        found.append({SchedulingCalendar{name, title.isEmpty() ? name : title, writable}, components});
    }
    return found;
}

QList<SchedulingCalendar> VdirSchedulingBackend::calendars(SchedulingPermissionKind kind)
{
    QList<SchedulingCalendar> result;
    const QString component = componentFor(kind);
    for (const Folder& folder : folders()) {
        if (folder.components.contains(component)) {
            result.append(folder.calendar);
        }
    }
    return result;
}

std::optional<SchedulingCalendar> VdirSchedulingBackend::defaultCalendar(SchedulingPermissionKind kind)
{
    // Another program's folders (a collection vdirsyncer adds, khal's calendars) say nothing about
    // what they are for, and an events calendar on a server refuses reminders. So the default is a
    // folder marked for this kind alone (the calendar and the list made for a new root are), else
    // one holding items of this kind (only this kind first), else an empty one, and a folder holding
    // only the other kind last. Among equals the first by name wins.
    const QString component = componentFor(kind);
    const QString other =
        componentFor(kind == SchedulingPermissionKind::reminders ? SchedulingPermissionKind::calendar
                                                                 : SchedulingPermissionKind::reminders);
    QList<Folder> candidates;
    std::optional<SchedulingCalendar> firstListed;
    for (const Folder& folder : folders()) {
        if (!folder.components.contains(component)) {
            continue;
        }
        // Remembered before the write check, so a read-only folder is still the answer when no
        // writable one takes this kind.
        if (!firstListed) {
            firstListed = folder.calendar;
        }
        if (!folder.calendar.allowsContentModifications) {
            continue;
        }
        // A folder marked for this kind alone returns at once, before item files are read, and
        // wins over an unmarked one earlier in name order.
        if (std::all_of(folder.components.cbegin(), folder.components.cend(),
                        [&component](const QString& c) { return c == component; })) {
            return folder.calendar;
        }
        candidates.append(folder);
    }
    // Only folders taking both kinds are left: their items are read only now.
    std::optional<SchedulingCalendar> best;
    int bestRank = std::numeric_limits<int>::max();
    for (const Folder& folder : candidates) {
        const QSet<QString> held = heldComponents(m_root + QLatin1Char('/') + folder.calendar.identifier);
        const bool mine = held.contains(component);
        const bool theirs = held.contains(other);
        // Lower is better: only this kind 1, both 2, neither 3, only the other kind 4. With
        // folders ranked 3, 2, 2 in name order the second wins, because the strict comparison
        // below keeps the earlier of equals.
        const int rank = mine ? (theirs ? 2 : 1) : (theirs ? 4 : 3);
        if (rank < bestRank) {
            best = folder.calendar;
            bestRank = rank;
        }
    }
    return best ? best : firstListed;
}

// Answers nothing on success and an error otherwise. The checks go from unknown folder to wrong
// kind to read-only, so the first that applies is what the caller sees. renderItem runs inside
// this call, once per attempt, and is not kept.
std::optional<SchedulingBackendError>
VdirSchedulingBackend::write(SchedulingPermissionKind kind, const QString& identifier,
                             const std::function<QByteArray(const QString& uid)>& renderItem)
{
    // Only a folder listed just now is written to; a name from elsewhere never becomes a path.
    std::optional<Folder> target;
    for (const Folder& folder : folders()) {
        if (folder.calendar.identifier == identifier) {
            target = folder;
            break;
        }
    }
    if (!target) {
        return SchedulingBackendError{SchedulingBackendError::storeDomain(),
                                      SchedulingBackendError::noCalendar};
    }
    if (!target->components.contains(componentFor(kind))) {
        return SchedulingBackendError{SchedulingBackendError::storeDomain(),
                                      kind == SchedulingPermissionKind::reminders
                                          ? SchedulingBackendError::calendarDoesNotAllowReminders
                                          : SchedulingBackendError::calendarDoesNotAllowEvents};
    }
    if (!target->calendar.allowsContentModifications) {
        return SchedulingBackendError{SchedulingBackendError::storeDomain(),
                                      SchedulingBackendError::calendarReadOnly};
    }
    const QString folder = m_root + QLatin1Char('/') + identifier;
    // Checked again here because the folder may have been replaced by a link since it was listed.
    if (!PathComponent::isInside(folder, m_root)) {
        return SchedulingBackendError{SchedulingBackendError::storeDomain(),
                                      SchedulingBackendError::noCalendar};
    }
    // The file is created only if its name is new. An outcome other than written or failed leads
    // to a new try with a fresh UID, and the item is rendered again because its text and its file
    // name must carry the same UID.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const ExclusiveFileWriter::Outcome outcome = ExclusiveFileWriter::writeNew(
            folder + QLatin1Char('/') + uid + QStringLiteral(".ics"), renderItem(uid));
        if (outcome.result == ExclusiveFileWriter::Result::written) {
            return std::nullopt;
        }
        if (outcome.result == ExclusiveFileWriter::Result::failed) {
            qWarning("Quorlin: unable to write a calendar item: %s", qUtf8Printable(outcome.error));
            return SchedulingBackendError{fileDomain(), 2};
        }
    }
    // Code 3 means three tries ended without a file, where code 2 is a failure the writer
    // reported.
    return SchedulingBackendError{fileDomain(), 3};
}

std::optional<SchedulingBackendError> VdirSchedulingBackend::saveEvent(const SchedulingEvent& event,
                                                                       const QString& calendarIdentifier)
{
    if (!event.start.isValid() || !event.end.isValid()) {
        return SchedulingBackendError{SchedulingBackendError::storeDomain(),
                                      SchedulingBackendError::datesMissingEnd};
    }
    // An end equal to the start passes, so an event may have no length.
    if (event.end < event.start) {
        return SchedulingBackendError{SchedulingBackendError::storeDomain(),
                                      SchedulingBackendError::endBeforeStart};
    }
    // The event can be captured by reference because write calls the function before it returns.
    return write(SchedulingPermissionKind::calendar, calendarIdentifier, [&event](const QString& uid) {
        icalcomponent* item = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        addCommon(item, uid, event.title, event.url, event.notes);
        if (event.isAllDay) {
            // The day is read in local time: midnight on 5 March at UTC+9 is 15:00 on 4 March in
            // UTC, which would name the wrong day.
            addText(item, icalproperty_new_dtstart(dateOnly(event.start.toLocalTime().date())));
            addText(item, icalproperty_new_dtend(dateOnly(event.end.toLocalTime().date())));
        } else {
            addText(item, icalproperty_new_dtstart(utcTime(event.start)));
            addText(item, icalproperty_new_dtend(utcTime(event.end)));
        }
        return render(item);
    });
}

// The due date is optional: without one neither DUE nor an alarm is written, and the item is an
// open task with no time.
std::optional<SchedulingBackendError> VdirSchedulingBackend::saveReminder(const SchedulingReminder& reminder,
                                                                          const QString& listIdentifier)
{
    return write(SchedulingPermissionKind::reminders, listIdentifier, [&reminder](const QString& uid) {
        icalcomponent* item = icalcomponent_new(ICAL_VTODO_COMPONENT);
        addCommon(item, uid, reminder.title, reminder.url, reminder.notes);
        addText(item, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
        if (reminder.due) {
            // An all-day reminder gets a date and no alarm, whatever hasAlarm says.
            if (reminder.dueIsAllDay) {
                addText(item, icalproperty_new_due(dateOnly(reminder.due->toLocalTime().date())));
            } else {
                addText(item, icalproperty_new_due(utcTime(*reminder.due)));
                if (reminder.hasAlarm) {
                    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
                    addText(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
                    icaltriggertype trigger;
                    // A trigger holds either a moment or an offset; the null duration goes with a
                    // trigger set to the due moment itself.
                    trigger.time = utcTime(*reminder.due);
                    trigger.duration = icaldurationtype_null_duration();
                    addText(alarm, icalproperty_new_trigger(trigger));
                    addText(alarm, icalproperty_new_description(titleText(reminder.title).constData()));
                    icalcomponent_add_component(item, alarm);
                }
            }
        }
        return render(item);
    });
}
