#include "Views/ShortcutLibrary/HotkeyRowsEditor.h"
#include "Views/Shared/FocusHandover.h"

#include "Core/Workflow/ShortcutEntryRowsPolicy.h"
#include "Views/Shared/KeyCombinationRecorder.h"
#include "Views/Shared/SymbolIcons.h"
#include "Views/ShortcutLibrary/ShortcutLibraryText.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One key's row: its keys, what the key does and its delete button side by side; where the row is
// too narrow for what the key does to be read beside the keys (a small screen), that field and the
// button go under the keys, so that nothing of the row is cut or pushes the pane to scroll across.
class HotkeyRowsEditorRow : public QWidget {
public:
    explicit HotkeyRowsEditorRow(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this))
    {
        m_grid->setContentsMargins(kRowMargin, kRowMargin, kRowMargin, kRowMargin);
        m_grid->setHorizontalSpacing(kRowSpacing);
        m_grid->setVerticalSpacing(8);
    }

    void place(QWidget* keys, QWidget* title, QWidget* remove)
    {
        m_keys = keys;
        m_title = title;
        m_remove = remove;
        arrange(false);
    }

    // As narrow as the row stacked.
    QSize minimumSizeHint() const override
    {
        if (!m_keys) {
            return QWidget::minimumSizeHint();
        }
        const int width =
            std::max(m_keys->minimumSizeHint().width(),
                     m_title->minimumSizeHint().width() + kRowSpacing + m_remove->minimumSizeHint().width());
        return {width + 2 * kRowMargin, QWidget::minimumSizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        if (m_keys) {
            arrange(width() < sideBySideWidth());
        }
        QWidget::resizeEvent(event);
    }

private:
    static constexpr int kRowMargin = 12;
    static constexpr int kRowSpacing = 12;
    // The least width of what the key does beside the keys.
    static constexpr int kTitleRoom = 160;

    int sideBySideWidth() const
    {
        return 2 * kRowMargin + m_keys->minimumSizeHint().width() + kRowSpacing + kTitleRoom + kRowSpacing +
               m_remove->minimumSizeHint().width();
    }

    void arrange(bool stacked)
    {
        if (m_arranged && stacked == m_stacked) {
            return;
        }
        m_arranged = true;
        m_stacked = stacked;
        for (QWidget* each : {m_keys, m_title, m_remove}) {
            m_grid->removeWidget(each);
        }
        // In the order they are read, which is the Tab order: keys, what they do, delete.
        if (stacked) {
            m_grid->addWidget(m_keys, 0, 0, 1, 2, Qt::AlignLeft);
            m_grid->addWidget(m_title, 1, 0);
            m_grid->addWidget(m_remove, 1, 1);
        } else {
            m_grid->addWidget(m_keys, 0, 0);
            m_grid->addWidget(m_title, 0, 1);
            m_grid->addWidget(m_remove, 0, 2);
        }
        m_grid->setColumnStretch(0, stacked ? 1 : 0);
        m_grid->setColumnStretch(1, stacked ? 0 : 1);
        m_grid->setColumnStretch(2, 0);
        updateGeometry();
    }

    QGridLayout* m_grid;
    QWidget* m_keys = nullptr;
    QWidget* m_title = nullptr;
    QWidget* m_remove = nullptr;
    bool m_arranged = false;
    bool m_stacked = false;
};

} // namespace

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
    auto* row = new HotkeyRowsEditorRow(this);
    row->setObjectName(QStringLiteral("hotkeyRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->setStyleSheet(
        QStringLiteral("#hotkeyRow { border-radius: 10px; background: rgba(127,127,127,0.09); }"));
    // Keys replayed into other programs: Ctrl records as Command.
    auto* recorder = new KeyCombinationRecorder(KeyRecording::Mode::keysForPrograms, m_language, row);
    recorder->setObjectName(QStringLiteral("hotkey-keys-recorder"));
    // 185 wide, or as wide as the recorder's own texts need in this language; narrower only where
    // the row has less room (a small screen), down to what its prompt needs.
    recorder->setMaximumWidth(recorder->sizeHint().width());
    recorder->setSizePolicy(QSizePolicy::Maximum, recorder->sizePolicy().verticalPolicy());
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
    row->place(recorder, title, remove);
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
