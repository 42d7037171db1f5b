/*
 * Builds the error for a write that matched no record, with a message naming the kind of record
 * and its id.
 */
#include "data/RecordNotFoundError.h"

#include "models/Guid.h"

namespace {

std::string Message(RecordNotFoundError::Kind kind, const QUuid& id) {
    // The last branch takes whatever is left, so a new Kind needs its own test here or it is
    // reported as a service provider.
    const char* record = kind == RecordNotFoundError::Kind::Account    ? "account"
                         : kind == RecordNotFoundError::Kind::Category ? "category"
                                                                       : "service provider";
    return std::string("No ") + record + " with the id " + Guid::ToText(id).toStdString() +
           " is stored";
}

} // namespace

RecordNotFoundError::RecordNotFoundError(Kind kind, const QUuid& id)
    : std::runtime_error(Message(kind, id)), _kind(kind) {}

void RecordNotFoundError::ThrowWhenNoneChanged(int changedRows, Kind kind, const QUuid& id) {
    if (changedRows == 0)
        throw RecordNotFoundError(kind, id);
}
