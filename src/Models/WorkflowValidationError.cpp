#include "Models/WorkflowValidationError.h"

QString WorkflowValidationError::errorDescription() const
{
    switch (m_case) {
    case unsupportedSchema:
        return QStringLiteral("未対応のコマンドバージョンです: ") + QString::number(m_version);
    case invalidIdentifier:
        return QStringLiteral("コマンドIDが不正です。");
    case emptyName:
        return QStringLiteral("コマンド名がありません。");
    case noSteps:
        return QStringLiteral("コマンドに処理がありません。");
    case unsafeScriptPath:
        return QStringLiteral("許可されたScriptsフォルダ外のスクリプトは実行できません。");
    case unsafeURL:
        return QStringLiteral("Web URLはhttp/httpsで指定してください。");
    case unsafeApplicationPath:
        return QStringLiteral("アプリは.appのパスで指定してください。");
    case invalidKeyword:
        return QStringLiteral("キーワードは英数字・ハイフン・アンダーバーで1〜24文字にしてください。");
    case invalidTriggerPhrase:
        return QStringLiteral("候補に出す言葉は1〜40文字で指定してください。");
    case tooManySteps:
        return QStringLiteral("1つのコマンドに設定できる操作は20個までです。");
    case invalidShortcut:
        return QStringLiteral("ショートカットを確認してください。通常の文字キーにはCommand、Control、Option、"
                              "Shiftのいずれかが必要です。");
    case invalidDelay:
        return QStringLiteral("待ち時間は0〜10秒で指定してください。");
    case excessiveTotalDelay:
        return QStringLiteral("1つのコマンドの待ち時間は合計30秒までです。");
    case invalidTextTemplate:
        return QStringLiteral("貼り付ける文章は5,000文字以内で指定してください。");
    }
    return {};
}
