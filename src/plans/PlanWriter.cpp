// Writing a plan file: new lines in the file's own form, and what a file read keeps when
// it is written back.
#include "plans/PlanFile.h"
#include "plans/PlanKeys.h"

#include "core/NumberText.h"
#include "platform/AppendFile.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/TableFiles.h"

#include <QDir>
#include <QFileInfo>

#include <charconv>

namespace sorvana {

namespace {

// Gives a key's value as the file writes it. headerText() also compares two plans through it, so a
// new key needs its case here to be written and to be noticed as changed.
QString headerValue(const Plan& plan, HeaderKey key)
{
    switch (key) {
    case HeaderKey::Name: return plan.name;
    case HeaderKey::ToolFile: return plan.toolFile;
    case HeaderKey::ZeroPointFile: return plan.zeroPointFile;
    case HeaderKey::Unit: return unitText(plan.unit);
    }
    return {};
}

QString headerLine(const Plan& plan, HeaderKey key, const QString& lineEnd)
{
    return headerKeyName(key) + QLatin1Char('=') + headerValue(plan, key) + lineEnd;
}

QString valueText(const FieldSpec& spec, double value)
{
    return spec.type == ValueType::Flag ? flagText(value != 0) : planNumber(value);
}

QString targetText(const PlanStep& step)
{
    QString line = kindKeyword(step.kind);
    // A field without a value is left out of the line, key and all.
    for (const FieldSpec& spec : stepFields(step.kind))
        if (const auto value = fieldValue(step, spec.field))
            line += QLatin1Char(' ') + QString::fromUtf16(spec.key) + QLatin1Char('=') + valueText(spec, *value);
    return line;
}

// Appends `piece`, first ending the text's last line where it has no line end.
void append(QString& text, const QString& piece, const QString& lineEnd)
{
    // An empty piece must not touch the text, or a block without comments would end an open last
    // line for nothing.
    if (piece.isEmpty())
        return;
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += lineEnd;
    text += piece;
}

// The header lines of `source`, those of changed keys rewritten; keys the file did not
// have go right after the format line.
QString headerText(const Plan& plan, const PlanSource& source)
{
    QStringList lines = source.headerLines;
    QStringList added;
    for (int k = 0; k < kHeaderKeyCount; ++k) {
        const auto key = static_cast<HeaderKey>(k);
        // The values are compared, not the lines, so the line of an unchanged key stays as the
        // file had it, spelling and blanks included.
        if (headerValue(plan, key) == headerValue(source.plan, key))
            continue;
        const int at = source.keyLines[static_cast<size_t>(k)];
        if (at < 0) {
            added << headerLine(plan, key, source.lineEnd);
            continue;
        }
        const QString& old = lines[at];
        // The rewritten line keeps its own kind of line end, even where it differs from the rest
        // of the file. A last line without one stays so, and append() ends it when something
        // follows.
        const QString end = old.endsWith(QLatin1String("\r\n")) ? QStringLiteral("\r\n")
                            : old.endsWith(QLatin1Char('\n'))    ? QStringLiteral("\n")
                                                                 : QString();
        lines[at] = headerLine(plan, key, end);
    }
    for (qsizetype i = 0; i < added.size(); ++i)
        lines.insert(source.formatLine + 1 + i, added[i]);
    QString text;
    for (const QString& line : lines)
        append(text, line, source.lineEnd);
    return text;
}

QString newHeaderText(const Plan& plan, const QString& lineEnd)
{
    QString text = kPlanFormatLine + lineEnd;
    for (int k = 0; k < kHeaderKeyCount; ++k)
        text += headerLine(plan, static_cast<HeaderKey>(k), lineEnd);
    // The second line end leaves a blank line before the first step.
    return text + lineEnd;
}

// For each step the block of the source it was read from: first the blocks of equal
// steps, in order; then a changed step takes the block that stood at its place, for the
// comments above it (-1: none).
std::vector<int> sourceBlocks(const Plan& plan, const PlanSource* source)
{
    std::vector<int> blockOf(plan.steps.size(), -1);
    if (source == nullptr)
        return blockOf;
    // A block is given to one step at most, so two equal steps take two blocks and each keeps its
    // own comments.
    std::vector<bool> used(source->blocks.size(), false);
    for (size_t i = 0; i < plan.steps.size(); ++i)
        for (size_t b = 0; b < used.size(); ++b)
            if (!used[b] && source->blocks[b].step == plan.steps[i]) {
                used[b] = true;
                blockOf[i] = static_cast<int>(b);
                break;
            }
    // This pass must come second, or a changed step could take the block of an unchanged one. From
    // A, B, C to A, X, C the step X takes B's block. From A, B, C to A, X, B, C the block at X's
    // place already belongs to B, and X is written as new.
    for (size_t i = 0; i < plan.steps.size() && i < used.size(); ++i)
        if (blockOf[i] < 0 && !used[i]) {
            used[i] = true;
            blockOf[i] = static_cast<int>(i);
        }
    return blockOf;
}

QString fileText(const Plan& plan, const PlanSource* source)
{
    const QString lineEnd = source ? source->lineEnd : QStringLiteral("\r\n");
    QString text = source ? headerText(plan, *source) : newHeaderText(plan, lineEnd);
    const std::vector<int> blockOf = sourceBlocks(plan, source);
    for (size_t i = 0; i < plan.steps.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const PlanStep& step = plan.steps[i];
        // A step without a block is written in the standard form, with a blank line after it.
        if (blockOf[i] < 0) {
            append(text, stepText(step, number, lineEnd) + lineEnd, lineEnd);
            continue;
        }
        const PlanSource::Block& block = source->blocks[static_cast<size_t>(blockOf[i])];
        append(text, block.lead.join(QString()), lineEnd);
        // Of a changed step only the lines in front survive: its step line and the rest of the
        // block hold the old values and are replaced by the new text.
        if (block.step != step) {
            append(text, stepText(step, number, lineEnd) + lineEnd, lineEnd);
            continue;
        }
        // An unchanged step keeps its lines. Only the step line is written anew where the number
        // has moved: when step 2 is deleted, the old step 3 gets "Schritt 2".
        append(text, block.number == number ? block.stepLine : QStringLiteral("Schritt %1").arg(number) + lineEnd, lineEnd);
        append(text, block.rest.join(QString()), lineEnd);
    }
    return text;
}

}  // namespace

QString planNumber(double value)
{
    char buffer[400];
    // Without a precision to_chars() writes the fewest digits that read back as the same double,
    // so 0.05 becomes "0,05" and no rounding creeps in. Fixed form avoids exponents; the largest
    // double then has 309 digits before the point, which the buffer holds.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    const QString text = written.ec == std::errc() ? QString::fromLatin1(buffer, written.ptr - buffer) : QStringLiteral("0");
    return QString(text).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString stepText(const PlanStep& step, int number, const QString& lineEnd)
{
    QString text = QStringLiteral("Schritt %1").arg(number) + lineEnd;
    if (!step.note.isEmpty())
        text += stepKeyName(StepField::Note) + QLatin1Char('=') + step.note + lineEnd;
    // The order of this list is the order of the lines in the file; the target line comes after
    // them and ends the step.
    for (StepField field : {StepField::Tool, StepField::ZeroPoint, StepField::Tolerance})
        if (const auto value = fieldValue(step, field))
            text += stepKeyName(field) + QLatin1Char('=') + planNumber(*value) + lineEnd;
    return text + targetText(step) + lineEnd;
}

QByteArray encodePlanText(const QString& text, PlanEncoding preferred)
{
    QByteArray bytes;
    switch (preferred) {
    case PlanEncoding::Windows1252: bytes = encodeCp1252(text); break;
    case PlanEncoding::Utf8: bytes = text.toUtf8(); break;
    case PlanEncoding::Utf8WithMark: bytes = QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8(); break;
    }
    // The bytes are decoded again as a test: a note with a letter Windows-1252 does not have would
    // not come back the same. The text is then written as UTF-8 with its mark. That encoding is
    // not tested, so the function calls itself once at most.
    if (preferred != PlanEncoding::Utf8WithMark && decodePlanBytes(bytes).text != text)
        return encodePlanText(text, PlanEncoding::Utf8WithMark);
    return bytes;
}

QByteArray planFileBytes(const Plan& plan) { return planFileBytes(plan, nullptr); }

QByteArray planFileBytes(const Plan& plan, const PlanSource* source)
{
    // A plan equal to the one read gives back the file's own bytes, so saving without a change
    // alters nothing, not even odd blanks or line ends.
    if (source && plan == source->plan && !source->bytes.isEmpty())
        return source->bytes;
    // A plan without a source starts out as Windows-1252, and fileText() gives it CR LF.
    return encodePlanText(fileText(plan, source), source ? source->encoding : PlanEncoding::Windows1252);
}

PlanParse readPlanFile(const QString& path)
{
    PlanParse result;
    const QFileInfo info(path);
    bool tooLarge = false;
    // Something that is not a file, such as a folder, is not read at all; tooLarge then stays
    // false and the general message is given.
    const std::optional<QByteArray> bytes = info.isFile() ? readWholeFile(path, kMostPlanFileBytes, &tooLarge)
                                                          : std::nullopt;
    if (!bytes) {
        result.message = tooLarge ? QStringLiteral("Die Datei %1 ist größer als 1 MB und kein Arbeitsplan.")
                                        .arg(QDir::toNativeSeparators(path))
                                  : cannotReadFileMessage(path);
        return result;
    }
    result = parsePlan(*bytes);
    // parsePlan() knows only the bytes, so the path is put in front of its message here.
    if (!result.plan)
        result.message = QStringLiteral("Der Arbeitsplan %1 kann nicht geöffnet werden.\n%2")
                             .arg(QDir::toNativeSeparators(path), result.message);
    return result;
}

// No value means success. The bytes come ready made from the caller, so the encoding is settled
// before the file is touched.
std::optional<QString> writePlanFile(const QString& path, const QByteArray& bytes)
{
    if (!replaceFile(path, bytes))
        return cannotWriteFileMessage(path);
    return std::nullopt;
}

}  // namespace sorvana
