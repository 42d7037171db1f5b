#pragma once

// Code defaults when a link or backup does not name its own.
class OtpConstants {
public:
    static constexpr int DefaultDigits = 6;
    static constexpr int DefaultPeriod = 30; // seconds
};
