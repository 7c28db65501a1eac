/*
 * Keeps the wording as compile-time tables and hands it out through a few small functions. Keyed
 * texts go through onboardingText(), which passes the table, key, language and arguments to
 * tableText(), so the language is settled in that call. The guide's lists take another route:
 * their functions return whole arrays of GuideEntry, and the caller picks the fields to show.
 * Nothing here changes at run time, so the functions can be called in any order. The keyed rows
 * follow the order of the enum in the header, which OnboardingTexts::isInKeyOrder() checks.
 */
#include "Views/Onboarding/OnboardingText.h"

#include "Models/TextTable.h"

namespace {

using OnboardingEntry = TextEntry<OnboardingText>;
using T = OnboardingText;

// clang-format off
constexpr OnboardingEntry kOnboardingTexts[] = {
    {T::launchTitle, "呼び出す", "Open"},
    {T::launchHeadline, "キーひとつで、いつでも呼び出す", "One key opens it, anytime"},
    {T::launchBody, "どのアプリを使っているときでも、呼び出しキーを1回押すとQuorlinの入力欄が開きます。", "Whatever app you are in, one press of the hot key opens Quorlin’s search field."},
    {T::findTitle, "探して開く", "Find and Open"},
    {T::findHeadline, "打つだけで、アプリもサイトも開く", "Just type to open apps and sites"},
    {T::findBody, "名前の一部を打つだけで候補が出ます。右のラベルの色で、アプリ・Webサイト・コマンドがひと目で分かります。かなのままでも英字のアプリが見つかります。", "Type part of a name and results appear. The colour of the label on the right tells apps, websites and commands apart at a glance. Apps with Latin names are found even while you type kana."},
    {T::filterTitle, "種類で絞る", "Filter by Kind"},
    {T::filterHeadline, "タグで、出す種類を選ぶ", "Pick the kinds to show with the chips"},
    {T::filterBody, "検索欄の下のタグを押すと、その種類を結果に出すか出さないかを切り替えられます。選んだ状態は、次に開いたときも同じです。", "Press a chip under the search field to show or hide that kind in the results. Your choice stays the same the next time you open it."},
    {T::filesTitle, "ファイルとフォルダ", "Files and Folders"},
    {T::filesHeadline, "ファイルもフォルダも、貼って開く", "Paste a path to open files and folders"},
    {T::filesBody, "名前の一部でも、コピーしたフォルダのパスでも見つかります。AIが教えてくれた場所を、そのまま貼って開けます。", "Find them by part of a name or by a folder path you copied. A location an AI gave you can be pasted and opened as it is."},
    {T::websitesTitle, "サイトとキー", "Sites and Keys"},
    {T::websitesHeadline, "よく使うサイトとキーを、登録しておく", "Register your favourite sites and keys"},
    {T::websitesBody, "よく見るページを登録すると、短い言葉で開けます。アプリ・サイト・コマンドには、好きなショートカットキーも割り当てられます。", "Register the pages you visit often and open them with a short word. Apps, sites and commands can also have a shortcut key of your choice."},
    {T::commandsTitle, "コマンドと予定", "Commands and Events"},
    {T::commandsHeadline, "いつもの手順と予定を、ひとことで", "Routines and events in a word"},
    {T::commandsBody, "決まった手順をコマンドにまとめて、名前で呼び出せます。予定・リマインダー・メモは、短い合図に続けて書くだけで登録できます。", "Bundle fixed steps into a command and run it by name. Events, reminders and notes are saved by writing them after a short call word."},
    {T::permissionsTitle, "使ってみる", "Try It"},
    {T::permissionsHeadline, "準備完了。さっそく使ってみましょう", "All set. Let’s try it"},
    {T::permissionsBody, "基本の検索に追加の許可はいりません。予定の登録やキー操作を使うときだけ、設定場所へ案内します。", "Basic search needs no extra permission. Only when you save events or send keys are you shown where to allow it."},
    {T::quickStart, "QUICK START", nullptr},
    {T::privacyFooter, "ログイン不要・基本はMac内", "No sign-in; the basics stay on your Mac"},
    {T::stepCounter, "%1 / %2", nullptr},
    {T::skip, "スキップして始める", "Skip and Start"},
    {T::back, "戻る", "Back"},
    {T::next, "次へ", "Next"},
    {T::setUpPermissions, "必要な権限を設定する", "Set Up Permissions"},
    {T::tryIt, "使ってみる", "Try It"},
    {T::siteKeyCaption, "ランチャーを開かずに、キーだけで開く", "Opens with the key alone, no launcher needed"},
    {T::commandStepOpen, "メモアプリを開く", "Open the notes app"},
    {T::commandStepPaste, "日報のひな形を貼る", "Paste the daily report template"},
    {T::commandStepStop, "貼ったところで止める", "Stop after pasting"},
    {T::callWordReminder, "リマインダー", "Reminder"},
    {T::callWordCalendar, "カレンダー", "Calendar"},
    {T::callWordNotes, "Appleメモ", "Apple Notes"},
    {T::callWordExample, "例：「r 明日 牛乳を買う」", "Example: “r 18:00 buy milk”"},
    {T::permissionSearch, "アプリ・Web・ファイル検索", "App, web and file search"},
    {T::permissionSearchStatus, "許可なしで利用可能", "Works without permission"},
    {T::permissionCalendar, "カレンダー・リマインダー", "Calendar and reminders"},
    {T::permissionCalendarStatus, "使うときに確認", "Asked when first used"},
    {T::permissionKeys, "別アプリへのキー操作", "Keys sent to other apps"},
    {T::permissionKeysStatus, "設定画面へ案内", "We’ll show you where"},
    {T::sampleLatinMatch, "英字の o としても検索", "Also matches the letter o"},
    {T::sampleNewsPage, "お知らせページ", "News Page"},
    {T::sampleThankYouDraft, "お礼メールの下書き", "Thank-you Email Draft"},
    {T::sampleWeeklyReport, "週次レポート", "Weekly Report"},
    {T::sampleProposalFolder, "2026_提案書", "2026_Proposal"},
    {T::sampleProposalFile, "2026_提案書_最終.pdf", "2026_Proposal_Final.pdf"},
    {T::sampleDailyReport, "日報", "Daily Report"},
    {T::launcherPrompt, "何を開きますか？", "What would you like to open?"},
    {T::commandCaption, "コマンド", "Command"},
    {T::stepNumber, "%1.", nullptr},
    {T::readyTitle, "これで準備はおしまいです", "You’re all set"},
    {T::readyDetail, "呼び出しキーを押して、アプリの名前を打ってみてください。", "Press the hot key and type the name of an app."},
    {T::noteClash, "%1 は macOS の「%2」と同じキーなので、Quorlin ではなくそちらが開くことがあります。", "%1 is also macOS “%2”, so it may open that instead of Quorlin."},
    {T::noteExplanation, "%1 で使いたいときは、システム設定 → キーボード →「キーボードショートカット…」→「%2」で、そのチェックを外してください。外しても Spotlight はメニューバーの虫めがねから使えます。", "To keep %1 for Quorlin, turn off the macOS shortcut: System Settings → Keyboard → Keyboard Shortcuts… → %2. Spotlight itself still works from the menu bar."},
    {T::listSpotlight, "Spotlight", nullptr},
    {T::listInputSources, "入力ソース", "Input Sources"},
    {T::openSystemSettings, "システム設定を開く", "Open System Settings"},
    {T::checkAgain, "もう一度確かめる", "Check again"},
    {T::useFreeKey, "%1 に変える", "Use %1"},
    {T::faqClash, "いまの呼び出しキー %1 は、macOS の「%2」と同じキーです。", "Your launcher key %1 is also used by macOS “%2”."},
    {T::faqNoClash, "いまの呼び出しキー %1 は、macOS のショートカットとぶつかっていません。", "Your launcher key %1 doesn’t overlap a macOS shortcut."},
    {T::faqTitle, "よくある質問", "Frequently Asked Questions"},
    {T::faqHotKeyQuestion, "呼び出しキーを押しても Quorlin が開かない", "Quorlin doesn’t open when I press the hot key"},
    {T::faqHotKeyAnswer, "macOS の Spotlight と同じキー（⌘ Space）を使っていると、Spotlight が先に開きます。どちらかのキーを変えてください。Spotlight のキーを外すには、システム設定 → キーボード →「キーボードショートカット…」→「Spotlight」→「Spotlight検索を表示」のチェックを外します。外しても、Spotlight はメニューバーの虫めがねから使えます。Spotlight そのもの（検索の索引）は止めないでください。Quorlin のファイル検索も Spotlight の索引を使っています。", "If you use the same key as macOS Spotlight (⌘ Space), Spotlight opens first. Change one of the two keys. To free Spotlight’s key, go to System Settings → Keyboard → Keyboard Shortcuts… → Spotlight and turn off “Show Spotlight search”. Spotlight still works from the magnifying glass in the menu bar. Don’t turn off Spotlight itself (its search index): Quorlin’s file search uses that index too."},
    {T::faqQuitQuestion, "起動中のアプリを終了・再起動したい", "I want to quit or restart a running app"},
    {T::faqQuitAnswer, "ランチャーで起動中のアプリの右にある「⋯」から「終了」「再起動」を選べます。「終了」と入力すると、起動中のアプリが一覧で出ます。終了は macOS の通常の終了と同じで、保存していない書類があれば、そのアプリが保存するかを尋ねます。", "In the launcher, choose Quit or Restart from the “⋯” to the right of a running app. Typing “終了” lists the running apps. Quitting is the same as quitting normally on macOS: if there are unsaved documents, the app asks whether to save them."},
    {T::faqPermissionsQuestion, "予定・リマインダー・メモ・キー操作だけが動かない", "Only events, reminders, notes or key actions don’t work"},
    {T::faqPermissionsAnswer, "その機能の権限が許可されていない可能性があります。下の「権限を確認」から、カレンダー・リマインダー・メモ・キー操作（アクセシビリティ）の状態を確かめてください。基本の検索と起動は、追加の権限なしで使えます。", "That feature’s permission may not be granted. Use “Check Permissions” below to see the state of Calendar, Reminders, Notes and key actions (Accessibility). Basic search and launching work without extra permissions."},
    {T::faqSharedQuestion, "読み込んだコマンドが、貼り付けや送信までしてくれない", "An imported command doesn’t paste or send"},
    {T::faqSharedAnswer, "ほかの人から受け取ったコマンドは、安全のため、ほかのアプリへ文字やキーを自動で送りません。貼り付ける文章をクリップボードにコピーして止まるので、入れたい欄で ⌘V を押し、送信はご自身で行ってください。自分で作ったコマンドは、これまでどおり最後まで動きます。", "For safety, commands received from other people never send text or keys to other apps on their own. They copy the text to paste to the clipboard and stop: press ⌘V in the field you want and send it yourself. Commands you made yourself run to the end as before."},
    {T::faqUpdateQuestion, "新しい版の入れ方", "How to install a new version"},
    {T::faqUpdateAnswer, "「新しい版があります」のお知らせで「ダウンロード」を押すと、Quorlin が開発元の署名を確かめてからファイルを開きます。開いた画面で Quorlin を「アプリケーション」へドラッグして置き換えてください。登録した内容・設定はそのまま使えます。", "Press “Download” in the “A new version is available” notice: Quorlin checks the developer’s signature before opening the file. In the window that opens, drag Quorlin to Applications to replace it. What you registered and your settings stay as they are."},
    {T::guideFirstTime, "初めての方へ", "Getting Started"},
    {T::guideTutorialTitle, "7ステップでできることを確認", "See what Quorlin does in 7 steps"},
    {T::guideTutorialDetail, "呼び出し方、検索と種別タグ、ファイルとフォルダ、サイトとキー、コマンドと予定を、動く見本で確認できます。", "Opening, search and kind chips, files and folders, sites and keys, commands and events, shown with moving examples."},
    {T::guideShowTutorial, "チュートリアルを見る", "Show Tutorial"},
    {T::guideChangeHotKey, "呼び出しキーを変更", "Change Hot Key"},
    {T::guideSetDestinations, "予定・メモの保存先を設定", "Choose Where Events and Notes Go"},
    {T::guideBasics, "基本操作", "Basics"},
    {T::guideMakeCommand, "コマンドを作る", "Create a Command"},
    {T::guideHistory, "バージョン履歴", "Version History"},
    {T::guideCurrentVersion, "v%1（現在）", "v%1 (current)"},
    {T::calendarBadge, "カレンダー：%1", "Calendar: %1"},
    {T::reminderBadge, "リマインダー：%1", "Reminders: %1"},
    {T::keysAllowed, "キー操作：許可済み", "Key control: allowed"},
    {T::keysNotAllowed, "キー操作：未許可", "Key control: not allowed"},
};

// Each row reads symbol name, Japanese title, Japanese detail, English title, English detail. All
// five are plain character pointers, so a swapped pair still compiles. The count 6 is part of the
// type and is repeated by guideUsageRows() here and in the header, so adding a row means changing
// it in all three places. A seventh row under the old count does not compile, but a removed row
// does: the last element is then left with null pointers for its texts. The outer braces belong to
// std::array, the inner ones to the array it wraps.
constexpr std::array<GuideEntry, 6> kUsageRows{{
    {"magnifyingglass", "検索・起動", "入力し、上下キーで選び、Returnで実行します。", "Search and Open", "Type, choose with the Up and Down keys, and press Return."},
    {"bolt.fill", "日本語入力中の英字アプリ検索", "「お」と表示されても、英字の「o」としてアプリ名を同時に検索します。", "Latin App Names While Typing Japanese", "Even when “お” is shown, apps are also searched as if you typed the letter “o”."},
    {"globe", "Google検索", "設定の「基本」で、検索結果を開くブラウザを選べます。", "Google Search", "Choose the browser that opens search results under General › Web Search in Settings."},
    {"pin", "ピン留め", "よく使うアプリやWebサイトを、入力前の画面へ固定します。", "Pinned Items", "Keep apps and websites you use often on the screen shown before you type."},
    {"command.square", "コマンド", "短い言葉から、複数の操作を順番に実行します。", "Commands", "Run several steps in order from a short word."},
    {"note.text", "Appleメモ", "思いついた内容を、指定したAppleメモのフォルダへ保存します。", "Apple Notes", "Save what comes to mind into the notes folder you chose."},
}};

// Carries no version number of its own, unlike the rows of kReleaseNotes, so the running version
// has to be shown from elsewhere; guideCurrentVersion, "v%1 (current)", has a place for it. Moving
// this text into the history takes a new row with its version as the title, and the count 16 then
// has to grow in the array, in guideReleaseNotes() and in the header.
constexpr const char* kCurrentNote = "ファイルとフォルダもピン留めできるようにしました。検索で見つけたファイルやフォルダの右のピンを押すと、入力欄が空のときの「ピン留め」に並びます。移動したり消したりしたファイルは表示されません（元の場所に戻すとまた出ます）。";

// Newest version first, from v1.1.5 down to v0.12.0; the order is only that of the rows, as
// nothing here sorts them, so a new entry belongs at the top. The version string sits in the title
// field and the Japanese note in the detail field. The initialisers stop there, which leaves
// englishTitle and englishDetail at their nullptr defaults. Code that handles these rows together
// with kUsageRows must therefore test the English fields before building a string from them. As
// with the usage rows, too few entries would compile and leave null titles at the end.
constexpr std::array<GuideEntry, 16> kReleaseNotes{{
    {"", "v1.1.5", "検索欄の「Folder」と「タグ」のあいだに「種類」を追加しました。PDF・画像・テキスト・スライドなどを選ぶと、その種類のファイルだけを探せます。何も打たずに選ぶと、その種類の最近のファイルが新しい順に並びます。ファイルの右のラベルは「PDF」「PNG」のように拡張子で、種類ごとに色分けしました。ファイル名の「_」や「-」を省いて打っても見つかるようにしました。KeynoteやPagesの書類も、フォルダではなくファイルとして出ます。起動中のアプリの右の「⋯」から、終了と再起動ができるようになりました（Enterはこれまでどおり開きます）。呼び出しキーがSpotlightなどmacOSのキーとぶつかっているとき、起動時とチュートリアルでお知らせし、システム設定を開くか別のキーに変えられるようにしました。新しく入れた方は、ぶつからないキー（⌥ Space）から始まります。設定の「使い方」によくある質問を追加しました。"},
    {"", "v1.1.3", "安全性を高めました。読み込んだ（共有）コマンドは、他のアプリへ文字やキーを自動で送らず、貼り付ける文章をコピーして止まります（貼り付けと送信はご自身で）。読み込む前と初めて実行する前に、全手順を省略せずに確かめられます。「新しい版があります」からダウンロードした版は、開発元の署名を確かめてから開きます。Webサイトのアイコンは、インターネット上の公開されたアドレスからだけ取得し、大きすぎるデータは途中で止めます。貼り付けに使う文章はクリップボードの履歴アプリに残りにくくしました。"},
    {"", "v1.1.1", "日本語入力で変換している途中に、打った文字が消えたり、Quorlinが落ちたり閉じたりすることがあったのを直しました。ひらがなやローマ字でもアプリとWebサイトが見つかるようにしました（「たーみなる」「ta-mina」でターミナル、「グーグル」「gu-guru」でGoogle Chrome、「obusidian」でObsidian）。"},
    {"", "v1.1.0", "Webサイトとアプリに「SNS」などのタグを付けられるようにしました。タグの名前で検索すると一番上に出て、検索欄の下の「タグ」で絞り込めます。Webサイトのアイコンを、そのサイトから自動で取ってこられるようにしました（設定の「Webサイト」でオフにできます）。"},
    {"", "v1.0.4", "文字を打つときに重くなることがあったのを直しました（閉じた設定画面が、打つたびに描き直されていました）。おすすめから外すマークを、削除と間違えないマークに替え、すぐ「元に戻す」で戻せるようにしました。外したものは、設定の「候補の並び順」から戻せます。"},
    {"", "v1.0.3", "チュートリアルを7ステップに作り直しました。"},
    {"", "v1.0.2", "ファイルとフォルダが、名前の一部・空白で区切った複数の言葉・コピーしたパスでも見つかるようになりました。候補の種別（アプリ・Web・フォルダ・コマンド）を色で見分けられ、検索欄の下のタグで出す種別を選べます。設定を整理し、「ファイルとフォルダ」と「使い方」を左のメニューに出しました。"},
    {"", "v1.0.1", "新しい版があるとき、起動時にお知らせします。"},
    {"", "v1.0.0", "最初の公開版です。初回のチュートリアル、文字だけ入れたときの候補の設定に対応しました。"},
    {"", "v0.25.5", "コマンドの起点をひとつのブロックにまとめました。ランチャーの言葉とショートカットキーの両方を設定でき、まず開くアプリ・Webサイトもここから選べます。文章を使うコマンドをショートカットキーで実行すると、コピーしてある文章を使います。"},
    {"", "v0.25.4", "日本語入力中の英字アプリ検索、起動時の入力モード、Google検索を開くブラウザの選択に対応しました。"},
    {"", "v0.18.0", "ホットキー辞書をアプリ・Webサービス別の一覧へ刷新。標準ホットキーをすべて閲覧でき、設定またはコマンドの次候補から自分のホットキーを追加できます。"},
    {"", "v0.17.0", "設定を整理。未保存コマンドの確認、アプリの実アイコン、全候補表示、Appleメモの保存先設定に対応。"},
    {"", "v0.14.2", "カード全体のドラッグ、Command＋Spaceの表示切替、固定サイドメニュー、滑らかな並び替え、ワークフロー共有に対応。"},
    {"", "v0.13.0", "長い入力文の表示、入力欄の全消去、ブロックごとの上下移動・削除、スキルからワークフローを実行する機能を追加。"},
    {"", "v0.12.0", "コマンド編集、実行履歴、カレンダー・リマインダー編集を強化。"},
}};
// clang-format on

} // namespace

// Texts with placeholders need their arguments in the order of the numbers. For stepCounter, "%1 /
// %2", that is the step and then the total. The meaning of %2 differs between similar texts: in
// noteClash it is the name of the macOS shortcut, in noteExplanation the entry to choose under
// Keyboard Shortcuts. The compiler cannot catch a mix-up, since all arguments are strings. Some
// wording also depends on the structure around it: guideTutorialTitle says 7 steps, matching the
// seven groups of title, headline and body, so adding a step means editing that text in both
// languages.
QString onboardingText(OnboardingText key, AppLanguage language, const QStringList& arguments)
{
    // The English column is nullptr in rows such as quickStart, stepCounter and listSpotlight,
    // whose text is not tied to one language. Code that reads the table directly must expect that
    // null. Rows with equal wording, such as permissionsTitle and tryIt, are separate keys, so
    // changing one leaves the other as it is.
    return tableText(kOnboardingTexts, key, language, arguments);
}

// Takes no language, because every row holds both forms; the caller chooses between title and
// englishTitle, and likewise for the detail. The reference points to static data, so it stays
// valid for the whole run and nothing is copied.
const std::array<GuideEntry, 6>& guideUsageRows()
{
    return kUsageRows;
}

// The array sits in the unnamed namespace, so other source files reach it only through this
// function. The running version's note is not among the entries; a page showing the full history
// puts guideCurrentReleaseNote() above them.
const std::array<GuideEntry, 16>& guideReleaseNotes()
{
    return kReleaseNotes;
}

// The literal is UTF-8 Japanese text and has to be decoded as such: read as Latin-1, each kana
// would turn into three wrong characters. Every call builds a new string, so the caller may keep
// or change the result freely.
QString guideCurrentReleaseNote()
{
    return QString::fromUtf8(kCurrentNote);
}

namespace OnboardingTexts {
// Gives code outside this file a way to check a table it cannot reach itself. A new key has to go
// to the same position in the enum and in the table: one placed between stepCounter and skip needs
// its row between those two rows. A misplaced row still compiles, because each row names its own
// key. The function only reports the result; onboardingText() does not consult it before a lookup.
bool isInKeyOrder()
{
    return TextTable::isInKeyOrder(kOnboardingTexts);
}
} // namespace OnboardingTexts
