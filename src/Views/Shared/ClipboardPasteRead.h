#pragma once

#include "Platform/ClipboardTextReader.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QEvent;
class QKeyEvent;
class QTimer;
class QWidget;

// Another program's clipboard text on its way into one field: read on a worker, since a text of
// megabytes takes its owner tens of milliseconds to hand over and an owner that is stuck takes
// until the reader's deadline. The window never waits for it, and no read waits for another: each
// has a worker of its own, and its deadline counts from the key that asked for it.
//
// Keys typed into the field meanwhile are kept and go in after the text, in order; a modifier or a
// lock pressed alone types nothing and is no typing (it goes to the field at once). When the user
// goes on typing (a key kept longer than kLongestHeldInputMs, or more than kMostHeldKeys of them)
// the late paste is dropped, the kept keys go in at once and the user is told. A change of focus (a
// click that takes it elsewhere among them; a menu opening is none), a click after
// kept keys, and a key that leaves the field or closes its window (Tab, Escape) are never held: the
// paste is dropped, the kept keys landing before what the user does next. Another window taking the
// keyboard (the launcher's panel opened by its hot key) leaves the field its focus within its own
// window, and the paste its place; typing in that other window is going on typing, and drops the
// paste with the same word as typing on in the field. A click that takes no
// focus and follows no kept key leaves the paste its place. Another paste into the
// field takes the place of the one under way without a word, and the read left behind is abandoned.
// A change of the field's text made otherwise meanwhile (the field tells of it through
// markChangedOtherwise) drops the paste quietly, and so does a field that was hidden (its window
// closed) before the text came. What became of a paste (it failed, was cut, or was dropped for
// typing) is told where the field shows its words, after the kept keys went in, so that the word
// stays until the user's own next change.
//
// Every field that pastes another program's text goes through this: the multi-line fields and the
// launcher's (SafePasteTextEdit), and Qt's line edits, spin boxes and editable combo boxes
// (through TextPaste's application-wide filter).
class ClipboardPasteRead : public QObject {
public:
    // Keys typed while the text is still coming over wait for it this long at most, and this many
    // at most: beyond, the user has gone on typing and the paste is dropped.
    static constexpr int kLongestHeldInputMs = 500;
    static constexpr qsizetype kMostHeldKeys = 16;

    // The text, once here: whether some of its bytes could not be read (now U+FFFD).
    using Arrived = std::function<void(const QString& text, bool unreadableBytes)>;

    // `keys`: the widget the field's keys come to (the field, or the spin box or combo box around
    // it), where keys are kept and given back; `field`: where what became of a paste is told. The
    // reading goes with `keys`.
    ClipboardPasteRead(QWidget& keys, QWidget& field);
    ~ClipboardPasteRead() override;

    // Reads `selection` on a worker; `arrived` takes the text unless the paste is dropped first.
    // A read already under way is dropped quietly: the paste asked for last is the one that goes in.
    void start(std::shared_ptr<ClipboardTextReader> reader, ClipboardTextReader::Selection selection,
               Arrived arrived);
    bool isReading() const { return m_serial != 0; }
    // The field's text changed otherwise than by keys kept here (the program set a text): the
    // paste under way, if any, is dropped when its text comes.
    void markChangedOtherwise();
    // Drops the paste still coming over (its text is let go when it comes), tells the user when
    // `tell`, and puts in the keys kept meanwhile.
    void drop(bool tell);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take(quint64 serial, const ClipboardTextReader::Read& read);
    void hold(const QEvent& event);
    void replayHeld();
    void endReading();
    // Whether `key`, sent to the field, takes the user out of it or closes its window.
    bool leavesTheField(const QKeyEvent& key) const;

    QPointer<QWidget> m_keys;
    QPointer<QWidget> m_field;
    QTimer* m_heldTooLong;
    // The read under way (0: none), and how many were started.
    quint64 m_serial = 0;
    quint64 m_readings = 0;
    bool m_changedOtherwise = false;
    // The field's window lost the keyboard to another window while the paste was under way.
    bool m_windowLeft = false;
    // Set once the read under way is no longer wanted: the worker lets it go.
    std::shared_ptr<std::atomic_bool> m_abandoned;
    ClipboardTextReader::Selection m_selection = ClipboardTextReader::Selection::clipboard;
    Arrived m_arrived;
    std::vector<std::unique_ptr<QEvent>> m_held;
};
