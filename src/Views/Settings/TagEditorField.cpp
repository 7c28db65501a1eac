/*
 * Keeps an editable tag list on screen as a row of chips, a text field and a menu of suggestions.
 * The TagEditing functions work out each new list without touching a widget; the widget's commit,
 * choose and remove methods pass their result to store(), which shows it and then reports it.
 * Chips and menu are not patched but built afresh from the member lists whenever those change.
 * Lists and text set from outside through the setters raise none of this class's signals, so the
 * owner isn't told of its own changes.
 */
#include "Views/Settings/TagEditorField.h"
#include "Views/Shared/FocusHandover.h"

#include "Core/LauncherTagPolicy.h"
#include "Views/Settings/SettingsText.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/FlowLayout.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace TagEditing {

QStringList committed(const QStringList& tags, const QString& pendingText)
{
    static const QRegularExpression separators(QStringLiteral("[,\\x{FF0C}\\x{3001}\\n]"));
    QStringList result = tags;
    // With "b,c" typed, "b" and "c" are normalized by themselves first; the second pass then
    // covers the joined list, stored tags included.
    result.append(LauncherTagPolicy::normalized(pendingText.split(separators)));
    return LauncherTagPolicy::normalized(result);
}

QStringList withSuggestion(const QStringList& tags, const QString& suggestion)
{
    QStringList result = tags;
    result.append(suggestion);
    return LauncherTagPolicy::normalized(result);
}

QStringList without(const QStringList& tags, const QString& tag)
{
    const QString key = LauncherTagPolicy::tagKey(tag);
    QStringList result;
    for (const QString& existing : tags) {
        if (LauncherTagPolicy::tagKey(existing) != key) {
            result.append(existing);
        }
    }
    return result;
}

QStringList unusedSuggestions(const QStringList& suggestions, const QStringList& tags)
{
    // Keys rather than spellings are compared, and only against the tags in use: two suggestions
    // sharing a key aren't merged here.
    QSet<QString> used;
    for (const QString& tag : tags) {
        used.insert(LauncherTagPolicy::tagKey(tag));
    }
    QStringList result;
    for (const QString& suggestion : suggestions) {
        const QString key = LauncherTagPolicy::tagKey(suggestion);
        if (key.isEmpty() || !used.contains(key)) {
            result.append(suggestion);
        }
    }
    return result;
}

} // namespace TagEditing

namespace {

QColor tagTint(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1.0f, 0.47f, 0.64f)
                                       : QColor::fromRgbF(0.8f, 0.15f, 0.4f);
}

} // namespace

TagEditorField::TagEditorField(AppLanguage language, QWidget* parent) : QWidget(parent), m_language(language)
{
    setObjectName(QStringLiteral("settings-tag-editor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(9);
    auto* help = new QLabel(settingsText(SettingsText::tagHelp, language), this);
    help->setWordWrap(true);
    help->setForegroundRole(QPalette::PlaceholderText);
    QFont caption = help->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    help->setFont(caption);
    column->addWidget(help);

    m_chips = new QWidget(this);
    m_chipLayout = new FlowLayout(6, m_chips);
    column->addWidget(m_chips);

    auto* row = new QHBoxLayout;
    m_inputRow = row;
    row->setSpacing(8);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(settingsText(SettingsText::tagPlaceholder, language));
    // Return adds the typed tag; it does not save the editor.
    SettingsSaveBar::keepReturnKeyIn(m_field);
    connect(m_field, &QLineEdit::returnPressed, this, &TagEditorField::commitPendingText);
    // QLineEdit emits textEdited for the user's own changes, not for setText() or clear().
    connect(m_field, &QLineEdit::textEdited, this, &TagEditorField::pendingTextEdited);
    row->addWidget(m_field, 1);
    m_menuButton = new QPushButton(settingsText(SettingsText::tagSuggestions, language), this);
    m_menu = new QMenu(m_menuButton);
    m_menuButton->setMenu(m_menu);
    row->addWidget(m_menuButton);
    column->addLayout(row);

    // Both calls need the widgets made above. With no tags or suggestions yet, they hide the chip
    // row and fill the menu with its disabled entry.
    rebuildChips();
    rebuildMenu();
}

void TagEditorField::setTags(const QStringList& tags)
{
    // The list is taken as given, without normalizing. The menu is rebuilt too, as it leaves out
    // the tags in use.
    m_tags = tags;
    rebuildChips();
    rebuildMenu();
}

QString TagEditorField::pendingText() const
{
    return m_field->text();
}

void TagEditorField::setPendingText(const QString& text)
{
    m_field->setText(text);
}

void TagEditorField::setSuggestions(const QStringList& suggestions)
{
    m_suggestions = suggestions;
    rebuildMenu();
}

void TagEditorField::store(const QStringList& tags)
{
    // Shown before it is reported, so a listener that calls tags() already gets the new list.
    setTags(tags);
    emit tagsEdited(m_tags);
}

void TagEditorField::commitPendingText()
{
    // The text has to be read before clear() empties the field.
    const QStringList tags = TagEditing::committed(m_tags, m_field->text());
    m_field->clear();
    // clear() doesn't raise textEdited, so the owner is told by hand that the typed text is gone,
    // and hears it before the new tags.
    emit pendingTextEdited(QString());
    store(tags);
}

void TagEditorField::chooseSuggestion(const QString& suggestion)
{
    store(TagEditing::withSuggestion(m_tags, suggestion));
}

void TagEditorField::removeTag(const QString& tag)
{
    // The new list is complete before store() rebuilds the chips: `tag` may refer to the copy held
    // by the clicked button's connection, and that button's chip is being replaced.
    store(TagEditing::without(m_tags, tag));
}

void TagEditorField::rebuildChips()
{
    // Removing a tag by its button replaces the very chip that may hold the focus, so the text
    // field is named as the fallback.
    FocusHandover handover(m_chips);
    handover.setFallback(m_field);
    handover.setTabOrderBefore(m_field);
    handover.retire(m_chipLayout);
    m_chips->setVisible(!m_tags.isEmpty());
    const QColor tint = tagTint(ColorSchemes::fromPalette(palette()));
    for (const QString& tag : m_tags) {
        auto* chip = new QWidget(m_chips);
        chip->setObjectName(QStringLiteral("settings-tag-chip"));
        QColor fill = tint;
        fill.setAlphaF(0.14f);
        // HexArgb keeps the alpha, which the default colour name would drop. The selector by
        // object name keeps the fill off the label and button inside.
        chip->setStyleSheet(QStringLiteral("#settings-tag-chip { background: %1; border-radius: 11px; }")
                                .arg(fill.name(QColor::HexArgb)));
        // Twice the 11px radius above, which makes the ends half circles; change the two together.
        chip->setFixedHeight(22);
        auto* layout = new QHBoxLayout(chip);
        layout->setContentsMargins(9, 0, 9, 0);
        layout->setSpacing(4);
        auto* label = new QLabel(QStringLiteral("# ") + tag, chip);
        // A tag such as "<b>x</b>" is shown as typed instead of being read as markup.
        label->setTextFormat(Qt::PlainText);
        QFont font = label->font();
        font.setPixelSize(11);
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, tint);
        label->setPalette(labelPalette);
        layout->addWidget(label);
        auto* remove = new QToolButton(chip);
        remove->setObjectName(QStringLiteral("settings-tag-remove"));
        remove->setAutoRaise(true);
        remove->setIcon(SymbolIcons::tinted(QStringLiteral("xmark"), tint));
        remove->setIconSize(QSize(8, 8));
        remove->setToolTip(settingsText(SettingsText::tagRemoveHelp, m_language));
        remove->setAccessibleName(settingsText(SettingsText::tagRemoveLabel, m_language, {tag}));
        // The tag is captured by value, since the loop's reference points into a list that removal
        // replaces.
        connect(remove, &QToolButton::clicked, this, [this, tag] { removeTag(tag); });
        layout->addWidget(remove);
        m_chipLayout->addWidget(chip);
    }
}

void TagEditorField::rebuildMenu()
{
    m_menu->clear();
    const QStringList offered = TagEditing::unusedSuggestions(m_suggestions, m_tags);
    if (offered.isEmpty()) {
        m_menu->addAction(settingsText(SettingsText::tagNoSuggestions, m_language))->setEnabled(false);
        return;
    }
    for (const QString& suggestion : offered) {
        // A single "&" in a menu text marks a shortcut letter, so "R&D" is passed as "R&&D" to
        // show as "R&D". The copy leaves `suggestion` unescaped for the connection below, which
        // adds the tag as "R&D".
        QAction* action =
            m_menu->addAction(QString(suggestion).replace(QLatin1Char('&'), QStringLiteral("&&")));
        connect(action, &QAction::triggered, this, [this, suggestion] { chooseSuggestion(suggestion); });
    }
}
