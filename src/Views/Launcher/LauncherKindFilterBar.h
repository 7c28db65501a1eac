#pragma once

#include "Core/LauncherKindFilter.h"
#include "Models/AppLanguage.h"
#include "Models/LauncherFileType.h"
#include "Models/LauncherFilterKind.h"
#include "Views/Launcher/LauncherFilterChip.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QMenu;

// The row of chips under the search field: five kinds to show or hide, one file type and one tag
// picked from menus. It keeps no state of its own: it draws the filter it is given and reports
// each click; the owner changes the filter and hands it back.
class LauncherKindFilterBar : public QWidget {
    Q_OBJECT

public:
    explicit LauncherKindFilterBar(QWidget* parent = nullptr);

    void setFilter(const LauncherKindFilter& filter, AppLanguage language);

    // How closely the chips sit: the bar's inset on the left and on the right, the gap between two
    // chips and the room inside each capsule beside its symbol and word. The default is the
    // launcher's; a narrower place showing the same bar may close the chips up, never cutting a word.
    struct Spacing {
        int left = 20;
        int right = 20;
        int gap = 6;
        int padding = LauncherFilterChip::launcherPadding;
        bool operator==(const Spacing&) const = default;
    };
    void setSpacing(const Spacing& spacing);
    const Spacing& spacing() const { return m_spacing; }
    // The width the whole row takes set out with `spacing`, its insets included.
    int widthNeeded(const Spacing& spacing) const;

    // Asked each time the tag menu opens.
    void setTagProvider(std::function<QStringList()> tags) { m_tags = std::move(tags); }

    LauncherFilterChip* kindChip(LauncherFilterKind kind) const;
    LauncherFilterChip* fileTypeChip() const { return m_fileTypeChip; }
    LauncherFilterChip* tagChip() const { return m_tagChip; }
    // The menus as they are about to show (built afresh from the filter and the tags).
    QMenu* fileTypeMenu();
    QMenu* tagMenu();

    // "画像", and "PNG・JPG・HEIC" for the menu.
    static QString shortName(LauncherFileType type, AppLanguage language);
    static QString extensionLabel(LauncherFileType type);

signals:
    void kindToggled(LauncherFilterKind kind);
    // A type, also the one already chosen; none to clear.
    void fileTypeSelected(std::optional<LauncherFileType> type);
    // The tag as listed; none to clear.
    void tagSelected(std::optional<QString> tag);

protected:
    void changeEvent(QEvent* event) override;

private:
    void sync();
    void buildFileTypeMenu();
    void buildTagMenu();
    QList<LauncherFilterChip*> chips() const;

    LauncherKindFilter m_filter = LauncherKindFilter::everything();
    AppLanguage m_language = AppLanguage::japanese;
    std::function<QStringList()> m_tags;
    Spacing m_spacing;
    std::array<LauncherFilterChip*, 5> m_kindChips{};
    LauncherFilterChip* m_fileTypeChip = nullptr;
    LauncherFilterChip* m_tagChip = nullptr;
    QMenu* m_fileTypeMenu = nullptr;
    QMenu* m_tagMenu = nullptr;
};
