#pragma once

#include "Models/AppLanguage.h"
#include "Models/SearchCandidate.h"
#include "Views/Onboarding/FirstRunTutorialStep.h"
#include "Views/Onboarding/OnboardingServices.h"

#include <QAbstractButton>
#include <QList>

class AppSettings;
class QWidget;

// The demonstration card under each tutorial step's text, built afresh whenever the step is entered,
// so its picture starts from the beginning. Sample rows only, except on the first step, whose hot-key
// choices show and change the real launcher hot key.
namespace TutorialStepPreview {

QWidget* build(FirstRunTutorialStep step, AppSettings& settings, const OnboardingServices& services);

// The sample rows of the steps that show launcher rows.
QList<SearchCandidate> findRows(AppLanguage language);
QList<SearchCandidate> filterRows(AppLanguage language);
QList<SearchCandidate> fileRows(AppLanguage language);
QList<SearchCandidate> websiteRows();

} // namespace TutorialStepPreview

// One of the hot-key choices on the first step: filled with the gradient while chosen.
class TutorialHotKeyChoiceButton : public QAbstractButton {
    Q_OBJECT

public:
    TutorialHotKeyChoiceButton(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A press chooses; it never takes the highlight away. The highlight follows the stored hot
    // key, which the preview sets on each button.
    void nextCheckState() override {}
};
