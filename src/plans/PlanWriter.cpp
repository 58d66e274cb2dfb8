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
    for (const FieldSpec& spec : stepFields(step.kind))
        if (const auto value = fieldValue(step, spec.field))
            line += QLatin1Char(' ') + QString::fromUtf16(spec.key) + QLatin1Char('=') + valueText(spec, *value);
    return line;
}

// Appends `piece`, first ending the text's last line where it has no line end.
void append(QString& text, const QString& piece, const QString& lineEnd)
{
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += lineEnd;
    text += piece;
}

// The header lines of `source`, those of changed keys rewritten; a key the file did not
// have goes after the format line.
QString headerText(const Plan& plan, const PlanSource& source)
{
    QStringList lines = source.headerLines;
    int insertAt = source.formatLine + 1;
    for (int k = 0; k < kHeaderKeyCount; ++k) {
        const auto key = static_cast<HeaderKey>(k);
        if (headerValue(plan, key) == headerValue(source.plan, key))
            continue;
        const int at = source.keyLines[static_cast<size_t>(k)];
        if (at >= 0) {
            const QString& old = lines[at];
            const QString end = old.endsWith(QLatin1String("\r\n")) ? QStringLiteral("\r\n")
                                : old.endsWith(QLatin1Char('\n'))    ? QStringLiteral("\n")
                                                                     : QString();
            lines[at] = headerLine(plan, key, end);
        } else {
            lines.insert(insertAt++, headerLine(plan, key, source.lineEnd));
        }
    }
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
    return text + lineEnd;
}

QString fileText(const Plan& plan, const PlanSource* source)
{
    const QString lineEnd = source ? source->lineEnd : QStringLiteral("\r\n");
    QString text = source ? headerText(plan, *source) : newHeaderText(plan, lineEnd);
    std::vector<bool> used(source ? source->blocks.size() : 0, false);
    for (size_t i = 0; i < plan.steps.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const PlanStep& step = plan.steps[i];
        QString piece;
        for (size_t b = 0; b < used.size() && piece.isEmpty(); ++b) {
            const PlanSource::Block& block = source->blocks[b];
            if (used[b] || block.step != step)
                continue;
            used[b] = true;
            const QString stepLine = block.number == number
                                         ? block.stepLine
                                         : QStringLiteral("Schritt %1").arg(number) + lineEnd;
            piece = stepLine + block.rest;
        }
        append(text, piece.isEmpty() ? stepText(step, number, lineEnd) + lineEnd : piece, lineEnd);
    }
    return text;
}

}  // namespace

QString planNumber(double value)
{
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    const QString text = written.ec == std::errc() ? QString::fromLatin1(buffer, written.ptr - buffer) : QStringLiteral("0");
    return QString(text).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString stepText(const PlanStep& step, int number, const QString& lineEnd)
{
    QString text = QStringLiteral("Schritt %1").arg(number) + lineEnd;
    if (!step.note.isEmpty())
        text += stepKeyName(StepField::Note) + QLatin1Char('=') + step.note + lineEnd;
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
    if (preferred != PlanEncoding::Utf8WithMark && decodePlanBytes(bytes).text != text)
        return encodePlanText(text, PlanEncoding::Utf8WithMark);
    return bytes;
}

QByteArray planFileBytes(const Plan& plan) { return planFileBytes(plan, nullptr); }

QByteArray planFileBytes(const Plan& plan, const PlanSource* source)
{
    if (source && plan == source->plan && !source->bytes.isEmpty())
        return source->bytes;
    return encodePlanText(fileText(plan, source), source ? source->encoding : PlanEncoding::Windows1252);
}

PlanParse readPlanFile(const QString& path)
{
    PlanParse result;
    const QFileInfo info(path);
    bool tooLarge = false;
    const std::optional<QByteArray> bytes = info.isFile() ? readWholeFile(path, kMostPlanFileBytes, &tooLarge)
                                                          : std::nullopt;
    if (!bytes) {
        result.message = tooLarge ? QStringLiteral("Die Datei %1 ist größer als 1 MB und kein Arbeitsplan.")
                                        .arg(QDir::toNativeSeparators(path))
                                  : cannotReadFileMessage(path);
        return result;
    }
    result = parsePlan(*bytes);
    if (!result.plan)
        result.message = QStringLiteral("Der Arbeitsplan %1 kann nicht geöffnet werden.\n%2")
                             .arg(QDir::toNativeSeparators(path), result.message);
    return result;
}

std::optional<QString> writePlanFile(const QString& path, const QByteArray& bytes)
{
    if (!replaceFile(path, bytes))
        return cannotWriteFileMessage(path);
    return std::nullopt;
}

}  // namespace sorvana
