#include "Views/Launcher/LauncherResultList.h"

#include "Core/RecommendationDismissalPolicy.h"
#include "Models/AppSettings.h"
#include "Services/Launcher/LauncherModel.h"
#include "Views/Launcher/CandidateRow.h"
#include "Views/Launcher/LauncherLayout.h"
#include "Views/Launcher/LauncherStyle.h"
#include "Views/Launcher/LauncherViewTexts.h"
#include "Views/Shared/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int compactSlot = 32;
constexpr int normalSlot = 36;

bool opensOrRevealsLocation(const CandidateAction& action)
{
    return std::holds_alternative<CandidateActions::OpenApplication>(action) ||
           std::holds_alternative<CandidateActions::OpenFile>(action) ||
           std::holds_alternative<CandidateActions::Reveal>(action);
}

QToolButton* makeSlotButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

} // namespace

LauncherResultList::LauncherResultList(LauncherModel& model, AppSettings& settings, QWidget* parent)
    : QScrollArea(parent), m_model(model), m_settings(settings), m_content(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(3);
    column->addStretch(1);
    setWidget(m_content);
    // The card shows through: setWidget turns the content's background filling on.
    m_content->setAutoFillBackground(false);
}

bool LauncherResultList::isInitialMode() const
{
    return m_model.isInitialMode();
}

LauncherResultList::Entry& LauncherResultList::entryAt(qsizetype index)
{
    while (qsizetype(m_entries.size()) <= index) {
        Entry entry;
        entry.widget = new QWidget(m_content);
        auto* column = new QVBoxLayout(entry.widget);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        entry.sectionTitle = new QLabel(entry.widget);
        entry.sectionTitle->setTextFormat(Qt::PlainText);
        entry.sectionTitle->setFont(LauncherLayout::systemFont(11, QFont::DemiBold));
        column->addWidget(entry.sectionTitle);

        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(2);
        entry.row = new CandidateRow(entry.widget);
        entry.pinButton = makeSlotButton(entry.widget);
        entry.actionButton = makeSlotButton(entry.widget);
        line->addWidget(entry.row, 1);
        line->addWidget(entry.pinButton, 0, Qt::AlignVCenter);
        line->addWidget(entry.actionButton, 0, Qt::AlignVCenter);
        column->addLayout(line);

        const qsizetype position = qsizetype(m_entries.size());
        auto* layout = static_cast<QVBoxLayout*>(m_content->layout());
        layout->insertWidget(int(position), entry.widget);

        // Every handler looks its candidate up again by position, so a reused entry acts on what it
        // shows now.
        CandidateRow* row = entry.row;
        connect(row, &CandidateRow::clicked, this, [this, row] {
            const SearchCandidate candidate = row->candidate();
            const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                         [row](const Entry& e) { return e.row == row; });
            m_model.select(qsizetype(it - m_entries.begin()));
            m_model.execute(candidate, std::nullopt);
        });
        connect(row, &QWidget::customContextMenuRequested, this, [this, row](const QPoint& at) {
            QMenu* menu = contextMenu(row->candidate(), row);
            if (!menu->isEmpty()) {
                menu->popup(row->mapToGlobal(at));
            } else {
                menu->deleteLater();
            }
        });
        connect(entry.pinButton, &QToolButton::clicked, this,
                [this, row] { m_model.togglePin(row->candidate()); });
        QToolButton* action = entry.actionButton;
        connect(action, &QToolButton::clicked, this, [this, row, action] {
            const SearchCandidate candidate = row->candidate();
            if (actionSlot(candidate) == ActionSlot::forget) {
                m_model.forgetRecommendation(candidate);
                return;
            }
            QMenu* menu = contextMenu(candidate, action);
            if (menu->isEmpty()) {
                menu->deleteLater();
                return;
            }
            menu->popup(action->mapToGlobal(QPoint(0, action->height())));
        });
        m_entries.push_back(entry);
    }
    return m_entries.at(size_t(index));
}

LauncherResultList::ActionSlot LauncherResultList::actionSlot(const SearchCandidate& candidate) const
{
    if (candidate.kind == CandidateKind::application) {
        return ActionSlot::moreActions;
    }
    if (RecommendationDismissalPolicy::canDismiss(m_model.query(), candidate.kind)) {
        return ActionSlot::forget;
    }
    if (LauncherModel::locationURL(candidate)) {
        return ActionSlot::moreActions;
    }
    return ActionSlot::empty;
}

void LauncherResultList::fillEntry(Entry& entry, qsizetype index, const SearchCandidate& candidate,
                                   bool isInitialMode)
{
    const AppLanguage language = m_settings.appLanguage();
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());

    const std::optional<QString> title = m_model.initialSectionTitle(index);
    entry.sectionTitle->setVisible(title.has_value());
    if (title) {
        entry.sectionTitle->setText(*title);
        entry.sectionTitle->setContentsMargins(12, index == 0 ? 2 : 8, 12, 0);
        QPalette palette = entry.sectionTitle->palette();
        palette.setColor(QPalette::WindowText, LauncherStyle::secondaryText(scheme));
        entry.sectionTitle->setPalette(palette);
    }

    entry.row->setContent(candidate, index == m_model.selectedIndex(), isInitialMode, language);

    const int slot = isInitialMode ? compactSlot : normalSlot;
    // The slots' symbols are small: a little darker than secondary text keeps them legible.
    QColor secondary = LauncherStyle::secondaryText(scheme);
    secondary.setAlphaF(std::min(1.0f, secondary.alphaF() * 1.5f));
    entry.pinButton->setFixedSize(slot, slot);
    if (LauncherModel::isPinnable(candidate)) {
        const bool pinned = m_model.pinnedCandidateIDs().contains(candidate.id);
        entry.pinButton->setIcon(
            SymbolIcons::tinted(pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"),
                                pinned ? LauncherStyle::accent(scheme) : secondary));
        entry.pinButton->setIconSize(QSize(16, 16));
        entry.pinButton->setToolTip(LauncherViewTexts::pinHelp(pinned, language));
        entry.pinButton->setAccessibleName(LauncherViewTexts::pinAccessibility(candidate.title, language));
        entry.pinButton->setEnabled(true);
        entry.pinButton->setProperty("slotShown", true);
    } else {
        entry.pinButton->setIcon(QIcon());
        entry.pinButton->setToolTip(QString());
        entry.pinButton->setAccessibleName(QString());
        entry.pinButton->setEnabled(false);
        entry.pinButton->setProperty("slotShown", false);
    }

    entry.actionButton->setFixedSize(slot, slot);
    const ActionSlot kind = actionSlot(candidate);
    entry.actionButton->setEnabled(kind != ActionSlot::empty);
    entry.actionButton->setProperty("slotShown", kind != ActionSlot::empty);
    switch (kind) {
    case ActionSlot::empty:
        entry.actionButton->setIcon(QIcon());
        entry.actionButton->setToolTip(QString());
        entry.actionButton->setAccessibleName(QString());
        break;
    case ActionSlot::forget:
        entry.actionButton->setIcon(SymbolIcons::tinted(QStringLiteral("eye.slash"), secondary));
        entry.actionButton->setIconSize(QSize(16, 16));
        entry.actionButton->setToolTip(LauncherViewTexts::forgetRecommendation(language));
        entry.actionButton->setAccessibleName(
            LauncherViewTexts::forgetAccessibility(candidate.title, language));
        break;
    case ActionSlot::moreActions:
        entry.actionButton->setIcon(SymbolIcons::tinted(QStringLiteral("ellipsis"), secondary));
        entry.actionButton->setIconSize(QSize(17, 17));
        entry.actionButton->setToolTip(LauncherViewTexts::moreActions(language));
        entry.actionButton->setAccessibleName(
            LauncherViewTexts::moreActionsAccessibility(candidate.title, language));
        break;
    }
    entry.widget->show();
}

void LauncherResultList::reload()
{
    const QList<SearchCandidate>& results = m_model.presentedResults();
    const bool initialMode = isInitialMode();
    m_content->setUpdatesEnabled(false);
    for (qsizetype index = 0; index < results.size(); ++index) {
        fillEntry(entryAt(index), index, results.at(index), initialMode);
    }
    for (size_t index = size_t(results.size()); index < m_entries.size(); ++index) {
        m_entries[index].widget->hide();
    }
    m_shownCount = results.size();
    m_content->setUpdatesEnabled(true);
}

void LauncherResultList::updateSelection()
{
    const qsizetype selected = m_model.selectedIndex();
    for (qsizetype index = 0; index < m_shownCount; ++index) {
        m_entries[size_t(index)].row->setSelected(index == selected);
    }
    scrollToRow(selected);
}

void LauncherResultList::scrollToRow(qsizetype index)
{
    if (index < 0 || index >= m_shownCount) {
        return;
    }
    m_content->layout()->activate();
    const QWidget* widget = m_entries[size_t(index)].widget;
    const int centre = widget->y() + widget->height() / 2;
    verticalScrollBar()->setValue(centre - viewport()->height() / 2);
}

void LauncherResultList::addLocationActions(QMenu& menu, const SearchCandidate& candidate) const
{
    const AppLanguage language = m_settings.appLanguage();
    LauncherModel* model = &m_model;
    if (opensOrRevealsLocation(candidate.action)) {
        menu.addAction(SymbolIcons::icon(QStringLiteral("folder")),
                       LauncherViewTexts::revealInFileManager(language),
                       [model, candidate] { model->reveal(candidate); });
    }
    if (LauncherModel::locationURL(candidate)) {
        const bool isAddress =
            candidate.kind == CandidateKind::webSearch || candidate.kind == CandidateKind::website;
        menu.addAction(SymbolIcons::icon(QStringLiteral("doc.on.doc")),
                       LauncherViewTexts::copyLocation(isAddress, language),
                       [model, candidate] { model->copyLocation(candidate); });
    }
}

void LauncherResultList::addApplicationActions(QMenu& menu, const SearchCandidate& candidate) const
{
    // Quitting and restarting a running application join this menu with the running-application
    // actions of the model; until then the menu starts with the location actions.
    addLocationActions(menu, candidate);
    if (RecommendationDismissalPolicy::canDismiss(m_model.query(), candidate.kind)) {
        menu.addSeparator();
        LauncherModel* model = &m_model;
        menu.addAction(SymbolIcons::icon(QStringLiteral("eye.slash")),
                       LauncherViewTexts::forgetRecommendation(m_settings.appLanguage()),
                       [model, candidate] { model->forgetRecommendation(candidate); });
    }
}

QMenu* LauncherResultList::contextMenu(const SearchCandidate& candidate, QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (candidate.kind == CandidateKind::application) {
        addApplicationActions(*menu, candidate);
    } else {
        addLocationActions(*menu, candidate);
    }
    return menu;
}
