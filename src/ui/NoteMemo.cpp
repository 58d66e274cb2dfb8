/*
 * Converts text between a note and a memo, passing through plain LF in both directions.
 */
#include "ui/NoteMemo.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace sorvana {

QString noteOfMemo(const QPlainTextEdit* memo)
{
    // toPlainText() would turn non-breaking spaces into ordinary ones.
    QString text = memo->document()->toRawText();
    // CR LF goes first; replacing a lone CR earlier would make two breaks of it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar lineBreak : {QChar(QLatin1Char('\r')), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        text.replace(lineBreak, QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void showNoteInMemo(QPlainTextEdit* memo, const QString& note)
{
    QString text = note;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo->setPlainText(text);
}

}  // namespace sorvana
