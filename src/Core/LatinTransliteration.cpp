#include "Core/LatinTransliteration.h"

#include <QThreadPool>
#include <QtGlobal>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

namespace {

std::mutex& prototypeLock()
{
    static std::mutex lock;
    return lock;
}

// Creating the transform compiles its rules (the first one also loads the system's registry of
// transforms, some tens of milliseconds); cloning a made one is much cheaper. Called under the lock.
icu::Transliterator* prototypeLocked()
{
    static std::unique_ptr<icu::Transliterator> prototype;
    static bool failed = false;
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
    return prototype.get();
}

// Clones are taken under the lock because the prototype is shared.
std::unique_ptr<icu::Transliterator> newTransliterator()
{
    const std::lock_guard guard(prototypeLock());
    icu::Transliterator* prototype = prototypeLocked();
    return prototype ? std::unique_ptr<icu::Transliterator>(prototype->clone()) : nullptr;
}

} // namespace

namespace LatinTransliteration {

void prepareInBackground(QThreadPool& pool)
{
    pool.start([] {
        const std::lock_guard guard(prototypeLock());
        prototypeLocked();
    });
}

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
