/*
 * Shows the launcher's filters as a row of chips: one toggle for each kind, then a file-type chip
 * and a tag chip that open menus. Clicks and menu choices only emit signals; the chips change when
 * setFilter() brings in a new filter and sync() copies it onto them. The menus are rebuilt from
 * the stored filter each time they are about to show. Spacing is handled apart from this, with
 * widthNeeded() measuring a set of spacings and setSpacing() applying one.
 */
#include "Views/Launcher/LauncherKindFilterBar.h"

#include "Core/FileTypeBadgePolicy.h"
#include "Core/LauncherTagPolicy.h"
#include "Models/CandidateKind.h"
#include "Models/TextTable.h"
#include "Views/Launcher/LauncherFilterChip.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>

namespace {

enum class FilterBarText {
    accessibleName,
    kindShown,
    kindHidden,
    on,
    off,
    fileTypeWord,
    fileTypeChosen,
    fileTypeNone,
    clearFileType,
    tagWord,
    tagChosen,
    tagNone,
    noTags,
    noTagsHint,
    clearTag,
};

// Each key of FilterBarText has one row here, Japanese first and then English. A new key needs a
// row too.
constexpr TextEntry<FilterBarText> kFilterBarTexts[] = {
    {FilterBarText::accessibleName, "検索結果に出す種類", "Kinds shown in results"},
    {FilterBarText::kindShown, "検索結果に出しています。クリックで外します",
     "Shown in results. Click to hide"},
    {FilterBarText::kindHidden, "検索結果に出していません。クリックで出します",
     "Hidden from results. Click to show"},
    {FilterBarText::on, "オン", "On"},
    {FilterBarText::off, "オフ", "Off"},
    {FilterBarText::fileTypeWord, "種類", "Type"},
    {FilterBarText::fileTypeChosen, "ファイルの種類で絞り込んでいます。クリックで変更・解除します",
     "Filtering by file type. Click to change or clear"},
    {FilterBarText::fileTypeNone, "ファイルの種類で絞り込みます", "Filter by file type"},
    {FilterBarText::clearFileType, "種類の絞り込みを外す", "Clear the Type Filter"},
    {FilterBarText::tagWord, "タグ", "Tag"},
    {FilterBarText::tagChosen, "タグで絞り込んでいます。クリックで変更・解除します",
     "Filtering by tag. Click to change or clear"},
    {FilterBarText::tagNone, "タグで絞り込みます", "Filter by tag"},
    {FilterBarText::noTags, "タグはまだありません", "No tags yet"},
    {FilterBarText::noTagsHint, "設定の「Webサイト」「アプリ」でタグを付けられます",
     "Add tags in Settings under Websites and Apps"},
    {FilterBarText::clearTag, "タグの絞り込みを外す", "Clear the Tag Filter"},
};

QString filterBarText(FilterBarText key, AppLanguage language)
{
    return tableText(kFilterBarTexts, key, language);
}

struct FileTypeNames {
    LauncherFileType type;
    const char* shortName;
    const char* englishName;
    const char* extensions;
};
// Read by position, with the LauncherFileType value as the index, so the rows must stay in the
// order of that enum. The `type` field is not checked on lookup.
constexpr FileTypeNames kFileTypeNames[] = {
    {LauncherFileType::pdf, "PDF", "PDF", "PDF"},
    {LauncherFileType::image, "画像", "Images", "PNG・JPG・HEIC"},
    {LauncherFileType::text, "テキスト・MD", "Text and MD", "MD・TXT"},
    {LauncherFileType::svg, "SVG", "SVG", "SVG"},
    {LauncherFileType::slides, "スライド", "Slides", "PPTX・KEY"},
    {LauncherFileType::document, "文書", "Documents", "DOCX・PAGES"},
    {LauncherFileType::spreadsheet, "表・CSV", "Sheets and CSV", "XLSX・CSV・NUMBERS"},
};

// Gives the CandidateKind whose symbol and label stand for a filter kind, so chips and result rows
// look alike. The switch has no default, which lets compilers warn about an unhandled kind; the
// last return is reached only by a value outside the listed ones.
CandidateKind drawnAs(LauncherFilterKind kind)
{
    switch (kind) {
    case LauncherFilterKind::website:
        return CandidateKind::website;
    case LauncherFilterKind::application:
        return CandidateKind::application;
    case LauncherFilterKind::command:
        return CandidateKind::command;
    case LauncherFilterKind::file:
        return CandidateKind::file;
    case LauncherFilterKind::folder:
        return CandidateKind::folder;
    }
    return CandidateKind::file;
}

QColor kindColor(LauncherFilterKind kind, ColorScheme scheme)
{
    // A kind without a tint falls back to a half-clear white or black, depending on the scheme.
    if (const std::optional<CandidateTint> role = tint(kind)) {
        return QuorlinVisualTheme::kindTint(*role, scheme);
    }
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.62f) : QColor::fromRgbF(0, 0, 0, 0.58f);
}

// The colour a file of the type carries in its row badge.
QColor fileTypeColor(LauncherFileType type, ColorScheme scheme)
{
    const QStringList& extensions = LauncherFileTypes::extensions(type);
    // The type's first extension speaks for the whole type. Without an extension, a badge or a
    // tint, the colour is that of the file kind.
    const auto badge = extensions.isEmpty() ? std::nullopt : FileTypeBadgePolicy::badge(extensions.first());
    if (badge && badge->tint) {
        return QuorlinVisualTheme::kindTint(*badge->tint, scheme);
    }
    return kindColor(LauncherFilterKind::file, scheme);
}

QColor tagColor(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1.0f, 0.47f, 0.64f)
                                       : QColor::fromRgbF(0.8f, 0.15f, 0.4f);
}

} // namespace

LauncherKindFilterBar::LauncherKindFilterBar(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    // The layout starts from m_spacing, but the chips start from their own launcherPadding. They
    // receive another padding only once setSpacing() is given something different.
    row->setContentsMargins(m_spacing.left, 0, m_spacing.right, 0);
    row->setSpacing(m_spacing.gap);
    for (const LauncherFilterKind kind : allLauncherFilterKinds()) {
        auto* chip = new LauncherFilterChip(CandidateKinds::symbolName(drawnAs(kind)), false, this);
        chip->setObjectName(QStringLiteral("launcher-kind-filter-") + toRaw(kind));
        // The kind is captured by value, since the loop variable is gone by the time of a click.
        // The click only reports the toggle; the chip's look waits for the next setFilter().
        connect(chip, &LauncherFilterChip::clicked, this, [this, kind] { emit kindToggled(kind); });
        // Stored by the kind's value, which is how kindChip() finds it again.
        m_kindChips[std::size_t(kind)] = chip;
        row->addWidget(chip);
    }
    m_fileTypeChip = new LauncherFilterChip(QStringLiteral("doc.on.doc"), true, this);
    m_fileTypeChip->setObjectName(QStringLiteral("launcher-file-type-filter"));
    m_fileTypeMenu = new QMenu(this);
    // Filling the menu only when it is about to show means it always reflects the current filter
    // and language, with no need to rebuild it in sync().
    connect(m_fileTypeMenu, &QMenu::aboutToShow, this, &LauncherKindFilterBar::buildFileTypeMenu);
    m_fileTypeChip->setMenu(m_fileTypeMenu);
    row->addWidget(m_fileTypeChip);

    m_tagChip = new LauncherFilterChip(QStringLiteral("tag"), true, this);
    m_tagChip->setObjectName(QStringLiteral("launcher-tag-filter"));
    m_tagMenu = new QMenu(this);
    connect(m_tagMenu, &QMenu::aboutToShow, this, &LauncherKindFilterBar::buildTagMenu);
    m_tagChip->setMenu(m_tagMenu);
    row->addWidget(m_tagChip);
    // The stretch takes the spare width, so the chips stay together at the start of the row.
    row->addStretch(1);
    // Must come last, because sync() uses the kind chips and both menu chips.
    sync();
}

QString LauncherKindFilterBar::shortName(LauncherFileType type, AppLanguage language)
{
    // The type's value is the index into the table. Every language other than English gets the
    // Japanese name.
    const FileTypeNames& names = kFileTypeNames[std::size_t(type)];
    return QString::fromUtf8(language == AppLanguage::english ? names.englishName : names.shortName);
}

QString LauncherKindFilterBar::extensionLabel(LauncherFileType type)
{
    return QString::fromUtf8(kFileTypeNames[std::size_t(type)].extensions);
}

LauncherFilterChip* LauncherKindFilterBar::kindChip(LauncherFilterKind kind) const
{
    return m_kindChips[std::size_t(kind)];
}

// Kind chips first, then file type and tag, as in the row. setSpacing() and widthNeeded() both go
// through this list, so a chip added to the layout but not here would be missed by both.
QList<LauncherFilterChip*> LauncherKindFilterBar::chips() const
{
    QList<LauncherFilterChip*> all(m_kindChips.begin(), m_kindChips.end());
    return all << m_fileTypeChip << m_tagChip;
}

void LauncherKindFilterBar::setSpacing(const Spacing& spacing)
{
    // Setting the layout's spacing asks for a new layout even when it is the same, and whoever
    // follows this bar's layout requests may be setting it.
    if (spacing == m_spacing) {
        return;
    }
    m_spacing = spacing;
    layout()->setContentsMargins(spacing.left, 0, spacing.right, 0);
    layout()->setSpacing(spacing.gap);
    for (LauncherFilterChip* chip : chips()) {
        chip->setPadding(spacing.padding);
    }
}

// Measures the bar with the given spacing without applying it, so a caller can compare several.
// The words count as they stand now, so a new filter or language has to be set first. Seven chips
// have six gaps: a gap of 6 adds 36 pixels to the margins and chip widths.
int LauncherKindFilterBar::widthNeeded(const Spacing& spacing) const
{
    const QList<LauncherFilterChip*> all = chips();
    int width = spacing.left + spacing.right + spacing.gap * int(all.size() - 1);
    for (const LauncherFilterChip* chip : all) {
        width += chip->widthWith(spacing.padding);
    }
    return width;
}

void LauncherKindFilterBar::setFilter(const LauncherKindFilter& filter, AppLanguage language)
{
    m_filter = filter;
    m_language = language;
    sync();
}

// Copies filter, language and colours onto the chips. It can be called at any time after
// construction and emits none of the bar's signals.
void LauncherKindFilterBar::sync()
{
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    setAccessibleName(filterBarText(FilterBarText::accessibleName, m_language));
    for (const LauncherFilterKind kind : allLauncherFilterKinds()) {
        LauncherFilterChip* chip = kindChip(kind);
        const bool on = m_filter.enabled.count(kind) > 0;
        const QString word = m_language.localized(CandidateKinds::label(drawnAs(kind)));
        chip->setText(word);
        // The colour is passed for a switched-off kind as well, but the chip ignores it until it
        // is active.
        chip->setActive(on, kindColor(kind, scheme), LauncherFilterChip::Inactive::tertiary);
        chip->setToolTip(
            filterBarText(on ? FilterBarText::kindShown : FilterBarText::kindHidden, m_language));
        chip->setAccessibleName(word);
        chip->setAccessibleDescription(
            filterBarText(on ? FilterBarText::on : FilterBarText::off, m_language));
    }
    const std::optional<LauncherFileType> type = m_filter.fileType;
    m_fileTypeChip->setText(type ? shortName(*type, m_language)
                                 : filterBarText(FilterBarText::fileTypeWord, m_language));
    // With no type chosen the colour is invalid, which does no harm because the chip is inactive
    // and never reads it.
    m_fileTypeChip->setActive(type.has_value(), type ? fileTypeColor(*type, scheme) : QColor(),
                              LauncherFilterChip::Inactive::secondary);
    m_fileTypeChip->setToolTip(
        filterBarText(type ? FilterBarText::fileTypeChosen : FilterBarText::fileTypeNone, m_language));
    // The accessible name stays the same word whatever is chosen; the choice, or "Off", goes into
    // the description. The visible text, by contrast, is replaced by the chosen type.
    m_fileTypeChip->setAccessibleName(filterBarText(FilterBarText::fileTypeWord, m_language));
    m_fileTypeChip->setAccessibleDescription(type ? shortName(*type, m_language)
                                                  : filterBarText(FilterBarText::off, m_language));

    // A chosen tag "work" shows as "# work" on the chip, while the description carries the plain
    // tag.
    const std::optional<QString>& tag = m_filter.tag;
    m_tagChip->setText(tag ? QStringLiteral("# ") + *tag : filterBarText(FilterBarText::tagWord, m_language));
    m_tagChip->setActive(tag.has_value(), tagColor(scheme), LauncherFilterChip::Inactive::secondary);
    m_tagChip->setToolTip(filterBarText(tag ? FilterBarText::tagChosen : FilterBarText::tagNone, m_language));
    m_tagChip->setAccessibleName(filterBarText(FilterBarText::tagWord, m_language));
    m_tagChip->setAccessibleDescription(tag ? *tag : filterBarText(FilterBarText::off, m_language));
}

// Builds the menu at once, so its items can be read without showing it. Showing it later builds it
// again, and actions taken from here are then no longer valid.
QMenu* LauncherKindFilterBar::fileTypeMenu()
{
    buildFileTypeMenu();
    return m_fileTypeMenu;
}

QMenu* LauncherKindFilterBar::tagMenu()
{
    buildTagMenu();
    return m_tagMenu;
}

void LauncherKindFilterBar::buildFileTypeMenu()
{
    // clear() deletes the actions the menu owns, and their connections go with them, so rebuilding
    // does not pile up handlers.
    m_fileTypeMenu->clear();
    for (const LauncherFileType type : LauncherFileTypes::allCases()) {
        // English uses plain brackets with a space before them, as in "Images (PNG・JPG・HEIC)";
        // Japanese uses full-width brackets and no space.
        QAction* item = m_fileTypeMenu->addAction(m_language == AppLanguage::english
                                                      ? shortName(type, m_language) + QStringLiteral(" (") +
                                                            extensionLabel(type) + QLatin1Char(')')
                                                      : shortName(type, m_language) + QStringLiteral("（") +
                                                            extensionLabel(type) + QStringLiteral("）"));
        // An empty optional equals no type, so without a filter no item is ticked.
        if (m_filter.fileType == type) {
            item->setIcon(SymbolIcons::icon(QStringLiteral("checkmark")));
        }
        connect(item, &QAction::triggered, this, [this, type] { emit fileTypeSelected(type); });
    }
    if (m_filter.fileType) {
        m_fileTypeMenu->addSeparator();
        // Choosing nothing is sent through the same signal as a type, as std::nullopt. The item
        // appears only while there is a filter to clear.
        connect(m_fileTypeMenu->addAction(filterBarText(FilterBarText::clearFileType, m_language)),
                &QAction::triggered, this, [this] { emit fileTypeSelected(std::nullopt); });
    }
}

void LauncherKindFilterBar::buildTagMenu()
{
    m_tagMenu->clear();
    // m_tags is a callable that may be unset; the list is then empty and the menu shows the two
    // hint lines.
    const QStringList tags = m_tags ? m_tags() : QStringList();
    // Tags are compared by the key of their cleaned form, not by their text. Both sides go through
    // the same two steps, so a tag is ticked whenever the policy treats it as the chosen one.
    const QString selectedKey =
        m_filter.tag ? LauncherTagPolicy::tagKey(LauncherTagPolicy::clean(*m_filter.tag)) : QString();
    for (const QString& tag : tags) {
        QAction* item = m_tagMenu->addAction(tag);
        // The check on m_filter.tag comes first because selectedKey is empty without a filter and
        // could otherwise match a tag whose key is empty.
        if (m_filter.tag && LauncherTagPolicy::tagKey(LauncherTagPolicy::clean(tag)) == selectedKey) {
            item->setIcon(SymbolIcons::icon(QStringLiteral("checkmark")));
        }
        // The tag is copied into the handler, which outlives the local list, and is sent as
        // listed, not in its cleaned form.
        connect(item, &QAction::triggered, this, [this, tag] { emit tagSelected(tag); });
    }
    if (tags.isEmpty()) {
        // The hints are disabled so that they can be read but not chosen.
        m_tagMenu->addAction(filterBarText(FilterBarText::noTags, m_language))->setEnabled(false);
        m_tagMenu->addAction(filterBarText(FilterBarText::noTagsHint, m_language))->setEnabled(false);
    }
    // Independent of the list: a chosen tag can still be cleared when no tags are left to show.
    if (m_filter.tag) {
        m_tagMenu->addSeparator();
        connect(m_tagMenu->addAction(filterBarText(FilterBarText::clearTag, m_language)), &QAction::triggered,
                this, [this] { emit tagSelected(std::nullopt); });
    }
}

void LauncherKindFilterBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        // The chips repaint themselves on a palette change, but with the active colour they were
        // last given. Only sync() works out the colours for the new scheme.
        sync();
    }
    QWidget::changeEvent(event);
}
