/*
 * Keeps a process-wide registry of SVG texts under their content hash and builds the image URLs
 * that lead back to them.
 */
#include "viewmodels/IconImages.h"

#include <QCryptographicHash>
#include <QHash>

#include <atomic>
#include <mutex>

namespace {

std::atomic<int> Revision{0};
// Guards the registry only; the revision is atomic and needs no lock.
std::mutex Lock;

QHash<QString, QString>& SvgByKey() {
    static QHash<QString, QString> registry;
    return registry;
}

} // namespace

QString IconImages::Register(const QString& svg) {
    if (svg.trimmed().isEmpty())
        return {};
    // Equal texts share a key, so registering one again adds no entry.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(svg.toUtf8(), QCryptographicHash::Sha1).toHex());
    const std::lock_guard guard(Lock);
    SvgByKey().insert(key, svg);
    return key;
}

QString IconImages::Url(const QString& key) {
    if (key.isNull())
        return QStringLiteral("");
    return QStringLiteral("image://") + QLatin1String(ProviderId) + u'/' + key + u'/' +
           QString::number(Revision.load());
}

QString IconImages::SvgFor(const QString& imageId) {
    // "ab12/3" looks up "ab12"; the revision plays no part in the lookup.
    const QString key = imageId.section(u'/', 0, 0);
    const std::lock_guard guard(Lock);
    return SvgByKey().value(key);
}

void IconImages::BumpRevision() {
    ++Revision;
}
