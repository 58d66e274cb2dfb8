#pragma once
// The plan file: a text file a machinist can read and mend in an editor (format and
// messages: docs/plan-format.md). Decimal commas, CR LF line ends, Windows-1252 or UTF-8.
// Reading gives the plan or one German message naming the line; a file written back
// unchanged keeps its bytes, and a changed one keeps the comments and spacing of every
// part that did not change.

#include "plans/Plan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace sorvana {

// The first line of every plan file.
inline const QString kPlanFormatLine = QStringLiteral("Sorvana Arbeitsplan 1");
inline constexpr int kPlanFormatVersion = 1;
// The suffix the file dialogs offer: "Flansch.plan".
inline const QString kPlanFileSuffix = QStringLiteral("plan");

// Valid UTF-8 with a character beyond ASCII is UTF-8 (with or without its byte-order
// mark); everything else is read as Windows-1252, which plain ASCII is as well.
enum class PlanEncoding { Windows1252, Utf8, Utf8WithMark };

// The keys before the first step.
enum class HeaderKey { Name, ToolFile, ZeroPointFile, Unit };
inline constexpr int kHeaderKeyCount = 4;

// What a file read was made of, so that writing back keeps what did not change.
struct PlanSource {
    QByteArray bytes;  // the file as read
    PlanEncoding encoding = PlanEncoding::Windows1252;
    QString lineEnd = QStringLiteral("\r\n");  // of its first line
    Plan plan;         // as read
    // The lines before the first step, each with its line end; which of them holds the
    // format line and each key (-1: none).
    QStringList headerLines;
    int formatLine = -1;
    std::array<int, kHeaderKeyCount> keyLines{-1, -1, -1, -1};
    // Each step's lines, each with its line end: the comment lines right above its
    // "Schritt" line, that line, and the rest up to the next step's.
    struct Block {
        PlanStep step;
        int number = -1;  // as its "Schritt" line names it (-1: no number)
        QStringList lead;
        QString stepLine;
        QStringList rest;
    };
    std::vector<Block> blocks;
};

struct PlanParse {
    std::optional<Plan> plan;
    int line = 0;     // the line the message names (0: none)
    QString message;  // "Zeile 7: ..." when there is no plan
    PlanSource source;
};

// Text and encoding of the file's bytes (a UTF-8 byte-order mark is not part of the text).
struct PlanText {
    QString text;
    PlanEncoding encoding = PlanEncoding::Windows1252;
};
PlanText decodePlanBytes(const QByteArray& bytes);
// The text in `preferred`, unless that encoding cannot carry it or the bytes would read
// back as another text: then UTF-8 with its byte-order mark.
QByteArray encodePlanText(const QString& text, PlanEncoding preferred);

PlanParse parsePlan(const QByteArray& bytes);

// The file as this program writes a plan that came from no file, in Windows-1252 unless a
// character needs UTF-8.
QByteArray planFileBytes(const Plan& plan);
// The bytes that save `plan`, read from `source` (none: a new file): the bytes read when
// nothing changed; else the header's lines with the changed keys rewritten and, for every
// step, the lines it was read from when it is unchanged (renumbered where it moved), new
// lines for the others; in the source's encoding unless it cannot carry a character.
QByteArray planFileBytes(const Plan& plan, const PlanSource* source);
// The lines of a step as the file writes them, with `lineEnd` after each.
QString stepText(const PlanStep& step, int number, const QString& lineEnd);
// A number as the file writes it: decimal comma, as few digits as read back the same.
QString planNumber(double value);

// The file at `path`: read, or a message that names it (and the line).
PlanParse readPlanFile(const QString& path);
// Replaces the file atomically; a failure is a message naming the file.
std::optional<QString> writePlanFile(const QString& path, const QByteArray& bytes);

}  // namespace sorvana
