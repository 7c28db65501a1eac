/*
 * Turns a stored file problem into a sentence in the asked language. text() chooses what the
 * second place of the sentence holds, according to the kind, and systemReason() supplies the words
 * where that is an error number. Both read constant tables and change nothing.
 */
#include "Models/FileProblem.h"

#include "Models/TextTable.h"

#include <cerrno>

namespace {

using ProblemKind = FileProblem::Kind;

// In these sentences %1 is the path and %2 the extra fact chosen in text(). The empty row for none
// makes an unset problem read as nothing.
constexpr TextEntry<ProblemKind> kFileProblemTexts[] = {
    {ProblemKind::none, "", ""},
    {ProblemKind::notRegular, "%1 は通常のファイルではありません（名前付きパイプ・デバイス・フォルダなど）。",
     "%1 is not a regular file (it is a named pipe, device, folder or the like)."},
    {ProblemKind::tooLarge, "%1 は大きすぎるため読み込みません。", "%1 is too large to be read."},
    {ProblemKind::notReadable, "%1 を読めませんでした（%2）。", "%1 could not be read (%2)."},
    {ProblemKind::notJSON, "%1 はJSONとして読めません（%2バイト目付近）。",
     "%1 is not valid JSON (near byte %2)."},
    {ProblemKind::unexpectedContent, "%1 の中身が想定した形になっていません。",
     "%1 does not hold what was expected (%2)."},
    {ProblemKind::notWritten, "%1 に書き込めませんでした（%2）。", "%1 could not be written (%2)."},
    {ProblemKind::folderNotMade, "フォルダ %1 を作れませんでした（%2）。",
     "The folder %1 could not be made (%2)."},
    {ProblemKind::notKeptAside, "読めない %1 を別名で残せなかったため、上書きしませんでした（%2）。",
     "The unreadable %1 could not be kept aside, so it was not written over (%2)."},
    {ProblemKind::notListed, "フォルダ %1 の中身を一覧できませんでした。",
     "The folder %1 could not be listed."},
    {ProblemKind::notDeleted, "%1 を削除できませんでした（%2）。", "%1 could not be deleted (%2)."},
    {ProblemKind::notCopied, "%1 をコピーできませんでした。", "%1 could not be copied."},
    {ProblemKind::notMovedInto, "%1 に移せませんでした。", "Could not move it into %1."},
};

// Wording for one error number; rows are found by code, so their order has no meaning.
struct SystemReason {
    int code;
    const char* japanese;
    const char* english;
};

// The first row is the program's own code, -1, which cannot collide with the system's error
// numbers because those are positive. EACCES and EPERM share their wording on purpose of display
// only: the code itself stays distinct.
constexpr SystemReason kSystemReasons[] = {
    {FileProblem::kHeldForBackup, "更新前のバックアップができるまで保存を控えています",
     "held back until the backup before the update is made"},
    {ENOENT, "見つかりません", "not found"},
    {EACCES, "権限がありません", "permission denied"},
    {EPERM, "権限がありません", "permission denied"},
    {ENOSPC, "ディスクの空きがありません", "no space left on the disk"},
    {EDQUOT, "割り当て容量を超えます", "over the disk quota"},
    {EFBIG, "ファイルの大きさの上限を超えます", "over the file size limit"},
    {EROFS, "読み出し専用の場所です", "a read-only file system"},
    {ELOOP, "たどれないリンクです（自分自身を指すリンクなど）",
     "a link that cannot be followed, such as one to itself"},
    {EISDIR, "フォルダです", "it is a folder"},
    {ENOTDIR, "途中にフォルダでないものがあります", "part of the path is not a folder"},
    {EIO, "入出力の誤りです", "an input/output error"},
    {ENOTEMPTY, "空でないフォルダがあります", "a folder that is not empty is there"},
    {EEXIST, "同じ名前のものがあります", "something of that name is there"},
    {ENAMETOOLONG, "名前が長すぎます", "the name is too long"},
    {EBUSY, "使用中です", "it is busy"},
    {EMFILE, "開いているファイルが多すぎます", "too many open files"},
};

} // namespace

QString FileProblem::systemReason(int code, AppLanguage language)
{
    for (const SystemReason& reason : kSystemReasons) {
        if (reason.code == code) {
            return TextTable::pick(reason.japanese, reason.english, language, {});
        }
    }
    // Zero means that no error number was recorded, so it gets words of its own and not “system
    // error 0”.
    if (code == 0) {
        return TextTable::pick("理由は分かりません", "no reason given", language, {});
    }
    // Numbers without a row are still shown, so a report keeps the code: 9999 reads “system error
    // 9999”.
    return TextTable::pick("システムのエラー番号 %1", "system error %1", language, {QString::number(code)});
}

QString FileProblem::text(AppLanguage language) const
{
    QString second;
    switch (kind) {
    case Kind::notJSON:
        // An unknown offset is stored as -1; clamping shows it as byte 0, never as a negative
        // position.
        second = QString::number(std::max<qint64>(offset, 0));
        break;
    case Kind::unexpectedContent:
        // Only the English sentence has a %2 for this kind, so the reader's words do not appear in
        // the Japanese one.
        second = detail;
        break;
    case Kind::notReadable:
    case Kind::notWritten:
    case Kind::folderNotMade:
    case Kind::notKeptAside:
    case Kind::notDeleted:
        second = systemReason(code, language);
        break;
    case Kind::none:
    case Kind::notRegular:
    case Kind::tooLarge:
    case Kind::notListed:
    case Kind::notCopied:
    case Kind::notMovedInto:
        // These sentences name only the path, so the second argument stays empty.
        break;
    }
    return tableText(kFileProblemTexts, kind, language, {path, second});
}
