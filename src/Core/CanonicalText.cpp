/*
 * Compares titles by their composed Unicode form, after a plain comparison that spares identical
 * texts the normalizing.
 */
#include "Core/CanonicalText.h"

namespace CanonicalText {

bool equal(const QString& a, const QString& b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

std::optional<QString> find(const QStringList& list, const QString& text)
{
    // An exact spelling wins, even over an equivalent entry earlier in the list.
    if (list.contains(text)) {
        return text;
    }
    const QString composed = text.normalized(QString::NormalizationForm_C);
    for (const QString& entry : list) {
        if (entry.normalized(QString::NormalizationForm_C) == composed) {
            return entry;
        }
    }
    return std::nullopt;
}

} // namespace CanonicalText
