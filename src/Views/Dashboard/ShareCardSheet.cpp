#include "Views/Dashboard/ShareCardSheet.h"

#include "Views/Dashboard/DashboardText.h"
#include "Views/Dashboard/ShareCardPainter.h"
#include "Views/Shared/QuorlinButtons.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The preview: the same painter as the export, scaled to the space the sheet gives it.
class ShareCardPreview : public QWidget {
public:
    explicit ShareCardPreview(std::function<void(QPainter&, QSize&)> draw) : m_draw(std::move(draw))
    {
        setMinimumSize(400, 420);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QSize cardSize;
        m_draw(painter, cardSize);
    }

private:
    std::function<void(QPainter&, QSize&)> m_draw;
};

} // namespace

ShareCardSheet::ShareCardSheet(UsageDashboardSummary summary, AppLanguage language,
                               std::shared_ptr<CandidateIconProvider> icons, Services services,
                               QWidget* parent)
    : QDialog(parent), m_summary(std::move(summary)), m_language(language), m_icons(std::move(icons)),
      m_services(std::move(services))
{
    setObjectName(QStringLiteral("share-card-sheet"));
    setWindowTitle(dashboardText(DashboardText::sheetTitle, language));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    auto* title = new QLabel(dashboardText(DashboardText::sheetTitle, language));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    column->addWidget(title);
    auto* subtitle = new QLabel(dashboardText(DashboardText::sheetSubtitle, language));
    subtitle->setWordWrap(true);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(subtitle);

    m_preview = new ShareCardPreview([this](QPainter& painter, QSize&) {
        const ShareCardContent card = content();
        const QSize cardSize = ShareCardPainter::size(card);
        const double scale = std::min(double(m_preview->width()) / cardSize.width(),
                                      double(m_preview->height()) / cardSize.height());
        painter.translate((m_preview->width() - cardSize.width() * scale) / 2, 0);
        painter.scale(scale, scale);
        ShareCardPainter::paint(painter, card, m_language, m_icons.get());
    });
    m_preview->setObjectName(QStringLiteral("share-card-preview"));
    column->addWidget(m_preview, 1);

    auto* switches = new QHBoxLayout;
    m_hideSites = new QCheckBox(dashboardText(DashboardText::hideSites, language));
    m_hideCommands = new QCheckBox(dashboardText(DashboardText::hideCommands, language));
    m_hideCounts = new QCheckBox(dashboardText(DashboardText::hideCounts, language));
    // Names of sites and commands can say more than the user means to share: hidden until shown.
    m_hideSites->setChecked(true);
    m_hideCommands->setChecked(true);
    for (QCheckBox* box : {m_hideSites, m_hideCommands, m_hideCounts}) {
        connect(box, &QCheckBox::toggled, m_preview, qOverload<>(&QWidget::update));
        switches->addWidget(box);
    }
    switches->addStretch(1);
    column->addLayout(switches);

    m_statusLabel = new QLabel;
    m_statusLabel->setObjectName(QStringLiteral("share-card-status"));
    m_statusLabel->setWordWrap(true);
    m_statusLabel->hide();
    column->addWidget(m_statusLabel);

    auto* buttons = new QHBoxLayout;
    auto* close = new QuorlinSecondaryButton(dashboardText(DashboardText::close, language));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    buttons->addStretch(1);
    auto* copyButton = new QuorlinSecondaryButton(dashboardText(DashboardText::copyPNG, language));
    copyButton->setObjectName(QStringLiteral("share-card-copy"));
    connect(copyButton, &QPushButton::clicked, this, [this] { copy(*QGuiApplication::clipboard()); });
    buttons->addWidget(copyButton);
    auto* saveButton = new QPushButton(dashboardText(DashboardText::savePNG, language));
    saveButton->setObjectName(QStringLiteral("share-card-save"));
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, &ShareCardSheet::save);
    buttons->addWidget(saveButton);
    column->addLayout(buttons);
    resize(620, 760);
}

ShareCardContent ShareCardSheet::content() const
{
    return ShareCardComposer::compose(m_summary, m_hideSites->isChecked(), m_hideCounts->isChecked(),
                                      m_hideCommands->isChecked(), m_language, m_services.timeZoneID);
}

QString ShareCardSheet::suggestedFileName() const
{
    const QDateTime now = m_services.now ? m_services.now() : QDateTime::currentDateTimeUtc();
    return QStringLiteral("Quorlin-") + ShareCardComposer::fileNameDate(now, m_services.timeZoneID) +
           QStringLiteral(".png");
}

void ShareCardSheet::setStatus(std::optional<SettingsSaveBarStatus> status)
{
    m_status = std::move(status);
    m_statusLabel->setVisible(m_status.has_value());
    if (m_status) {
        m_statusLabel->setText(m_status->text);
        QPalette palette = m_statusLabel->palette();
        palette.setColor(QPalette::WindowText, m_status->isError ? QColor(200, 50, 40) : QColor(40, 150, 70));
        m_statusLabel->setPalette(palette);
    }
}

std::optional<QString> ShareCardSheet::writeFile(const QByteArray& data, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    if (file.write(data) != data.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

bool ShareCardSheet::copyPNG(const QByteArray& data, QClipboard& clipboard)
{
    const QImage image = QImage::fromData(data, "PNG");
    if (data.isEmpty() || image.isNull()) {
        return false;
    }
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/png"), data);
    mime->setImageData(image);
    clipboard.setMimeData(mime);
    return true;
}

void ShareCardSheet::save()
{
    const QByteArray data = ShareCardPainter::pngData(content(), m_language, m_icons.get());
    if (data.isEmpty()) {
        setStatus(SettingsSaveBarStatus{dashboardText(DashboardText::renderFailed, m_language), true});
        return;
    }
    QString path = m_services.chooseSavePath ? m_services.chooseSavePath(suggestedFileName()) : QString();
    if (path.isEmpty()) {
        return;
    }
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".png");
    }
    if (const std::optional<QString> error = writeFile(data, path)) {
        setStatus(
            SettingsSaveBarStatus{dashboardText(DashboardText::saveFailed, m_language, {*error}), true});
        return;
    }
    setStatus(SettingsSaveBarStatus{
        dashboardText(DashboardText::saved, m_language, {QDir::toNativeSeparators(path)}), false});
}

void ShareCardSheet::copy(QClipboard& clipboard)
{
    const QByteArray data = ShareCardPainter::pngData(content(), m_language, m_icons.get());
    if (data.isEmpty()) {
        setStatus(SettingsSaveBarStatus{dashboardText(DashboardText::renderFailed, m_language), true});
        return;
    }
    setStatus(copyPNG(data, clipboard)
                  ? SettingsSaveBarStatus{dashboardText(DashboardText::copied, m_language), false}
                  : SettingsSaveBarStatus{dashboardText(DashboardText::copyFailed, m_language), true});
}
