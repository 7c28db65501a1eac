#include "Services/WorkflowExecutionError.h"

QString WorkflowExecutionError::errorDescription() const
{
    switch (m_case) {
    case stepFailed:
        return QString::number(m_index) + QStringLiteral("番目「") + m_title +
               QStringLiteral("」で停止しました。") + m_reason;
    case accessibilityRequired:
        return QStringLiteral(
                   "キー操作を含むコマンドには権限が必要です。入力文はコピーしました。Quorlin設定の「") +
               QStringLiteral("設定 ＞ ") + QStringLiteral("基本") + QStringLiteral(" ＞ ") +
               QStringLiteral("他のアプリへのキー操作") + QStringLiteral("」を開いてください。");
    case alreadyRunning:
        return QStringLiteral("別のコマンドを実行中です。完了してからもう一度実行してください。");
    }
    return {};
}

QString WorkflowRunFailure::errorDescription(AppLanguage language) const
{
    if (const auto* error = executionError()) {
        return error->errorDescription();
    }
    if (const auto* error = validationError()) {
        return error->errorDescription(language);
    }
    return QStringLiteral("コマンドの実行を取り消しました。");
}
