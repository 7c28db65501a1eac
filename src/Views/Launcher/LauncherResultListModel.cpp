/*
 * Turns the launcher model's presented results into a flat list of items that views read through
 * roles. Each reset copies the rows, section titles, pinned IDs, compact flag and selected row
 * into members, so these stay consistent with one another until the next reset. Changed results or
 * a changed language cause a full reset, while a moved selection only refreshes the rows it
 * touches. Row lookups answer from that copy; the query and the language are read at the time of
 * the call.
 */
#include "Views/Launcher/LauncherResultListModel.h"

#include "Core/RecommendationDismissalPolicy.h"
#include "Models/AppSettings.h"
#include "Services/Launcher/LauncherModel.h"
#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Launcher/CandidateRow.h"
#include "Views/Launcher/LauncherViewTexts.h"

LauncherResultListModel::LauncherResultListModel(LauncherModel& model, AppSettings& settings,
                                                 std::shared_ptr<CandidateIconProvider> icons,
                                                 QObject* parent)
    : QAbstractListModel(parent), m_model(model), m_settings(settings), m_icons(std::move(icons))
{
    // Without a provider from the caller the model makes its own, so the icon role can use the
    // pointer unchecked.
    if (!m_icons) {
        m_icons = std::make_shared<CandidateIconProvider>();
    }
    connect(&model, &LauncherModel::presentedResultsChanged, this, &LauncherResultListModel::reset);
    connect(&model, &LauncherModel::selectedIndexChanged, this, &LauncherResultListModel::selectionChanged);
    connect(&settings, &AppSettings::appLanguageChanged, this, &LauncherResultListModel::reset);
    // The signals only report later changes, so the first rows have to be fetched here.
    reset();
}

void LauncherResultListModel::reset()
{
    // Everything copied must change between the begin and end calls: views drop their indexes and
    // read again once the reset ends.
    beginResetModel();
    m_rows = m_model.presentedResults();
    m_sections.clear();
    m_sections.reserve(m_rows.size());
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        // A row without a title still gets a null string, which keeps this list in step with the
        // rows by index.
        m_sections.append(m_model.initialSectionTitle(row).value_or(QString()));
    }
    const QStringList& pinned = m_model.pinnedCandidateIDs();
    m_pinned = QSet<QString>(pinned.cbegin(), pinned.cend());
    m_compact = m_model.isInitialMode();
    // Read again along with the rows, because the old number would point into the previous list.
    m_selected = int(m_model.selectedIndex());
    endResetModel();
}

// Refreshes the row that lost the selection and the one that gained it: moving from 2 to 5
// repaints just those two. The bounds check skips -1, and also a number beyond the rows copied at
// the last reset.
void LauncherResultListModel::selectionChanged()
{
    const int previous = m_selected;
    m_selected = int(m_model.selectedIndex());
    for (const int row : {previous, m_selected}) {
        if (row >= 0 && row < m_rows.size()) {
            emit dataChanged(index(row), index(row), {SelectedRole});
        }
    }
}

int LauncherResultListModel::rowCount(const QModelIndex& parent) const
{
    // Items have no children, so a valid parent has zero rows, as Qt expects of a flat list.
    return parent.isValid() ? 0 : int(m_rows.size());
}

// The reference points into the copied rows and must not be kept across a reset; the row has to be
// in range.
const SearchCandidate& LauncherResultListModel::candidate(int row) const
{
    return m_rows.at(row);
}

LauncherResultListModel::ActionSlot
LauncherResultListModel::actionSlot(const SearchCandidate& candidate) const
{
    if (candidate.kind == CandidateKind::application) {
        return ActionSlot::moreActions;
    }
    // Tested before the location, so a dismissible recommendation that also has a location gets
    // the removal button rather than the menu. Applications were settled above and never reach
    // this test.
    if (RecommendationDismissalPolicy::canDismiss(m_model.query(), candidate.kind)) {
        return ActionSlot::forget;
    }
    if (LauncherModel::locationURL(candidate)) {
        return ActionSlot::moreActions;
    }
    return ActionSlot::empty;
}

QVariant LauncherResultListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const SearchCandidate& row = m_rows.at(index.row());
    const AppLanguage language = m_settings.appLanguage();
    switch (role) {
    case TitleRole:
        return row.title;
    case IconRole:
        return m_icons->icon(row);
    case SubtitleRole:
        return row.subtitle;
    case KindRole:
        return int(row.kind);
    case BadgeRole:
        return CandidateRow::badgeText(row, language);
    case TintRole: {
        const std::optional<CandidateTint> tint = CandidateRow::tintRole(row);
        // No tint gives an invalid variant, which a reader can tell apart from a tint whose number
        // is 0.
        return tint ? QVariant(int(*tint)) : QVariant();
    }
    case TagsRole:
        return CandidateRow::tagsText(row.tags);
    case SectionRole:
        return m_sections.value(index.row());
    case PinnableRole:
        return LauncherModel::isPinnable(row);
    case PinnedRole:
        // Both conditions count: an ID in the pinned set does not mark a row as pinned if its
        // candidate can't be pinned.
        return LauncherModel::isPinnable(row) && m_pinned.contains(row.id);
    case SelectedRole:
        return index.row() == m_selected;
    case CompactRole:
        return m_compact;
    case ActionSlotRole:
        return int(actionSlot(row));
    case PinHelpRole:
        return LauncherModel::isPinnable(row)
                   ? LauncherViewTexts::pinHelp(m_pinned.contains(row.id), language)
                   : QString();
    case PinAccessibilityRole:
        return LauncherModel::isPinnable(row) ? LauncherViewTexts::pinAccessibility(row.title, language)
                                              : QString();
    case ActionHelpRole:
        switch (actionSlot(row)) {
        case ActionSlot::empty:
            return QString();
        case ActionSlot::forget:
            return LauncherViewTexts::forgetRecommendation(language);
        case ActionSlot::moreActions:
            return LauncherViewTexts::moreActions(language);
        }
        return QString();
    case ActionAccessibilityRole:
        switch (actionSlot(row)) {
        case ActionSlot::empty:
            return QString();
        case ActionSlot::forget:
            return LauncherViewTexts::forgetAccessibility(row.title, language);
        case ActionSlot::moreActions:
            return LauncherViewTexts::moreActionsAccessibility(row.title, language);
        }
        return QString();
    case CandidateRole:
        return QVariant::fromValue(row);
    default:
        return {};
    }
}

// Replaces Qt's default names, so the display role is found as "title" and the decoration role as
// "icon" when looked up by name.
QHash<int, QByteArray> LauncherResultListModel::roleNames() const
{
    return {{TitleRole, "title"},
            {IconRole, "icon"},
            {SubtitleRole, "subtitle"},
            {KindRole, "kind"},
            {BadgeRole, "badge"},
            {TintRole, "tint"},
            {TagsRole, "tags"},
            {SectionRole, "section"},
            {PinnableRole, "pinnable"},
            {PinnedRole, "pinned"},
            {SelectedRole, "selected"},
            {CompactRole, "compact"},
            {ActionSlotRole, "actionSlot"},
            {PinHelpRole, "pinHelp"},
            {ActionHelpRole, "actionHelp"},
            {PinAccessibilityRole, "pinAccessibility"},
            {ActionAccessibilityRole, "actionAccessibility"},
            {CandidateRole, "candidate"}};
}
