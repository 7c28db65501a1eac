#include "Views/Dashboard/ShareCardSheet.h"

#include "Platform/DataFile.h"
#include "Views/Dashboard/DashboardText.h"
#include "Views/Dashboard/ShareCardPainter.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/WindowModalBox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>

#include <QScrollArea>
#include <QVBoxLayout>
#include <cerrno>

namespace {

constexpr int kSheetWidth = 688;
constexpr int kSheetHeight = 720;

// The preview: the same painter as the export, at the card's own size; the sheet scrolls it.
class ShareCardPreview : public QWidget {
public:
    explicit ShareCardPreview(std::function<void(QPainter&)> draw) : m_draw(std::move(draw)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QPainterPath corners;
        corners.addRoundedRect(QRectF(rect()), 14, 14);
        painter.setClipPath(corners);
        m_draw(painter);
    }

private:
    std::function<void(QPainter&)> m_draw;
};

const QString kPNGSuffix = QStringLiteral(".png");

// A save dialog that adds ".png" to a name lacking it before it accepts the name ("pic.jpg"
// becomes "pic.jpg.png"), so that its overwrite question is about the file that will really be
// written and PNG data never lands in a file named for another type.
class PNGSaveDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        QStringList files = selectedFiles();
        if (files.isEmpty() || QFileInfo(files.first()).isDir()) {
            QFileDialog::accept();
            return;
        }
        if (!files.first().endsWith(kPNGSuffix, Qt::CaseInsensitive)) {
            // The dialog does not rewrite the name field while it has the keyboard (the user has
            // just pressed Return in it): the focus leaves it for the rewrite and comes back, for
            // when the dialog stays open (an overwrite the user declines).
            QPointer<QWidget> nameField = focusWidget();
            if (nameField) {
                nameField->clearFocus();
            }
            selectFile(files.first() + kPNGSuffix);
            if (nameField) {
                nameField->setFocus(Qt::OtherFocusReason);
            }
            files = selectedFiles();
        }
        const QFileInfo target(files.value(0));
        if (!target.exists() || target.isDir()) {
            QFileDialog::accept();
            return;
        }
        // The overwrite question is asked here, as a box of this dialog's window that waits
        // without a loop of its own (the dialog's own question would block every window).
        auto* question =
            new QMessageBox(QMessageBox::Warning, windowTitle(),
                            tr("%1 already exists.\nDo you want to replace it?").arg(target.fileName()),
                            QMessageBox::Yes | QMessageBox::No, this);
        question->setDefaultButton(QMessageBox::No);
        WindowModalBox::open(question, this, [this, question, path = target.filePath()](int) {
            if (question->clickedButton() == question->button(QMessageBox::Yes) &&
                selectedFiles().value(0) == path) {
                QFileDialog::accept();
            }
        });
    }
};

bool hasEntries(const ShareCardContent& content)
{
    return !content.applications.isEmpty() || !content.websites.isEmpty() || !content.commands.isEmpty();
}

} // namespace

ShareCardSheet::ShareCardSheet(UsageDashboardSummary summary, AppLanguage language, UsageItemIconCache& icons,
                               Services services, QWidget* parent)
    : QDialog(parent), m_summary(std::move(summary)), m_language(language), m_icons(icons),
      m_services(std::move(services))
{
    setObjectName(QStringLiteral("share-card-sheet"));
    setWindowTitle(dashboardText(DashboardText::sheetTitle, language));
    setModal(true);
    setFixedSize(kSheetWidth, kSheetHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QuorlinSheetHeader(dashboardText(DashboardText::sheetTitle, language),
                                          dashboardText(DashboardText::sheetSubtitle, language),
                                          dashboardText(DashboardText::close, language));
    connect(header, &QuorlinSheetHeader::closeRequested, this, &QDialog::reject);
    auto* headerBox = new QVBoxLayout;
    headerBox->setContentsMargins(24, 22, 24, 14);
    headerBox->addWidget(header);
    column->addLayout(headerBox);

    auto* switches = new QHBoxLayout;
    switches->setContentsMargins(24, 0, 24, 12);
    switches->setSpacing(20);
    m_hideSites = new QCheckBox(dashboardText(DashboardText::hideSites, language));
    m_hideCommands = new QCheckBox(dashboardText(DashboardText::hideCommands, language));
    m_hideCounts = new QCheckBox(dashboardText(DashboardText::hideCounts, language));
    // Names of sites and commands can say more than the user means to share: hidden until shown.
    m_hideSites->setChecked(true);
    m_hideCommands->setChecked(true);
    for (QCheckBox* box : {m_hideSites, m_hideCommands, m_hideCounts}) {
        connect(box, &QCheckBox::toggled, this, &ShareCardSheet::contentChanged);
        switches->addWidget(box);
    }
    switches->addStretch(1);
    column->addLayout(switches);

    m_preview = new ShareCardPreview(
        [this](QPainter& painter) { ShareCardPainter::paint(painter, content(), m_language, m_icons); });
    m_preview->setObjectName(QStringLiteral("share-card-preview"));
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("share-card-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_preview);
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* previewBox = new QVBoxLayout;
    // The card is 640 wide: with 24 on each side the preview fills the sheet's width. The
    // scroll bar draws over the card's light margin rather than squeezing it.
    previewBox->setContentsMargins(24, 0, 24, 16);
    previewBox->addWidget(scroll, 1);
    column->addLayout(previewBox, 1);

    m_saveBar = new SettingsSaveBar(dashboardText(DashboardText::savePNG, language), true);
    m_saveBar->setBindsReturnKey(true);
    m_copyButton = makeSettingsSaveBarSecondaryButton(dashboardText(DashboardText::copyPNG, language),
                                                      QStringLiteral("doc.on.doc"), false);
    m_copyButton->setObjectName(QStringLiteral("share-card-copy"));
    m_saveBar->saveButton()->setObjectName(QStringLiteral("share-card-save"));
    connect(m_copyButton, &QPushButton::clicked, this, [this] { copy(*QGuiApplication::clipboard()); });
    connect(m_saveBar, &SettingsSaveBar::saveRequested, this, &ShareCardSheet::save);
    m_saveBar->addLeading(m_copyButton);
    column->addWidget(m_saveBar);
    contentChanged();
}

void ShareCardSheet::contentChanged()
{
    const ShareCardContent card = content();
    m_preview->setFixedSize(ShareCardPainter::size(card, m_language));
    m_preview->update();
    const bool allowed = hasEntries(card);
    m_saveBar->setSaveDisabled(!allowed);
    m_copyButton->setEnabled(allowed);
}

ShareCardContent ShareCardSheet::content() const
{
    return ShareCardComposer::compose(m_summary, m_hideSites->isChecked(), m_hideCounts->isChecked(),
                                      m_hideCommands->isChecked(), m_language, m_services.timeZoneID);
}

QString ShareCardSheet::suggestedFileName() const
{
    // The summary's own day, not the moment of saving.
    return QStringLiteral("Quorlin-") +
           ShareCardComposer::fileNameDate(m_summary.end, m_services.timeZoneID) + QStringLiteral(".png");
}

void ShareCardSheet::setStatus(std::optional<SettingsSaveBarStatus> status)
{
    m_status = std::move(status);
    m_saveBar->setStatus(m_status);
}

std::optional<FileProblem> ShareCardSheet::writeFile(const QByteArray& data, const QString& path)
{
    const auto failed = [&path] {
        return FileProblem{
            FileProblem::Kind::notWritten, path, DataFile::failedOpenReason(path, errno, EIO), -1, {}};
    };
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        return failed();
    }
    errno = 0;
    if (file.write(data) != data.size() || !file.flush()) {
        const FileProblem problem = failed();
        file.cancelWriting();
        return problem;
    }
    errno = 0;
    if (!file.commit()) {
        return failed();
    }
    return std::nullopt;
}

void ShareCardSheet::askSavePath(QWidget* parent, const QString& title, const QString& suggestedPath,
                                 std::function<void(const QString& path)> chosen)
{
    auto* dialog = new PNGSaveDialog(parent, title, QFileInfo(suggestedPath).absolutePath(),
                                     QStringLiteral("PNG (*.png)"));
    dialog->setObjectName(QStringLiteral("share-card-save-dialog"));
    // The desktop's own dialog would add no suffix before its overwrite question; the question
    // itself is the dialog's own (see `PNGSaveDialog::accept`).
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(kPNGSuffix.mid(1));
    dialog->selectFile(QFileInfo(suggestedPath).fileName());
    WindowModalBox::open(dialog, parent, [dialog, chosen = std::move(chosen)](int result) {
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
            chosen(dialog->selectedFiles().first());
        }
    });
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
    if (!hasEntries(content())) {
        return;
    }
    const QByteArray data = ShareCardPainter::pngData(content(), m_language, m_icons);
    if (data.isEmpty()) {
        setStatus(SettingsSaveBarStatus{dashboardText(DashboardText::renderFailed, m_language), true});
        return;
    }
    if (!m_services.chooseSavePath) {
        return;
    }
    // Written exactly as chosen: the dialog asked about this very name. The card drawn when the
    // user asked is the one written.
    m_services.chooseSavePath(suggestedFileName(),
                              [sheet = QPointer<ShareCardSheet>(this), data](const QString& path) {
                                  if (sheet && !path.isEmpty()) {
                                      sheet->writeChosen(data, path);
                                  }
                              });
}

void ShareCardSheet::writeChosen(const QByteArray& data, const QString& path)
{
    if (const std::optional<FileProblem> problem = writeFile(data, path)) {
        setStatus(SettingsSaveBarStatus{problem->text(m_language), true});
        return;
    }
    setStatus(SettingsSaveBarStatus{dashboardText(DashboardText::saved, m_language), false});
}

void ShareCardSheet::copy(QClipboard& clipboard)
{
    if (!hasEntries(content())) {
        return;
    }
    const QByteArray data = ShareCardPainter::pngData(content(), m_language, m_icons);
    if (data.isEmpty()) {
        setStatus(SettingsSaveBarStatus{dashboardText(DashboardText::renderFailed, m_language), true});
        return;
    }
    setStatus(copyPNG(data, clipboard)
                  ? SettingsSaveBarStatus{dashboardText(DashboardText::copied, m_language), false}
                  : SettingsSaveBarStatus{dashboardText(DashboardText::copyFailed, m_language), true});
}
