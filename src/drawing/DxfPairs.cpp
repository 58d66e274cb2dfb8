/*
 * Turns a device into a stream of DXF pairs, a group code on one line and its value on the next,
 * and converts the current value to numbers or text on request. next() fetches both lines through
 * readLine, which enforces the limits on line length and file size. The first fault is kept with
 * its line and stops all further reading, while a plain end of the data before a code is no fault,
 * so callers have to check failed() after a false. The number methods report bad values through
 * the same fault.
 */
#include "drawing/DxfPairs.h"

#include "platform/Cp1252.h"

#include <QLocale>
#include <QStringDecoder>

#include <charconv>
#include <cmath>

namespace sorvana {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result points into the bytes of `v` and lives no longer than they do. Blank text gives an
// empty view.
QByteArrayView trimmedView(QByteArrayView v)
{
    qsizetype begin = 0;
    qsizetype end = v.size();
    while (begin < end && isBlank(v[begin]))
        ++begin;
    while (end > begin && isBlank(v[end - 1]))
        --end;
    return v.sliced(begin, end - begin);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The C notation of a number: sign, digits with at most one point (a digit on one side at
// least), an exponent. What std::from_chars reads besides (inf, nan) is no number here.
bool isNumberText(QByteArrayView v)
{
    // "12", "-.5", "5." and "1e3" pass; ".", "1e" and "12,5" do not.
    qsizetype i = 0;
    const qsizetype n = v.size();
    if (i < n && (v[i] == '+' || v[i] == '-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(v[i]))
        ++i, ++digits;
    if (i < n && v[i] == '.') {
        ++i;
        while (i < n && isDigit(v[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (v[i] == 'e' || v[i] == 'E')) {
        ++i;
        if (i < n && (v[i] == '+' || v[i] == '-'))
            ++i;
        qsizetype exponent = 0;
        while (i < n && isDigit(v[i]))
            ++i, ++exponent;
        if (exponent == 0)
            return false;
    }
    // Anything left over, such as a unit after the digits, makes it no number.
    return i == n;
}

QString printable(QString text)
{
    // Control characters out of the file would break up a message or garble it.
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    return text;
}

QString noNumber(const QString& text)
{
    QString message = QStringLiteral("%1 ist keine Zahl").arg(quotedText(text));
    // The hint suits "12,5"; with a point present as well, as in "1,234.5", the comma is not the
    // decimal sign.
    if (text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('.')))
        message += QStringLiteral(" (in einer DXF-Datei steht ein Dezimalpunkt, z. B. 12.5)");
    return message + QLatin1Char('.');
}

// "\U+00E4" as older files write a character beyond their code page.
QString resolveEscapes(const QString& text)
{
    if (!text.contains(QLatin1String("\\U+"), Qt::CaseInsensitive))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Seven characters are needed from here, hence i + 6 must still be inside the text.
        if (text[i] == QLatin1Char('\\') && i + 6 < text.size() && (text[i + 1] == QLatin1Char('U') || text[i + 1] == QLatin1Char('u'))
            && text[i + 2] == QLatin1Char('+')) {
            bool ok = false;
            const uint code = text.mid(i + 3, 4).toUInt(&ok, 16);
            // Zero, half of a surrogate pair or wrong digits: the text stays as written.
            if (ok && code != 0 && !QChar::isSurrogate(code)) {
                out += QChar(static_cast<char16_t>(code));
                // Six here and one by the loop step over the seven characters of the escape.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

QString quotedText(const QString& text)
{
    // Cut to 20 characters, so that a long line of the file does not fill the message.
    const QString shown = printable(text.size() > 20 ? text.left(20) + QStringLiteral("…") : text);
    return QStringLiteral("\"%1\"").arg(shown);
}

DxfPairs::DxfPairs(QIODevice& device, const DrawingLimits& limits) : device_(device), limits_(limits)
{
    // The longest line with its end (CR LF) and the closing zero readLine adds.
    buffer_.resize(std::max(limits_.lineLength, 1) + 3);
}

bool DxfPairs::fail(int line, const QString& reason)
{
    // Later faults are mostly consequences of the first, so they are ignored. The result is always
    // false, which lets callers write `return fail(...)`.
    if (!failed()) {
        faultLine_ = std::max(line, 1);
        faultReason_ = reason;
    }
    return false;
}

QString DxfPairs::faultMessage() const
{
    // The reason is filled in last, because it can quote the file: a "%1" in it would otherwise be
    // replaced by the next arg().
    return failed() ? QStringLiteral("Zeile %1: %2").arg(faultLine_).arg(faultReason_) : QString();
}

bool DxfPairs::readLine(QByteArray& into)
{
    const qint64 length = device_.readLine(buffer_.data(), buffer_.size());
    // False has two meanings: with a fault set the device broke off, otherwise the data is at its
    // end and ended_ is set.
    if (length <= 0) {
        if (length < 0 && !device_.atEnd())
            return fail(linesRead_ + 1, QStringLiteral("Die Datei kann nicht weiter gelesen werden."));
        ended_ = true;
        return false;
    }
    ++linesRead_;
    bytesRead_ += length;
    if (bytesRead_ > limits_.bytes) {
        const QString most = limits_.bytes % 1000000 == 0 ? QStringLiteral("%1 MB").arg(QLocale().toString(limits_.bytes / 1000000))
                                                          : QStringLiteral("%1 Bytes").arg(QLocale().toString(limits_.bytes));
        return fail(linesRead_, QStringLiteral("Die Datei ist größer als %1.").arg(most));
    }
    const bool whole = buffer_[length - 1] == '\n';
    qsizetype end = length;
    if (end > 0 && buffer_[end - 1] == '\n')
        --end;
    if (end > 0 && buffer_[end - 1] == '\r')
        --end;
    // A line cut off by the buffer has to stop the reading: its rest would come back as the next
    // line, and codes and values would change places. The last line of the file may lack its
    // newline.
    if (end > limits_.lineLength || (!whole && length >= buffer_.size() - 1 && !device_.atEnd()))
        return fail(linesRead_, QStringLiteral("Die Zeile ist länger als %1 Zeichen.").arg(QLocale().toString(limits_.lineLength)));
    qsizetype begin = 0;
    if (linesRead_ == 1) {
        const QByteArrayView first(buffer_.constData(), end);
        if (first.startsWith("AutoCAD Binary DXF"))
            return fail(1, QStringLiteral("Die Datei ist eine binäre DXF-Datei. Bitte im CAD-Programm als ASCII-DXF speichern."));
        // The UTF-8 byte order mark is dropped, or the first group code would not read as a
        // number.
        if (first.startsWith("\xEF\xBB\xBF"))
            begin = 3;
    }
    // A copy, as the buffer is overwritten by the next line.
    into = QByteArray(buffer_.constData() + begin, end - begin);
    return true;
}

bool DxfPairs::next()
{
    if (failed() || ended_)
        return false;
    if (!readLine(codeLine_))
        return false;
    line_ = linesRead_;
    const QByteArrayView codeText = trimmedView(codeLine_);
    int code = 0;
    const auto [end, ec] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
    // The number must fill the whole line apart from blanks; from_chars alone would accept "10abc"
    // as 10.
    if (codeText.isEmpty() || ec != std::errc() || end != codeText.data() + codeText.size() || code < -5 || code > 1071) {
        if (line_ == 1)
            return fail(line_, QStringLiteral("Die Datei ist keine DXF-Datei (sie beginnt nicht mit einem Gruppencode)."));
        return fail(line_, QStringLiteral("%1 ist kein Gruppencode.").arg(quotedText(QString::fromLatin1(codeText))));
    }
    code_ = code;
    if (!readLine(value_)) {
        // The end between a code and its value is a fault, unlike the end before a code.
        if (!failed())
            fail(line_, QStringLiteral("Die Datei endet nach dem Gruppencode %1 ohne seinen Wert.").arg(code_));
        return false;
    }
    return true;
}

// A view into value_, valid until the next call of next().
QByteArrayView DxfPairs::trimmed() const { return trimmedView(value_); }

std::optional<double> DxfPairs::number(double most)
{
    QByteArrayView v = trimmed();
    if (!isNumberText(v)) {
        fail(valueLine(), noNumber(text().trimmed()));
        return std::nullopt;
    }
    // std::from_chars takes a minus but no plus in front.
    if (v.startsWith('+'))
        v = v.sliced(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Beyond a double: far too large, or so small that it is zero.
        const qsizetype e = std::max(v.indexOf('e'), v.indexOf('E'));
        // Out of range is reported for both ends: "1e-400" is read as 0, "1e400" goes on to the
        // fault below.
        if (e >= 0 && v.size() > e + 1 && v[e + 1] == '-')
            return 0.0;
    } else if (ec == std::errc() && end == v.data() + v.size() && std::isfinite(value) && std::abs(value) <= most) {
        return value;
    }
    fail(valueLine(), QStringLiteral("Die Zahl %1 ist zu groß.").arg(quotedText(QString::fromLatin1(v))));
    return std::nullopt;
}

std::optional<int> DxfPairs::whole(int least, int most)
{
    // The wide limit leaves the judgement to the range check below, whose message names the
    // allowed bounds. Going through number() also lets "4.0" pass as 4.
    const std::optional<double> value = number(1e300);
    if (!value)
        return std::nullopt;
    if (*value != std::floor(*value) || *value < least || *value > most) {
        fail(valueLine(), QStringLiteral("%1 ist hier keine gültige Zahl (erlaubt: %2 bis %3).")
                              .arg(quotedText(text().trimmed()), QLocale().toString(least), QLocale().toString(most)));
        return std::nullopt;
    }
    // The cast cannot overflow, as the value lies between two ints.
    return static_cast<int>(*value);
}

QString DxfPairs::text() const
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(value_);
    // Bytes that are not valid UTF-8 are read as code page 1252: a single 0xE4 is then "ä". The
    // decoding has to be stored in a QString first, since the error shows only once it has run.
    if (utf8.hasError())
        decoded = decodeCp1252(value_);
    return resolveEscapes(decoded);
}

}  // namespace sorvana
