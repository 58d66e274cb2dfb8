#pragma once
// Notes in memos. A note keeps CR LF between its lines; a memo breaks lines its own way
// (Enter starts a paragraph, Shift+Enter inserts a line separator).

#include <QString>

class QPlainTextEdit;

namespace sorvana {

// The memo's text as a note: every line break, of either kind, as CR LF; nothing else
// changed (a non-breaking space stays one).
QString noteOfMemo(const QPlainTextEdit* memo);
// Shows a note in a memo, one memo line per line of the note.
void showNoteInMemo(QPlainTextEdit* memo, const QString& note);

}  // namespace sorvana
