#pragma once

#include "Models/AppLanguage.h"
#include "Services/WebsiteIconCropProcessor.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QSlider;
class WebsiteIconCropPreview;
class WebsiteIconCropModeButton;

// The sheet in which the user frames a picture into the square website icon: fit or fill, zoom,
// drag to position and the margin colour, with a live preview. "Use" renders the 512 by 512 PNG and
// hands it to `onUse`; an error it returns (or a render failure) is shown in red and the sheet stays
// open. It stores nothing itself.
class WebsiteIconCropSheet : public QDialog {
    Q_OBJECT

public:
    // Returns the message of a failure to show, or nothing when the icon was taken.
    using OnUse = std::function<std::optional<QString>(const QByteArray& png)>;

    WebsiteIconCropSheet(QImage sourceImage, OnUse onUse, AppLanguage language, QWidget* parent = nullptr);

    WebsiteIconCropMode mode() const { return m_mode; }
    double zoom() const { return m_zoom; }
    QSizeF offset() const { return m_offset; }
    QColor backgroundColor() const { return m_backgroundColor; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }

    void chooseMode(WebsiteIconCropMode mode);
    void setZoom(double zoom);
    void resetFraming();
    void setBackgroundColor(const QColor& color);
    // A drag on the preview by `translation` points (successive drags add up).
    void drag(QPointF translation, bool finished);
    void useImage();

private:
    void refresh();

    QImage m_sourceImage;
    OnUse m_onUse;
    AppLanguage m_language;
    WebsiteIconCropMode m_mode = WebsiteIconCropMode::fill;
    double m_zoom = 1;
    QSizeF m_offset{0, 0};
    QSizeF m_dragStartOffset{0, 0};
    QColor m_backgroundColor;
    std::optional<QString> m_errorMessage;

    WebsiteIconCropPreview* m_preview = nullptr;
    QList<WebsiteIconCropModeButton*> m_modeButtons;
    QPushButton* m_colorButton = nullptr;
    QSlider* m_zoomSlider = nullptr;
    QLabel* m_errorLabel = nullptr;
};
