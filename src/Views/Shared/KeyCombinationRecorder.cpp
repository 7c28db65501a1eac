#include "Views/Shared/KeyCombinationRecorder.h"
#include "Views/Shared/FocusRing.h"

#include "Core/Workflow/WorkflowShortcutRecorder.h"
#include "Models/TextTable.h"
#include "Platform/KeyboardCapture.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/SymbolIcons.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

enum class RecorderText { pressKeys, notSet, escapeCancels, clickToRecord, clear };

constexpr TextEntry<RecorderText> kRecorderTexts[] = {
    {RecorderText::pressKeys, "キーを押してください…", "Press keys…"},
    {RecorderText::notSet, "未設定", "Not Set"},
    {RecorderText::escapeCancels, "Escで中止", "Esc to cancel"},
    {RecorderText::clickToRecord, "クリックして記録", "Click to record"},
    {RecorderText::clear, "ショートカットを消去", "Clear shortcut"},
};

KeyCombinationRecorder::KeyboardHoldFactory& holdFactory()
{
    static KeyCombinationRecorder::KeyboardHoldFactory factory;
    return factory;
}

constexpr int kIdleTimeoutMs = 10'000;

// Around the texts in the field: 12 on each side, the 18-wide symbol and 8 after it; 8 between the
// value and the hint.
constexpr int kRecorderFieldChrome = 12 + 18 + 8 + 12;
constexpr int kRecorderHintGap = 8;
// The outline is drawn inside the field, 2 wide while recording.
constexpr int kRecorderBorderSlack = 4;
// Beside the field: the row's spacing and the clear button, whose place is kept when it is hidden.
constexpr int kRecorderRowSpacing = 10;
constexpr int kRecorderClearSide = 32;

} // namespace

void KeyCombinationRecorder::setKeyboardHoldFactory(KeyboardHoldFactory factory)
{
    holdFactory() = std::move(factory);
}

KeyCombinationRecorder::KeyCombinationRecorder(KeyRecording::Mode mode, AppLanguage language, QWidget* parent)
    : QWidget(parent), m_mode(mode), m_language(language)
{
    setFocusPolicy(Qt::StrongFocus);
    // The program's ring goes around it when Tab brings the keyboard.
    FocusRing::installOn(this);
    setMinimumHeight(42);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleTimeoutMs);
    connect(&m_idle, &QTimer::timeout, this, &KeyCombinationRecorder::stopRecording);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kRecorderRowSpacing);
    m_field = new QWidget(this);
    m_field->setObjectName(QStringLiteral("recorderField"));
    m_field->setAttribute(Qt::WA_StyledBackground);
    m_field->setFixedHeight(42);
    m_field->setCursor(Qt::PointingHandCursor);
    m_field->installEventFilter(this);
    auto* inside = new QHBoxLayout(m_field);
    inside->setContentsMargins(12, 0, 12, 0);
    inside->setSpacing(8);
    m_symbol = new QLabel(m_field);
    m_text = new ElidedLabel(QString(), m_field);
    QFont valueFont = m_text->font();
    valueFont.setWeight(QFont::Medium);
    m_text->setFont(valueFont);
    m_hint = new QLabel(m_field);
    m_hint->setTextFormat(Qt::PlainText);
    QFont hintFont = m_hint->font();
    hintFont.setPointSizeF(hintFont.pointSizeF() * 0.85);
    m_hint->setFont(hintFont);
    inside->addWidget(m_symbol);
    inside->addWidget(m_text, 1);
    inside->addWidget(m_hint);
    row->addWidget(m_field, 1);
    // A narrow place (the builder's inspector) gets the prompt ("キーを押してください…") cut short with
    // the whole of it as its tooltip, rather than a field wider than the place; the hint shows where
    // there is room for both.
    m_field->setMinimumWidth(m_text->minimumSizeHint().width() + kRecorderFieldChrome + kRecorderBorderSlack);

    m_clear = new QToolButton(this);
    m_clear->setAutoRaise(true);
    m_clear->setFixedSize(kRecorderClearSide, kRecorderClearSide);
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setIcon(SymbolIcons::icon(QStringLiteral("xmark")));
    m_clear->setToolTip(tableText(kRecorderTexts, RecorderText::clear, m_language));
    m_clear->setAccessibleName(m_clear->toolTip());
    // Fields in a column line up whether or not they hold a value.
    QSizePolicy keepsPlace = m_clear->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    m_clear->setSizePolicy(keepsPlace);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        stopRecording();
        if (!m_value.isEmpty()) {
            m_value.clear();
            refresh();
            emit valueChanged(m_value);
        }
    });
    row->addWidget(m_clear);
    refresh();
}

KeyCombinationRecorder::~KeyCombinationRecorder()
{
    // The keyboard is never left held by a field that is gone.
    releaseKeyboard();
}

QSize KeyCombinationRecorder::sizeHint() const
{
    // Asks for room for the prompt with its hint ("Escで中止") in the interface's language.
    return {std::max(185, fieldWidth() + kRecorderRowSpacing + kRecorderClearSide), 42};
}

int KeyCombinationRecorder::fieldWidth() const
{
    const QFontMetrics value(m_text->font());
    const QFontMetrics hint(m_hint->font());
    const auto texts = [&](RecorderText text, RecorderText hintText) {
        return value.horizontalAdvance(tableText(kRecorderTexts, text, m_language)) + kRecorderHintGap +
               hint.horizontalAdvance(tableText(kRecorderTexts, hintText, m_language));
    };
    const int widest = std::max(texts(RecorderText::pressKeys, RecorderText::escapeCancels),
                                texts(RecorderText::notSet, RecorderText::clickToRecord));
    return widest + kRecorderFieldChrome + kRecorderBorderSlack;
}

void KeyCombinationRecorder::setValue(const QString& value)
{
    if (value != m_value) {
        m_value = value;
        refresh();
    }
}

void KeyCombinationRecorder::startRecording()
{
    if (m_recording) {
        return;
    }
    m_recording = true;
    setFocus(Qt::MouseFocusReason);
    holdKeyboard();
    if (QWidget* top = window(); top && top != m_watchedWindow) {
        if (m_watchedWindow) {
            m_watchedWindow->removeEventFilter(this);
        }
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    m_idle.start();
    refresh();
    emit recordingChanged(true);
}

void KeyCombinationRecorder::stopRecording()
{
    if (!m_recording) {
        return;
    }
    m_recording = false;
    m_idle.stop();
    releaseKeyboard();
    refresh();
    emit recordingChanged(false);
}

void KeyCombinationRecorder::holdKeyboard()
{
    if (holdFactory()) {
        std::unique_ptr<KeyboardCapture> hold = holdFactory()();
        QWindow* handle = window() ? window()->windowHandle() : nullptr;
        if (hold && handle && hold->capture()) {
            hold->setTarget(handle);
            m_hold = std::move(hold);
            return;
        }
    }
    // Nothing holds the whole keyboard here: at least keep every key of this program's windows.
    grabKeyboard();
    m_windowGrab = true;
}

void KeyCombinationRecorder::releaseKeyboard()
{
    if (m_hold) {
        m_hold->release();
        m_hold.reset();
    }
    if (m_windowGrab) {
        QWidget::releaseKeyboard();
        m_windowGrab = false;
    }
}

void KeyCombinationRecorder::refresh()
{
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor primary = palette().color(QPalette::WindowText);
    auto rgba = [](QColor color, double alpha) {
        return QStringLiteral("rgba(%1,%2,%3,%4)")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
            .arg(alpha, 0, 'f', 3);
    };
    // Reached by Tab, the program's ring goes around the recorder (Space or Return records).
    m_field->setStyleSheet(
        QStringLiteral("#recorderField { border-radius: 9px; background: %1; border: %2px solid %3; }")
            .arg(m_recording ? rgba(accent, 0.14) : rgba(primary, 0.055))
            .arg(m_recording ? 2 : 1)
            .arg(m_recording ? rgba(accent, 1) : rgba(primary, 0.12)));
    const QColor symbolColor = m_recording ? accent : palette().color(QPalette::PlaceholderText);
    m_symbol->setPixmap(SymbolIcons::tinted(m_recording ? QStringLiteral("keyboard.badge.ellipsis")
                                                        : QStringLiteral("keyboard"),
                                            symbolColor)
                            .pixmap(18, 18));
    m_text->setFullText(m_recording         ? tableText(kRecorderTexts, RecorderText::pressKeys, m_language)
                        : m_value.isEmpty() ? tableText(kRecorderTexts, RecorderText::notSet, m_language)
                                            : WorkflowShortcutRecorder::displayText(m_value));
    m_hint->setText(tableText(
        kRecorderTexts, m_recording ? RecorderText::escapeCancels : RecorderText::clickToRecord, m_language));
    QPalette hintPalette = m_hint->palette();
    hintPalette.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    m_hint->setPalette(hintPalette);
    // The hint goes first when the field is too narrow for both.
    m_hint->setVisible(m_field->width() <= 0 || m_text->sizeHint().width() + m_hint->sizeHint().width() +
                                                        kRecorderHintGap + kRecorderFieldChrome <=
                                                    m_field->width());
    m_clear->setVisible(!m_value.isEmpty());
    update();
}

bool KeyCombinationRecorder::event(QEvent* event)
{
    if (m_recording) {
        // While recording every key is ours: no shortcut of the window, no Tab to the next field.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            handleKey(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QWidget::event(event);
}

void KeyCombinationRecorder::keyPressEvent(QKeyEvent* event)
{
    if (!m_recording && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
        startRecording(); // keyboard access: the field starts like a button
        return;
    }
    QWidget::keyPressEvent(event);
}

void KeyCombinationRecorder::handleKey(QKeyEvent* event)
{
    m_idle.start();
    const KeyRecording::Outcome outcome = KeyRecording::record(event->key(), event->modifiers(), m_mode);
    switch (outcome.kind) {
    case KeyRecording::Outcome::Kind::recorded:
        m_value = outcome.canonical;
        stopRecording();
        emit valueChanged(m_value);
        break;
    case KeyRecording::Outcome::Kind::cancel:
        stopRecording();
        break;
    case KeyRecording::Outcome::Kind::refused:
        QApplication::beep();
        break;
    case KeyRecording::Outcome::Kind::ignored:
        break;
    }
}

void KeyCombinationRecorder::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    refresh();
}

void KeyCombinationRecorder::focusOutEvent(QFocusEvent* event)
{
    stopRecording();
    QWidget::focusOutEvent(event);
    refresh();
}

void KeyCombinationRecorder::hideEvent(QHideEvent* event)
{
    stopRecording();
    QWidget::hideEvent(event);
}

void KeyCombinationRecorder::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) {
            stopRecording();
        }
        refresh();
    }
    QWidget::changeEvent(event);
}

bool KeyCombinationRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::MouseButtonPress && isEnabled()) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                startRecording();
                return true;
            }
        } else if (event->type() == QEvent::Resize) {
            refresh();
        }
    } else if (watched == m_watchedWindow && m_recording) {
        // Another program came to the front: the keys are the user's again at once.
        if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide) {
            stopRecording();
        }
    }
    return QWidget::eventFilter(watched, event);
}
