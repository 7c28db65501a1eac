/*
 * Lays a caller's label and a new icon label side by side.
 */
#include "Views/Shared/IconMessageRow.h"

#include <QHBoxLayout>
#include <QLabel>

IconMessageRow iconMessageRow(QLabel* message)
{
    // Made without a parent, so the caller must place or delete it; `message` becomes its child.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel;
    icon->setFixedSize(14, 14);
    message->setWordWrap(true);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(message, 1);
    return {row, icon};
}
