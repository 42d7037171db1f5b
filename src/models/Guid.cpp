#include "models/Guid.h"

#include <QRegularExpression>

namespace Guid {

QUuid NewGuid() {
    return QUuid::createUuid();
}

QString ToText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces);
}

std::optional<QUuid> TryParse(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression plain(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    static const QRegularExpression hyphenated(
        QStringLiteral("^([{(]?)[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-"
                       "Fa-f]{12}([})]?)$"));
    static const QRegularExpression record(QStringLiteral(
        R"(^\{\s*0[xX]([0-9A-Fa-f]{1,8})\s*,\s*0[xX]([0-9A-Fa-f]{1,4})\s*,\s*0[xX]([0-9A-Fa-f]{1,4})\s*,)"
        R"(\s*\{((?:\s*0[xX][0-9A-Fa-f]{1,2}\s*,){7}\s*0[xX][0-9A-Fa-f]{1,2}\s*)\}\s*\}$)"));

    if (plain.match(t).hasMatch())
        return QUuid::fromString(QString(t.left(8) + QLatin1Char('-') + t.mid(8, 4) +
                                         QLatin1Char('-') + t.mid(12, 4) + QLatin1Char('-') +
                                         t.mid(16, 4) + QLatin1Char('-') + t.mid(20)));

    if (const auto m = hyphenated.match(t); m.hasMatch()) {
        const QString open = m.captured(1), close = m.captured(2);
        const bool balanced = (open.isEmpty() && close.isEmpty()) ||
                              (open == QLatin1String("{") && close == QLatin1String("}")) ||
                              (open == QLatin1String("(") && close == QLatin1String(")"));
        if (!balanced)
            return std::nullopt;
        return QUuid::fromString(QStringView(t).mid(open.size(), 36));
    }

    if (const auto m = record.match(t); m.hasMatch()) {
        const QStringList bytes = m.captured(4).split(QLatin1Char(','));
        uchar b[8];
        for (int i = 0; i < 8; ++i)
            b[i] = uchar(bytes[i].trimmed().mid(2).toUInt(nullptr, 16));
        return QUuid(m.captured(1).toUInt(nullptr, 16), ushort(m.captured(2).toUInt(nullptr, 16)),
                     ushort(m.captured(3).toUInt(nullptr, 16)), b[0], b[1], b[2], b[3], b[4], b[5],
                     b[6], b[7]);
    }
    return std::nullopt;
}

} // namespace Guid
