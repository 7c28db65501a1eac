#include "Views/ShortcutLibrary/HotkeyRowsEditor.h"
#include "Views/Shared/FocusHandover.h"

#include "Core/Workflow/ShortcutEntryRowsPolicy.h"
#include "Views/Shared/KeyCombinationRecorder.h"
#include "Views/Shared/SymbolIcons.h"
#include "Views/ShortcutLibrary/ShortcutLibraryText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

HotkeyRowsEditor::HotkeyRowsEditor(AppLanguage language, QWidget* parent)
    : QWidget(parent), m_language(language), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
}

void HotkeyRowsEditor::setRows(const QList<CustomShortcutEntry>& rows)
{
    m_rows = ShortcutEntryRowsPolicy::editingRows(rows);
    rebuild();
}

qsizetype HotkeyRowsEditor::indexOf(const QString& id) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == id) {
            return i;
        }
    }
    return -1;
}

void HotkeyRowsEditor::rebuild()
{
    FocusHandover handover(this);
    for (QWidget* row : std::as_const(m_rowWidgets)) {
        handover.retire(row);
    }
    m_rowWidgets.clear();
    for (const CustomShortcutEntry& entry : std::as_const(m_rows)) {
        QWidget* row = makeRow(entry);
        m_layout->addWidget(row);
        m_rowWidgets.append(row);
    }
    // A row removed by a click, or the last one, leaves the keyboard in the blank row's title,
    // where typing starts a new row and removes nothing.
    if (!m_rowWidgets.isEmpty()) {
        handover.setFallback(m_rowWidgets.last()->findChild<QLineEdit*>(QStringLiteral("hotkey-row-title")));
    }
}

QWidget* HotkeyRowsEditor::makeRow(const CustomShortcutEntry& entry)
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("hotkeyRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->setStyleSheet(
        QStringLiteral("#hotkeyRow { border-radius: 10px; background: rgba(127,127,127,0.09); }"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    // Keys replayed into other programs: Ctrl records as Command.
    auto* recorder = new KeyCombinationRecorder(KeyRecording::Mode::keysForPrograms, m_language, row);
    recorder->setObjectName(QStringLiteral("hotkey-keys-recorder"));
    // 185 wide, or as wide as the recorder's own texts need in this language.
    recorder->setFixedWidth(recorder->sizeHint().width());
    recorder->setValue(entry.shortcut);
    auto* title = new QLineEdit(entry.title, row);
    title->setObjectName(QStringLiteral("hotkey-row-title"));
    title->setPlaceholderText(libraryText(LibraryText::rowPlaceholder, m_language));
    auto* remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("hotkey-row-remove"));
    remove->setAutoRaise(true);
    remove->setMinimumSize(32, 32);
    remove->setIcon(SymbolIcons::tinted(QStringLiteral("minus.circle"), QColor(255, 59, 48, 209)));
    remove->setToolTip(libraryText(LibraryText::deleteRow, m_language));
    remove->setAccessibleName(remove->toolTip());
    layout->addWidget(recorder);
    layout->addWidget(title, 1);
    layout->addWidget(remove);
    const QString id = entry.id;
    connect(recorder, &KeyCombinationRecorder::valueChanged, this, [this, id](const QString& value) {
        edited(id, [&](CustomShortcutEntry& changed) { changed.shortcut = value; });
    });
    connect(title, &QLineEdit::textEdited, this, [this, id](const QString& text) {
        // What the key does is both its title and its explanation.
        edited(id, [&](CustomShortcutEntry& changed) {
            changed.title = text;
            changed.detail = text;
        });
    });
    connect(remove, &QToolButton::clicked, this, [this, id] { deleteRow(id); });
    return row;
}

void HotkeyRowsEditor::edited(const QString& id, const std::function<void(CustomShortcutEntry&)>& change)
{
    const qsizetype index = indexOf(id);
    if (index < 0) {
        return;
    }
    change(m_rows[index]);
    const bool blank = ShortcutEntryRowsPolicy::isBlank(m_rows[index]);
    const bool last = index == m_rows.size() - 1;
    if (last && !blank) {
        // The blank row got content: the next blank row follows it.
        m_rows.append(CustomShortcutEntry::blank());
        QWidget* row = makeRow(m_rows.last());
        m_layout->addWidget(row);
        m_rowWidgets.append(row);
    } else if (!last && blank) {
        m_rows.removeAt(index);
        FocusHandover handover(this);
        handover.retire(m_rowWidgets.takeAt(index));
    }
    emit rowsEdited();
}

void HotkeyRowsEditor::deleteRow(const QString& id)
{
    QList<CustomShortcutEntry> rest = m_rows;
    rest.removeIf([&](const CustomShortcutEntry& row) { return row.id == id; });
    // Deleting the trailing blank row gives a fresh blank row.
    m_rows = ShortcutEntryRowsPolicy::editingRows(rest);
    rebuild();
    emit rowsEdited();
}
