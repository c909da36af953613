#include "roster/RosterEditor.h"

#include "data/Helpers.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/YearFiles.h"
#include "platform/Prompter.h"
#include "roster/RosterText.h"

RosterEditor::RosterEditor(Session &session, Prompter &prompter)
    : m_session(session), m_prompter(prompter)
{
    roster::setUpRosterTable(m_table);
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
    storeTable();
    if (readOnly()) {
        if (SheetDiffers(m_session))
            m_prompter.message(m_lock.saveRefusedMessage());
        return false;
    }
    return WriteScoreFile(m_session, m_prompter);
}

bool RosterEditor::saveWithRosterText()
{
    const bool saved = save();
    if (readOnly())
        return false;
    return roster::WriteRosterTextFile(m_session, m_prompter) && saved;
}

bool RosterEditor::switchGrade(int grade)
{
    save();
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
        m_prompter.message(m_lock.saveRefusedMessage());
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
    if (!CreateScoreFile(m_session, m_prompter, m_session.EditGrade)) {
        m_session.ClassCount[m_session.EditGrade] = oldCount;
        WriteClassData(m_session, m_prompter, m_session.EditYear);
        return false;
    }
    return load();
}

bool RosterEditor::importText(const QString &path)
{
    // Edits typed so far go into the records first, so lines past the end of the
    // file leave them as the teacher sees them.
    storeTable();
    const bool imported = roster::ImportRosterText(m_session, m_prompter, path).has_value();
    fillTable();
    return imported;
}
