#include "Views/Shared/TextPaste.h"

#include "Core/TextShape.h"
#include "Models/InterfaceText.h"
#include "Views/Shared/ClipboardPasteRead.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/TextEditMenu.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

QString cutLines(const QString& text, qsizetype maximumLineLength, bool& cut)
{
    if (maximumLineLength <= 0) {
        return text;
    }
    // Most pastes have no line too long: looked over first, a text of megabytes is split into its
    // lines (and joined again) only when one is.
    const QStringView view(text);
    qsizetype start = 0;
    bool anyTooLong = false;
    while (!anyTooLong && start <= view.size()) {
        qsizetype end = view.indexOf(QLatin1Char('\n'), start);
        if (end < 0) {
            end = view.size();
        }
        anyTooLong = end - start > maximumLineLength;
        start = end + 1;
    }
    if (!anyTooLong) {
        return text;
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const qsizetype length = line.size();
        line = TextShape::cutToUnits(line, maximumLineLength);
        cut = cut || line.size() < length;
    }
    return lines.join(QLatin1Char('\n'));
}

bool takesPaste(const QLineEdit& field)
{
    return field.isEnabled() && !field.isReadOnly();
}

// The line edit a spin box or an editable combo box types into: Qt hands such a widget's keys to
// it directly, past the application's filters.
QLineEdit* innerLineEdit(QObject* watched)
{
    if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(watched)) {
        return spinBox->isReadOnly() ? nullptr
                                     : spinBox->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    }
    if (auto* comboBox = qobject_cast<QComboBox*>(watched)) {
        return comboBox->isEditable() ? comboBox->lineEdit() : nullptr;
    }
    return nullptr;
}

// A line edit's caret and selection (none: a length of 0).
struct LineEditPlace {
    int caret = 0;
    int start = -1;
    int length = 0;
};

LineEditPlace lineEditPlace(const QLineEdit& field)
{
    return {field.cursorPosition(), field.selectionStart(), field.selectionLength()};
}

// Puts the caret and selection back as they were, the caret at the same end of the selection.
void setLineEditPlace(QLineEdit& field, const LineEditPlace& place)
{
    if (place.start < 0 || place.length <= 0) {
        field.setCursorPosition(place.caret);
    } else if (place.caret == place.start) {
        field.setSelection(place.start + place.length, -place.length);
    } else {
        field.setSelection(place.start, place.length);
    }
}

// Qt's own paste closes the undo step the typing before it was in, and the one it makes itself,
// so that it is undone alone. QLineEdit has no call for that, but a move of the caret closes the
// step too: the caret goes one place aside and back, the selection as it was.
void closeUndoStep(QLineEdit& field)
{
    if (field.text().isEmpty()) {
        // Clearing an empty field changes nothing but closes the step.
        field.clear();
        return;
    }
    const LineEditPlace place = lineEditPlace(field);
    field.setCursorPosition(place.caret > 0 ? place.caret - 1 : place.caret + 1);
    setLineEditPlace(field, place);
}

// Below the caret of a field just pasted into, where the field shows it. A line edit scrolls its
// text to the caret only when it paints next, so until then the caret of a long paste reads as far
// past the field's right edge: the field is painted first (it scrolls then) where it shows, and the
// place is kept inside the field in any case.
QPoint textPasteCaretPlace(QWidget& field)
{
    if (field.isVisible()) {
        field.repaint();
    }
    const QRect caret = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect inside = field.rect();
    return {std::clamp(caret.left(), inside.left(), inside.right()),
            std::clamp(caret.bottom(), inside.top(), inside.bottom())};
}

AppLanguage& fallbackLanguage()
{
    static AppLanguage language = AppLanguage::japanese;
    return language;
}

// The teller an area holds, as a child object so that it goes with the area.
class CutTeller : public QObject {
public:
    CutTeller(QObject* area, std::function<void(TextPaste::Cut)> tell)
        : QObject(area), m_tell(std::move(tell))
    {
        setObjectName(name());
    }
    void tell(TextPaste::Cut cut) const { m_tell(cut); }

    static QString name() { return QStringLiteral("text-paste-cut-teller"); }
    static CutTeller* of(const QWidget& area)
    {
        return dynamic_cast<CutTeller*>(area.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }

private:
    std::function<void(TextPaste::Cut)> m_tell;
};

// The filter that routes line edits' pastes through TextPaste::insert.
class LineEditPasteFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every event of the application passes here: the kinds a paste comes by are told first.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        if (event->type() == QEvent::ContextMenu) {
            // A spin box's menu (a date or time edit's too) and an editable combo box's are Qt's,
            // made from their line edits' own past the application's filters: they would ask the
            // clipboard's holder, on the main thread, whether it holds text.
            auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(watched)) {
                return contextMenu(*spinBox, menuEvent,
                                   [spinBox] { return TextEditMenu::create(*spinBox, fallbackLanguage()); });
            }
            if (auto* comboBox = qobject_cast<QComboBox*>(watched)) {
                QLineEdit* inner = innerLineEdit(comboBox);
                return inner && contextMenu(*comboBox, menuEvent, [inner] {
                           return TextEditMenu::create(*inner, fallbackLanguage());
                       });
            }
        }
        if (QLineEdit* inner = innerLineEdit(watched)) {
            // Only the keys: the pointer's paste reaches the line edit itself.
            if (event->type() == QEvent::KeyPress &&
                static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
                TextPaste::pasteInto(*inner, ClipboardTextReader::Selection::clipboard);
                event->accept();
                return true;
            }
            return false;
        }
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field || !takesPaste(*field)) {
            return false;
        }
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
                TextPaste::pasteInto(*field, ClipboardTextReader::Selection::clipboard);
                event->accept();
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            return middleClick(*field, static_cast<QMouseEvent*>(event));
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return dragOver(*field, static_cast<QDragMoveEvent*>(event));
        case QEvent::Drop:
            return drop(*field, static_cast<QDropEvent*>(event));
        case QEvent::ContextMenu:
            return contextMenu(*field, static_cast<QContextMenuEvent*>(event),
                               [field] { return TextEditMenu::create(*field, fallbackLanguage()); });
        default:
            return false;
        }
    }

private:
    static bool middleClick(QLineEdit& field, QMouseEvent* event)
    {
        if (event->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) {
            return false;
        }
        // As the field itself does: the text goes in where the caret is, not over a selection.
        field.deselect();
        TextPaste::pasteInto(field, ClipboardTextReader::Selection::primary);
        event->accept();
        return true;
    }

    // Whether the drop would be another program's text read after it is answered.
    static bool isLateReadDrop(const QDropEvent& event)
    {
        const QMimeData* data = event.mimeData();
        return data && data->hasText() && !event.source();
    }

    // The field shows where another program's text would go, and the dragging program hears the
    // answer the drop will have.
    static bool dragOver(QLineEdit& field, QDragMoveEvent* event)
    {
        if (!isLateReadDrop(*event)) {
            return false;
        }
        static_cast<QObject&>(field).event(event);
        if (event->isAccepted()) {
            TextPaste::acceptKeepingTheOriginal(*event);
        }
        return true;
    }

    static bool drop(QLineEdit& field, QDropEvent* event)
    {
        const QMimeData* data = event->mimeData();
        // A drag inside the field itself moves its own text: the field does that.
        if (!data || !data->hasText() || event->source() == &field) {
            return false;
        }
        if (!TextPaste::acceptKeepingTheOriginal(*event)) {
            return true;
        }
        field.setFocus(Qt::MouseFocusReason);
        field.deselect();
        field.setCursorPosition(field.cursorPositionAt(event->position().toPoint()));
        // The toolkit knows no source for another program's drag.
        TextPaste::dropInto(field, *data, !event->source());
        return true;
    }

    // The program's own menu for the field (or the box around it): Qt's asks the clipboard's owner
    // whether it holds text, and waits on the main thread for its answer.
    static bool contextMenu(QWidget& widget, QContextMenuEvent* event, const std::function<QMenu*()>& create)
    {
        if (widget.contextMenuPolicy() != Qt::DefaultContextMenu) {
            return false;
        }
        QMenu* menu = create();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        event->accept();
        return true;
    }
};

} // namespace

namespace TextPaste {

QString shaped(const QString& text, const Shape& shape, Cut* cut)
{
    const qsizetype room = std::max<qsizetype>(0, shape.maximumLength - shape.keptLength);
    if (cut) {
        *cut = !text.isEmpty() && room == 0 ? Cut::refused : Cut::none;
    }
    if (text.isEmpty() || room == 0) {
        return {};
    }
    // Shaping a text of megabytes would itself take a while, so only a head of it is shaped: long
    // enough for the room in most texts (shaping turns CR LF into one unit; most characters are a
    // few units). A head whose shaped text still fits the room whole was too short for it (a run of
    // family emoji is 11 units a character, a letter may carry any number of marks): it grows twice
    // as long until what it holds is cut by the room or it is the whole text, so the work stays in
    // proportion to what goes in.
    qsizetype headLength = shape.countsCharacters ? room * 8 + 64 : room * 2 + 2;
    for (;;) {
        const QString head = TextShape::cutToUnits(text, headLength);
        const bool headIsCut = head.size() < text.size();
        bool linesAreCut = false;
        const QString lines = shape.oneLine
                                  ? TextShape::oneLine(head)
                                  : cutLines(TextShape::lines(head), shape.maximumLineLength, linesAreCut);
        QString result = shape.countsCharacters ? TextShape::cutToCharacters(lines, room)
                                                : TextShape::cutToUnits(lines, room);
        const bool cutByRoom = result.size() < lines.size();
        if (headIsCut && !cutByRoom) {
            headLength *= 2;
            continue;
        }
        if (cut && (headIsCut || linesAreCut || cutByRoom)) {
            *cut = result.isEmpty() ? Cut::refused : Cut::shortened;
        }
        return result;
    }
}

QString clipboardText(QClipboard::Mode mode)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || (mode == QClipboard::Selection && !clipboard->supportsSelection())) {
        return {};
    }
    // Asked for its text alone: with no owner on the X server the answer is simply empty.
    return clipboard->text(mode);
}

namespace {

std::shared_ptr<ClipboardTextReader>& installedReader()
{
    static std::shared_ptr<ClipboardTextReader> reader;
    return reader;
}

QClipboard::Mode textPasteMode(ClipboardTextReader::Selection selection)
{
    return selection == ClipboardTextReader::Selection::primary ? QClipboard::Selection
                                                                : QClipboard::Clipboard;
}

// Whether the program itself holds the clipboard (or the selection): the toolkit has its text at hand.
bool ownsTextPasteMode(const QClipboard& clipboard, QClipboard::Mode mode)
{
    return mode == QClipboard::Selection ? clipboard.ownsSelection() : clipboard.ownsClipboard();
}

QString lineEditPasteReadName()
{
    return QStringLiteral("text-paste-clipboard-read");
}

// The widget a line edit's keys come to: a spin box or combo box for the line edit inside it.
QWidget& lineEditKeys(const QLineEdit& field)
{
    QWidget* box = field.parentWidget();
    if (box && innerLineEdit(box) == &field) {
        return *box;
    }
    return const_cast<QLineEdit&>(field);
}

ClipboardPasteRead* existingLineEditPasteRead(const QLineEdit& field)
{
    return dynamic_cast<ClipboardPasteRead*>(
        lineEditKeys(field).findChild<QObject*>(lineEditPasteReadName(), Qt::FindDirectChildrenOnly));
}

// The reading of another program's text for a line edit: one for each field, made at its first paste.
ClipboardPasteRead& lineEditPasteRead(QLineEdit& field)
{
    if (ClipboardPasteRead* read = existingLineEditPasteRead(field)) {
        return *read;
    }
    auto* read = new ClipboardPasteRead(lineEditKeys(field), field);
    read->setObjectName(lineEditPasteReadName());
    QObject::connect(&field, &QLineEdit::textChanged, read, [read] { read->markChangedOtherwise(); });
    return *read;
}

} // namespace

void setClipboardReader(std::shared_ptr<ClipboardTextReader> reader)
{
    installedReader() = std::move(reader);
}

std::shared_ptr<ClipboardTextReader> clipboardReader(ClipboardTextReader::Selection selection)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || ownsTextPasteMode(*clipboard, textPasteMode(selection))) {
        return nullptr;
    }
    return installedReader();
}

bool canPaste(ClipboardTextReader::Selection selection)
{
    const QClipboard::Mode mode = textPasteMode(selection);
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || (mode == QClipboard::Selection && !clipboard->supportsSelection())) {
        return false;
    }
    if (const std::shared_ptr<ClipboardTextReader> reader = clipboardReader(selection)) {
        return reader->hasOwner(selection);
    }
    // The program's own text (or no reader, off X): the toolkit has it at hand.
    return !clipboardText(mode).isEmpty();
}

std::optional<ClipboardTextReader::Selection> heldByAnotherProgram(const QMimeData* source)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!source || !clipboard || !installedReader()) {
        return std::nullopt;
    }
    // Asking the toolkit for its object asks the display server who holds the selection, not the
    // holder: the object's formats are what would be asked of the holder.
    for (const ClipboardTextReader::Selection selection :
         {ClipboardTextReader::Selection::clipboard, ClipboardTextReader::Selection::primary}) {
        const QClipboard::Mode mode = textPasteMode(selection);
        if ((mode == QClipboard::Clipboard || clipboard->supportsSelection()) &&
            !ownsTextPasteMode(*clipboard, mode) && clipboard->mimeData(mode) == source) {
            return selection;
        }
    }
    return std::nullopt;
}

namespace {

// Puts a text read for the line edit where its caret and selection are now: the keys typed meanwhile
// are kept, but a click may still move the caret.
ClipboardPasteRead::Arrived lineEditArrival(QLineEdit& field)
{
    const LineEditPlace place = lineEditPlace(field);
    return [target = QPointer<QLineEdit>(&field), place](const QString& text, bool unreadableBytes) {
        if (target) {
            setLineEditPlace(*target, place);
            TextPaste::insert(*target, text, unreadableBytes);
        }
    };
}

} // namespace

void pasteInto(QLineEdit& field, ClipboardTextReader::Selection selection)
{
    if (!takesPaste(field)) {
        return;
    }
    std::shared_ptr<ClipboardTextReader> reader = clipboardReader(selection);
    if (!reader) {
        // Takes the place of another program's text still coming over.
        if (ClipboardPasteRead* read = existingLineEditPasteRead(field)) {
            read->drop(false);
        }
        insert(field, clipboardText(textPasteMode(selection)));
        return;
    }
    lineEditPasteRead(field).start(std::move(reader), selection, lineEditArrival(field));
}

bool readDrop(ClipboardPasteRead& read, ClipboardTextReader::Selection selection,
              std::function<void(const QString& text, bool unreadableBytes)> arrived)
{
    std::shared_ptr<ClipboardTextReader> reader = installedReader();
    if (!reader) {
        return false;
    }
    // The toolkit would ask the dragging program on the main thread, and wait for it. The read goes
    // with its field: what comes for a field gone meanwhile is let go unread.
    read.start(std::move(reader), selection, std::move(arrived));
    return true;
}

void dropInto(QLineEdit& field, const QMimeData& data, bool fromAnotherProgram)
{
    if (!takesPaste(field)) {
        return;
    }
    if (fromAnotherProgram &&
        readDrop(lineEditPasteRead(field), ClipboardTextReader::Selection::drag, lineEditArrival(field))) {
        return;
    }
    insert(field, data.text());
}

bool acceptKeepingTheOriginal(QDropEvent& event)
{
    // The toolkit knows no source for another program's drag.
    if (event.source()) {
        event.acceptProposedAction();
        return true;
    }
    if (!(event.possibleActions() & Qt::CopyAction)) {
        event.setDropAction(Qt::IgnoreAction);
        event.ignore();
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

bool offersFiles(const QMimeData* data)
{
    // Looks at the offered forms alone: the dragging program is asked nothing.
    return data && data->hasUrls();
}

namespace {

QString droppedFilesReadName()
{
    return QStringLiteral("text-paste-dropped-files-read");
}

// The reading of another program's dropped files for a place: one for each place, made at its first
// drop, and gone with it.
ClipboardPasteRead& droppedFilesRead(QWidget& target)
{
    if (auto* read = dynamic_cast<ClipboardPasteRead*>(
            target.findChild<QObject*>(droppedFilesReadName(), Qt::FindDirectChildrenOnly))) {
        return *read;
    }
    auto* read = new ClipboardPasteRead(target, target);
    read->setObjectName(droppedFilesReadName());
    return *read;
}

} // namespace

bool readDroppedFiles(QWidget& target, const QDropEvent& event,
                      std::function<void(const QList<QUrl>& files)> arrived)
{
    if (event.source() || !offersFiles(event.mimeData())) {
        // The program's own drag (the toolkit has its files at hand), or no files.
        return false;
    }
    return readDrop(
        droppedFilesRead(target), ClipboardTextReader::Selection::draggedFiles,
        [place = QPointer<QWidget>(&target), arrived = std::move(arrived)](const QString& text, bool) {
            if (!place) {
                return;
            }
            const QList<QUrl> files = urisOf(text);
            if (files.isEmpty()) {
                // Something came over, but no address in it.
                tellCut(*place, Cut::dropNotHandedOver);
                return;
            }
            arrived(files);
        });
}

QList<QUrl> filesAtHand(const QDropEvent& event)
{
    const QMimeData* data = event.mimeData();
    return offersFiles(data) ? data->urls() : QList<QUrl>{};
}

QList<QUrl> urisOf(const QString& uriList)
{
    QList<QUrl> uris;
    for (const QStringView line : QStringView(uriList).split(QLatin1Char('\n'))) {
        const QStringView uri = line.trimmed();
        if (uri.isEmpty() || uri.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QUrl url(uri.toString());
        if (url.isValid()) {
            uris.append(url);
        }
    }
    return uris;
}

bool isReading(const QLineEdit& field)
{
    const ClipboardPasteRead* read = existingLineEditPasteRead(field);
    return read && read->isReading();
}

bool insert(QLineEdit& field, const QString& text, bool unreadableBytes)
{
    if (!takesPaste(field)) {
        return false;
    }
    Shape shape;
    shape.oneLine = true;
    shape.maximumLength = field.maxLength();
    shape.keptLength = field.text().size() - field.selectedText().size();
    Cut cut = Cut::none;
    const QString pasted = shaped(text, shape, &cut);
    if (!pasted.isEmpty()) {
        closeUndoStep(field);
        field.insert(pasted);
        closeUndoStep(field);
    }
    tellCut(field, cut == Cut::none && unreadableBytes && !pasted.isEmpty() ? Cut::unreadableBytes : cut);
    return !pasted.isEmpty();
}

bool paste(QWidget& widget)
{
    if (auto* edit = qobject_cast<SafePasteTextEdit*>(&widget)) {
        edit->paste();
        return true;
    }
    if (qobject_cast<QAbstractSpinBox*>(&widget) || qobject_cast<QComboBox*>(&widget)) {
        if (QLineEdit* inner = innerLineEdit(&widget)) {
            pasteInto(*inner, ClipboardTextReader::Selection::clipboard);
        }
        return true;
    }
    if (auto* field = qobject_cast<QLineEdit*>(&widget)) {
        pasteInto(*field, ClipboardTextReader::Selection::clipboard);
        return true;
    }
    return false;
}

QString cutMessage(Cut cut, AppLanguage language)
{
    switch (cut) {
    case Cut::none:
        return {};
    case Cut::shortened:
        return language.text(UiText::pasteShortened);
    case Cut::refused:
        return language.text(UiText::pasteRefused);
    case Cut::unreadableBytes:
        return language.text(UiText::pasteUnreadableCharacters);
    case Cut::notAnswered:
        return language.text(UiText::pasteNotAnswered);
    case Cut::ownerGone:
        return language.text(UiText::pasteOwnerGone);
    case Cut::dropNotAnswered:
        return language.text(UiText::dropNotAnswered);
    case Cut::dropSourceGone:
        return language.text(UiText::dropSourceGone);
    case Cut::dropNotHandedOver:
        return language.text(UiText::dropNotHandedOver);
    case Cut::droppedForTyping:
        return language.text(UiText::pasteDroppedForTyping);
    }
    return {};
}

void setCutTeller(QWidget& area, std::function<void(Cut)> tell)
{
    delete CutTeller::of(area);
    new CutTeller(&area, std::move(tell));
}

namespace {

struct TextPasteHeldTells {
    int holders = 0;
    std::vector<std::pair<QPointer<QWidget>, Cut>> tells;
};

TextPasteHeldTells& textPasteHeldTells()
{
    static TextPasteHeldTells held;
    return held;
}

} // namespace

HeldTells::HeldTells()
{
    ++textPasteHeldTells().holders;
}

HeldTells::~HeldTells()
{
    TextPasteHeldTells& held = textPasteHeldTells();
    if (--held.holders > 0) {
        return;
    }
    for (const auto& [field, cut] : std::exchange(held.tells, {})) {
        if (field) {
            tellCut(*field, cut);
        }
    }
}

void tellCut(QWidget& field, Cut cut)
{
    if (cut == Cut::none) {
        return;
    }
    if (TextPasteHeldTells& held = textPasteHeldTells(); held.holders > 0) {
        held.tells.emplace_back(&field, cut);
        return;
    }
    // Within the field's window: a sheet over a page has its own place for words.
    for (QWidget* area = &field; area; area = area->isWindow() ? nullptr : area->parentWidget()) {
        if (const CutTeller* teller = CutTeller::of(*area)) {
            teller->tell(cut);
            return;
        }
    }
    // A field with no message line of its own: the word shows where the user is looking, at the
    // caret.
    QToolTip::showText(field.mapToGlobal(textPasteCaretPlace(field)), cutMessage(cut, fallbackLanguage()),
                       &field);
}

void setLanguage(AppLanguage language)
{
    fallbackLanguage() = language;
}

void installApplicationWide()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application ||
        application->findChild<QObject*>(QStringLiteral("text-paste-filter"), Qt::FindDirectChildrenOnly)) {
        return;
    }
    auto* filter = new LineEditPasteFilter(application);
    filter->setObjectName(QStringLiteral("text-paste-filter"));
    application->installEventFilter(filter);
}

} // namespace TextPaste
