#pragma once

#include <QFrame>

class QCheckBox;
class QLabel;
class QVBoxLayout;

// One framed row of the inspector: a semibold title, an optional wrapped help text, and the
// caller's controls below, on a faint rounded panel that reads in light and dark alike.
class InspectorField : public QFrame {
    Q_OBJECT
public:
    // An empty help text shows none.
    InspectorField(const QString& title, const QString& help, QWidget* parent = nullptr);

    void addContent(QWidget* widget);
    void addContent(QLayout* layout);
    QString title() const;
    // Null without a help text.
    QLabel* helpLabel() const { return m_help; }

    // The secondary caption style the inspector uses under its controls.
    static QLabel* caption(const QString& text);
    // A check box whose text wraps in the narrow pane: the box, then its text as a wrapping label
    // that toggles it when clicked. The box keeps the text as its accessible name.
    static QWidget* wrappingCheckRow(QCheckBox* box, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_help = nullptr;
    QVBoxLayout* m_content = nullptr;
};
