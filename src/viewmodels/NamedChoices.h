#pragma once

#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

// A form's drop-down over a list of named records (categories, service providers): the names it
// shows and the record behind the index it reports.

// The records' names, in list order.
template <typename Record>
QStringList NamesOf(const std::vector<std::shared_ptr<Record>>& records) {
    QStringList names;
    names.reserve(qsizetype(records.size()));
    for (const std::shared_ptr<Record>& record : records)
        names.append(record->Name());
    return names;
}

// Where `record` stands in `records`; -1 when it is not there (or null).
template <typename Record>
int IndexOf(const std::vector<std::shared_ptr<Record>>& records,
            const std::shared_ptr<Record>& record) {
    const auto found = std::find(records.cbegin(), records.cend(), record);
    return found == records.cend() ? -1 : int(found - records.cbegin());
}

// The record at `index`; null outside the list.
template <typename Record>
std::shared_ptr<Record> RecordAt(const std::vector<std::shared_ptr<Record>>& records, int index) {
    return index >= 0 && size_t(index) < records.size() ? records[size_t(index)] : nullptr;
}
