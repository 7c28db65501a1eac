#pragma once

#include <QLabel>

// Plain text on one line (or, with `setMaximumLines`, a few wrapped lines) that ends in "…" when the
// room it gets is too small; while it is cut, the whole text is its tooltip (a very long one cut,
// with its length). On one line, line breaks in the text (a pasted paragraph) show as spaces. A text
// of megabytes is measured only as far as its lines can show it. `CappedLines` does the cutting.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr,
                         Qt::TextElideMode mode = Qt::ElideRight);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_full; }
    bool isElided() const { return m_elided; }
    // Wraps the text to at most this many lines, the label growing to their height (1: one line).
    void setMaximumLines(int lines);
    int maximumLines() const { return m_maximumLines; }
    // The whole text is the tooltip even while it shows whole (a message whose help is itself).
    void setToolTipAlways(bool always);

    // The whole text's width, for layouts that ask; it can be shrunk to a few characters.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();
    int textRoom(int width) const;
    int heightOf(const QStringList& lines) const;

    QString m_full;
    // What of the text one line can show, its line breaks made spaces.
    QString m_line;
    Qt::TextElideMode m_mode;
    int m_maximumLines = 1;
    bool m_toolTipAlways = false;
    bool m_elided = false;
};
