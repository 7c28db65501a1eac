#pragma once

#include "Core/SearchSourceContext.h"
#include "Models/QuickCommandRule.h"
#include "Models/SearchCandidate.h"
#include "Models/WorkflowDefinition.h"

#include <QList>
#include <QString>

// The user's quick commands as launcher rows: keyword rules ("g 天気", "天気 g") score 1140; when
// none applies, the fallback rules are offered for any text at 140, 135, 130, ... in their order.
namespace QuickCommandCandidates {

inline constexpr double kKeywordScore = 1140;
inline constexpr double kFirstFallbackScore = 140;
inline constexpr double kFallbackStep = 5;

// `rules` and `workflows` in their stores' order; rows come out in rule order.
QList<SearchCandidate> candidates(const QString& query, const QList<QuickCommandRule>& rules,
                                  const QList<WorkflowDefinition>& workflows,
                                  const SearchSourceContext& context);

} // namespace QuickCommandCandidates
