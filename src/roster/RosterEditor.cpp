#include "roster/RosterEditor.h"

#include "data/Helpers.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/YearFiles.h"
#include "platform/Prompter.h"
#include "roster/ClassChange.h"
#include "roster/RosterFields.h"
#include "roster/RosterImport.h"
#include "roster/RosterText.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Writing a grade's file follows one rule: the owner's password (or a file no one
// owns yet) may write it; the guest only in a trial folder. The supervisor writes no
// score file, so its table is read-only too.
QString writeRefusal(const Session &session)
{
    if (session.isSupervisor())
        return QStringLiteral("スーパーバイザーでは名簿を変更できません。");
    if (session.isGuest() && !session.TrialRun)
        return QStringLiteral("ゲストでは名簿を変更できません。");
    if (session.FileCode != -1 && session.FileCode != session.LoginCode &&
        session.FileCode != session.LoginAltCode)
        return QStringLiteral("この名簿は別のパスワードのデータです。");
    return QString();
}

} // namespace

RosterEditor::RosterEditor(Session &session, Prompter &prompter)
    : m_session(session), m_prompter(prompter)
{
    roster::setUpRosterTable(m_table);
}

QString RosterEditor::readOnlyReason() const
{
    if (m_lock.readOnly())
        return m_lock.statusText();
    return m_writeRefusal.isEmpty() ? QString() : QStringLiteral("読み取り専用：") + m_writeRefusal;
}

QString RosterEditor::refusedMessage() const
{
    if (m_lock.readOnly())
        return m_lock.saveRefusedMessage();
    return m_writeRefusal + QStringLiteral("\n名簿は読み取り専用です。");
}

QString RosterEditor::SaveFailedQuestion()
{
    return QStringLiteral("名簿を保存できませんでした。\n"
                          "「もう一度」で保存をやり直し、「破棄して続ける」で保存していない変更を"
                          "捨てて続け、「戻る」で名簿に戻ります。");
}

bool RosterEditor::load()
{
    BuildScorePath(m_session);
    const bool opened = OpenScoreFile(m_session, m_prompter, u"meibo");
    if (opened)
        m_lock.acquire(ScoreFilePath(m_session), m_prompter);
    else
        m_lock.release();
    if (m_session.Students.size() < size_t(sheet::MaxSlots + 1))
        m_session.Students.resize(sheet::MaxSlots + 1, StudentRecord::empty());
    if (!opened) {
        // What is in memory belongs to the grade shown before: it must not show as
        // this grade's roster. Blank and unchanged, it is never written anywhere.
        std::fill(m_session.Students.begin(), m_session.Students.end(), StudentRecord::empty());
        m_session.StudentsLoaded = m_session.Students;
    }
    m_writeRefusal = opened ? writeRefusal(m_session) : QString();
    m_namelessAsked = false;
    fillTable();
    return opened;
}

void RosterEditor::fillTable()
{
    roster::fillRosterTable(m_table, m_session);
}

void RosterEditor::storeTable()
{
    roster::storeRosterTable(m_table, m_session);
}

bool RosterEditor::save()
{
    const QList<int> cut = roster::rowsCutWhenStored(m_table);
    storeTable();
    if (readOnly()) {
        if (SheetDiffers(m_session))
            m_prompter.message(refusedMessage());
        return false;
    }
    if (!cut.isEmpty()) {
        QStringList rows;
        for (const int row : cut)
            rows.append(m_table.cell(roster::NumberColumn, row));
        m_prompter.message(QStringLiteral("次の番号の氏名（20 バイトまで）またはふりがな（40 "
                                          "バイトまで）が長すぎるため、後ろを切って保存します: %1")
                               .arg(rows.join(QStringLiteral("、"))));
        // The table shows what is stored, so the same rows are not named again.
        fillTable();
    }
    offerToClearNamelessMarks();
    return WriteScoreFile(m_session, m_prompter);
}

void RosterEditor::offerToClearNamelessMarks()
{
    if (m_namelessAsked)
        return;
    const QList<int> marked = roster::namelessMarkedSlots(m_session);
    if (marked.isEmpty())
        return;
    m_namelessAsked = true;
    QStringList codes;
    for (const int slot : marked.mid(0, 20))
        codes.append(QString::number(
            m_session.Students[static_cast<size_t>(slot)].ClassNo[m_session.EditGrade]));
    QString list = codes.join(QStringLiteral("、"));
    if (marked.size() > codes.size())
        list += QStringLiteral(" ほか %1 行").arg(marked.size() - codes.size());
    const QString question =
        QStringLiteral("性（男・女）があって氏名のない行が %1 行あります（番号 %2）。\n"
                       "生徒として数えられないよう、これらの行の性を消しますか？")
            .arg(marked.size())
            .arg(list);
    if (m_prompter.ask(question, Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return;
    for (const int slot : marked)
        m_session.Students[static_cast<size_t>(slot)].Sex = roster::Empty;
    fillTable();
}

bool RosterEditor::saveWithRosterText()
{
    const bool saved = save();
    if (readOnly())
        return false;
    return roster::WriteRosterTextFile(m_session, m_prompter) && saved;
}

bool RosterEditor::saveBeforeLeaving()
{
    // Nothing can have changed a read-only table; a refused save loses nothing.
    if (readOnly()) {
        save();
        return true;
    }
    for (;;) {
        if (save()) {
            // The text file is a copy for other programs: its failure is said and
            // the scores are safe.
            roster::WriteRosterTextFile(m_session, m_prompter);
            return true;
        }
        switch (m_prompter.askSafely(SaveFailedQuestion(), Prompter::Buttons::RetryDiscardBack)) {
        case Prompter::Answer::Retry:
            continue;
        case Prompter::Answer::Discard:
            return true;
        default:
            return false;
        }
    }
}

bool RosterEditor::switchGrade(int grade)
{
    if (!saveBeforeLeaving())
        return false;
    m_session.EditGrade = static_cast<std::uint8_t>(grade);
    return load();
}

QString RosterEditor::initialiseQuestion() const
{
    return QStringLiteral("%1年度  第%2学年のデータを消去して、初期化してもいいですか？")
        .arg(m_session.EditYear)
        .arg(FullWidthDigits(m_session.EditGrade));
}

bool RosterEditor::initialise(const ClassSettingChooser &chooseClasses)
{
    if (readOnly()) {
        m_prompter.message(refusedMessage());
        return false;
    }
    if (m_prompter.ask(initialiseQuestion(), Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return false;
    ClassSetting preset;
    for (int g = 1; g <= 3; ++g)
        preset.counts[static_cast<size_t>(g)] = m_session.ClassCount[static_cast<size_t>(g)];
    preset.classMax = m_session.ClassMax;
    preset.countEditable = {false, false, false, false};
    preset.countEditable[m_session.EditGrade] = true;
    preset.classMaxEditable = false;
    const std::optional<ClassSetting> chosen = chooseClasses(m_session.EditYear, preset);
    if (!chosen)
        return false;
    // Only this grade's count is taken. When the empty score file cannot be made the
    // old count goes back into class.dat, so the year stays as its files are.
    const std::int32_t oldCount = m_session.ClassCount[m_session.EditGrade];
    m_session.ClassCount[m_session.EditGrade] = chosen->counts[m_session.EditGrade];
    if (!WriteClassData(m_session, m_prompter, m_session.EditYear)) {
        m_session.ClassCount[m_session.EditGrade] = oldCount;
        return false;
    }
    // The erased roster stays beside the new file as ".old", as class change keeps it.
    const QString path = ScoreFilePath(m_session);
    bool moved = false;
    const std::int32_t owner = m_session.FileCode;
    const bool kept = roster::KeepSheetWithStudents(path, &moved);
    if (!kept)
        m_prompter.message(
            QStringLiteral("以前の成績ファイルを .old として残せなかったため、中止しました。"));
    if (!kept || !CreateScoreFile(m_session, m_prompter, m_session.EditGrade)) {
        // The roster goes back under its own name when no new file took its place.
        if (moved && !QFileInfo::exists(path))
            QFile::rename(path.left(path.size() - 4) + QStringLiteral(".old"), path);
        m_session.ClassCount[m_session.EditGrade] = oldCount;
        WriteClassData(m_session, m_prompter, m_session.EditYear);
        return false;
    }
    // The new file stays the owner's: unowned, any password could take the grade.
    if (owner != -1) {
        m_session.FileCode = owner;
        m_session.ScoreChanged = true;
        if (!WriteScoreFile(m_session, m_prompter)) {
            load();
            return false;
        }
    }
    return load();
}

bool RosterEditor::importText(const QString &path)
{
    if (readOnly()) {
        m_prompter.message(refusedMessage());
        return false;
    }
    // Edits typed so far go into the records first: the import's question counts the
    // students the teacher sees, and slots the file does not name keep them.
    storeTable();
    const bool imported = roster::ImportRosterText(m_session, m_prompter, path).has_value();
    fillTable();
    return imported;
}
