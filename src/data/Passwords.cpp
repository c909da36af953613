// Password codes and what the login, add, change and delete-all buttons decide. The
// codes must stay exactly as older versions computed them: score files already on
// disk carry the code of the password that created them.
#include "data/Passwords.h"

#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <vector>

namespace {

const QString tooLongMessage = QStringLiteral("PassWordが長すぎます。");
const QString supervisorRefusal = QStringLiteral("スーパーバイザモードなので、変更できません。");
const QString enterPasswordMessage = QStringLiteral("PassWordを入力してください。");
const QString mismatchMessage = QStringLiteral("新しいPassWordと再入力のPassWordが違います。");

constexpr int MaxLoginAttempts = 3;

// The score files owned by the old password move to the new one, or the teacher
// would be locked out of them by the change.
void rekeyOwnedScoreFiles(Session &session, Prompter &prompter,
                          const std::vector<std::int32_t> &oldCodes)
{
    const RekeyResult result = RekeyScoreFiles(session.DataPath, oldCodes, session.LoginCode);
    if (std::find(oldCodes.begin(), oldCodes.end(), session.FileCode) != oldCodes.end())
        session.FileCode = session.LoginCode;
    QString text =
        QStringLiteral("%1個の成績ファイルを新しいPassWordに変更しました。").arg(result.changed);
    if (result.failed > 0)
        text += QStringLiteral("\n\n%1個の成績ファイルは書き換えられませんでした。"
                               "元のPassWordのままです。")
                    .arg(result.failed);
    prompter.message(text);
}

// Σ bytes[i] × (3(i + 1) + weightBase) for i from 0, overflow-checked: a password
// long enough to wrap would otherwise share its code with a short one.
std::optional<std::int32_t> weightedSum(QByteArrayView bytes, std::int32_t weightBase)
{
    std::int32_t sum = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<std::int32_t>(static_cast<unsigned char>(bytes[i]));
        std::int32_t weight = 0;
        std::int32_t term = 0;
        if (__builtin_mul_overflow(static_cast<std::int32_t>(i + 1), 3, &weight) ||
            __builtin_add_overflow(weight, weightBase, &weight) ||
            __builtin_mul_overflow(byte, weight, &term) || __builtin_add_overflow(sum, term, &sum))
            return std::nullopt;
    }
    return sum;
}

QByteArray typedBytes(const QString &text)
{
    // Characters outside code page 932 become "?", as the Windows edit boxes gave
    // them to older versions.
    return cp932::fromDisplay(text);
}

// Both codes are needed at login; a password is usable only when both fit.
bool fitsBothCodes(const QString &text)
{
    const QByteArray bytes = typedBytes(text);
    return PasswordCode(bytes).has_value() && AltPasswordCode(bytes).has_value();
}

// The new password as typed twice must agree and fit both codes; otherwise what the
// dialog does after the message. Nothing when it may be stored.
std::optional<PasswordEditResult> refuseNewPassword(Prompter &prompter, const QString &newText,
                                                    const QString &repeatText)
{
    if (newText != repeatText) {
        prompter.message(mismatchMessage);
        return PasswordEditResult::ClearNew;
    }
    if (!fitsBothCodes(newText)) {
        prompter.message(tooLongMessage);
        return PasswordEditResult::Refused;
    }
    return std::nullopt;
}

bool isSupervisorText(const QString &text)
{
    return text == QStringView(SupervisorPassword);
}

bool isGuestText(const QString &text)
{
    return text == QStringView(GuestPassword);
}

LoginResult failedAttempt(Session &session, Prompter &prompter)
{
    if (session.LoginAttempts < MaxLoginAttempts)
        return LoginResult::Retry;
    prompter.message(QStringLiteral("Password認証に失敗しました"));
    return LoginResult::Failed;
}

} // namespace

std::optional<std::int32_t> PasswordCode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    return weightedSum(bytes, 319);
}

std::optional<std::int32_t> AltPasswordCode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    // The first n − 1 bytes, the j-th weighted 3j + 322.
    return weightedSum(bytes.first(bytes.size() - 1), 322);
}

std::optional<std::int32_t> PasswordCode(const QString &text)
{
    return PasswordCode(typedBytes(text));
}

std::optional<std::int32_t> AltPasswordCode(const QString &text)
{
    return AltPasswordCode(typedBytes(text));
}

bool NoPasswordRegistered(const Session &session)
{
    return std::all_of(session.PassWordCode.begin() + 1, session.PassWordCode.end(),
                       [](std::int32_t code) { return code == -1; });
}

LoginResult TryLogin(Session &session, Prompter &prompter, const QString &text)
{
    ++session.LoginAttempts;
    if (text.isEmpty()) {
        // Empty presses count, but never end the program by themselves.
        prompter.message(QStringLiteral("Password を入力してください。"));
        return LoginResult::Stay;
    }
    if (isSupervisorText(text) || isGuestText(text)) {
        session.LoginCode = isSupervisorText(text) ? SupervisorCode : GuestCode;
        session.LoginSlot = -1;
        session.LoginAltCode = 0;
        return LoginResult::Accepted;
    }
    if (!fitsBothCodes(text)) {
        // Such a text cannot have been registered; it is a failed attempt.
        prompter.message(tooLongMessage);
        return failedAttempt(session, prompter);
    }
    const std::int32_t code = *PasswordCode(text);
    for (int slot = 1; slot <= PasswordSlots; ++slot) {
        if (session.PassWordCode[slot] == code) {
            session.LoginSlot = slot;
            session.LoginCode = code;
            session.LoginAltCode = *AltPasswordCode(text);
            return LoginResult::Accepted;
        }
    }
    prompter.beep();
    return failedAttempt(session, prompter);
}

PasswordEditResult AddPassword(Session &session, Prompter &prompter, const QString &newText,
                               const QString &repeatText)
{
    if (session.isSupervisor()) {
        prompter.message(supervisorRefusal);
        return PasswordEditResult::Refused;
    }
    if (newText.isEmpty() || repeatText.isEmpty()) {
        prompter.message(enterPasswordMessage);
        return PasswordEditResult::Refused;
    }
    if (const auto refused = refuseNewPassword(prompter, newText, repeatText))
        return *refused;
    const std::int32_t code = *PasswordCode(newText);
    bool stored = false;
    for (int slot = 1; slot <= PasswordSlots && !stored; ++slot) {
        if (session.PassWordCode[slot] == -1) {
            session.PassWordCode[slot] = code;
            stored = true;
        }
    }
    if (!stored)
        prompter.message(QStringLiteral("登録できるパスワードは５つまでです。"));
    // The dialog closes even when the store was full or the file could not be
    // written; the latter has shown its own message.
    WriteSettings(session, prompter);
    return PasswordEditResult::Done;
}

PasswordEditResult ChangePassword(Session &session, Prompter &prompter, const QString &current,
                                  const QString &newText, const QString &repeatText)
{
    if (session.isSupervisor()) {
        prompter.message(supervisorRefusal);
        return PasswordEditResult::Refused;
    }
    if (current.isEmpty() || newText.isEmpty() || repeatText.isEmpty()) {
        prompter.message(enterPasswordMessage);
        return PasswordEditResult::Refused;
    }
    const bool guestChange = isGuestText(current);
    std::optional<std::int32_t> oldCode = guestChange ? GuestCode : PasswordCode(current);
    if (!oldCode) {
        prompter.message(tooLongMessage);
        return PasswordEditResult::ClearCurrent;
    }
    if (*oldCode != session.LoginCode) {
        prompter.message(QStringLiteral("現在のPassWordが違います。"));
        return PasswordEditResult::ClearCurrent;
    }
    if (const auto refused = refuseNewPassword(prompter, newText, repeatText))
        return *refused;
    // A grade open elsewhere would be saved back under the old code, and lost to the
    // new password: the change waits until nobody has one of its grades open.
    if (!guestChange) {
        const QString inUse =
            OwnedGradeInUse(session.DataPath, {*oldCode, *AltPasswordCode(current)});
        if (!inUse.isEmpty()) {
            prompter.message(inUse + QStringLiteral("\n\n使用が終わってから、パスワードを"
                                                    "変更してください。"));
            return PasswordEditResult::Refused;
        }
    }
    session.LoginCode = *PasswordCode(newText);
    if (guestChange) {
        // A guest may work with its own code for this run, but nothing is stored.
        prompter.message(QStringLiteral("現在、Guestでのログインですので、本ソフトを終了するま"
                                        "でのみ、\n\n変更PassWordが有効になります。"));
        return PasswordEditResult::Done;
    }
    for (int slot = 1; slot <= PasswordSlots; ++slot) {
        if (session.PassWordCode[slot] == *oldCode)
            session.PassWordCode[slot] = session.LoginCode;
    }
    WriteSettings(session, prompter);
    rekeyOwnedScoreFiles(session, prompter, {*oldCode, *AltPasswordCode(current)});
    session.LoginAltCode = *AltPasswordCode(newText);
    return PasswordEditResult::Done;
}

bool DeleteAllPasswords(Session &session, Prompter &prompter)
{
    const auto answer = prompter.askSafely(
        QStringLiteral("現在、登録のパスワードを全削除します。\n\n全削除してもかまいませんか？"),
        Prompter::Buttons::OkCancel);
    if (answer != Prompter::Answer::Ok)
        return false;
    for (int slot = 1; slot <= PasswordSlots; ++slot)
        session.PassWordCode[slot] = -1;
    prompter.message(QStringLiteral("パスワードは全て削除されました。\n\nログインパスワードは、["
                                    "kyaku]に強制変更されました。"));
    // From here on the run is a guest login in every respect; UseGrade stays.
    session.LoginCode = GuestCode;
    session.LoginSlot = -1;
    session.LoginAltCode = 0;
    return true;
}
