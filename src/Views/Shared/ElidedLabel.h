#pragma once

#include <QLabel>

// One line of plain text that ends in "…" when the width it gets is too small; while it is cut, the
// whole text is its tooltip (a very long one cut, with its length). Line breaks in the text (a pasted
// paragraph) show as spaces. A text of megabytes is measured only as far as a line can show it.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr,
                         Qt::TextElideMode mode = Qt::ElideRight);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_full; }
    bool isElided() const { return m_elided; }

    // The whole text's width, for layouts that ask; it can be shrunk to a few characters.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();

    QString m_full;
    // What of the text one line can show, its line breaks made spaces.
    QString m_line;
    Qt::TextElideMode m_mode;
    bool m_elided = false;
};
