/*
 * Walks a command's steps once, keeping the last step that later keys must wait for and the
 * seconds waited since, and reports the key and paste steps that come too soon after it.
 */
#include "Core/Workflow/WorkflowTimingAdvisor.h"

#include "Core/Workflow/WorkflowValidator.h"

#include <QLocale>

#include <optional>

QString WorkflowTimingWarning::identity() const
{
    // The step number keeps two warnings with the same reason apart, and the shortest number form
    // writes 0.8 as "0.8" without padding.
    return QString::number(stepIndex) + QLatin1Char('-') +
           QString::number(requiredDelay, 'g', QLocale::FloatingPointShortest) + QLatin1Char('-') + reason;
}

namespace WorkflowTimingAdvisor {

namespace {

struct Anchor {
    double delay;
    QString reason;
};

// A wait value that is no number counts as no wait.
double waitValue(const QString& value)
{
    return WorkflowValidator::waitNumber(value).value_or(0);
}

} // namespace

QList<WorkflowTimingWarning> warnings(const WorkflowDefinition& definition)
{
    using Kind = WorkflowStep::Kind;
    std::optional<Anchor> anchor;
    double waited = 0;
    QList<WorkflowTimingWarning> found;
    const auto test = [&](int step) {
        // The small margin absorbs rounding in the sum: waits of 0.1 and 0.7 add up to just under
        // 0.8 and still satisfy an anchor of 0.8.
        if (anchor && anchor->delay > waited + 0.0001) {
            found.append({step, anchor->delay, waited, anchor->reason});
        }
    };
    for (qsizetype i = 0; i < definition.steps.size(); ++i) {
        const WorkflowStep& step = definition.steps[i];
        switch (step.kind) {
        case Kind::openURL:
            anchor = Anchor{1.2, QStringLiteral("Webページの読み込み")};
            waited = 0;
            break;
        case Kind::openApplication:
            anchor = Anchor{0.8, QStringLiteral("アプリの起動")};
            waited = 0;
            break;
        case Kind::wait:
            waited += waitValue(step.value);
            break;
        case Kind::keyboardShortcut:
            // Tested before this key becomes the anchor; the other way round it would be measured
            // against its own 0.3 seconds with nothing waited.
            test(int(i + 1));
            anchor = Anchor{0.3, QStringLiteral("直前の画面切替")};
            waited = 0;
            break;
        case Kind::pasteText:
            test(int(i + 1));
            // After a paste there is nothing left to wait for until the next open or key step.
            anchor.reset();
            waited = 0;
            break;
        default:
            break;
        }
    }
    return found;
}

} // namespace WorkflowTimingAdvisor
