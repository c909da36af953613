// The sex palette's four actions on the selected rows of the roster table, and the
// teacher names of a grade as the teacher dialog lists them.
#pragma once

#include <QString>
#include <QStringList>

class GridModel;
struct Session;

namespace roster {

enum class PaletteAction { MarkBoy, MarkGirl, TransferOut, Clear };

// Sets the 性 cell of every selected row; 転出 turns "男" into "転男" and "女" into
// "転女" and leaves any other text. A single selected row that is not the last one
// then hands the selection to the row below, so a class is marked click by click.
// Returns whether the selection moved.
bool applyPaletteAction(GridModel &table, PaletteAction action);

// "１組", "２組", ... for the classes of `grade`.
QStringList classCaptions(const Session &session, int grade);
// The teacher names of `grade` for showing, one per class.
QStringList teacherNames(const Session &session, int grade);
// Names typed for the classes of `grade` back into the session (code page 932).
void storeTeacherNames(Session &session, int grade, const QStringList &names);

} // namespace roster
