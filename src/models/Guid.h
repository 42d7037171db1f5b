#pragma once

#include <QString>
#include <QUuid>
#include <optional>

// GUID text forms used by the database: written as 36 lower-case hexadecimal characters in
// groups of 8-4-4-4-12; read in any of the usual notations.
namespace Guid {

QUuid NewGuid();

QString ToText(const QUuid& id);

// Accepts 32 digits, the hyphenated form, either in braces or parentheses, and the
// hexadecimal record form "{0x...,0x...,0x...,{0x..,...}}"; letters in either case;
// white space around the text is ignored.
std::optional<QUuid> TryParse(const QString& text);

} // namespace Guid
