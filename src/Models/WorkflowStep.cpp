/*
 * Lists the step kinds from the raw-name table in the header and gives each its Japanese title, so
 * a new kind needs both a row there and a case here.
 */
#include "Models/WorkflowStep.h"

std::array<WorkflowStep::Kind, 12> WorkflowStep::allKinds()
{
    return allCasesIn(kWorkflowStepKindRaw);
}

QString WorkflowStep::title(Kind kind)
{
    // Without a default label, compilers that warn about unhandled enum values can point out a
    // kind that has no title.
    switch (kind) {
    case Kind::openURL:
        return QStringLiteral("Webページを開く");
    case Kind::openApplication:
        return QStringLiteral("アプリを開く");
    case Kind::copyText:
        return QStringLiteral("クリップボードへコピー");
    case Kind::keyboardShortcut:
        return QStringLiteral("キーボードショートカット");
    case Kind::wait:
        return QStringLiteral("指定した秒数待つ");
    case Kind::pasteText:
        return QStringLiteral("入力文を貼り付ける");
    case Kind::googleSearch:
        return QStringLiteral("ブラウザで検索");
    case Kind::saveAppleNote:
        return QStringLiteral("Appleメモに保存");
    case Kind::saveToNotion:
        return QStringLiteral("Notionへ記録");
    case Kind::createReminder:
        return QStringLiteral("リマインダーを作成");
    case Kind::createCalendarEvent:
        return QStringLiteral("予定を作成");
    case Kind::runApprovedScript:
        return QStringLiteral("承認済みスクリプト");
    }
    // Reached only by a value outside the named kinds, such as one cast from a number.
    return {};
}
