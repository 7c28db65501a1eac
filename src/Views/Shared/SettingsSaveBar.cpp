#include "Views/Shared/SettingsSaveBar.h"

#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/PopupKeyGuard.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SettingsStatusBadge.h"
#include "Views/Shared/SymbolIcons.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QColor statusColor(bool isError, ColorScheme scheme)
{
    return SettingsStatusBadge::tint(
        isError ? SettingsStatusBadge::State::critical : SettingsStatusBadge::State::done, scheme);
}

const char* const kKeepsReturnKeyProperty = "quorlinKeepsReturnKey";

bool saveBarIsPlainReturn(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier;
}

// Sits on a field that keeps Return: claims the key before any window shortcut sees it, lets the
// field act on it, and stops it there, so that no dialog's default button is pressed either.
class SaveBarReturnKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && saveBarIsPlainReturn(event)) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && saveBarIsPlainReturn(event)) {
            watched->event(event);
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The line above the bar: a light separator in the appearance's hairline, one pixel high, drawn
// in the colours of the moment so that it follows a change of appearance.
class SaveBarDivider : public QWidget {
public:
    explicit SaveBarDivider(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("settings-save-bar-divider"));
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QuorlinVisualTheme::hairline(ColorSchemes::fromPalette(palette())));
    }
};

// Made after the save button, the page's controls would come after it in the Tab order, though
// they stand to its left. While the bar is a window of its own, its Tab ring goes round from the
// last of them to the save button, which the toolkit takes for the order asked: the bar orders them
// again once it is placed among the controls before it.
void orderLeadingBeforeSave(const QHBoxLayout* leading, QWidget* save)
{
    for (int i = 0; i < leading->count(); ++i) {
        if (QWidget* widget = leading->itemAt(i)->widget()) {
            QWidget::setTabOrder(widget, save);
        }
    }
}

} // namespace

void SettingsSaveBar::keepReturnKeyIn(QLineEdit* field)
{
    if (keepsReturnKey(field)) {
        return;
    }
    field->setProperty(kKeepsReturnKeyProperty, true);
    field->installEventFilter(new SaveBarReturnKeeper(field));
}

bool SettingsSaveBar::keepsReturnKey(const QWidget* widget)
{
    return widget && widget->property(kKeepsReturnKeyProperty).toBool();
}

SettingsSaveBar::SettingsSaveBar(const QString& saveTitle, bool showsDivider, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (showsDivider) {
        outer->addWidget(new SaveBarDivider(this));
    }
    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 14, 20, 14);
    content->setSpacing(10);
    outer->addLayout(content);

    m_statusRow = new QWidget(this);
    auto* statusLayout = new QHBoxLayout(m_statusRow);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(6);
    m_statusIcon = new QLabel(m_statusRow);
    m_statusIcon->setFixedSize(16, 16);
    m_statusLabel = new QLabel(m_statusRow);
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusLabel->setWordWrap(true);
    statusLayout->addWidget(m_statusIcon, 0, Qt::AlignTop);
    statusLayout->addWidget(m_statusLabel, 1);
    m_statusRow->hide();
    content->addWidget(m_statusRow);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_leading = new QHBoxLayout;
    m_leading->setSpacing(10);
    row->addLayout(m_leading);
    row->addStretch(1);
    row->addSpacing(12);
    m_save = new QuorlinPrimaryButton(saveTitle, this);
    connect(m_save, &QPushButton::clicked, this, &SettingsSaveBar::saveRequested);
    row->addWidget(m_save);
    content->addLayout(row);
}

void SettingsSaveBar::setStatus(const std::optional<SettingsSaveBarStatus>& status)
{
    m_status = status;
    m_statusRow->setVisible(status.has_value());
    m_statusLabel->setText(status ? status->text : QString());
    updateStatusLook();
}

void SettingsSaveBar::updateStatusLook()
{
    if (!m_status) {
        return;
    }
    const bool isNotice = m_status->isNotice && !m_status->isError;
    const QColor color = isNotice ? palette().color(QPalette::WindowText)
                                  : statusColor(m_status->isError, ColorSchemes::fromPalette(palette()));
    QPalette labelPalette = m_statusLabel->palette();
    labelPalette.setColor(QPalette::WindowText, color);
    m_statusLabel->setPalette(labelPalette);
    const QString symbol = isNotice            ? QStringLiteral("info.circle")
                           : m_status->isError ? QStringLiteral("exclamationmark.triangle.fill")
                                               : QStringLiteral("checkmark.circle.fill");
    m_statusIcon->setPixmap(SymbolIcons::tinted(symbol, color).pixmap(16, 16));
}

void SettingsSaveBar::setSaveDisabled(bool disabled)
{
    m_save->setDisabled(disabled);
}

void SettingsSaveBar::setBindsReturnKey(bool binds)
{
    // A shortcut rather than a default button: the bar also sits in plain windows, not only dialogs.
    // Return taken by an open drop-down list or menu picks there and saves nothing.
    if (binds) {
        PopupKeyGuard::ensureInstalled();
    }
    if (binds && !m_returnShortcut) {
        m_returnShortcut = new QShortcut(QKeySequence(Qt::Key_Return), this);
        m_returnShortcut->setContext(Qt::WindowShortcut);
        connect(m_returnShortcut, &QShortcut::activated, this, [this] {
            if (m_save->isEnabled() && !keepsReturnKey(QApplication::focusWidget())) {
                m_save->click();
            }
        });
    }
    if (m_returnShortcut) {
        m_returnShortcut->setEnabled(binds);
    }
}

void SettingsSaveBar::addLeading(QWidget* widget)
{
    m_leading->addWidget(widget);
    orderLeadingBeforeSave(m_leading, m_save);
}

void SettingsSaveBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        updateStatusLook();
    } else if (event->type() == QEvent::ParentChange) {
        orderLeadingBeforeSave(m_leading, m_save);
    }
    QWidget::changeEvent(event);
}

QPushButton* makeSettingsSaveBarSecondaryButton(const QString& title, const QString& systemImage,
                                                bool isDestructive, QWidget* parent)
{
    auto* button = new QuorlinSecondaryButton(title, isDestructive, parent);
    if (!systemImage.isEmpty()) {
        button->setSymbol(systemImage);
    }
    return button;
}

QuorlinSheetHeader::QuorlinSheetHeader(const QString& title, const QString& subtitle,
                                       const QString& closeTitle, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setTextFormat(Qt::PlainText);
    QFont titleFont = titleLabel->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    titleLabel->setFont(titleFont);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* subtitleLabel = new QLabel(subtitle, this);
        subtitleLabel->setTextFormat(Qt::PlainText);
        subtitleLabel->setWordWrap(true);
        subtitleLabel->setForegroundRole(QPalette::PlaceholderText);
        texts->addWidget(subtitleLabel);
    }
    row->addLayout(texts, 1);
    row->addSpacing(12);
    m_close = new QuorlinSecondaryButton(closeTitle, false, this);
    connect(m_close, &QPushButton::clicked, this, &QuorlinSheetHeader::closeRequested);
    row->addWidget(m_close, 0, Qt::AlignTop);
    // Escape closing an open drop-down list or menu closes only that.
    PopupKeyGuard::ensureInstalled();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QuorlinSheetHeader::closeRequested);
}
