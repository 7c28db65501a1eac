#include "Models/WorkflowTransferError.h"

QString WorkflowTransferError::errorDescription() const
{
    switch (m_case) {
    case shortcutNotAllowed:
        return QStringLiteral("安全のため、共有コマンドでは「") + m_shortcut +
               QStringLiteral("」のキー操作は使えません。アプリの切り替えやシステムの操作につながるキーは、自"
                              "分で作ったコマンドでだけ使えます。");
    case invalidFile:
        return QStringLiteral("Quorlinのコマンドファイルとして読み込めませんでした。");
    case scriptImportNotAllowed:
        return QStringLiteral("安全のため、スクリプト実行を含む共有コマンドは読み込めません。");
    case terminalInputNotAllowed:
        return QStringLiteral("安全のため、ターミナルや、統合ターミナルを持つ開発ツールへ文字やキーを送る共有"
                              "コマンドは読み込めません。");
    case untargetedInputNotAllowed:
        return QStringLiteral(
            "安全のため、送り先のアプリやWebページを開く前に文字やキーを送る共有コマンドは読み込めません。貼"
            "り付けやキー操作の前に「アプリを開く」か「Webページを開く」を入れてください。");
    case fileTooLarge:
        return QStringLiteral(
            "ファイルが大きすぎるため、コマンドファイルとして読み込みませんでした。読み込めるのは1MBま"
            "でです。");
    }
    return {};
}
