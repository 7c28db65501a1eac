#pragma once

#include "Models/AppLanguage.h"
#include "Views/Shared/CappedLines.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QIcon>

#include <functional>

class QLabel;
class QLineEdit;
class QListView;
class QPainter;
class QToolButton;
class QVBoxLayout;

// The frame the website and application pickers share: a title and a line under it, a grid/list
// switch, "閉じる" (also Escape), a search field that filters at every keystroke, the items, and
// a line that says so when nothing matches. A click on an item chooses it and closes the sheet.
// Items are tiles: the picture, the name on at most two lines and the detail on one line under it.
// In the grid the tiles share the width in as many columns as fit at their narrowest.
class ResourcePickerSheet : public QDialog {
    Q_OBJECT

public:
    enum class DisplayMode { grid, list };

    QString searchText() const;
    void setSearchText(const QString& text);
    DisplayMode displayMode() const { return m_mode; }
    void setDisplayMode(DisplayMode mode);
    // The rows shown now, top to bottom (their titles).
    QStringList shownTitles() const;
    // Chooses the shown row at `row`, as a click on it does.
    void choose(int row);
    // The lines of text the tile of the shown row at `row` draws: its name's lines, then its detail's.
    QStringList tileLines(int row) const;
    // The same lines with the boxes they are drawn in, within the tile's cell.
    QList<CappedLines::DrawnLine> tileText(int row) const;

protected:
    struct TileForm {
        int iconSide;
        int minimumHeight;
    };
    // How a picker draws its tiles.
    struct TileLook {
        TileForm grid;
        TileForm list;
        int minimumColumnWidth;
        qreal cornerRadius;
        QColor tint; // of the fill and the outline; invalid: the text colour
        qreal fillOpacity;
        qreal outlineOpacity; // 0: no outline
        QFont::Weight nameWeight;
        bool detailInGrid;
    };

    ResourcePickerSheet(AppLanguage language, const QString& title, const QString& detail,
                        const QString& searchPlaceholder, const TileLook& look, QWidget* parent);

    struct Row {
        QString title;
        QString detail; // shown under the title in the list form
        QIcon icon;
    };
    // The rows for the current search, `count` of them; `at` makes the row at a place when it is
    // shown, so that a key typed over tens of thousands of sites makes no row for each.
    struct Rows {
        qsizetype count = 0;
        std::function<Row(qsizetype)> at;
    };
    // Rows made all at once (a few hundred applications).
    static Rows listed(QList<Row> rows);
    // The rows for the current search; called on every change.
    virtual Rows rows() const = 0;
    // The shown row at this index was chosen.
    virtual void chosen(int index) = 0;
    // Draws the picture of the shown row at `index` into `place` (a square) itself, each time the
    // tile is painted; false leaves it to the row's icon.
    virtual bool paintIcon(QPainter& painter, int index, const QRect& place) const;
    void refill();
    AppLanguage language() const { return m_language; }
    QLabel* statusLine() const { return m_status; }

private:
    class TileDelegate;
    class RowModel;
    // Where the parts of one tile go within `rect` (its height is found, not taken from `rect`).
    struct TileLayout {
        QRect icon;
        QList<CappedLines::DrawnLine> lines; // the name's, then the detail's
        int nameLineCount = 0;
        int height = 0;
    };
    // The space a list row leaves below its tile (the grid's gaps are the list's spacing).
    int gapBelowTile() const;
    // The tile within the cell the list lays out for it.
    QRect tileRect(const QRect& cell) const;
    TileLayout tileLayout(const QRect& rect, const QString& name, const QString& detail) const;
    QFont nameFont() const;
    QFont detailFont() const;
    const TileForm& form() const { return m_mode == DisplayMode::grid ? m_look.grid : m_look.list; }
    bool showsDetail() const { return m_mode == DisplayMode::list || m_look.detailInGrid; }
    void applyDisplayMode(DisplayMode mode);
    // Fits the tiles' width to the list's: as many grid columns as fit, or the whole width.
    void fitTilesToWidth();
    bool eventFilter(QObject* watched, QEvent* event) override;

    AppLanguage m_language;
    TileLook m_look;
    DisplayMode m_mode = DisplayMode::grid;
    int m_tileWidth = 0;
    QLineEdit* m_search = nullptr;
    QListView* m_items = nullptr;
    RowModel* m_rows = nullptr;
    QVBoxLayout* m_itemsRow = nullptr;
    QLabel* m_empty = nullptr;
    QLabel* m_status = nullptr;
    QToolButton* m_grid = nullptr;
    QToolButton* m_list = nullptr;
};
