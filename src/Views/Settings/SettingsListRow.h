#pragma once

#include <QAbstractButton>

class QHBoxLayout;
class ElidedLabel;

// One row of a settings page's list: a picture, a semibold title over a one-line caption, and the
// markers on the right, drawn with the selected-row look. Clicking it selects it.
class SettingsListRow : public QAbstractButton {
    Q_OBJECT

public:
    SettingsListRow(QWidget* picture, const QString& title, const QString& caption,
                    QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // A small secondary symbol with a tooltip, after the text.
    void addMarker(const QString& symbol, const QString& tooltip);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    bool m_selected = false;
    QString m_captionText;
    ElidedLabel* m_title;
    ElidedLabel* m_caption;
    QHBoxLayout* m_markers;
};
