#pragma once

#include "Models/AppLanguage.h"
#include "Platform/ClipboardTextReader.h"

#include <QClipboard>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ClipboardPasteRead;
class QDropEvent;
class QLineEdit;
class QMimeData;
class QUrl;
class QWidget;

// The one path pasted and dropped text takes into every editable field of the program.
//
// Text that arrives from the clipboard or a drop is shaped for the field before it goes in: a
// one-line field takes one line (line breaks, tabs and other control characters become spaces), a
// multi-line field keeps its lines but no other control characters, and a text longer than the
// field can still hold is cut to what it holds. Nothing pasted (no clipboard owner, an empty
// clipboard) changes nothing: a selection stays as it was.
//
// A paste is one undo step, as Qt's own paste is: undone alone, apart from the typing before and
// after it. A paste that was cut to the field's limit, or that a full field refused, is told where
// the field shows its messages.
//
// Multi-line fields are SafePasteTextEdit, which calls `shaped` itself. Line edits are Qt's own, so
// an application-wide filter takes their paste keys, their context menu (the program's own, see
// TextEditMenu), a middle click and a drop, and sends each through `insert`; it takes the paste keys
// of spin boxes and editable combo boxes too, whose line edits Qt hands the keys to directly, and
// the context menu of spin boxes (date and time edits among them), which Qt makes from their line
// edits' own.
// Another program's clipboard or selection comes over on a worker for every one of them, with the
// keys typed meanwhile kept for after it (ClipboardPasteRead): the window never waits for it.
namespace TextPaste {

// What became of a paste's text, when the user is to be told.
enum class Cut {
    none,            // all of it went in (or there was nothing)
    shortened,       // only what the field still holds went in
    refused,         // the field was full: nothing went in
    unreadableBytes, // all of it went in, but some characters could not be read
    notAnswered,     // the program holding the clipboard did not hand its text over in time
    ownerGone,       // the program holding the clipboard went away while handing it over
    dropNotAnswered, // the program dragged from did not hand what it dropped over in time
    dropSourceGone,  // the program dragged from went away while handing it over
    // the program dragged from refused to hand over what it dropped (or had let go of it)
    dropNotHandedOver,
    droppedForTyping, // the user went on typing before the text came: the paste was dropped
};

struct Shape {
    bool oneLine = true;
    // Most the field holds, in UTF-16 units (counted in user-perceived characters when
    // `countsCharacters`), and what it holds now outside the selection the paste replaces.
    qsizetype maximumLength = 0;
    qsizetype keptLength = 0;
    bool countsCharacters = false;
    // Multi-line fields only: the longest line the field takes (0: any).
    qsizetype maximumLineLength = 0;
};

// The text to insert; empty when nothing should change. `cut`, when given, says whether the text
// was shortened or refused for the field's limits.
QString shaped(const QString& text, const Shape& shape, Cut* cut = nullptr);

// The clipboard's text, or nothing when nobody owns the clipboard.
QString clipboardText(QClipboard::Mode mode = QClipboard::Clipboard);

// Where every field reads another program's clipboard off the main thread (none: they ask the
// toolkit, on the main thread). Set once, at start.
void setClipboardReader(std::shared_ptr<ClipboardTextReader> reader);
// The reader for `selection` now: none when none is set, or when the program itself holds it (the
// toolkit hands its own text over at once).
std::shared_ptr<ClipboardTextReader>
clipboardReader(ClipboardTextReader::Selection selection = ClipboardTextReader::Selection::clipboard);
// Whether a paste of `selection` may bring something: asked of the display server alone (who holds
// it), never of the program holding it, so that a menu opens at once whatever that program does.
bool canPaste(ClipboardTextReader::Selection selection);
// The selection `source` is the toolkit's object for, when another program holds it and a reader
// is set: its text is then to be read on a worker, never asked of `source` on the main thread.
std::optional<ClipboardTextReader::Selection> heldByAnotherProgram(const QMimeData* source);

// Pastes `text` into the line edit over its selection, as one undo step; false (and nothing
// changed) when the shaped text is empty or the field is read-only. A cut is told (`tellCut`), and
// when nothing was cut, `unreadableBytes` (some of the text could not be read).
bool insert(QLineEdit& field, const QString& text, bool unreadableBytes = false);
// Pastes the clipboard's text (or the selection's) into the line edit at its caret, as its paste
// keys do: another program's text comes over on a worker and goes in when it is here.
void pasteInto(QLineEdit& field, ClipboardTextReader::Selection selection);
// Puts the text a drop brings into the line edit at its caret, as a paste. Another program's text
// (`fromAnotherProgram`) comes over on a worker and goes in when it is here: the drop is answered at
// once.
void dropInto(QLineEdit& field, const QMimeData& data, bool fromAnotherProgram);
// Starts reading what another program's drag is dropping (`selection`: drag, or draggedFiles) through
// `read`, and returns at once: the request is out to the dragging program before the handler answers
// the drop (that program may let go of what it dropped once it is), and its answer is waited for on a
// worker, until the reader's deadline at most. `arrived` takes the text, unless the read's field is
// gone or hidden by then; a failure is told at the read's field. A drop read through `read` while
// another is awaited takes that one's place. False, and nothing read, when no reader is set: the
// toolkit's object is then asked instead.
bool readDrop(ClipboardPasteRead& read, ClipboardTextReader::Selection selection,
              std::function<void(const QString& text, bool unreadableBytes)> arrived);
// Answers a drag or a drop over a place whose data is read after the handler returns: another
// program's is taken as a Copy, never as the Move it may propose, since that program may delete its
// original once it has the answer, and the read may yet come late or fail; one that offers no Copy
// is refused (false). The program's own drags keep the action they propose.
bool acceptKeepingTheOriginal(QDropEvent& event);
// Whether a drag brings files' addresses: told by the forms it offers, which the toolkit knows
// without asking the dragging program.
bool offersFiles(const QMimeData* data);
// Another program's drop of files on `target`: their addresses are read as drops of text are, and
// true is returned at once; `arrived` takes them later, unless `target` is gone or hidden by then
// (a failure, or a drop that brought no address, is told at `target`). A newer drop on `target` takes
// the place of one still awaited. False for the program's own drag, a drag of no files, or when no
// reader is set: the files are then at hand (filesAtHand).
bool readDroppedFiles(QWidget& target, const QDropEvent& event,
                      std::function<void(const QList<QUrl>& files)> arrived);
// The addresses of the files a drop brings, from the toolkit (none when it brings no files): the
// program's own drag's, or another program's where no reader is set.
QList<QUrl> filesAtHand(const QDropEvent& event);
// The addresses a URI list holds, one a line; comment lines ("#") and blank lines are skipped.
QList<QUrl> urisOf(const QString& uriList);
// Whether another program's text is still coming over for the line edit.
bool isReading(const QLineEdit& field);

// Pastes the clipboard's text into `widget` as its paste keys do: a line edit, a SafePasteTextEdit,
// or a spin box or combo box (into its line edit, when it has an editable one). False when the
// widget is of none of these kinds, which paste their own way.
bool paste(QWidget& widget);

// The message for what became of a paste, in `language`; empty for Cut::none.
QString cutMessage(Cut cut, AppLanguage language);
// Makes `tell` the place where a cut paste into `area` or any field inside it is told (the nearest
// such area of the field wins): a view hands it to its message line.
void setCutTeller(QWidget& area, std::function<void(Cut)> tell);
// Tells that a paste into `field` was cut: to the teller of the nearest area around it, or, where
// there is none, in a tool tip at the field in the language set below.
void tellCut(QWidget& field, Cut cut);
// While one lives, what pastes tell waits, and is told, in order, when the last one goes: the keys
// typed while a paste's text came over go in first, and the word told after them stays until the
// user's own next change, as a word about a paste at once does.
class HeldTells {
public:
    HeldTells();
    ~HeldTells();
    HeldTells(const HeldTells&) = delete;
    HeldTells& operator=(const HeldTells&) = delete;
};
// The interface language for the tool tip above.
void setLanguage(AppLanguage language);

// Sends every line edit's paste through `insert`. Idempotent; needs the QApplication.
void installApplicationWide();

} // namespace TextPaste
