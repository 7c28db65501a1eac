#pragma once

#include "Views/Shared/ClipboardPasteRead.h"
#include "Views/Shared/TextPaste.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <memory>
#include <optional>

class QTimer;

// The program's editable multi-line text field. Every way text is pasted or dropped into it (Ctrl+V,
// Shift+Insert, the context menu's Paste, a middle click, a drop) inserts plain text through one path.
//
// Qt 6.4's own paste hands the clipboard's mime object to the text control, which reads the first of
// its formats without looking whether there is one. With no clipboard owner on the X server that
// object has no formats at all, and the program ends with SIGSEGV. Here the keys read the clipboard's
// text instead, and the mime objects that still arrive (menu, middle click, drop) are only asked for
// their text, which an empty one answers with nothing. What goes in is shaped by TextPaste, the path
// every field's pasted text takes: nothing pasted changes nothing, a one-line field takes one line,
// and a text longer than the field holds is cut to its maximum length.
//
// A pasted text of many thousands of lines goes in a few thousand lines at a time, one piece at
// each turn of the event loop, so that the window never stops for the whole of it. It is still one
// undo step, and the field shows nothing of it until all of it is in, as with a paste at once. Any
// input to the program meanwhile (a key, a click, a wheel turn) lets the rest go in first, so that
// what the user does next acts on the whole text; a change of the text made otherwise meanwhile
// (the program setting another text) drops the rest.
//
// Where a clipboard reader is set (TextPaste::setClipboardReader), another program's clipboard text
// (Ctrl+V, Shift+Insert, a menu's Paste), selection (a middle click) and drops come over on a worker
// (a drop is answered at once, its text going in when it comes),
// with the keys typed meanwhile kept for after it: see ClipboardPasteRead. The text goes in where
// the caret was when it was asked for, as it arrives. A change of the text made otherwise meanwhile
// drops the paste. A paste that fails (the owner did not answer, or went away) and a text some of
// whose bytes could not be read are told where the field shows its messages.
class SafePasteTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit SafePasteTextEdit(QWidget* parent = nullptr);

public slots:
    // Pastes the clipboard's plain text at the caret; nothing when there is none or the field is
    // read-only. Hides the editor's own paste (which takes the unsafe path above).
    void paste();

signals:
    // The text changed: heard with textChanged, but never for a change that changed nothing (the
    // editor closes an edit block around a drop whose text did not come, and tells of a change all
    // the same). What takes a change as the user's edit listens here.
    void textAltered();

public:
    // What most fields hold and still answer every key at once.
    static constexpr qsizetype kDefaultMaximumLength = 100000;

    // A one-line field (a title wraps, but is one paragraph) takes pasted line breaks as spaces.
    void setSingleLine(bool singleLine) { m_singleLine = singleLine; }
    bool isSingleLine() const { return m_singleLine; }
    // The most a paste fills the field to, in UTF-16 units or, with `countsCharacters`, in
    // user-perceived characters.
    void setMaximumLength(qsizetype length, bool countsCharacters = false);
    qsizetype maximumLength() const { return m_maximumLength; }
    // The longest line a paste leaves (0: any): a longer pasted line is cut, since one line of
    // megabytes takes the text engine minutes to lay out.
    void setMaximumLineLength(qsizetype length) { m_maximumLineLength = length; }

    // The lines a long paste puts in at each turn of the event loop, and the characters (UTF-16
    // units) they hold at most: lines of thousands of characters go in fewer at a time. A piece
    // ends at the end of a line, so that a line's characters (a pair of surrogates, a character
    // made of several) never come apart, and a line longer than a piece goes in whole, as one
    // paragraph is laid out again whole at each piece that lengthens it.
    static constexpr qsizetype kPastedLinesAPiece = 4096;
    static constexpr qsizetype kPastedCharactersAPiece = 65536;
    // The first piece goes in with the key that pasted, after the clipboard's text has come over:
    // a smaller one keeps that turn short.
    static constexpr qsizetype kFirstPastedLines = 1024;
    static constexpr qsizetype kFirstPastedCharacters = 16384;
    // Keys typed while another program's text is still coming over wait for it this long at most,
    // and this many at most: beyond, the user has gone on typing and the paste is dropped.
    static constexpr int kLongestHeldInputMs = ClipboardPasteRead::kLongestHeldInputMs;
    static constexpr qsizetype kMostHeldKeys = ClipboardPasteRead::kMostHeldKeys;
    // The longest run of a text without a place to break a line that the field still wraps at word
    // boundaries: Qt's word wrapping looks for the end of the word from every line it breaks, so a
    // longer run (a token, an address, encoded data pasted whole) costs its length again for each
    // of its lines. A text holding one wraps anywhere instead, as that run does in any case.
    static constexpr qsizetype kLongestWordWrappedRun = 1000;
    // Whether a paste is still coming over or going in.
    bool isPasting() const { return m_pasting.has_value() || isReading(); }
    // Whether another program's text is still coming over.
    bool isReading() const { return m_read->isReading(); }
    // Puts in at once what is left of a paste whose text is here; one still coming over is left to
    // come (the field never waits for another program).
    void finishPaste();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Told the text the field will hold just before a paste goes in: the pasted text between what
    // stays before and after it. A field whose look follows its text (a size of font) takes it
    // here, so that a long pasted text is laid out once, not again after it is in. The parts come
    // apart: a field that needs no whole text is spared a copy of megabytes.
    virtual void pasteAboutToBeInserted(QStringView before, QStringView pasted, QStringView after)
    {
        Q_UNUSED(before);
        Q_UNUSED(pasted);
        Q_UNUSED(after);
    }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A long paste under way: its text, where the next piece starts, and whether the text was
    // changed otherwise since the last piece.
    struct Pasting {
        QString text;
        qsizetype next = 0;
        bool changedOtherwise = false;
        TextPaste::Cut cut = TextPaste::Cut::none;
        bool heldUpdates = false;
        // Some of the text's bytes could not be read: told when the text was not cut (which is told
        // instead).
        bool unreadableBytes = false;
    };

    // Reads `selection` on a worker; its text goes in at the caret as it is now.
    void startReading(std::shared_ptr<ClipboardTextReader> reader, ClipboardTextReader::Selection selection);
    // Puts a text read on a worker in at the caret as it is now (moved along by edits until it comes).
    ClipboardPasteRead::Arrived arrivalAtCaret();
    // Input to the program goes through eventFilter while a long paste is going in.
    void watchInput(bool watch);
    void insertPasted(const QString& text, bool unreadableBytes = false);
    // Puts in the next piece of the paste under way; true when it was the last.
    bool insertNextPiece();
    void endPaste();
    // Wraps the text anywhere while it holds a run longer than kLongestWordWrappedRun, else as the
    // field was set to wrap; before the document lays out a change (`position`, `added`: where).
    void fitWrapToText(int position, int removed, int added);

    bool m_singleLine = false;
    bool m_countsCharacters = false;
    qsizetype m_maximumLength = kDefaultMaximumLength;
    qsizetype m_maximumLineLength = 0;
    std::optional<Pasting> m_pasting;
    bool m_insertingPiece = false;
    // The document's content changed since it last told of a change.
    bool m_contentsAltered = false;
    // A drop from another program is under way: its text is read on the worker.
    bool m_droppingFromAnotherProgram = false;
    // The editor is handling a drop (and closing its edit block around it).
    bool m_inDrop = false;
    QTimer* m_pieces;
    ClipboardPasteRead* m_read;
};
