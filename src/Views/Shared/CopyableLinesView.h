#pragma once

#include "Models/AppLanguage.h"

#include <QListView>

#include <functional>
#include <memory>

// A read-only list of text lines, one a row, for a list that may hold many thousands of them: only
// the rows in view are laid out and painted, so showing a long list costs no more than a short one.
// The user reads and scrolls it with the pointer or the keys, selects rows (click, Shift/Ctrl+click,
// a drag, Shift+arrows, Ctrl+A) and copies them with Ctrl+C or its context menu, as from a text;
// Tab leaves it. The lines come from the model's display role; a line longer than the view is cut
// with "…" and shown whole in its tip (the model's tool tip role).
class CopyableLinesView : public QListView {
    Q_OBJECT

public:
    // The room above and below the rows together, as a text field leaves around its lines.
    static constexpr int kVerticalMargins = 8;

    explicit CopyableLinesView(AppLanguage language, QWidget* parent = nullptr);

    // Every line, in order, one a line of the text.
    QString allText() const;
    // The selected lines in row order, one a line of the text; empty when none is selected.
    QString selectedText() const;
    // Puts the selected lines on the clipboard (nothing when none is selected).
    void copy();

    // A row's line, made from what the model handed over: callable on any thread.
    using LineMaker = std::function<QString(int row)>;
    // Set where the model may hold tens of thousands of rows: a copy then makes its text on a worker
    // with the maker `makers` gives at the time of the copy, and puts it on the clipboard once it is
    // made (a later copy's text wins). Without one, a copy is made at once from the display role.
    void setLineMaker(std::function<LineMaker()> makers) { m_lineMakers = std::move(makers); }
    // Whether a copy is still being made on a worker.
    bool isCopying() const { return m_copies->making > 0; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString lineAt(int row) const;
    QString linesText(const QList<int>& rows) const;
    // In row order, each once.
    QList<int> selectedRows() const;

    AppLanguage m_language;
    std::function<LineMaker()> m_lineMakers;
    // Copies asked for, and those still being made: shared with the copies under way, which may
    // end after the view.
    struct Copies {
        quint64 asked = 0;
        int making = 0;
    };
    std::shared_ptr<Copies> m_copies = std::make_shared<Copies>();
};
