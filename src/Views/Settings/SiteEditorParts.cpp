#include "Views/Settings/SiteEditorParts.h"

#include "Views/Settings/SettingsText.h"
#include "Views/Shared/SettingsSaveBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace SiteEditorParts {

ScrollingColumn scrollingColumn(QVBoxLayout* outer, int maxWidth, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // On a small screen the editor may be narrower than its fields: it scrolls across with a bar
    // rather than cutting them off.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No Tab stop of its own: the editor scrolls to whichever field takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* holder = new QWidget;
    auto* holderRow = new QHBoxLayout(holder);
    holderRow->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(holder);
    content->setMaximumWidth(maxWidth);
    holderRow->addWidget(content, 1);
    holderRow->addStretch(0);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(20);
    scroll->setWidget(holder);
    outer->addWidget(scroll, 1);
    return {scroll, content, column};
}

QLabel* title(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(22);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

SettingsSaveBar* saveBar(const QString& prefix, AppLanguage language, QWidget* parent)
{
    auto* bar = new SettingsSaveBar(settingsText(SettingsText::save, language), true, parent);
    bar->setObjectName(prefix + QStringLiteral("-save-bar"));
    bar->setBindsReturnKey(true);
    bar->saveButton()->setObjectName(prefix + QStringLiteral("-save"));
    return bar;
}

} // namespace SiteEditorParts
