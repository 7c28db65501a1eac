#pragma once

#include "Models/AppLanguage.h"
#include "Models/SearchCandidate.h"

#include <QList>
#include <QWidget>

#include <functional>

class QPainter;
class TutorialAnimatedValue;
class TutorialDemoLoop;

// The launcher acted out: a query typed character by character (or pasted whole) into a drawn
// search field, then the sample rows rising one after another from the top, held, and faded out;
// over and over while it is on screen. Hidden rows keep their room, so the picture never changes
// height. With animations off the whole query and every row stand still.
class TutorialLauncherDemo : public QWidget {
    Q_OBJECT

public:
    TutorialLauncherDemo(const QString& query, bool isPasted, QList<SearchCandidate> candidates,
                         AppLanguage language, bool showsCard, std::function<bool()> reducesMotion,
                         QWidget* parent = nullptr);

    int typed() const { return m_typed; }
    int shownResults() const { return m_shownResults; }
    bool isLooping() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The drawn search field: magnifier, text, caret (full while typing, dimmed otherwise).
    static constexpr int fieldHeight = 44;
    static void paintSearchField(QPainter& painter, const QRectF& rect, const QString& text, bool isTyping,
                                 const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int rowHeight(int index, int width) const;
    int contentWidth(int width) const;

    QString m_query;
    int m_queryLength;
    bool m_pasted;
    QList<SearchCandidate> m_candidates;
    AppLanguage m_language;
    bool m_showsCard;
    std::function<bool()> m_reducesMotion;
    int m_typed = 0;
    int m_shownResults = 0;
    QList<TutorialAnimatedValue*> m_rows;
    TutorialDemoLoop* m_loop;
};
