#pragma once

#include "Core/SchedulingPermissionPolicy.h"

#include <QUrl>
#include <QWidget>

class QLabel;
class QPushButton;

// One piece of permission guidance with its action button; draws nothing when access is granted.
class SchedulingPermissionBanner : public QWidget {
    Q_OBJECT

public:
    explicit SchedulingPermissionBanner(QWidget* parent = nullptr);

    void setGuidance(const SchedulingPermissionGuidance& guidance);
    QLabel* messageLabel() const { return m_message; }
    QPushButton* actionButton() const { return m_action; }

signals:
    void requestAccess();
    void openSettings(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SchedulingPermissionGuidance m_guidance;
    QLabel* m_icon;
    QLabel* m_message;
    QPushButton* m_action;
};
