#include "Core/LatinTransliteration.h"

#include <QtGlobal>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

namespace {

// Creating the transform compiles its rules; cloning a made one is much cheaper. Clones are
// taken under the lock because the prototype is shared.
std::unique_ptr<icu::Transliterator> newTransliterator()
{
    static std::mutex lock;
    static std::unique_ptr<icu::Transliterator> prototype;
    static bool failed = false;
    const std::lock_guard guard(lock);
    if (!prototype && !failed) {
        UErrorCode status = U_ZERO_ERROR;
        prototype.reset(
            icu::Transliterator::createInstance(icu::UnicodeString(u"Any-Latin"), UTRANS_FORWARD, status));
        if (U_FAILURE(status) || !prototype) {
            qWarning("Quorlin: unable to create the Latin transliterator: %s", u_errorName(status));
            prototype.reset();
            failed = true;
        }
    }
    if (!prototype) {
        return nullptr;
    }
    return std::unique_ptr<icu::Transliterator>(prototype->clone());
}

} // namespace

namespace LatinTransliteration {

std::optional<QString> toLatin(const QString& text)
{
    thread_local std::unique_ptr<icu::Transliterator> transliterator = newTransliterator();
    if (!transliterator) {
        return std::nullopt;
    }
    icu::UnicodeString buffer(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    transliterator->transliterate(buffer);
    if (buffer.isBogus()) {
        return std::nullopt;
    }
    return QString(reinterpret_cast<const QChar*>(buffer.getBuffer()), buffer.length())
        .normalized(QString::NormalizationForm_C);
}

} // namespace LatinTransliteration
