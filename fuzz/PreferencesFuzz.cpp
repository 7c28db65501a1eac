// "preferences.json": read through the real user defaults, every value written back through a
// second file, and that file read again must give the same values.
#include "FuzzSupport.h"
#include "Platform/Linux/JsonFileUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

const QTemporaryDir& folder()
{
    static const QTemporaryDir dir;
    if (!dir.isValid()) {
        Fuzz::fail("no temporary folder for the preference files");
    }
    return dir;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        Fuzz::fail("cannot write the preference file under test");
    }
}

// Each run starts from an empty folder: no file kept aside by an earlier run is read or counted.
void emptyFolder()
{
    QDir dir(folder().path());
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        dir.remove(name);
    }
}

QByteArray encoded(const QVariant& value)
{
    return QuorlinJson::encode(JsonFileUserDefaults::encodeValue(value), QuorlinJson::Layout::compact);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    emptyFolder();
    const QString readPath = folder().filePath(QStringLiteral("preferences.json"));
    const QString writtenPath = folder().filePath(QStringLiteral("written.json"));
    writeFile(readPath, input);

    // The keys the file names; which of them read is the reader's business.
    const QJsonObject values =
        QJsonDocument::fromJson(input).object().value(QStringLiteral("values")).toObject();

    const JsonFileUserDefaults read(readPath);
    {
        JsonFileUserDefaults written(writtenPath);
        for (auto it = values.begin(); it != values.end(); ++it) {
            const QVariant value = read.object(it.key());
            if (value.isValid()) {
                written.setObject(it.key(), value);
            }
        }
    }
    const JsonFileUserDefaults reread(writtenPath);
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QVariant first = read.object(it.key());
        const QVariant second = reread.object(it.key());
        if (first.isValid() != second.isValid() || (first.isValid() && encoded(first) != encoded(second))) {
            Fuzz::fail("preferences: a value read back differs from the value written",
                       it.key().toUtf8() + ": " + encoded(first) + " / " + encoded(second));
        }
    }
    return 0;
}
