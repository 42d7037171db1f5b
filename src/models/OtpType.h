/*
 * Tells time-based from counter-based one-time passwords, with fixed integer values.
 */
#pragma once

enum class OtpType : int { Totp = 0, Hotp = 1 };
