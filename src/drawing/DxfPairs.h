#pragma once
// The lines of an ASCII DXF file as pairs of a group code and its value, read from a device
// one pair at a time, with the value as a number or a text. The first fault, its own or
// the caller's, ends the reading with a German message naming its line.

#include "drawing/Drawing.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <optional>

namespace sorvana {

class DxfPairs {
public:
    DxfPairs(QIODevice& device, const DrawingLimits& limits);

    // The next pair: false at the end of the data (ended() then) or at a fault.
    bool next();
    // No more data and no fault.
    bool ended() const { return ended_ && !failed(); }

    int code() const { return code_; }
    // The value without its line end (blanks kept).
    QByteArrayView value() const { return value_; }
    // Whether the pair is (0, `name`): the start of an entity, a section, a block.
    bool isStart(const char* name) const { return code_ == 0 && trimmed() == name; }
    // The line of the group code, and of its value (the next one): an entity's line is the
    // one that names it.
    int line() const { return line_; }
    int valueLine() const { return line_ + 1; }
    // The lines read so far.
    int linesRead() const { return linesRead_; }

    // The value as a number in the C notation ("12.5", "-1e-3"), read without the locale;
    // none, with the fault set, for anything else and for magnitudes beyond `most`.
    std::optional<double> number(double most = 1e12);
    // The value as a whole number within [least, most] (a number with no fraction is taken).
    std::optional<int> whole(int least, int most);
    // The value as the operator reads it: UTF-8 when it is valid UTF-8, else Windows-1252,
    // with the \U+XXXX escapes of older files resolved.
    QString text() const;
    // The value without the blanks around it.
    QByteArrayView trimmed() const;

    // Sets the fault (the first one stays): false, so that a caller can return it.
    bool fail(int line, const QString& reason);
    bool failed() const { return faultLine_ > 0; }
    int faultLine() const { return faultLine_; }
    // "Zeile 12: ..."
    QString faultMessage() const;

private:
    bool readLine(QByteArray& into);

    QIODevice& device_;
    DrawingLimits limits_;
    QByteArray buffer_;
    QByteArray codeLine_;
    QByteArray value_;
    int code_ = 0;
    int line_ = 0;
    int linesRead_ = 0;
    qint64 bytesRead_ = 0;
    bool ended_ = false;
    int faultLine_ = 0;
    QString faultReason_;
};

// A text as a message quotes it: at most 20 characters.
QString quotedText(const QString& text);

}  // namespace sorvana
