/*
 * Holds a command as an editable list of steps and converts it from and to its stored form. Data
 * enters through the constructor, which gives the steps new ids, or through fromJson, which keeps
 * the saved ones. Edits aimed at a given step find it by id through indexOf at the time of the
 * call, because positions shift with each insertion, move or removal. definition() then gives the
 * tidied command, while toJson writes the draft's texts as typed.
 */
#include "Core/Builder/WorkflowBuilderDraft.h"

#include "Core/JsonRead.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

// Keeps the order and any duplicates; only entries that are blank after trimming disappear.
QStringList cleaned(const QStringList& entries)
{
    QStringList result;
    for (const QString& entry : entries) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty()) {
            result.append(trimmed);
        }
    }
    return result;
}

// Each call makes a new id, so a step built from another one's kind and value can be told apart
// from it. The mark for a withheld address starts out false.
WorkflowBuilderStepDraft newStep(WorkflowStep::Kind kind, const QString& value)
{
    return WorkflowBuilderStepDraft{QUuid::createUuid(), kind, value};
}

} // namespace

WorkflowBuilderDraft::WorkflowBuilderDraft(const WorkflowDefinition& workflow)
    : id(workflow.id), name(workflow.name), description(workflow.description), keywords(workflow.keywords),
      triggerPhrases(workflow.triggerPhrases), removablePhrases(workflow.removablePhrases),
      acceptsAnyInput(workflow.acceptsAnyInput), globalShortcut(workflow.globalShortcut), isEnabled(true)
{
    for (const WorkflowStep& step : workflow.steps) {
        steps.append(newStep(step.kind, step.value));
    }
}

// The draft's own isEnabled is not consulted, and step ids and withheld-address marks are dropped,
// since a stored step has only a kind and a value. The draft itself stays as typed.
WorkflowDefinition WorkflowBuilderDraft::definition() const
{
    WorkflowDefinition result;
    result.schemaVersion = WorkflowDefinition::currentSchemaVersion;
    result.id = id;
    result.name = name.trimmed();
    result.description = description.trimmed();
    result.keywords = cleaned(keywords);
    result.triggerPhrases = cleaned(triggerPhrases);
    result.removablePhrases = cleaned(removablePhrases);
    result.acceptsAnyInput = acceptsAnyInput;
    result.globalShortcut = globalShortcut;
    result.isEnabled = true;
    for (const WorkflowBuilderStepDraft& step : steps) {
        result.steps.append(WorkflowStep{step.kind, step.value});
    }
    return result;
}

bool WorkflowBuilderDraft::requiresInputText() const
{
    return std::any_of(steps.begin(), steps.end(), [](const WorkflowBuilderStepDraft& step) {
        return step.value.contains(QStringLiteral("{query}"));
    });
}

// Returns -1 for an unknown id; callers must test for it before indexing or inserting.
int WorkflowBuilderDraft::indexOf(const QUuid& stepID) const
{
    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i].id == stepID) {
            return i;
        }
    }
    return -1;
}

QString WorkflowBuilderDraft::defaultValue(WorkflowStep::Kind kind)
{
    using Kind = WorkflowStep::Kind;
    // Without a default label, a compiler that warns about switches can point out a newly added
    // kind that has no value here. The return after the switch covers a number outside the enum.
    switch (kind) {
    case Kind::openURL:
        return QStringLiteral("https://example.com/?q={query}");
    case Kind::openApplication:
        return QStringLiteral("/usr/share/applications/firefox.desktop");
    case Kind::keyboardShortcut:
        return QStringLiteral("command+n");
    case Kind::wait:
        return QStringLiteral("0.5");
    case Kind::runApprovedScript:
        return QString();
    case Kind::copyText:
    case Kind::pasteText:
    case Kind::googleSearch:
    case Kind::saveAppleNote:
    case Kind::saveToNotion:
    case Kind::createReminder:
    case Kind::createCalendarEvent:
        return QStringLiteral("{query}");
    }
    return QString();
}

QString WorkflowBuilderDraft::waitValue(double seconds, const QLocale& locale)
{
    // Infinity and NaN have no decimal digits to work on, so they are turned away here together
    // with zero and negative values.
    if (!std::isfinite(seconds) || seconds <= 0) {
        return locale.toString(0);
    }
    // Rounded to tenths as the number's shortest decimal form reads (so 0.30000000000000004 is 0.3),
    // a half to the even tenth.
    const QString shortest = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = shortest.indexOf(QLatin1Char('.'));
    // From here on the value is a whole number of tenths, which avoids binary rounding errors:
    // 12.3 starts as 120 and gains 3 from its first decimal.
    qint64 tenths = QStringView(shortest).left(point < 0 ? shortest.size() : point).toLongLong() * 10;
    if (point >= 0 && point + 1 < shortest.size()) {
        tenths += shortest[point + 1].digitValue();
        if (point + 2 < shortest.size()) {
            const int next = shortest[point + 2].digitValue();
            // Notes whether anything other than zero follows the second decimal, which tells an
            // exact half from slightly more than a half.
            bool beyond = false;
            for (qsizetype i = point + 3; i < shortest.size(); ++i) {
                beyond = beyond || shortest[i] != QLatin1Char('0');
            }
            // 0.25 is an exact half with 2 tenths, already even, and stays 0.2; 0.35 goes from 3
            // to 4 tenths; 0.251 lies beyond the half and becomes 0.3.
            if (next > 5 || (next == 5 && (beyond || tenths % 2 == 1))) {
                ++tenths;
            }
        }
    }
    // The carry needs no special handling: 0.96 has 9 tenths, is raised to 10 and is written as
    // "1" without a decimal.
    return locale.toString(double(tenths) / 10.0, 'f', tenths % 10 == 0 ? 0 : 1);
}

QUuid WorkflowBuilderDraft::insert(WorkflowStep::Kind kind, int position)
{
    // The upper bound is the size, not the last index, so a position at or past the end appends.
    const int at = std::clamp(position, 0, int(steps.size()));
    steps.insert(at, newStep(kind, defaultValue(kind)));
    return steps[at].id;
}

std::optional<QUuid> WorkflowBuilderDraft::duplicate(const QUuid& stepID)
{
    if (steps.isEmpty() || steps.size() >= maximumSteps) {
        return std::nullopt;
    }
    const int index = indexOf(stepID);
    if (index < 0) {
        return std::nullopt;
    }
    // The copy is built from the kind and value before the list changes, and it gets an id of its
    // own, which the caller receives.
    steps.insert(index + 1, newStep(steps[index].kind, steps[index].value));
    return steps[index + 1].id;
}

std::optional<QUuid> WorkflowBuilderDraft::insertSuggestion(const QString& shortcut, double minimumDelay,
                                                            const QUuid& after, bool includeWait)
{
    int index = indexOf(after);
    if (index < 0) {
        return std::nullopt;
    }
    if (includeWait && minimumDelay > 0) {
        // Advancing the index here keeps the wait in front of the key step: after a step at 2, the
        // wait goes to 3 and the key step to 4. Without a wait the key step goes to 3.
        steps.insert(++index, newStep(WorkflowStep::Kind::wait, waitValue(minimumDelay)));
    }
    steps.insert(++index, newStep(WorkflowStep::Kind::keyboardShortcut, shortcut));
    return steps[index].id;
}

int WorkflowBuilderDraft::insertRecommendedWaits(const QList<WorkflowTimingWarning>& warnings)
{
    int inserted = 0;
    // From the last warning back, so that each insertion leaves the earlier positions in place.
    for (auto it = warnings.rbegin(); it != warnings.rend(); ++it) {
        // Only the missing part is added: 1.5 seconds required with 0.5 already present gives a
        // wait of 1. A warning whose delay is already met is skipped.
        const double shortfall = std::max(0.0, it->requiredDelay - it->actualDelay);
        if (shortfall <= 0) {
            continue;
        }
        // Since the walk runs backwards, it is the earliest warnings that go without a wait when
        // the limit is reached.
        if (steps.size() >= maximumSteps) {
            break;
        }
        // The warning counts steps from one. Step 3 is at position 2, so inserting there puts the
        // wait directly in front of it and moves it to position 3.
        const int at = std::clamp(it->stepIndex - 1, 0, int(steps.size()));
        steps.insert(at, newStep(WorkflowStep::Kind::wait, waitValue(shortfall)));
        ++inserted;
    }
    return inserted;
}

void WorkflowBuilderDraft::setFirstOpen(WorkflowStep::Kind kind, const QString& value)
{
    // The empty test must come first, as first() needs an element. A step changed in place keeps
    // its id, so whatever refers to it by id still finds it.
    if (!steps.isEmpty() && (steps.first().kind == WorkflowStep::Kind::openURL ||
                             steps.first().kind == WorkflowStep::Kind::openApplication)) {
        steps.first().kind = kind;
        steps.first().value = value;
        return;
    }
    steps.prepend(newStep(kind, value));
}

void WorkflowBuilderDraft::changeKind(const QUuid& stepID, WorkflowStep::Kind kind)
{
    const int index = indexOf(stepID);
    // Stopping when the kind is unchanged keeps the typed value from being overwritten with the
    // default.
    if (index < 0 || steps[index].kind == kind) {
        return;
    }
    steps[index].kind = kind;
    steps[index].value = defaultValue(kind);
}

void WorkflowBuilderDraft::move(const QUuid& stepID, int to)
{
    const int index = indexOf(stepID);
    if (index < 0) {
        return;
    }
    // The list keeps its length in a move, so the last valid target is size - 1. The step was
    // found, so there is at least one and the clamp's bounds are in order.
    const int target = std::clamp(to, 0, int(steps.size()) - 1);
    if (target != index) {
        steps.move(index, target);
    }
}

void WorkflowBuilderDraft::moveBy(const QUuid& stepID, int offset)
{
    const int index = indexOf(stepID);
    if (index >= 0) {
        // Offsets beyond either end are cut off by move: a step at 1 moved by -3 asks for -2 and
        // lands at 0.
        move(stepID, index + offset);
    }
}

std::optional<QUuid> WorkflowBuilderDraft::removeAndSelectPrevious(const QUuid& stepID)
{
    const int index = indexOf(stepID);
    if (index < 0) {
        return std::nullopt;
    }
    steps.removeAt(index);
    // Removing a step does not shift the ones before it, so index - 1 is still its predecessor.
    if (index > 0) {
        return steps[index - 1].id;
    }
    return std::nullopt;
}

bool WorkflowBuilderStepDraft::showsWithheldAddress() const
{
    // Typing an address or changing the kind ends this state although the mark itself stays set,
    // so editing code need not clear it.
    return addressWithheld && kind == WorkflowStep::Kind::openURL && value.trimmed().isEmpty();
}

QJsonObject WorkflowBuilderDraft::toJson() const
{
    QJsonArray stepArray;
    for (const WorkflowBuilderStepDraft& step : steps) {
        QJsonObject stepObject{{"id", step.id.toString(QUuid::WithoutBraces).toUpper()},
                               {"kind", toRaw(step.kind)},
                               {"value", step.value}};
        // Written only when true; fromJson takes a missing mark as false.
        if (step.addressWithheld) {
            // Only the mark: the address itself is never written.
            stepObject.insert("addressWithheld", true);
        }
        stepArray.append(stepObject);
    }
    QJsonObject object{
        {"id", id},
        {"name", name},
        {"description", description},
        {"keywords", QJsonArray::fromStringList(keywords)},
        {"triggerPhrases", QJsonArray::fromStringList(triggerPhrases)},
        {"removablePhrases", QJsonArray::fromStringList(removablePhrases)},
        {"acceptsAnyInput", acceptsAnyInput},
        {"isEnabled", isEnabled},
        {"steps", stepArray},
    };
    if (globalShortcut) {
        object.insert("globalShortcut", *globalShortcut);
    }
    return object;
}

// The draft is filled locally and returned only at the end, so a throw leaves no partly read draft
// behind. Fields read with the optional readers fall back to the defaults given here; the others
// must be present.
WorkflowBuilderDraft WorkflowBuilderDraft::fromJson(const QJsonObject& object)
{
    WorkflowBuilderDraft draft;
    draft.id = JsonRead::string(object, "id");
    draft.name = JsonRead::string(object, "name");
    draft.description = JsonRead::string(object, "description");
    draft.keywords = JsonRead::stringList(object, "keywords");
    draft.triggerPhrases = JsonRead::optionalStringList(object, "triggerPhrases").value_or(QStringList());
    draft.removablePhrases = JsonRead::optionalStringList(object, "removablePhrases").value_or(QStringList());
    draft.acceptsAnyInput = JsonRead::optionalBoolean(object, "acceptsAnyInput").value_or(false);
    draft.globalShortcut = JsonRead::optionalString(object, "globalShortcut");
    draft.isEnabled = JsonRead::optionalBoolean(object, "isEnabled").value_or(true);
    for (const QJsonValue& value : JsonRead::childArray(object, "steps")) {
        const QJsonObject step = JsonRead::object(value, QStringLiteral("step"));
        const QString kindName = JsonRead::string(step, "kind");
        const std::optional<WorkflowStep::Kind> kind = fromRaw<WorkflowStep::Kind>(kindName);
        // An unknown kind rejects the whole draft; skipping the step would silently change what
        // the command does.
        if (!kind) {
            throw JsonReadError(QStringLiteral("unknown step kind \"%1\"").arg(kindName));
        }
        // The saved id is restored here instead of a new one being made, so references to a step
        // by id still hold after a reload. The values fill the step by position and must follow
        // its field order.
        draft.steps.append({JsonRead::uuid(step, "id"), *kind, JsonRead::string(step, "value"),
                            JsonRead::optionalBoolean(step, "addressWithheld").value_or(false)});
    }
    return draft;
}
