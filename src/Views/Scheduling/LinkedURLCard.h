#pragma once

#include "Models/AppLanguage.h"

#include <QWidget>

class QLabel;
class QLineEdit;

// The optional related link: one field, and under it either the red "http or https only" line or a
// grey caption, re-checked on every keystroke.
class LinkedURLCard : public QWidget {
    Q_OBJECT

public:
    explicit LinkedURLCard(AppLanguage language, QWidget* parent = nullptr);

    void setText(const QString& text);
    QLineEdit* field() const { return m_field; }
    bool showsWarning() const;

signals:
    void textEdited(const QString& text);

private:
    void refresh();

    QLineEdit* m_field;
    QWidget* m_warning;
    QLabel* m_caption;
};
