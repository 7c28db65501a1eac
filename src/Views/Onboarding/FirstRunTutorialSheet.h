#pragma once

#include "Views/Onboarding/FirstRunTutorialStep.h"
#include "Views/Onboarding/OnboardingServices.h"

#include <QDialog>
#include <QList>

class AppSettings;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TutorialAnimatedValue;
class TutorialProgressBar;
class TutorialStepRow;

// The first-run tutorial: seven steps in a fixed-size sheet (smaller on a small screen), the steps listed on
// the left with their progress, the selected step's text and moving example on the right. It ends only
// through its finishing buttons, which ask the caller to finish (with true when the user wants the permission
// setup first); the caller records that it ran and closes it. Return presses "次へ" (on the last
// step "使ってみる"); Escape does not end it. Each sheet starts at the first step.
class FirstRunTutorialSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 900;
    static constexpr int sheetHeight = 660;

    FirstRunTutorialSheet(AppSettings& settings, OnboardingServices services, QWidget* parent = nullptr);
    ~FirstRunTutorialSheet() override;

    FirstRunTutorialStep selectedStep() const { return m_step; }
    bool movingForward() const { return m_forward; }
    // The step shown in the sidebar rows, the counter and the progress bar.
    void goTo(FirstRunTutorialStep step);
    void move(int offset);

    QString counterText() const;
    double progress() const; // the bar's share of the track once settled
    QWidget* stepSection() const { return m_section; }
    QPushButton* skipButton() const { return m_skip; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* permissionsButton() const { return m_permissions; }
    QPushButton* tryButton() const { return m_try; }
    TutorialStepRow* stepRow(FirstRunTutorialStep step) const;

signals:
    // A finishing button was pressed; true: set up permissions first.
    void finishRequested(bool setUpPermissions);

public slots:
    void reject() override; // Escape and the window's close button do not end the tutorial

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildSidebar();
    QWidget* buildContent();
    void showStep(bool animated);
    void retitle();
    bool reducesMotion() const;

    AppSettings& m_settings;
    OnboardingServices m_services;
    // Fitted to a screen smaller than the sheet.
    bool m_compact = false;
    FirstRunTutorialStep m_step = FirstRunTutorialStep::launch;
    bool m_forward = true;

    QWidget* m_card = nullptr;
    QWidget* m_sidebar = nullptr;
    QList<TutorialStepRow*> m_rows;
    TutorialProgressBar* m_progress = nullptr;
    QLabel* m_quickStart = nullptr;
    QLabel* m_footer = nullptr;
    QLabel* m_counter = nullptr;
    QVBoxLayout* m_sectionHost = nullptr;
    QWidget* m_section = nullptr;
    QPushButton* m_skip = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_permissions = nullptr;
    QPushButton* m_try = nullptr;
};
