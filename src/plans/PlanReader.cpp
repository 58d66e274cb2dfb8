// Reading a plan file line by line: the format line, the keys before the first step, then
// the steps. The first fault ends the reading with its line's message.
#include "plans/PlanFile.h"
#include "plans/PlanKeys.h"

#include "core/NumberText.h"
#include "platform/Cp1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace sorvana {

namespace {

// Has to be off the text before the first line is matched: the format line's pattern starts at the
// first character, and a mark left there would make it fail.
const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);

// A text as a message quotes it: at most 20 characters.
QString quoted(const QString& text)
{
    return QStringLiteral("\"%1\"").arg(text.size() > 20 ? text.left(20) + QStringLiteral("…") : text);
}

// "Werkzeug=11" as a message names a value.
QString keyed(const QString& key, const QString& value)
{
    return key + QLatin1Char('=') + (value.size() > 20 ? value.left(20) + QStringLiteral("…") : value);
}

// The hint about the comma appears only where a dot is the likely cause: "12.5" gets it,
// "1.234,5x" does not, since it already has a comma.
QString noNumber(const QString& text)
{
    QString message = QStringLiteral("%1 ist keine Zahl").arg(quoted(text));
    if (text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char(',')))
        message += QStringLiteral(" (mit Dezimalkomma schreiben, z. B. 12,5)");
    return message + QLatin1Char('.');
}

struct Failure {
    int line;
    QString reason;
};

// Fills a PlanSource in one pass: read cuts the text into lines, take sorts each into the header
// or the last block and hands it to the method for its kind, finish checks what only the end can
// show. Raw lines are kept beside the values, comments and blanks included. The format line comes
// first, header keys stand before the first step, and a step is open from its "Schritt" line until
// the next one. One Reader reads one text, because its counters are never reset.
class Reader {
public:
    explicit Reader(PlanSource& source) : source_(source) {}

    // False at the first fault, with failure_ set.
    bool read(const QString& text)
    {
        // Each raw line keeps its line end, and a last line without one is taken up to the end of
        // the text. Numbers count from 1, as the messages show them.
        int lineNumber = 0;
        for (qsizetype at = 0; at < text.size();) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), at);
            end = end < 0 ? text.size() : end + 1;
            const QString raw = text.mid(at, end - at);
            at = end;
            ++lineNumber;
            // The first line decides the line end for the whole source. A text of one line without
            // any line end counts as "\r\n".
            if (lineNumber == 1)
                source_.lineEnd = raw.endsWith(QLatin1String("\r\n")) || !raw.endsWith(QLatin1Char('\n'))
                                      ? QStringLiteral("\r\n")
                                      : QStringLiteral("\n");
            if (!take(lineNumber, raw))
                return false;
        }
        lines_ = lineNumber;
        return finish();
    }

    Failure failure() const { return failure_; }

private:
    // Returns false so that a check can end its method with "return fail(...)", and the false
    // travels up through take to read.
    bool fail(int line, const QString& reason)
    {
        failure_ = {line, reason};
        return false;
    }

    // The line without its end and the blanks at both ends.
    static QString content(const QString& raw) { return raw.trimmed(); }

    // Order matters here. Comments and blank lines are stored first and never examined; until the
    // format line is seen, any other line has to be it. Then a "Schritt" line is tried, then a
    // target, then a key, and what fits none of them is a fault.
    bool take(int line, const QString& raw)
    {
        const QString text = content(raw);
        const bool comment = text.isEmpty() || text.startsWith(QLatin1Char(';'));
        if (!inStep()) {
            if (comment || !formatSeen_) {
                source_.headerLines << raw;
                return comment || takeFormatLine(line, text);
            }
        } else if (comment) {
            block().rest << raw;
            return true;
        }
        // Tried before the line is stored, because startStep keeps the raw line in the new block
        // and not in the rest of the step above.
        if (stepLineNumber(text))
            return startStep(line, raw, *stepLineNumber(text));
        // Stored before it is examined: takeHeaderKey takes the index of its line from the size
        // headerLines has by then.
        if (inStep())
            block().rest << raw;
        else
            source_.headerLines << raw;
        if (const std::optional<TargetLine> target = targetLine(text))
            return takeTarget(line, *target);
        // A line that starts with "=" has no key and falls through to the unknown entry message.
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals > 0) {
            const QString key = text.left(equals).trimmed();
            const QString value = oneLine(text.mid(equals + 1));
            if (const auto header = headerKey(key))
                return takeHeaderKey(line, *header, value);
            if (const auto field = stepKey(key))
                return takeStepKey(line, *field, value);
        }
        return fail(line, QStringLiteral("Unbekannte Angabe %1.").arg(quoted(text)));
    }

    bool takeFormatLine(int line, const QString& text)
    {
        static const QRegularExpression format(QStringLiteral("^sorvana\\s+arbeitsplan\\s+(\\d+)$"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = format.match(text);
        if (!m.hasMatch())
            return fail(line, QStringLiteral("Das ist kein Arbeitsplan: die erste Angabe muss \"%1\" lauten.")
                                  .arg(kPlanFormatLine));
        // toInt gives 0 for a number too large for an int, and the message quotes at most ten
        // digits of it.
        if (m.captured(1).toInt() != kPlanFormatVersion)
            return fail(line, QStringLiteral("Arbeitspläne der Version %1 kann dieses Programm nicht lesen.")
                                  .arg(m.captured(1).left(10)));
        formatSeen_ = true;
        // An index into headerLines, counted from 0, not a line number: comments may stand above
        // the format line. With two of them it is 2.
        source_.formatLine = static_cast<int>(source_.headerLines.size()) - 1;
        return true;
    }

    // "Schritt" or "Schritt 3": the number, -1 for none.
    static std::optional<int> stepLineNumber(const QString& text)
    {
        // At most nine digits, so toInt cannot overflow; a longer number does not match and the
        // line ends up as an unknown entry.
        static const QRegularExpression step(QStringLiteral("^schritt(?:\\s+(\\d{1,9}))?$"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = step.match(text);
        if (!m.hasMatch())
            return std::nullopt;
        return m.hasCaptured(1) ? m.captured(1).toInt() : -1;
    }

    // Closes the step before, then opens a block for the new one. The number written in the file
    // is only stored, neither checked nor used for the order: messages count the blocks instead.
    bool startStep(int line, const QString& raw, int number)
    {
        if (!finishStep())
            return false;
        // Needed for the first step only. Later steps follow one that passed this check, and
        // takeHeaderKey refuses a unit once a step is open.
        if (!inStep() && !unitLine_)
            return fail(line, QStringLiteral("Vor dem ersten Schritt fehlt Einheit=mm oder Einheit=Zoll."));
        if (source_.blocks.size() == static_cast<size_t>(kMostPlanSteps))
            return fail(line, QStringLiteral("Ein Arbeitsplan hat höchstens %1 Schritte.").arg(kMostPlanSteps));
        // The comment lines right above the step's line are about the step.
        QStringList& above = inStep() ? block().rest : source_.headerLines;
        // Taken from the bottom up and prepended, which keeps their order. A blank line stops the
        // move, so a comment above it stays with the header or the step before. This has to happen
        // before push_back, since `above` refers into the block that is last until then.
        QStringList lead;
        while (!above.isEmpty() && content(above.back()).startsWith(QLatin1Char(';')))
            lead.prepend(above.takeLast());
        source_.blocks.push_back({PlanStep{}, number, lead, raw, {}});
        stepLine_ = line;
        // Both belong to the open step; left as they were, the new step's target and keys would be
        // refused as duplicates.
        targetLine_ = 0;
        stepKeyLines_ = {};
        return true;
    }

    // Called when the next step starts and at the end of the text, as only then is it certain that
    // no target line follows. A step without one is reported at its own "Schritt" line.
    bool finishStep()
    {
        if (!inStep())
            return true;
        if (targetLine_ == 0)
            return fail(stepLine_, QStringLiteral("Schritt %1 hat weder eine Position noch ein Lochbild.")
                                       .arg(source_.blocks.size()));
        return true;
    }

    bool finish()
    {
        // Reached for an empty text or one of comments and blank lines alone.
        if (!formatSeen_)
            return fail(1, QStringLiteral("Das ist kein Arbeitsplan: die erste Angabe muss \"%1\" lauten.")
                               .arg(kPlanFormatLine));
        if (!finishStep())
            return false;
        // With steps present startStep has already asked for the unit, so this catches a plan
        // without steps.
        if (!unitLine_)
            return fail(lines_, QStringLiteral("Einheit=mm oder Einheit=Zoll fehlt."));
        for (const PlanSource::Block& b : source_.blocks)
            source_.plan.steps.push_back(b.step);
        return true;
    }

    // Two positions are kept for each key: its index in headerLines, which stays in the source,
    // and its line number, which the message about a duplicate names. An index below 0 means the
    // key has not been met.
    bool takeHeaderKey(int line, HeaderKey key, const QString& value)
    {
        const QString name = headerKeyName(key);
        if (inStep())
            return fail(line, QStringLiteral("%1= gehört vor den ersten Schritt.").arg(name));
        int& at = source_.keyLines[static_cast<size_t>(key)];
        if (at >= 0)
            return fail(line, QStringLiteral("%1= steht schon in Zeile %2.").arg(name).arg(headerKeyLine_[static_cast<size_t>(key)]));
        at = static_cast<int>(source_.headerLines.size()) - 1;
        headerKeyLine_[static_cast<size_t>(key)] = line;
        if (value.size() > kMostNameCharacters)
            return fail(line, QStringLiteral("%1= ist länger als %2 Zeichen.").arg(name).arg(kMostNameCharacters));
        Plan& plan = source_.plan;
        switch (key) {
        case HeaderKey::Name: plan.name = value; break;
        case HeaderKey::ToolFile: plan.toolFile = value; break;
        case HeaderKey::ZeroPointFile: plan.zeroPointFile = value; break;
        case HeaderKey::Unit:
            if (const auto unit = unitFromText(value)) {
                plan.unit = *unit;
                unitLine_ = line;
                // Leaves the switch on a unit that was understood; any other text goes on to the
                // message below.
                break;
            }
            return fail(line, QStringLiteral("%1: Erwartet wird mm oder Zoll.").arg(keyed(name, value)));
        }
        return true;
    }

    // The keys of a step may stand above or below its target line. The line number kept for each
    // doubles as the mark that it was met, 0 meaning not yet.
    bool takeStepKey(int line, StepField field, const QString& value)
    {
        const QString name = stepKeyName(field);
        if (!inStep())
            return fail(line, QStringLiteral("%1= steht vor dem ersten Schritt.").arg(name));
        // Indexed by the enum value, so the four fields stepKey can return need values from 0 to
        // 3.
        int& at = stepKeyLines_[static_cast<size_t>(field)];
        if (at > 0)
            return fail(line, QStringLiteral("%1= steht in diesem Schritt schon in Zeile %2.").arg(name).arg(at));
        at = line;
        PlanStep& step = block().step;
        if (field == StepField::Note) {
            if (value.size() > kMostNoteCharacters)
                return fail(line, QStringLiteral("Der Hinweis ist länger als %1 Zeichen.").arg(kMostNoteCharacters));
            step.note = value;
            return true;
        }
        // "Werkzeug=" without a value leaves the field unset, but the key counts as given and a
        // second one in the step is refused.
        if (value.isEmpty())
            return true;
        const std::optional<double> number = parseNumber(value, planLocale());
        if (!number && field == StepField::Tolerance)
            return fail(line, QStringLiteral("%1=: %2").arg(name, noNumber(value)));
        // A tool or zero point that is no number gets the message of a number out of range.
        if (const auto problem = fieldProblem(step.kind, field, number.value_or(0.5)))
            return fail(line, QStringLiteral("%1: %2").arg(keyed(name, value), *problem));
        setFieldValue(step, field, number);
        return true;
    }

    // Reads the one target line of a step: each word as name and value, then the required names,
    // then the step as a whole, and last the plan's sum of holes.
    bool takeTarget(int line, const TargetLine& target)
    {
        const StepKind kind = target.kind;
        const QString keyword = kindKeyword(kind);
        if (!inStep())
            return fail(line, QStringLiteral("%1 steht vor dem ersten Schritt.").arg(keyword));
        if (targetLine_ > 0)
            return fail(line, QStringLiteral("Der Schritt hat schon ein Ziel in Zeile %1: ein Schritt führt zu einer "
                                             "Position oder durch ein Lochbild.")
                                  .arg(targetLine_));
        targetLine_ = line;
        PlanStep& step = block().step;
        // Set before the values are read, because takeValue checks each of them against the step's
        // kind.
        step.kind = kind;
        std::vector<StepField> seen;
        for (const QString& word : target.words) {
            const qsizetype equals = word.indexOf(QLatin1Char('='));
            // Refuses both a word without "=" and one that starts with it, such as "=5".
            if (equals <= 0)
                return fail(line, QStringLiteral("Erwartet wird Name=Wert, nicht %1.").arg(quoted(word)));
            const QString key = word.left(equals);
            const QString value = word.mid(equals + 1);
            const FieldSpec* spec = fieldByKey(kind, key);
            if (spec == nullptr)
                return fail(line, QStringLiteral("%1 kennt kein %2.").arg(keyword, keyed(key, QString())));
            if (std::find(seen.begin(), seen.end(), spec->field) != seen.end())
                return fail(line, QStringLiteral("%1= steht zweimal.").arg(QString::fromUtf16(spec->key)));
            seen.push_back(spec->field);
            if (!takeValue(line, step, *spec, value))
                return false;
        }
        // After the loop, since the values may come in any order. The first one missing, in the
        // order of stepFields, is named.
        for (const FieldSpec& spec : stepFields(kind))
            if (spec.required && std::find(seen.begin(), seen.end(), spec.field) == seen.end())
                return fail(line, QStringLiteral("%1= fehlt.").arg(QString::fromUtf16(spec.key)));
        if (const auto problem = stepProblem(step))
            return fail(line, *problem);
        // Summed over the steps of one part and checked at each target, so the message names the
        // line that goes over the limit.
        holes_ += holeCount(step);
        if (holes_ > kMostPlanHoles)
            return fail(line, tooManyPlanHolesMessage());
        return true;
    }

    // Flags become 1 or 0 and then take the same way as numbers through fieldProblem and
    // setFieldValue. A step is changed only by a value that passed.
    bool takeValue(int line, PlanStep& step, const FieldSpec& spec, const QString& value)
    {
        const QString key = QString::fromUtf16(spec.key);
        std::optional<double> number;
        if (spec.type == ValueType::Flag) {
            number = flagFromText(value);
            if (!number)
                return fail(line, QStringLiteral("%1: Erwartet wird ja oder nein.").arg(keyed(key, value)));
        } else {
            number = parseNumber(value, planLocale());
            if (!number && spec.type != ValueType::Count)
                return fail(line, QStringLiteral("%1=: %2").arg(key, noNumber(value)));
        }
        // A count that is no number gets the message of a count out of range.
        if (const auto problem = fieldProblem(step.kind, spec.field, number.value_or(0.5)))
            return fail(line, QStringLiteral("%1: %2").arg(keyed(key, value), *problem));
        setFieldValue(step, spec.field, number);
        return true;
    }

    bool inStep() const { return !source_.blocks.empty(); }
    PlanSource::Block& block() { return source_.blocks.back(); }

    PlanSource& source_;
    Failure failure_{0, {}};
    bool formatSeen_ = false;
    int unitLine_ = 0;
    int lines_ = 0;
    long long holes_ = 0;  // of the steps so far
    std::array<int, kHeaderKeyCount> headerKeyLine_{};
    int stepLine_ = 0;
    int targetLine_ = 0;
    std::array<int, 4> stepKeyLines_{};
};

}  // namespace

// Tries UTF-8 first and takes Windows-1252 when the bytes are not valid UTF-8; then the whole
// input is decoded, a leading mark included.
PlanText decodePlanBytes(const QByteArray& bytes)
{
    const bool mark = bytes.startsWith(kUtf8Mark);
    const QByteArrayView body = mark ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
    // ConvertInitialBom keeps the decoder from silently dropping a mark at the start of the body;
    // the file's own mark was already cut off above.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(body);
    if (utf8.hasError())
        return {decodeCp1252(bytes), PlanEncoding::Windows1252};
    if (mark)
        return {text, PlanEncoding::Utf8WithMark};
    // Plain ASCII reads the same in both encodings and is reported as Windows-1252; a single byte
    // from 0x80 up makes it UTF-8.
    for (char c : body)
        if (static_cast<unsigned char>(c) >= 0x80)
            return {text, PlanEncoding::Utf8};
    return {text, PlanEncoding::Windows1252};
}

PlanParse parsePlan(const QByteArray& bytes)
{
    PlanParse result;
    // Checked before decoding, so an oversized file costs no further work.
    if (bytes.size() > kMostPlanFileBytes) {
        result.message = QStringLiteral("Die Datei ist größer als 1 MB.");
        return result;
    }
    const PlanText decoded = decodePlanBytes(bytes);
    result.source.bytes = bytes;
    result.source.encoding = decoded.encoding;
    Reader reader(result.source);
    if (!reader.read(decoded.text)) {
        result.line = reader.failure().line;
        result.message = QStringLiteral("Zeile %1: %2").arg(result.line).arg(reader.failure().reason);
        // A fault leaves no half-read source behind: the caller gets the line, the message and an
        // empty plan.
        result.source = {};
        return result;
    }
    result.plan = result.source.plan;
    return result;
}

}  // namespace sorvana
