#pragma once

#include <cstdint>

// Where codes take their time from; the member names are the values of "Time.Source".
enum class TimeSource : int32_t { System = 0, Ntp = 1 };
