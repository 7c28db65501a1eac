// The trigger matcher. An input is a command and a query, one field a line:
//   name / keywords / trigger phrases / removable phrases (lists split at "|") / the query (the
//   rest, new lines included). A first line starting with "*" makes the command take any input.
#include "Core/Workflow/WorkflowTriggerMatcher.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = Fuzz::text(data, size).split(QLatin1Char('\n'));
    auto line = [&](qsizetype index) { return index < lines.size() ? lines.at(index) : QString(); };
    auto list = [&](qsizetype index) { return line(index).split(QLatin1Char('|'), Qt::SkipEmptyParts); };

    WorkflowDefinition definition;
    definition.id = QStringLiteral("user.fuzz");
    definition.name = line(0);
    if (definition.name.startsWith(QLatin1Char('*'))) {
        definition.acceptsAnyInput = true;
        definition.name.remove(0, 1);
    }
    definition.keywords = list(1);
    definition.triggerPhrases = list(2);
    definition.removablePhrases = list(3);
    const QString query = lines.mid(4).join(QLatin1Char('\n'));

    const auto match = WorkflowTriggerMatcher::match(definition, query);
    if (match) {
        Fuzz::check(match->triggerHitCount >= 0 && match->triggerHitCount <= definition.triggerPhrases.size(),
                    "trigger matcher: more trigger hits than trigger phrases", query.toUtf8());
    }
    return 0;
}
