// Password codes, the login decision and the password store. The program keeps only
// a numeric code of each password, never its text.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

struct Session;
class Prompter;

// Σ b(i) × (3i + 319) over the code page 932 bytes; nothing for an empty text or when
// the sum does not fit 32 bits (callers then show "PassWordが長すぎます。").
std::optional<std::int32_t> PasswordCode(QByteArrayView bytes);
// Σ b(i−1) × (3i + 319) for i = 2..n: 0 for a single byte, nothing for an empty text
// or on overflow. A password is usable only when both codes fit.
std::optional<std::int32_t> AltPasswordCode(QByteArrayView bytes);
// QByteArray would match both the byte and the text overloads; it means bytes.
inline std::optional<std::int32_t> PasswordCode(const QByteArray &bytes)
{
    return PasswordCode(QByteArrayView(bytes));
}
inline std::optional<std::int32_t> AltPasswordCode(const QByteArray &bytes)
{
    return AltPasswordCode(QByteArrayView(bytes));
}
// The same for text typed by a person (encoded to code page 932 first).
std::optional<std::int32_t> PasswordCode(const QString &text);
std::optional<std::int32_t> AltPasswordCode(const QString &text);

inline const char16_t SupervisorPassword[] = u"dpakh ybfshss";
inline const char16_t GuestPassword[] = u"kyaku";

enum class LoginResult {
    Accepted, // close the dialog with OK
    Retry,    // clear the box and wait for another try
    Stay,     // a message was shown; the box keeps its text
    Failed    // third failure: close with Cancel, the program ends
};

// No teacher's password is in the settings yet (a first start): only the guest can log in.
bool NoPasswordRegistered(const Session &session);

// One press of the login button. Every press counts toward the three attempts; an
// empty press only asks for the password. A text too long to code shows
// "PassWordが長すぎます。" and counts as a failed attempt.
LoginResult TryLogin(Session &session, Prompter &prompter, const QString &text);

enum class PasswordEditResult {
    Done,         // close the dialog with OK
    Refused,      // a message was shown; nothing else changes
    ClearCurrent, // clear the current-password box and focus it
    ClearNew      // clear both new-password boxes and focus the first
};

// The OK button of the add dialog (writes the settings file on success and when full).
PasswordEditResult AddPassword(Session &session, Prompter &prompter, const QString &newText,
                               const QString &repeatText);
// The OK button of the change dialog.
PasswordEditResult ChangePassword(Session &session, Prompter &prompter, const QString &current,
                                  const QString &newText, const QString &repeatText);
// The delete-all button: asks first; returns true when everything was deleted.
bool DeleteAllPasswords(Session &session, Prompter &prompter);
