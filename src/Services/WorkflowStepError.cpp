#include "Services/WorkflowStepError.h"

QString WorkflowStepError::errorDescription() const
{
    switch (m_code) {
    case Code::fileNoSuchFile:
        return QStringLiteral("ファイルが見つかりません。");
    case Code::fileReadUnknown:
        return QStringLiteral("開けませんでした。");
    case Code::fileWriteUnknown:
        return QStringLiteral("書き込めませんでした。");
    case Code::featureUnsupported:
        return QStringLiteral("この環境ではキー操作を送れません。");
    case Code::executableLoad:
        return QStringLiteral("スクリプトが失敗を返して終了しました。");
    case Code::userCancelled:
        return QStringLiteral("制限時間内に終わらなかったため、スクリプトを止めました。");
    case Code::other:
        return m_description;
    }
    return m_description;
}
