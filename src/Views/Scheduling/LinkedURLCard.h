#pragma once

#include "Models/AppLanguage.h"

#include <QWidget>

class QLabel;
class QLineEdit;

// The optional related link: one field, and under it either a red line saying why the link is
// refused ("http or https only", or that it carries a user or password) or a grey caption,
// re-checked on every keystroke.
class LinkedURLCard : public QWidget {
    Q_OBJECT

public:
    explicit LinkedURLCard(AppLanguage language, QWidget* parent = nullptr);

    void setText(const QString& text);
    QLineEdit* field() const { return m_field; }
    bool showsWarning() const;
    // The red line's text, whether shown or not.
    QString warningText() const;

signals:
    void textEdited(const QString& text);

private:
    void refresh();

    QLineEdit* m_field;
    AppLanguage m_language;
    QWidget* m_warning;
    QLabel* m_warningText;
    QLabel* m_caption;
};
