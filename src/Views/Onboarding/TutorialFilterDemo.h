#pragma once

#include "Core/LauncherKindFilter.h"
#include "Core/TutorialTimeline.h"
#include "Models/AppLanguage.h"
#include "Models/SearchCandidate.h"
#include "Views/Launcher/LauncherKindFilterBar.h"

#include <QList>
#include <QWidget>

#include <functional>

class TutorialAnimatedValue;
class TutorialDemoLoop;

// The kind chips acted out: a search field with a query, the launcher's own chip bar under it and
// the sample rows the chips allow. Every few seconds the file and folder chips go off and their rows
// leave, then both come back. A click on a kind chip switches that kind at once; the file-type and
// tag menus choose nothing here. The card keeps one height.
class TutorialFilterDemo : public QWidget {
    Q_OBJECT

public:
    TutorialFilterDemo(const QString& query, QList<SearchCandidate> candidates, AppLanguage language,
                       std::function<bool()> reducesMotion, QWidget* parent = nullptr);

    const LauncherKindFilter& filter() const { return m_filter; }
    // Switches one kind, as a click on its chip does.
    void toggle(LauncherFilterKind kind);
    bool isLooping() const;
    LauncherKindFilterBar* filterBar() const { return m_bar; }

    static constexpr int contentHeight = 236;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followFilter(const TutorialTimeline::Motion& motion);
    // How the bar's chips are set out in this card's width.
    LauncherKindFilterBar::Spacing barSpacing() const;
    // The bar across the whole card, its chips from the content's left edge where they fit.
    void placeBar();

    QString m_query;
    QList<SearchCandidate> m_candidates;
    AppLanguage m_language;
    std::function<bool()> m_reducesMotion;
    LauncherKindFilter m_filter = LauncherKindFilter::everything();
    QList<TutorialAnimatedValue*> m_rows;
    LauncherKindFilterBar* m_bar;
    TutorialDemoLoop* m_loop;
};
