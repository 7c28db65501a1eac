#pragma once

#include "Models/UsageItemInfo.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <memory>

class CandidateIconProvider;

// The picture of a resolved item, in a square of a given size: an application's or a file's own
// icon and image files through the shared icon cache, symbols through the program's symbol set.
// Never empty: a file that shows nothing falls back to the kind's symbol.
class UsageItemIconView : public QWidget {
public:
    UsageItemIconView(std::shared_ptr<CandidateIconProvider> icons, int size, QWidget* parent = nullptr);

    void setIcon(const UsageItemIcon& icon);
    const UsageItemIcon& icon() const { return m_icon; }

    // The same picture as an icon, for buttons and list rows.
    static QIcon iconFor(const UsageItemIcon& icon, CandidateIconProvider* icons,
                         const QColor& symbolColor = QColor());

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::shared_ptr<CandidateIconProvider> m_icons;
    UsageItemIcon m_icon;
    QIcon m_picture;
};
