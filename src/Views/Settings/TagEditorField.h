#pragma once

#include "Models/AppLanguage.h"

#include <QStringList>
#include <QWidget>

class FlowLayout;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QMenu;

// The rules of editing one item's tags; what a tag is (cleaning, sameness) is LauncherTagPolicy's.
namespace TagEditing {
// Return in the field: the typed text split at commas (ASCII, full-width, ideographic) and line
// breaks, cleaned and added; a tag already present (same key) adds nothing.
QStringList committed(const QStringList& tags, const QString& pendingText);
QStringList withSuggestion(const QStringList& tags, const QString& suggestion);
// Removes every tag with the same key as `tag`, so a stored duplicate in another spelling goes too.
QStringList without(const QStringList& tags, const QString& tag);
// The suggestions not in use, in their order.
QStringList unusedSuggestions(const QStringList& suggestions, const QStringList& tags);
} // namespace TagEditing

// Edits the tags of one registered application or website: chips with a remove button, a field
// that commits on Return, and a menu of the tags used elsewhere. It holds no state of its own
// beyond what it shows: the page owns the tags and the typed text and hears every change.
class TagEditorField : public QWidget {
    Q_OBJECT

public:
    TagEditorField(AppLanguage language, QWidget* parent = nullptr);

    QStringList tags() const { return m_tags; }
    void setTags(const QStringList& tags);
    QString pendingText() const;
    void setPendingText(const QString& text);
    void setSuggestions(const QStringList& suggestions);

    void commitPendingText();
    void chooseSuggestion(const QString& suggestion);
    void removeTag(const QString& tag);

    QLineEdit* field() const { return m_field; }
    QMenu* suggestionMenu() const { return m_menu; }
    // The row of the field and its suggestions button, for an editor that stacks it when narrow.
    QBoxLayout* inputRow() const { return m_inputRow; }

signals:
    void tagsEdited(const QStringList& tags);
    void pendingTextEdited(const QString& text);

private:
    void rebuildChips();
    void rebuildMenu();
    void store(const QStringList& tags);

    AppLanguage m_language;
    QStringList m_tags;
    QStringList m_suggestions;
    QWidget* m_chips;
    FlowLayout* m_chipLayout;
    QLineEdit* m_field;
    QPushButton* m_menuButton;
    QMenu* m_menu;
    QBoxLayout* m_inputRow = nullptr;
};
