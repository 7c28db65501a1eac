#pragma once

#include "Core/LauncherKindFilter.h"
#include "Core/TutorialTimeline.h"
#include "Models/AppLanguage.h"
#include "Models/SearchCandidate.h"

#include <QList>
#include <QRectF>
#include <QWidget>

#include <cstddef>
#include <functional>

class TutorialAnimatedValue;
class TutorialDemoLoop;

// The kind chips acted out: a search field with a query, the five chips under it and the sample
// rows the chips allow. Every few seconds the file and folder chips go off and their rows leave,
// then both come back. A click on a chip switches that kind at once. The card keeps one height.
class TutorialFilterDemo : public QWidget {
    Q_OBJECT

public:
    TutorialFilterDemo(const QString& query, QList<SearchCandidate> candidates, AppLanguage language,
                       std::function<bool()> reducesMotion, QWidget* parent = nullptr);

    const LauncherKindFilter& filter() const { return m_filter; }
    // Switches one kind, as a click on its chip does.
    void toggle(LauncherFilterKind kind);
    bool isLooping() const;
    // Where a chip is drawn, for clicks (and tests).
    QRectF chipRect(LauncherFilterKind kind) const;

    static constexpr int contentHeight = 236;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followFilter(const TutorialTimeline::Motion& motion);
    QString chipTitle(LauncherFilterKind kind) const;
    // The row of chips' width set out in one of the measures, and the measure it is set out in now.
    qreal chipRowWidth(std::size_t measure) const;
    std::size_t chipMeasure() const;

    QString m_query;
    QList<SearchCandidate> m_candidates;
    AppLanguage m_language;
    std::function<bool()> m_reducesMotion;
    LauncherKindFilter m_filter = LauncherKindFilter::everything();
    QList<TutorialAnimatedValue*> m_rows;
    TutorialDemoLoop* m_loop;
};
