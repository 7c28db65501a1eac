/*
 * Builds the common parts of the dialog sheets and loads stored icon images. The header and footer
 * hand back layouts without a parent, so the caller must add them to the sheet's layout, which
 * then takes over their widgets. Both wire their dismiss button to the sheet's reject, while the
 * primary button's action is left to the caller.
 */
#include "Views/Settings/SheetParts.h"

#include "Services/WebsiteStore.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SymbolIcons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace SheetParts {

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QLabel* titleLabel(const QString& text, qreal scale)
{
    auto* title = new QLabel(text);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * scale);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    return title;
}

QHBoxLayout* header(QDialog& sheet, const QString& title, const QString& subtitle, const QString& closeText)
{
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* subtitleLabel = new QLabel(subtitle);
    subtitleLabel->setForegroundRole(QPalette::PlaceholderText);
    subtitleLabel->setWordWrap(true);
    titles->addWidget(titleLabel(title, 1.45));
    titles->addWidget(subtitleLabel);
    header->addLayout(titles, 1);
    auto* close = new QPushButton(SymbolIcons::icon(QStringLiteral("xmark")), closeText);
    // Push buttons in a dialog are auto-default, so without this Return could press the close
    // button.
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, &sheet, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QHBoxLayout* footer(QDialog& sheet, const QString& cancelText, QPushButton* primary)
{
    auto* footer = new QHBoxLayout;
    auto* cancel = new QuorlinSecondaryButton(cancelText);
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, &sheet, &QDialog::reject);
    footer->addWidget(cancel);
    footer->addStretch();
    primary->setDefault(true);
    footer->addWidget(primary);
    return footer;
}

QLabel* errorLabel()
{
    auto* label = new QLabel;
    // Plain text keeps a message containing angle brackets from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #FF3B30;"));
    label->hide();
    return label;
}

QImage storedIcon(const WebsiteStore& store, const std::optional<QString>& filename)
{
    const auto url = store.storedIconURL(filename);
    if (!url) {
        return {};
    }
    QImageReader reader(url->toLocalFile());
    // The limit is in megabytes; an image that needs more once decoded fails to load and comes
    // back null, like a missing or broken file.
    reader.setAllocationLimit(64);
    return reader.read();
}

} // namespace SheetParts
