#pragma once

// Code defaults when a link or backup does not name its own.
class OtpConstants {
public:
    static constexpr int DefaultDigits = 6;
    static constexpr int DefaultPeriod = 30; // seconds
    // What an account can have: the limits of the add dialog.
    static constexpr int MinDigits = 1;
    static constexpr int MaxDigits = 10;
    static constexpr int MinPeriod = 1; // seconds, time-based accounts
    static constexpr int MaxPeriod = 600;
};
